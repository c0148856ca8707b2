#pragma once
// Debug log: time-stamped UTF-16LE lines appended to a file. Only written
// when the program is started with the "debug" switch.

#include <string>
#include <string_view>

namespace kelto {

class TLogger {
public:
    // logfilename is trimmed; when empty, the program's file name with ".log"
    // in place of its extension. With useUserAppDataPath the name (minus one
    // leading "/" or "\") is placed in LogFolder(), which is created.
    TLogger(const std::string& logfilename, bool useUserAppDataPath);

    // Appends "yyyy-MM-dd hh:nn:ss: msg\r\n" (local time) when msglevel is at
    // most Level(). msg is UTF-8. Never throws: a line that cannot be written
    // is lost.
    void Log(const std::string& msg, int msglevel) noexcept;

    int Level() const { return FLevel; }
    void SetLevel(int value) { FLevel = value; }
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    int FLevel = 0;
};

// The program's logger; null unless started with the debug switch. Once set
// it is never freed, so that it stays usable from late error handlers.
extern TLogger* GLogger;

// GLogger->Log(msg, msglevel) when there is a logger; otherwise nothing.
void LogMessage(const std::string& msg, int msglevel) noexcept;

// True for "debug" introduced by "-", "/" or "--", in any letter case.
bool IsDebugSwitch(std::string_view arg);

// Start-up: GLogger becomes a logger writing to LogFolder()/<program>.log when
// any argument after the program name is the debug switch, else null.
void InitLogging(int argc, char** argv);

// "<folder>/kelto" and "kelto.exe" both give "kelto.log".
std::string LogFileNameFor(const std::string& programFileName);

} // namespace kelto
