#pragma once
// Every file the program writes is written beside its target and renamed
// over it, so a failure at any step leaves the earlier file whole.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelto {

// Replaces the file at path with bytes, never rewriting it in place: the
// bytes go into a new hidden file beside it, are flushed to disk, and that
// file is renamed over path. So path is always either the earlier file, byte
// for byte, or the whole new one; on a failure the new file is removed. An
// existing file the user may not write is refused with EACCES before anything
// is touched, as the user protected it. A file that is replaced keeps its
// mode; a new one gets 0666 less the umask. A symbolic link at path is itself
// replaced, never written through. Hidden files left beside path by an
// earlier write of path that was killed are removed first. Returns 0, or the
// errno of the step that failed.
int ReplaceFile(const std::string& path, std::string_view bytes);

// One file of a ReplaceFiles call.
struct TFileReplacement {
    std::string Path;
    std::string_view Bytes;
};

// What a ReplaceFiles call did: Error 0, or the errno of the step that failed
// and the file it failed on.
struct TReplaceResult {
    int Error = 0;
    std::string Path;
};

// Replaces files that belong together, each as ReplaceFile does, all or
// none: every file is checked and written beside its target before the
// first rename, and the earlier files are kept aside until the last rename
// has been made. A failure on the way puts every earlier file back (and
// removes new ones that had no earlier file), as far as the file system lets.
TReplaceResult ReplaceFiles(const std::vector<TFileReplacement>& files);

// The calls ReplaceFile makes to the system, so that a test can make them
// fail part way, as a full disk does, or answer the access question as a
// plain user's would be answered. Each setter returns the call it replaces;
// nullptr puts the system's back.
using TWriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
TWriteCall SetReplaceFileWriteCall(TWriteCall call);
using TRenameCall = int (*)(const char* from, const char* to);
TRenameCall SetReplaceFileRenameCall(TRenameCall call);
// As faccessat(2): 0 when allowed, else -1 with errno set.
using TAccessCall = int (*)(int dirfd, const char* path, int mode, int flags);
TAccessCall SetReplaceFileAccessCall(TAccessCall call);

} // namespace kelto
