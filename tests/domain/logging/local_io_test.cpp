/*
 * Tests ReplaceFile, which writes a whole text to a path and returns 0 or an errno value.
 * SetReplaceFileWriteCall swaps in a failing write to simulate a full disk. TearDown always resets
 * it, so later tests use the normal write. The tests check that a failed save keeps the earlier
 * file and leaves no extra entry, how file modes follow the umask or the replaced file, that a
 * symlink is replaced rather than written through, and that folders are refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "domain/logging/local_io.h"
#include "tests/support/temp_home.h"

namespace kelto::test {
namespace local_io_test {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    // lstat reports on a link itself rather than on its target.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    // Only the permission bits are kept, so a test can compare against modes such as 0640.
    return st.st_mode & 0777;
}

// Writes a few bytes and then reports a full disk, as a small file system
// does when a larger revision is saved over a smaller one.
ssize_t FullAfterFewBytes(int fd, const void* data, std::size_t size) {
    // Any call for more than 100 bytes writes exactly 100; any call for 100 or fewer fails with
    // ENOSPC.
    if (size > 100) return ::write(fd, data, 100);
    errno = ENOSPC;
    return -1;
}

class ReplaceFileTest : public TKeltoTest {
protected:
    std::string Folder() const { return TempHome.Home(); }
    std::string Path(const char* name) const { return Folder() + "/" + name; }
    void TearDown() override { SetReplaceFileWriteCall(nullptr); }
    // Everything in the folder, so that a test sees a left-over partial file.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Sets the umask for a test's scope and restores the previous mask when it ends.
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
    // Only the original name is listed, so no temporary file was left beside it.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Acme_Dam_Rev1.klt"});

    // A first save that fails leaves no file at all.
    EXPECT_EQ(ReplaceFile(Path("new.klt"), std::string(20000, 'x')), ENOSPC);
    EXPECT_FALSE(fs::exists(Path("new.klt")));
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ReplaceFileTest, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
    // A mask of 027 turns a new file's 0666 into 0640.
    const TUmask mask(027);
    const std::string path = Path("report.txt");
    ASSERT_EQ(ReplaceFile(path, "one"), 0);
    EXPECT_EQ(ModeOf(path), 0640u);
    // No umask yields 0604, so keeping it after a replace shows that the mode came from the
    // replaced file.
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
    // The relative target resolves inside the same folder.
    fs::create_symlink("victim.txt", link);

    ASSERT_EQ(ReplaceFile(link, "<KeltoProject/>"), 0);
    EXPECT_EQ(ReadAll(victim), "the user's own file");
    EXPECT_EQ(ModeOf(victim), 0600u);
    // symlink_status looks at the path itself, which must now be a regular file, not a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
    EXPECT_EQ(ReadAll(link), "<KeltoProject/>");
    // A new file, not the mode of what the link pointed at.
    EXPECT_EQ(ModeOf(link), 0644u);
}

TEST_F(ReplaceFileTest, RefusesAFolderAndAMissingFolder) {
    fs::create_directory(Path("folder"));
    // Only a non-zero error is required for a folder; the folder must survive.
    EXPECT_NE(ReplaceFile(Path("folder"), "x"), 0);
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    EXPECT_EQ(ReplaceFile(Path("missing/file.txt"), "x"), ENOENT);
    EXPECT_NE(ReplaceFile("", "x"), 0);
    // None of the refused calls left anything in the folder.
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
}

} // namespace local_io_test
} // namespace kelto::test
