#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "domain/support/replace_file.h"
#include "tests/support/plain_owner_access.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace replace_file_test {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Writes a few bytes and then reports a full disk, as a small file system
// does when a larger revision is saved over a smaller one.
ssize_t FullAfterFewBytes(int fd, const void* data, std::size_t size) {
    if (size > 100) return ::write(fd, data, 100);
    errno = ENOSPC;
    return -1;
}

// A write killed part way, as kill -9 or a power cut leaves it.
ssize_t DieMidWrite(int fd, const void* data, std::size_t size) {
    if (::write(fd, data, std::min<std::size_t>(size, 10)) >= 0) ::raise(SIGKILL);
    ::_exit(3);
}

// A write that is still running: it tells the test through a pipe, then
// waits to be killed.
int gRunningWriteSignal = -1;
ssize_t StopMidWrite(int fd, const void* data, std::size_t size) {
    const ssize_t n = ::write(fd, data, std::min<std::size_t>(size, 10));
    const char c = 1;
    if (::write(gRunningWriteSignal, &c, 1) == 1)
        for (;;) ::pause();
    return n;
}

class ReplaceFileTest : public TKeltoTest {
protected:
    std::string Folder() const { return TempHome.Home(); }
    std::string Path(const char* name) const { return Folder() + "/" + name; }
    std::string Path(const std::string& name) const { return Folder() + "/" + name; }
    void TearDown() override { SetReplaceFileWriteCall(nullptr); }
    // Everything in the folder, so that a test sees a left-over partial file.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names = Entries();
        std::erase_if(names, [](const std::string& n) { return !n.starts_with("."); });
        return names;
    }
    // Runs a write of path in a child process with the given write call;
    // returns the child once the write stands where that call left it.
    pid_t ChildWrite(const std::string& path, TWriteCall call) {
        int signal[2];
        EXPECT_EQ(::pipe(signal), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(signal[0]);
            gRunningWriteSignal = signal[1];
            SetReplaceFileWriteCall(call);
            ReplaceFile(path, std::string(1000, 'k'));
            ::_exit(0);
        }
        ::close(signal[1]);
        char c = 0;
        // A killed child closes the pipe; a stopped one writes a byte.
        while (::read(signal[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(signal[0]);
        return pid;
    }
    static void Reap(pid_t pid, bool kill) {
        if (kill) ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    void KilledWrite(const std::string& path) { Reap(ChildWrite(path, &DieMidWrite), false); }
    // A stopped write, killed at the latest when the test ends, so that no
    // child outlives a failed assertion.
    struct TRunningWrite {
        explicit TRunningWrite(pid_t pid) : Pid(pid) {}
        ~TRunningWrite() { Kill(); }
        void Kill() {
            if (Pid > 0) Reap(Pid, true);
            Pid = -1;
        }
        pid_t Pid;
    };
    struct TUmask {
        explicit TUmask(mode_t mask) : Previous(::umask(mask)) {}
        ~TUmask() { ::umask(Previous); }
        mode_t Previous;
    };
};

TEST_F(ReplaceFileTest, AFailedWriteKeepsTheEarlierFileByteForByteAndLeavesNothingBeside) {
    const std::string path = Path("Acme_Dam_Rev1.klt");
    const std::string earlier = "<KeltoProject>earlier revision</KeltoProject>\n";
    ASSERT_EQ(ReplaceFile(path, earlier), 0);
    SetReplaceFileWriteCall(&FullAfterFewBytes);
    EXPECT_EQ(ReplaceFile(path, std::string(20000, 'x')), ENOSPC);
    EXPECT_EQ(ReadAll(path), earlier);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Acme_Dam_Rev1.klt"});

    // A first save that fails leaves no file at all.
    EXPECT_EQ(ReplaceFile(Path("new.klt"), std::string(20000, 'x')), ENOSPC);
    EXPECT_FALSE(fs::exists(Path("new.klt")));
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ReplaceFileTest, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
    const TUmask mask(027);
    const std::string path = Path("report.txt");
    ASSERT_EQ(ReplaceFile(path, "one"), 0);
    EXPECT_EQ(ModeOf(path), 0640u);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(ReplaceFile(path, "two"), 0);
    EXPECT_EQ(ModeOf(path), 0604u);
    EXPECT_EQ(ReadAll(path), "two");
}

TEST_F(ReplaceFileTest, ALinkAtThePathIsReplacedNeverWrittenThrough) {
    const TUmask mask(022);
    const std::string victim = Path("victim.txt");
    std::ofstream(victim, std::ios::binary) << "the user's own file";
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    const std::string link = Path("X_Rev1.klt");
    fs::create_symlink("victim.txt", link);

    ASSERT_EQ(ReplaceFile(link, "<KeltoProject/>"), 0);
    EXPECT_EQ(ReadAll(victim), "the user's own file");
    EXPECT_EQ(ModeOf(victim), 0600u);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(ReadAll(link), "<KeltoProject/>");
    // A new file, not the mode of what the link pointed at.
    EXPECT_EQ(ModeOf(link), 0644u);
}

TEST_F(ReplaceFileTest, RefusesAFolderAndAMissingFolder) {
    fs::create_directory(Path("folder"));
    EXPECT_NE(ReplaceFile(Path("folder"), "x"), 0);
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    EXPECT_EQ(ReplaceFile(Path("missing/file.txt"), "x"), ENOENT);
    EXPECT_NE(ReplaceFile("", "x"), 0);
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

TEST_F(ReplaceFileTest, AFileTheUserMadeReadOnlyIsRefusedAndLeftAsItWas) {
    const TPlainOwnerAccess access;
    const std::string path = Path("Acme_Dam_Rev1.klt");
    std::ofstream(path, std::ios::binary) << "<KeltoProject>protected</KeltoProject>";
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    EXPECT_EQ(ReplaceFile(path, "<KeltoProject>new</KeltoProject>"), EACCES);
    EXPECT_EQ(ReadAll(path), "<KeltoProject>protected</KeltoProject>");
    EXPECT_EQ(ModeOf(path), 0444u);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Acme_Dam_Rev1.klt"});

    // Writable again, it is replaced.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(ReplaceFile(path, "<KeltoProject>new</KeltoProject>"), 0);
    EXPECT_EQ(ReadAll(path), "<KeltoProject>new</KeltoProject>");
}

// A killed write leaves its hidden file; the next write of the same target
// removes it, and nothing else: not the leftover of another target (also of
// one whose long name is cut alike), not a name that only looks like one,
// not the file of a write still running. Names up to the folder's limit of
// 255 bytes are written all the same.
TEST_F(ReplaceFileTest, TheNextWriteRemovesWhatAKilledWriteOfThatTargetLeftAndNothingElse) {
    const std::string accented = [] {
        std::string s = "a";
        for (int i = 0; i < 127; ++i) s += "\xC3\xA9";
        return s;
    }();
    struct TCase {
        std::string Name;
        std::string Other;
    };
    const TCase cases[] = {
        {"Acme_Dam_Rev1.klt", "Acme_Dam_Rev2.klt"},
        {std::string(239, 'c') + "_Rev1.klt", std::string(239, 'c') + "_Rev2.klt"},
        {std::string(251, 'c') + ".klt", std::string(250, 'c') + "d.klt"},
        {accented, accented.substr(0, 253) + "zz"},
    };
    const auto without = [](std::vector<std::string> names, const std::vector<std::string>& gone) {
        std::erase_if(names,
                      [&](const std::string& n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); });
        return names;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Name.size()) + " bytes");
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        const std::string path = Path(c.Name);
        ASSERT_EQ(ReplaceFile(path, "earlier"), 0);
        KilledWrite(path);
        const std::vector<std::string> leftover = Hidden();
        ASSERT_EQ(leftover.size(), 1u);
        const std::string& l = leftover[0];
        EXPECT_LE(l.size(), 255u);
        // Cut where a character begins.
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i] == '\xC3') {
                EXPECT_TRUE(i + 1 < l.size() && l[i + 1] == '\xA9') << l;
            }
            if (l[i] == '\xA9') {
                EXPECT_TRUE(i > 0 && l[i - 1] == '\xC3') << l;
            }
        }

        ASSERT_EQ(ReplaceFile(Path(c.Other), "other"), 0);
        KilledWrite(Path(c.Other));
        std::vector<std::string> kept = without(Hidden(), leftover);
        ASSERT_EQ(kept.size(), 1u);
        // One letter short, a letter mkstemp never uses, not hidden.
        for (const std::string& lookalike : {l.substr(0, l.size() - 1), l.substr(0, l.size() - 1) + "-", l.substr(1)}) {
            std::ofstream(Path(lookalike), std::ios::binary) << "the user's";
            kept.push_back(lookalike);
        }
        kept.push_back(c.Name);
        kept.push_back(c.Other);
        std::sort(kept.begin(), kept.end());

        ASSERT_EQ(ReplaceFile(path, "new"), 0);
        EXPECT_EQ(ReadAll(path), "new");
        EXPECT_EQ(Entries(), kept);

        TRunningWrite running(ChildWrite(path, &StopMidWrite));
        const std::vector<std::string> runningFile = without(Entries(), kept);
        ASSERT_EQ(runningFile.size(), 1u);
        ASSERT_EQ(ReplaceFile(path, "newer"), 0);
        EXPECT_EQ(without(Entries(), kept), runningFile) << "a running write keeps its file";

        // Once killed, the running write's file is a leftover too.
        running.Kill();
        ASSERT_EQ(ReplaceFile(path, "newest"), 0);
        EXPECT_EQ(Entries(), kept);
        EXPECT_EQ(ReadAll(path), "newest");
    }
}

} // namespace replace_file_test
} // namespace kelto::test
