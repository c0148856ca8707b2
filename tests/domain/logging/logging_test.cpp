/*
 * Tests TLogger and the logging entry points. Each line is written as UTF-16LE after a byte order
 * mark and holds a 19-character local time, ": ", the message and CRLF. Helpers read a log back as
 * bytes and turn ASCII lines back into strings. Further tests cover where the file goes under the
 * state folder, filtering by level, paths that cannot be written, forms of the debug switch, and
 * when InitLogging sets GLogger.
 */
#include "domain/logging/logging.h"

#include "tests/support/temp_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kelto {
namespace logging_test {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ASCII text as UTF-16LE bytes.
Bytes Wide(const std::string& ascii) {
    Bytes out;
    for (char c : ascii) {
        out.push_back(static_cast<unsigned char>(c));
        out.push_back(0);
    }
    return out;
}

// The message parts of the file's lines: everything after "<time>: ",
// converted back from UTF-16LE for ASCII text.
std::vector<std::string> AsciiMessages(const Bytes& file) {
    std::string text;
    // Starts past the two byte order mark bytes and keeps the low byte of each unit, which is only
    // right for ASCII text.
    for (std::size_t i = 2; i + 1 < file.size(); i += 2) text += static_cast<char>(file[i]);
    std::vector<std::string> messages;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        // 21 skips the 19-character time and the ": " after it, so a line ending in ": one" yields
        // "one".
        messages.push_back(text.substr(start + 21, end - start - 21));
        start = end + 2;
    }
    return messages;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r follows the current TZ, which one test changes.
    localtime_r(&now, &local);
    char text[32];
    // Uses the log's time format, so a text comparison of two stamps orders them in time.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

class LoggingTest : public test::TKeltoTest {
protected:
    std::string StateKelto() const { return TempHome.Root() + "/state/Kelto"; }
};

TEST_F(LoggingTest, FirstLineCreatesFileWithByteOrderMarkLaterLinesOnlyAppend) {
    // true makes the name resolve inside the user state folder, as FileLocation checks.
    TLogger logger("test.log", true);
    logger.Log("one", 0);
    logger.Log("two", 0);

    const Bytes file = ReadBytes(logger.FileName());
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xFE);
    // 2 BOM bytes + two lines of 19 (time) + 2 + 3 + 2 characters each.
    EXPECT_EQ(file.size(), 2u + 2u * 2u * 26u);
    EXPECT_EQ(AsciiMessages(file), (std::vector<std::string>{"one", "two"}));
}

TEST_F(LoggingTest, LineIsUtf16LeWithLocalTimeAndSurrogatePair) {
    // A fixed zone far from UTC shows whether the stamp is really local time.
    const char* oldTz = std::getenv("TZ");
    // The TZ text is copied because setenv may invalidate the pointer from getenv.
    const std::optional<std::string> savedTz = oldTz ? std::optional<std::string>(oldTz) : std::nullopt;
    setenv("TZ", "KLT-14", 1);
    // tzset makes the new zone take effect for local time conversions.
    tzset();

    TLogger logger("line.log", true);
    // The two stamps bracket the logged one, even if a second ticks during the call.
    const std::string before = LocalStamp();
    logger.Log("Mur \xC3\xA9 \xF0\x9D\x84\x9E!", 0); // "Mur é 𝄞!"
    const std::string after = LocalStamp();

    // TZ is restored before any assertion, so an early return cannot leave the zone set for later
    // tests.
    if (savedTz)
        setenv("TZ", savedTz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    const Bytes file = ReadBytes(logger.FileName());
    Bytes expectedTail = Wide(": Mur ");
    expectedTail.insert(expectedTail.end(),
                        {0xE9, 0x00, 0x20, 0x00, 0x34, 0xD8, 0x1E, 0xDD, 0x21, 0x00, 0x0D, 0x00, 0x0A, 0x00});
    // The size is 2 bytes of byte order mark, 19 two-byte time characters, and the tail.
    ASSERT_EQ(file.size(), 2u + 19u * 2u + expectedTail.size());
    // Offset 40 is the 2 mark bytes plus 38 bytes of time.
    EXPECT_EQ(Bytes(file.begin() + 40, file.end()), expectedTail);

    std::string stamp;
    for (std::size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(file[2 + 2 * i + 1], 0x00);
        stamp += static_cast<char>(file[2 + 2 * i]);
    }
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        // A '0' in the pattern accepts any digit; every other pattern character must match
        // exactly.
        const char expected = std::string("0000-00-00 00:00:00")[i];
        if (expected == '0')
            EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << stamp;
        else
            EXPECT_EQ(stamp[i], expected) << stamp;
    }
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
}

TEST_F(LoggingTest, MalformedUtf8BecomesReplacementCharacter) {
    TLogger logger("bad.log", true);
    logger.Log("a\xE9z", 0); // Latin-1 "é", not UTF-8
    const Bytes file = ReadBytes(logger.FileName());
    ASSERT_GE(file.size(), 10u);
    // Only the last ten bytes, the message and the line end, are compared.
    EXPECT_EQ(Bytes(file.end() - 10, file.end()), (Bytes{0x61, 0x00, 0xFD, 0xFF, 0x7A, 0x00, 0x0D, 0x00, 0x0A, 0x00}));
}

TEST_F(LoggingTest, WritesOnlyMessagesUpToLevel) {
    TLogger logger("level.log", true);
    // Lines at or below the current level are written: -1 and 0 pass at level 0, 1 does not, and
    // after SetLevel(2) only 2 of 2 and 3 passes.
    EXPECT_EQ(logger.Level(), 0);
    logger.Log("minus", -1);
    logger.Log("zero", 0);
    logger.Log("one", 1);
    logger.SetLevel(2);
    logger.Log("two", 2);
    logger.Log("three", 3);
    EXPECT_EQ(AsciiMessages(ReadBytes(logger.FileName())), (std::vector<std::string>{"minus", "zero", "two"}));
}

TEST_F(LoggingTest, FileLocation) {
    struct TCase {
        std::string name;
        bool userPath;
        std::string expected; // "@" stands for $XDG_STATE_HOME/Kelto
    };
    // A blank name falls back to the test program's log name; surrounding whitespace is trimmed;
    // only one leading slash or backslash is dropped; with userPath false the trimmed name is used
    // as given.
    const TCase cases[] = {
        {"", true, "@/kelto_domain_tests.log"}, {"   ", true, "@/kelto_domain_tests.log"},
        {"\\debug.log", true, "@/debug.log"},   {" /debug.log ", true, "@/debug.log"},
        {"\\\\two.log", true, "@/\\two.log"},   {" plain.log\t", false, "plain.log"},
    };
    for (const TCase& c : cases) {
        std::string expected = c.expected;
        if (expected.front() == '@') expected = StateKelto() + expected.substr(1);
        EXPECT_EQ(TLogger(c.name, c.userPath).FileName(), expected) << '"' << c.name << '"';
    }
    // Building the loggers created the state folder.
    EXPECT_TRUE(fs::is_directory(StateKelto()));
}

TEST(LogFileName, ExtensionIsReplacedOrAppended) {
    // The last path part is kept and its last extension replaced, or ".log" appended when it has
    // none; a dot in a folder name is ignored.
    EXPECT_EQ(LogFileNameFor("/usr/bin/kelto"), "kelto.log");
    EXPECT_EQ(LogFileNameFor("C:/Program/kelto.exe"), "kelto.log");
    EXPECT_EQ(LogFileNameFor("/opt/kelto.v2/run.me.now"), "run.me.log");
}

TEST_F(LoggingTest, UnwritableLogLosesLineWithoutException) {
    // A regular file where the log folder should be.
    fs::create_directories(TempHome.Root() + "/state");
    // A regular file at the folder's path makes creating the log folder fail.
    std::ofstream(StateKelto()) << "in the way";
    TLogger blocked("", true);
    EXPECT_NO_THROW(blocked.Log("lost", 0));

    // A folder where the log file should be.
    fs::create_directories(TempHome.Root() + "/folder.log");
    // With userPath false the full path is used as is, and a folder sits at that path.
    TLogger folder(TempHome.Root() + "/folder.log", false);
    EXPECT_NO_THROW(folder.Log("lost", 0));
    EXPECT_TRUE(fs::is_directory(TempHome.Root() + "/folder.log"));
}

TEST(DebugSwitch, Forms) {
    // One or two dashes or one slash, then "debug" in any case; no prefix, three dashes, a
    // backslash or a space all fail.
    for (const char* yes : {"-debug", "/DEBUG", "--Debug", "-dEbUg", "/debug"}) EXPECT_TRUE(IsDebugSwitch(yes)) << yes;
    for (const char* no : {"debug", "-debugx", "-debu", "---debug", "\\debug", "- debug", "-", ""})
        EXPECT_FALSE(IsDebugSwitch(no)) << no;
}

TEST_F(LoggingTest, InitLoggingSetsGLoggerOnlyWithSwitch) {
    char program[] = "kelto";
    char other[] = "project.kwd";
    char debug[] = "/Debug";

    char* plain[] = {program, other};
    // The first argument is the program name and is skipped.
    InitLogging(2, plain);
    EXPECT_EQ(GLogger, nullptr);
    EXPECT_NO_THROW(LogMessage("nowhere", 0));

    // The program's own name never counts as the switch.
    char* named[] = {debug, other};
    InitLogging(2, named);
    EXPECT_EQ(GLogger, nullptr);

    char* withSwitch[] = {program, other, debug};
    InitLogging(3, withSwitch);
    ASSERT_NE(GLogger, nullptr);
    EXPECT_EQ(GLogger->Level(), 0);
    // With no name given, the file is named after the test executable.
    EXPECT_EQ(GLogger->FileName(), StateKelto() + "/kelto_domain_tests.log");
    LogMessage("kept", 0);
    // Dropped because the logger starts at level 0.
    LogMessage("dropped", 1);
    EXPECT_EQ(AsciiMessages(ReadBytes(GLogger->FileName())), (std::vector<std::string>{"kept"}));

    // The application never frees it; the test owns this one.
    delete GLogger;
    // Reset so later tests see no logger.
    GLogger = nullptr;
}

} // namespace logging_test
} // namespace kelto
