#pragma once
// Shared constants, measure kinds, unit conversion and small types.

#include <stdexcept>
#include <string>

#include "domain/logging/user_folders.h"

namespace kelto {

// A failure the user may continue after.
class TKeltoException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A condition the user is only told about.
class TKeltoWarning : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kelto
