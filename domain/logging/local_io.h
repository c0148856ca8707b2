#pragma once
// Small POSIX helpers shared by the logger and the file operations.

#include <string>

namespace kelto {

// The local time now as "yyyy-MM-dd<separator>hh:nn:ss".
std::string LocalTimeText(char separator);

// Writes every byte, retrying after interruptions; false on any failure.
bool WriteAll(int fd, const std::string& bytes);

} // namespace kelto
