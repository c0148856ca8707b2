#include "domain/logging/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace kelto {

namespace fs = std::filesystem;

namespace {

bool IsAbsolute(const char* value) { return value && value[0] == '/'; }

// "/a/b/" -> "/a/b", but "/" stays "/".
std::string WithoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Joins without doubling the separator when the base is the root folder.
std::string Join(const std::string& base, const std::string& name) {
    if (!base.empty() && base.back() == '/') return base + name;
    return base + "/" + name;
}

std::string PasswordHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (result && IsAbsolute(result->pw_dir)) return result->pw_dir;
    return "/";
}

// The base folder is shared with other programs, so making it is harmless;
// failing to make it is left to whoever writes below it.
std::string XdgBase(const char* variable, const char* defaultBelowHome) {
    const char* value = std::getenv(variable);
    std::string folder = IsAbsolute(value) ? WithoutTrailingSeparator(value) : Join(HomeFolder(), defaultBelowHome);
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// xdg-user-dirs writes the file as shell assignments; only the two forms it
// documents are understood: "$HOME/..." (or "$HOME" alone) and an absolute
// path, both in double quotes. The last valid line wins, as when sourced.
std::string DocumentsFromUserDirs() {
    std::ifstream in(Join(XdgConfigHome(), "user-dirs.dirs"));
    std::string found;
    for (std::string line; std::getline(in, line);) {
        std::size_t pos = line.find_first_not_of(" \t");
        const std::string key = "XDG_DOCUMENTS_DIR";
        if (pos == std::string::npos || line.compare(pos, key.size(), key) != 0) continue;
        pos = line.find_first_not_of(" \t", pos + key.size());
        if (pos == std::string::npos || line[pos] != '=') continue;
        pos = line.find_first_not_of(" \t", pos + 1);
        if (pos == std::string::npos || line[pos] != '"') continue;
        ++pos;

        std::string value;
        if (line.compare(pos, 5, "$HOME") == 0) {
            pos += 5;
            if (pos >= line.size() || (line[pos] != '/' && line[pos] != '"')) continue;
            value = HomeFolder();
        } else if (pos >= line.size() || line[pos] != '/') {
            continue;
        }

        bool closed = false;
        for (; pos < line.size(); ++pos) {
            if (line[pos] == '"') {
                closed = true;
                break;
            }
            if (line[pos] == '\\' && pos + 1 < line.size()) ++pos;
            value += line[pos];
        }
        if (closed) found = WithoutTrailingSeparator(value);
    }
    return found;
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return WithoutTrailingSeparator(home);
    return WithoutTrailingSeparator(PasswordHome());
}

std::string XdgConfigHome() { return XdgBase("XDG_CONFIG_HOME", ".config"); }
std::string XdgDataHome() { return XdgBase("XDG_DATA_HOME", ".local/share"); }
std::string XdgStateHome() { return XdgBase("XDG_STATE_HOME", ".local/state"); }

std::string DocumentsFolder() {
    std::string documents = DocumentsFromUserDirs();
    if (documents.empty()) {
        // xdg-user-dir falls back on the variable when the file is silent.
        const char* value = std::getenv("XDG_DOCUMENTS_DIR");
        if (IsAbsolute(value)) documents = WithoutTrailingSeparator(value);
    }
    if (documents.empty()) {
        std::string candidate = Join(HomeFolder(), "Documents");
        std::error_code ec;
        documents = fs::is_directory(candidate, ec) ? candidate : HomeFolder();
    }
    return Join(documents, "Kelto");
}

std::string AppDataFolder() { return Join(XdgConfigHome(), "Kelto"); }

// Left uncreated on purpose: start-up seeds a missing data folder by copying
// the shipped database into it, and an empty folder would defeat that.
std::string DataFolder() { return Join(XdgDataHome(), "Kelto/Data"); }

std::string LogFolder() { return Join(XdgStateHome(), "Kelto"); }

std::string ProgramFileName() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ProgramFolder() {
    fs::path folder = fs::path(ProgramFileName()).parent_path();
    std::error_code ec;
    fs::path installed = (folder / ".." / "share" / "kelto").lexically_normal();
    if (!folder.empty() && fs::is_directory(installed, ec)) return WithoutTrailingSeparator(installed.string());
    return WithoutTrailingSeparator(folder.string());
}

} // namespace kelto
