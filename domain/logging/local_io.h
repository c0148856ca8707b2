#pragma once
// Small POSIX helpers shared by the logger and the file operations: the
// local time as text, whole writes and the file-mode creation mask.

#include <sys/types.h>

#include <string>

namespace kelto {

// The local time now as "yyyy-MM-dd<separator>hh:nn:ss".
std::string LocalTimeText(char separator);

// Writes every byte, retrying after interruptions; false on any failure.
bool WriteAll(int fd, const std::string& bytes);

// The process's file-mode creation mask, read without changing it.
mode_t CurrentUmask();

} // namespace kelto
