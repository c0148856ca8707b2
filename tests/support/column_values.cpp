/*
 * Gives each field of a domain object except field 0 a value tied to its index, so stored columns
 * can be told apart: field 4 as an integer gets 43, as a float 4.125, and as a date 45004.
 * Booleans are flipped; other types are left alone.
 */
#include "tests/support/column_values.h"

#include <string>

namespace kelto::test {

void FillDistinctValues(TLmDomain& obj) {
    for (std::size_t i = 1; i < obj.FieldCount(); ++i) {
        TIOField& field = obj.Field(i);
        const auto n = static_cast<std::int64_t>(i);
        switch (field.IOType()) {
        case ioString:
        case ioMemo: field.SetText("text " + std::to_string(i)); break;
        case ioInteger:
        case ioInt64: field.SetNumber(n * 10 + 3); break;
        case ioBoolean: field.SetNumber(field.AsBoolean() ? 0 : 1); break;
        case ioFloat: field.SetFloat(static_cast<double>(n) + 0.125); break;
        case ioDate:
        case ioTimeStamp:
        case ioTime: field.SetFloat(45000.0 + static_cast<double>(n)); break;
        default: break;
        }
    }
}

} // namespace kelto::test
