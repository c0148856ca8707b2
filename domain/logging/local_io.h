#pragma once
// Small POSIX helpers shared by the logger and the file operations.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kelto {

// The local time now as "yyyy-MM-dd<separator>hh:nn:ss".
std::string LocalTimeText(char separator);

// Writes every byte, retrying after interruptions; false on any failure.
bool WriteAll(int fd, const std::string& bytes);

// The process's file-mode creation mask, read without changing it.
mode_t CurrentUmask();

// Replaces the file at path with bytes, never rewriting it in place: the
// bytes go into a new file beside it, are flushed to disk, and that file is
// renamed over path. So path is always either the earlier file, byte for
// byte, or the whole new one; on a failure the new file is removed. A file
// that is replaced keeps its mode; a new one gets 0666 less the umask. A
// symbolic link at path is itself replaced, never written through. Returns 0,
// or the errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view bytes);

// The write(2) that ReplaceFile uses, so that a test can make it fail part
// way, as a full disk does. Returns the one it replaces.
using TWriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
TWriteCall SetReplaceFileWriteCall(TWriteCall call);

} // namespace kelto
