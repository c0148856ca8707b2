#pragma once
// Numbers in files: written and read the same whatever the process locale.

#include <optional>
#include <string>
#include <string_view>

namespace kelto {

// The shortest text that reads back as v ("0.1", "1e-300"); "NaN" for a NaN.
std::string FileNumber(double v);

// The number in text (surrounding blanks allowed), or nothing when the text
// is not one number.
std::optional<double> ReadFileNumber(std::string_view text);

} // namespace kelto
