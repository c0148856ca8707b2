#include "domain/logging/logging.h"

#include "domain/logging/local_io.h"
#include "domain/logging/user_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace kelto {

TLogger* GLogger = nullptr;

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Decodes one code point at text[pos] and advances pos. A malformed sequence
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF,
// truncated) yields U+FFFD for its first byte so that the rest still shows.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return cp;
}

void AppendUnit(std::string& out, char32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// UTF-8 in, UTF-16LE bytes out.
void AppendUtf16Le(std::string& out, std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, pos);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
}

int OpenForAppend(const std::string& path, bool& created) {
    for (;;) {
        // O_EXCL tells reliably whether this call made the file, which is
        // the only time the byte-order mark belongs at its start.
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno == EINTR) continue;
        if (errno != EEXIST) return -1;
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            created = false;
            return fd;
        }
        // ENOENT: removed between the two calls, so create it after all.
        if (errno != EINTR && errno != ENOENT) return -1;
    }
}

} // namespace

std::string LogFileNameFor(const std::string& programFileName) {
    std::filesystem::path name = std::filesystem::path(programFileName).filename();
    if (name.empty()) name = "kelto";
    return name.replace_extension(".log").string();
}

TLogger::TLogger(const std::string& logfilename, bool useUserAppDataPath) : FFileName(Trimmed(logfilename)) {
    if (FFileName.empty()) FFileName = LogFileNameFor(ProgramFileName());
    if (useUserAppDataPath) {
        if (FFileName.front() == '/' || FFileName.front() == '\\') FFileName.erase(0, 1);
        const std::string folder = LogFolder();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        FFileName = folder + "/" + FFileName;
    }
}

void TLogger::Log(const std::string& msg, int msglevel) noexcept {
    if (FLevel < msglevel) return;
    try {
        std::string bytes;
        AppendUtf16Le(bytes, LocalTimeText(' ') + ": ");
        AppendUtf16Le(bytes, msg);
        AppendUtf16Le(bytes, "\r\n");

        bool created = false;
        const int fd = OpenForAppend(FFileName, created);
        if (fd < 0) return;
        if (created) bytes.insert(0, "\xFF\xFE", 2);
        // One write with O_APPEND keeps a line whole even when another
        // process appends to the same file.
        WriteAll(fd, bytes);
        ::close(fd);
    } catch (...) {
        // The logger runs inside error handlers; losing a line is better
        // than hiding the error being reported.
    }
}

void LogMessage(const std::string& msg, int msglevel) noexcept {
    if (GLogger) GLogger->Log(msg, msglevel);
}

bool IsDebugSwitch(std::string_view arg) {
    if (arg.starts_with("--"))
        arg.remove_prefix(2);
    else if (arg.starts_with("-") || arg.starts_with("/"))
        arg.remove_prefix(1);
    else
        return false;
    constexpr std::string_view name = "debug";
    if (arg.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = arg[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

void InitLogging(int argc, char** argv) {
    GLogger = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && IsDebugSwitch(argv[i])) {
            // Deliberately never freed (see GLogger).
            GLogger = new TLogger(std::string(), true);
            return;
        }
    }
}

} // namespace kelto
