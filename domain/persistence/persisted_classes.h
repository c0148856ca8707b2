#pragma once
// Every persisted class of the program, in the order their tables are created.

#include <span>

#include "domain/persistence/lm_io_mgr.h"

namespace kelto {

std::span<const TTableDef* const> PersistedClasses();

} // namespace kelto
