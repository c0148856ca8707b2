#pragma once
// Reading a field that must hold a number, as the class library's
// conversions did: text that is no number raises a conversion error
// naming the text.

#include <stdexcept>
#include <string>

namespace kelto::ui {

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A whole number with optional blanks and sign; "'<text>' is not a valid
// integer value" otherwise (an empty text included).
int StrToInt(const std::string& text);
// A number in the user's format (or with "." as the point); "'<text>' is
// not a valid floating point value" otherwise.
double StrToFloat(const std::string& text);

} // namespace kelto::ui
