#pragma once
// The access question of ReplaceFile as it is answered for a plain user who
// owns the file. Root may write any file, so a test run as root puts this in
// place (SetReplaceFileAccessCall) to see what a user who protected a file
// gets; run as that user, the system's own answer is the same.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "domain/support/replace_file.h"

namespace kelto::test {

inline int AsPlainOwner(int, const char* path, int mode, int) {
    struct stat st {};
    if (::stat(path, &st) != 0) return -1;
    if ((mode & W_OK) && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

// Puts AsPlainOwner in place while it lives, when the test runs as root.
class TPlainOwnerAccess {
public:
    TPlainOwnerAccess() {
        if (::geteuid() == 0) SetReplaceFileAccessCall(&AsPlainOwner);
    }
    ~TPlainOwnerAccess() { SetReplaceFileAccessCall(nullptr); }
    TPlainOwnerAccess(const TPlainOwnerAccess&) = delete;
    TPlainOwnerAccess& operator=(const TPlainOwnerAccess&) = delete;
};

} // namespace kelto::test
