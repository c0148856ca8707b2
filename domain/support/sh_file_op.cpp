/*
 * Copies, moves, renames, deletes or trashes files and folders collected in a TShellFileOp.
 * AddTarget and AddTargets gather paths into a sorted set without duplicates. Each public
 * operation stores its destination or recycle choice and calls Run. Run empties the set, expands a
 * wildcard in each entry's last part, and checks that every literal entry exists before it touches
 * anything. It then works through the sources in order and, on the first failure, throws a
 * TKeltoException reading "Cannot <what> <path>: <reason>"; what was done before stays done. Every
 * return from Run gives false.
 */
#include "domain/support/sh_file_op.h"

#include "domain/logging/local_io.h"
#include "domain/support/srw_const.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace kelto {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::string& reason) {
    throw TKeltoException("Cannot " + what + " " + path.string() + ": " + reason);
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, std::error_code ec) {
    Fail(what, path, ec.message());
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path, std::errc code) {
    Fail(what, path, std::make_error_code(code));
}

// "folder/" names the folder itself.
fs::path WithoutTrailingSeparator(const std::string& text) {
    fs::path path(text);
    while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
    return path;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// '*' matches any run of characters, '?' exactly one.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    // Backtracks to the last '*' only: on a mismatch that star takes one more character. E.g.
    // "ab.txt" against "*.txt": the star takes "", then "a", then "ab", after which ".txt"
    // matches. Matching is case-sensitive and treats no other character specially.
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The link itself is checked, so a dangling link counts as existing; a status that cannot be
    // read counts as absent.
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsRealFolder(const fs::path& path) {
    std::error_code ec;
    // A link to a folder is not a real folder here.
    return fs::is_directory(fs::symlink_status(path, ec));
}

// "name.ext" -> "name (2).ext", "name (3).ext", ... the first that is free.
fs::path UniqueName(const fs::path& target) {
    const bool folder = IsRealFolder(target);
    // Folders keep their dots and files split off the last extension: folder "v1.2" gives "v1.2
    // (2)", file "a.tar.gz" gives "a.tar (2).gz". The count rises without a limit.
    const std::string stem = folder ? target.filename().string() : target.stem().string();
    const std::string extension = folder ? std::string() : target.extension().string();
    for (int n = 2;; ++n) {
        fs::path candidate = target.parent_path() / (stem + " (" + std::to_string(n) + ")" + extension);
        if (!Exists(candidate)) return candidate;
    }
}

// Links are copied as links, never followed; folders merge into an existing folder; regular files
// overwrite an existing file.
void CopyTree(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(source, ec);
    if (ec) Fail("copy", source, ec);

    if (fs::is_symlink(status)) {
        if (Exists(target) && !IsRealFolder(target)) fs::remove(target, ec);
        fs::copy_symlink(source, target, ec);
    } else if (fs::is_directory(status)) {
        bool created = false;
        if (!IsRealFolder(target)) {
            if (Exists(target)) Fail("copy", source, "a file named " + target.string() + " is in the way");
            // Made writable first: a read-only source folder gets its
            // permissions only once its content is in.
            fs::create_directory(target, ec);
            if (ec) Fail("copy", source.string() + " to " + target.string(), ec);
            created = true;
        }
        fs::directory_iterator it(source, ec);
        if (ec) Fail("copy", source, ec);
        std::vector<fs::path> children;
        // Every entry is listed before any is copied, so a listing error stops the copy of this
        // folder before its content is written.
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            children.push_back(it->path());
        }
        if (ec) Fail("copy", source, ec);
        for (const fs::path& child : children) CopyTree(child, target / child.filename());
        // Only folders this call created take the source's permissions; existing folders keep
        // theirs, and a failure here is ignored.
        if (created) {
            std::error_code ignored;
            fs::permissions(target, status.permissions(), ignored);
        }
        return;
    } else if (fs::is_regular_file(status)) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            // A copy keeps the original's time of change, as users expect
            // of a file manager.
            std::error_code ignored;
            fs::last_write_time(target, fs::last_write_time(source, ignored), ignored);
        }
    } else {
        Fail("copy", source, "not a file or folder");
    }
    // Reports a failed copy_symlink or copy_file; the folder branch has already returned.
    if (ec) Fail("copy", source.string() + " to " + target.string(), ec);
}

// rename(), falling back on copy and remove across file systems.
void MovePath(const fs::path& source, const fs::path& target, const std::string& what) {
    std::error_code ec;
    fs::rename(source, target, ec);
    // Across file systems the tree is copied and then removed; if the removal fails, the copy
    // stays at target and the move is still reported as failed.
    if (ec == std::errc::cross_device_link) {
        CopyTree(source, target);
        fs::remove_all(source, ec);
    }
    if (ec) Fail(what, source.string() + " to " + target.string(), ec);
}

// Moving a folder onto an existing folder merges the two, like a copy does.
void MoveTree(const fs::path& source, const fs::path& target) {
    // Each child moves into the matching place below target, then the source folder, now empty, is
    // removed. A folder moved onto itself is left alone.
    if (IsRealFolder(source) && IsRealFolder(target)) {
        std::error_code ec;
        if (fs::equivalent(source, target, ec)) return;
        std::vector<fs::path> children;
        for (fs::directory_iterator it(source, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            children.push_back(it->path());
        if (ec) Fail("move", source, ec);
        for (const fs::path& child : children) MoveTree(child, target / child.filename());
        fs::remove(source, ec);
        if (ec) Fail("move", source, ec);
        return;
    }
    MovePath(source, target, "move");
}

// True when inner is outer or lies below it.
bool IsInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    // Compares whole path parts after resolving links and "..": "/a/b/c" lies inside "/a/b", while
    // "/a/bc" does not.
    auto [aEnd, bEnd] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return bEnd == b.end();
}

std::string PercentEncoded(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        // Each other byte becomes "%" and two upper-case hex digits, e.g. a blank becomes "%20".
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The freedesktop.org trash: the entry goes to Trash/files/<name> and its
// origin to Trash/info/<name>.trashinfo. The info file is made first, with
// O_EXCL, because its creation is what reserves <name>.
void MoveToTrash(const fs::path& source) {
    std::error_code ec;
    // The info file records the absolute path with "." and ".." removed; links in it are not
    // resolved.
    const fs::path original = fs::absolute(source, ec).lexically_normal();
    if (ec) Fail("recycle", source, ec);

    const fs::path trash = fs::path(XdgDataHome()) / "Trash";
    const fs::path files = trash / "files";
    const fs::path info = trash / "info";
    const bool fresh = !Exists(trash);
    fs::create_directories(files, ec);
    if (!ec) fs::create_directories(info, ec);
    if (ec) Fail("recycle", source, ec);
    // Only a trash folder this call created is limited to its owner; an existing one keeps its
    // permissions.
    if (fresh) fs::permissions(trash, fs::perms::owner_all, ec);

    const std::string contents =
        "[Trash Info]\nPath=" + PercentEncoded(original.string()) + "\nDeletionDate=" + LocalTimeText('T') + "\n";
    const fs::path name = original.filename();
    // The first try uses the plain name; later tries add " (n)" from 2 on, the same way UniqueName
    // does.
    for (int n = 1;; ++n) {
        fs::path candidate = name;
        if (n > 1) {
            const bool folder = IsRealFolder(original);
            candidate = (folder ? name.string() : name.stem().string()) + " (" + std::to_string(n) + ")" +
                        (folder ? std::string() : name.extension().string());
        }
        const fs::path infoFile = info / (candidate.string() + ".trashinfo");
        const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // On EEXIST or EINTR the next numbered name is tried.
            if (errno == EEXIST || errno == EINTR) continue;
            Fail("recycle", source, std::error_code(errno, std::generic_category()));
        }
        const bool written = WriteAll(fd, contents);
        // Saved before close, which may change errno.
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            fs::remove(infoFile, ec);
            Fail("recycle", source, std::error_code(writeError, std::generic_category()));
        }
        const fs::path target = files / candidate;
        if (Exists(target)) {
            // Left behind without its info file; keep it and try the next name.
            fs::remove(infoFile, ec);
            continue;
        }
        try {
            // When the move fails, the info file is removed again so that no record names an entry
            // that is not in the trash.
            MovePath(original, target, "recycle");
        } catch (...) {
            fs::remove(infoFile, ec);
            throw;
        }
        return;
    }
}

} // namespace

// FFileList is a set: duplicates collapse and Run sees the entries in sorted order.
void TShellFileOp::AddTarget(const std::string& fname) { FFileList.insert(fname); }

void TShellFileOp::AddTargets(const std::vector<std::string>& flist) { FFileList.insert(flist.begin(), flist.end()); }

bool TShellFileOp::CopyFiles(const std::string& dest) {
    FDestination = dest;
    return Run(TOperation::Copy);
}

bool TShellFileOp::MoveFiles(const std::string& dest) {
    FDestination = dest;
    return Run(TOperation::Move);
}

bool TShellFileOp::RenameFiles(const std::string& dest) {
    FDestination = dest;
    return Run(TOperation::Rename);
}

bool TShellFileOp::DeleteFiles() {
    FUseRecycleBin = false;
    return Run(TOperation::Delete);
}

bool TShellFileOp::RecycleFiles() {
    FUseRecycleBin = true;
    return Run(TOperation::Delete);
}

bool TShellFileOp::Run(TOperation operation) {
    if (FFileList.empty()) return false;
    // Taken out first so that the list is empty however the operation ends.
    const std::set<std::string> entries = std::exchange(FFileList, {});

    std::string what;
    switch (operation) {
    case TOperation::Copy: what = "copy"; break;
    case TOperation::Move: what = "move"; break;
    case TOperation::Rename: what = "rename"; break;
    case TOperation::Delete: what = FUseRecycleBin ? "recycle" : "delete"; break;
    }

    std::vector<fs::path> sources;
    bool wildcard = false;
    for (const std::string& entry : entries) {
        const fs::path path = WithoutTrailingSeparator(entry);
        const std::string name = path.filename().string();
        if (HasWildcard(name)) {
            wildcard = true;
            const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
            // "*" and "*.*" take every entry, so "*.*" also takes names without a dot, such as
            // "README", which MatchesPattern would refuse.
            const bool everything = name == "*" || name == "*.*";
            std::error_code ec;
            std::vector<fs::path> matches;
            for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
                const std::string candidate = it->path().filename().string();
                if (!everything && !MatchesPattern(candidate, name)) continue;
                std::error_code statusError;
                // is_regular_file follows links, so a link to a file counts as a file; an entry
                // whose status cannot be read is left out.
                if (FilesOnly && !it->is_regular_file(statusError)) continue;
                matches.push_back(folder / candidate);
            }
            if (ec) Fail(what, entry, ec);
            // Matches are handled in name order; a pattern that matches nothing adds no source and
            // raises no error.
            std::sort(matches.begin(), matches.end());
            sources.insert(sources.end(), matches.begin(), matches.end());
        } else {
            if (!Exists(path)) Fail(what, entry, std::errc::no_such_file_or_directory);
            if (path.empty() || path == path.root_path()) Fail(what, entry, std::errc::invalid_argument);
            sources.push_back(path);
        }
    }

    if (operation == TOperation::Delete) {
        for (const fs::path& source : sources) {
            if (FUseRecycleBin) {
                MoveToTrash(source);
            } else {
                std::error_code ec;
                // remove_all removes a link itself, not what it points at. A failure stops the run
                // with the sources before it already gone.
                fs::remove_all(source, ec);
                if (ec) Fail(what, source, ec);
            }
        }
        return false;
    }

    const fs::path destination = WithoutTrailingSeparator(FDestination);
    if (destination.empty()) Fail(what, "to an empty path", std::errc::invalid_argument);

    // A real folder or a link to a folder is accepted; anything else in the way is refused, and a
    // missing folder is made only when AutoMakeDir is set.
    const auto ensureFolder = [&](const fs::path& folder) {
        if (folder.empty() || IsRealFolder(folder)) return;
        std::error_code ec;
        if (fs::is_directory(folder, ec)) return;
        if (Exists(folder)) Fail(what, "to " + folder.string(), std::errc::not_a_directory);
        if (!AutoMakeDir) Fail(what, "to " + folder.string(), std::errc::no_such_file_or_directory);
        fs::create_directories(folder, ec);
        if (ec) Fail(what, "to " + folder.string(), ec);
    };

    const auto transfer = [&](const fs::path& source, fs::path target) {
        // With RenameOnCollision an existing target is kept and the source goes to "name (2)" and
        // so on; without it, files are overwritten and folders merged.
        if (RenameOnCollision && Exists(target)) target = UniqueName(target);
        switch (operation) {
        case TOperation::Copy:
            // Copying a folder into itself or below it is refused, e.g. "/w/a" to "/w/a/b", as the
            // copy would take in its own output.
            if (IsRealFolder(source) && IsInside(target, source))
                Fail(what, source, "the target lies inside the folder");
            CopyTree(source, target);
            break;
        case TOperation::Move: MoveTree(source, target); break;
        default: MovePath(source, target, what); break;
        }
    };

    if (operation == TOperation::Rename) {
        // Exactly one source is accepted, so a wildcard that matches several entries or none is
        // refused.
        if (sources.size() != 1) Fail(what, *entries.begin(), "only one entry can be renamed at a time");
        ensureFolder(destination.parent_path());
        transfer(sources.front(), destination);
        return false;
    }

    std::error_code ec;
    // The sources go into the destination folder when it is an existing folder (a link to one
    // counts), when there are several entries or when a wildcard was used. Otherwise the single
    // source takes the destination's own name, e.g. copying "a.txt" to "b.txt" writes "b.txt".
    const bool intoFolder = fs::is_directory(destination, ec) || entries.size() > 1 || wildcard;
    if (intoFolder) {
        ensureFolder(destination);
        for (const fs::path& source : sources) transfer(source, destination / source.filename());
    } else {
        ensureFolder(destination.parent_path());
        transfer(sources.front(), destination);
    }
    return false;
}

} // namespace kelto
