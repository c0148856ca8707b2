#pragma once
// Column values for tests of copies and round trips.

#include "domain/persistence/lm_io_mgr.h"

namespace kelto::test {

// Gives every column but "oid" a value no other column of the object holds
// and that differs from the column's default, so that a copy or a load which
// skips or swaps a column shows. Reference columns are left alone.
void FillDistinctValues(TLmDomain& obj);

} // namespace kelto::test
