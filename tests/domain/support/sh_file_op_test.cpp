/*
 * Exercises TShellFileOp in a fresh temporary home whose src folder holds a.db, b.txt and
 * sub/c.db. Sources, plain or with * and ? wildcards, are queued with AddTarget or AddTargets, and
 * then one call copies, moves, renames, deletes or recycles them. RenameOnCollision, AutoMakeDir
 * and FilesOnly shape that call. The calls that are checked leave the queue empty, also when they
 * throw TKeltoException. Wherever the bool result is checked it is false, even after a successful
 * copy, so success is judged by what lies on disk.
 */
#include "domain/support/sh_file_op.h"

#include "domain/support/srw_const.h"
#include "tests/support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace kelto {
namespace sh_file_op_test {

namespace fs = std::filesystem;

// Creates the parent folders first, so a fixture file can sit at any depth.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file reads as an empty string, because the stream fails and the iterators meet at
// once.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShellFileOpTest : public test::TKeltoTest {
protected:
    void SetUp() override {
        Write(Src / "a.db", "A");
        Write(Src / "b.txt", "B");
        Write(Src / "sub" / "c.db", "C");
    }

    fs::path Path(const std::string& relative) const { return Home / relative; }

    // Src is built from Home, so it must stay declared after Home; members are initialised in
    // declaration order.
    const fs::path Home = TempHome.Home();
    const fs::path Src = Home / "src";
    TShellFileOp Op;
};

// FileList is a set, so the repeated b.txt is kept once and the names come back sorted.
TEST_F(ShellFileOpTest, ListIsSortedWithoutDuplicates) {
    Op.AddTarget((Src / "b.txt").string());
    Op.AddTargets({(Src / "a.db").string(), (Src / "b.txt").string()});
    EXPECT_EQ(Op.FileList(), (std::set<std::string>{(Src / "a.db").string(), (Src / "b.txt").string()}));
}

TEST_F(ShellFileOpTest, SamePathTwiceCopiesOnceWithRenameOnCollision) {
    // A second copy of the same source would show up as "a (2).db".
    Op.RenameOnCollision = true;
    Op.AutoMakeDir = true;
    Op.AddTarget((Src / "a.db").string());
    Op.AddTarget((Src / "a.db").string());
    Op.AddTarget((Src / "b.txt").string());
    EXPECT_FALSE(Op.CopyFiles(Path("out").string()));
    EXPECT_EQ(Read(Path("out/a.db")), "A");
    EXPECT_FALSE(fs::exists(Path("out/a (2).db")));
    // The queue is emptied by the copy itself.
    EXPECT_TRUE(Op.FileList().empty());
}

// Even with AutoMakeDir, an empty queue creates neither the target folder nor the trash folder.
TEST_F(ShellFileOpTest, EmptyListReturnsFalseAndTouchesNothing) {
    Op.AutoMakeDir = true;
    EXPECT_FALSE(Op.CopyFiles(Path("out").string()));
    EXPECT_FALSE(Op.MoveFiles(Path("out").string()));
    EXPECT_FALSE(Op.RenameFiles(Path("out").string()));
    EXPECT_FALSE(Op.DeleteFiles());
    EXPECT_FALSE(Op.RecycleFiles());
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_FALSE(fs::exists(TempHome.Root() + "/data/Trash"));
    EXPECT_TRUE(fs::exists(Src / "a.db"));
}

// With FilesOnly off, "*.*" also matches the folder sub, and it is copied with its contents;
// AutoMakeDir creates both missing levels.
TEST_F(ShellFileOpTest, WildcardCopyIntoMissingFolderWithAutoMakeDir) {
    Op.AutoMakeDir = true;
    Op.AddTarget((Src / "*.*").string());
    EXPECT_FALSE(Op.CopyFiles(Path("new/target").string()));
    EXPECT_EQ(Read(Path("new/target/a.db")), "A");
    EXPECT_EQ(Read(Path("new/target/b.txt")), "B");
    EXPECT_EQ(Read(Path("new/target/sub/c.db")), "C");
    EXPECT_TRUE(fs::exists(Src / "sub" / "c.db"));
}

TEST_F(ShellFileOpTest, WildcardPatternsAndFilesOnly) {
    // dir.db is a folder whose name matches *.db, so the cases can tell file matches apart from
    // folder matches.
    Write(Src / "dir.db" / "x", "X");
    struct TCase {
        std::string pattern;
        bool filesOnly;
        std::set<std::string> expected;
    };
    const TCase cases[] = {
        {"*", false, {"a.db", "b.txt", "dir.db", "sub"}},
        {"*.*", true, {"a.db", "b.txt"}},
        {"*.db", false, {"a.db", "dir.db"}},
        {"*.db", true, {"a.db"}},
        {"?.txt", false, {"b.txt"}},
        {"*.none", false, {}},
    };
    int run = 0;
    for (const TCase& c : cases) {
        // Each case copies into its own new folder (out0, out1, ...), so results do not mix across
        // cases.
        const fs::path out = Path("out" + std::to_string(run++));
        fs::create_directory(out);
        // Op lives for the whole loop, so FilesOnly is set again for every case.
        Op.FilesOnly = c.filesOnly;
        Op.AddTarget((Src / c.pattern).string());
        // A pattern that matches nothing, such as *.none, copies nothing and does not throw.
        Op.CopyFiles(out.string());
        std::set<std::string> copied;
        for (const auto& entry : fs::directory_iterator(out)) copied.insert(entry.path().filename().string());
        EXPECT_EQ(copied, c.expected) << c.pattern << " filesOnly=" << c.filesOnly;
    }
}

// Without AutoMakeDir, a missing target throws and is not created, and the queue is still emptied.
TEST_F(ShellFileOpTest, MissingTargetFolderWithoutAutoMakeDirFails) {
    Op.AddTarget((Src / "*.db").string());
    EXPECT_THROW(Op.CopyFiles(Path("missing").string()), TKeltoException);
    EXPECT_FALSE(fs::exists(Path("missing")));
    EXPECT_TRUE(Op.FileList().empty());
}

// A single source aimed at a path that does not exist is copied under that name rather than into a
// folder.
TEST_F(ShellFileOpTest, SingleSourceToNewPathCopiesUnderThatName) {
    Op.AddTarget((Src / "a.db").string());
    Op.CopyFiles(Path("copy.db").string());
    EXPECT_EQ(Read(Path("copy.db")), "A");

    // The first copy emptied the queue, so only sub is copied here; it becomes sub2 with sub's
    // contents.
    Op.AddTarget((Src / "sub").string());
    Op.CopyFiles(Path("sub2").string());
    EXPECT_EQ(Read(Path("sub2/c.db")), "C");
}

// The shorter new content leaves none of the longer old bytes behind.
TEST_F(ShellFileOpTest, ExistingTargetIsOverwritten) {
    Write(Path("out/a.db"), "old and longer");
    Op.AddTarget((Src / "a.db").string());
    Op.CopyFiles(Path("out").string());
    EXPECT_EQ(Read(Path("out/a.db")), "A");
}

// Numbering takes the first free name and goes before the extension: "a (2).db" is taken, so the
// copy becomes "a (3).db". Folders are numbered as well.
TEST_F(ShellFileOpTest, RenameOnCollisionNumbersTheNewEntry) {
    Write(Path("out/a.db"), "first");
    Write(Path("out/a (2).db"), "second");
    Write(Path("out/sub/old"), "");
    Op.RenameOnCollision = true;
    Op.AddTargets({(Src / "a.db").string(), (Src / "sub").string()});
    Op.CopyFiles(Path("out").string());
    EXPECT_EQ(Read(Path("out/a.db")), "first");
    EXPECT_EQ(Read(Path("out/a (2).db")), "second");
    EXPECT_EQ(Read(Path("out/a (3).db")), "A");
    EXPECT_EQ(Read(Path("out/sub (2)/c.db")), "C");

    // Copying a file into its own folder gives it a second name.
    Op.RenameOnCollision = true;
    Op.AddTarget((Src / "b.txt").string());
    // Source and target are the same path here, which counts as a collision.
    Op.CopyFiles(Src.string());
    EXPECT_EQ(Read(Src / "b (2).txt"), "B");
}

TEST_F(ShellFileOpTest, MoveRemovesTheSources) {
    Write(Path("out/sub/kept"), "K");
    Op.AddTargets({(Src / "a.db").string(), (Src / "sub").string()});
    // Moving onto the existing out/sub merges the folders rather than replacing out/sub.
    Op.MoveFiles(Path("out").string());
    EXPECT_EQ(Read(Path("out/a.db")), "A");
    EXPECT_EQ(Read(Path("out/sub/c.db")), "C");
    // Moving onto an existing folder merges the two.
    EXPECT_EQ(Read(Path("out/sub/kept")), "K");
    EXPECT_FALSE(fs::exists(Src / "a.db"));
    EXPECT_FALSE(fs::exists(Src / "sub"));
    EXPECT_TRUE(fs::exists(Src / "b.txt"));
    EXPECT_TRUE(Op.FileList().empty());
}

TEST_F(ShellFileOpTest, RenameGivesTheSingleSourceItsNewPath) {
    Op.AddTarget((Src / "a.db").string());
    Op.RenameFiles((Src / "renamed.db").string());
    EXPECT_EQ(Read(Src / "renamed.db"), "A");
    EXPECT_FALSE(fs::exists(Src / "a.db"));

    Op.AddTargets({(Src / "b.txt").string(), (Src / "sub").string()});
    // Renaming needs exactly one source; with two it throws before moving anything.
    EXPECT_THROW(Op.RenameFiles((Src / "x").string()), TKeltoException);
    EXPECT_TRUE(fs::exists(Src / "b.txt"));
    EXPECT_TRUE(Op.FileList().empty());
}

// Deleting is permanent: folders go with their contents and no trash folder appears.
TEST_F(ShellFileOpTest, DeleteRemovesFilesAndFolders) {
    Op.AddTargets({(Src / "a.db").string(), (Src / "sub").string()});
    Op.DeleteFiles();
    EXPECT_FALSE(fs::exists(Src / "a.db"));
    EXPECT_FALSE(fs::exists(Src / "sub"));
    EXPECT_TRUE(fs::exists(Src / "b.txt"));
    EXPECT_FALSE(fs::exists(TempHome.Root() + "/data/Trash"));
}

// Two files with the same name from different folders must both fit in the trash.
TEST_F(ShellFileOpTest, RecycleMovesIntoTrashWithInfoFile) {
    Write(Path("my file \xC3\xA9.txt"), "1");
    Write(Path("other/my file \xC3\xA9.txt"), "2");
    Op.AddTargets({Path("my file \xC3\xA9.txt").string(), Path("other/my file \xC3\xA9.txt").string()});
    EXPECT_FALSE(Op.RecycleFiles());
    EXPECT_FALSE(fs::exists(Path("my file \xC3\xA9.txt")));
    EXPECT_FALSE(fs::exists(Path("other/my file \xC3\xA9.txt")));

    // The trash lives in data/Trash under TempHome's root, with moved files in files and one
    // .trashinfo record per file in info.
    const fs::path trash = TempHome.Root() + "/data/Trash";
    // Sorted order: the home one first, the other one gets the second name.
    EXPECT_EQ(Read(trash / "files" / "my file \xC3\xA9.txt"), "1");
    EXPECT_EQ(Read(trash / "files" / "my file \xC3\xA9 (2).txt"), "2");

    const std::string home = TempHome.Home(); // mkdtemp names need no escaping
    // The recorded path is percent-encoded, with spaces as %20 and each non-ASCII byte as %XX. The
    // date pattern accepts any time to the second, so the test does not depend on the clock.
    const std::regex info1("\\[Trash Info\\]\nPath=" + home +
                           "/my%20file%20%C3%A9\\.txt\n"
                           "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    const std::regex info2("\\[Trash Info\\]\nPath=" + home +
                           "/other/my%20file%20%C3%A9\\.txt\n"
                           "DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    EXPECT_TRUE(std::regex_match(Read(trash / "info" / "my file \xC3\xA9.txt.trashinfo"), info1));
    EXPECT_TRUE(std::regex_match(Read(trash / "info" / "my file \xC3\xA9 (2).txt.trashinfo"), info2));
}

// The valid a.db is not copied and out is not created, so sources are checked before anything is
// done.
TEST_F(ShellFileOpTest, MissingSourceRaisesNamingItAndChangesNothing) {
    const std::string missing = (Src / "missing.db").string();
    Op.AutoMakeDir = true;
    Op.AddTargets({(Src / "a.db").string(), missing});
    try {
        Op.CopyFiles(Path("out").string());
        FAIL() << "no exception";
    } catch (const TKeltoException& e) {
        // The message is "Cannot copy", the source path, and the system error text.
        EXPECT_EQ(std::string(e.what()), "Cannot copy " + missing + ": No such file or directory");
    }
    EXPECT_TRUE(Op.FileList().empty());
    EXPECT_FALSE(fs::exists(Path("out")));

    Op.AddTarget(missing);
    EXPECT_THROW(Op.DeleteFiles(), TKeltoException);
    // Unlike a pattern that matches nothing in an existing folder, a wildcard in a missing folder
    // throws.
    Op.AddTarget((Path("nofolder") / "*.*").string());
    EXPECT_THROW(Op.MoveFiles(Path("out").string()), TKeltoException);
    EXPECT_TRUE(Op.FileList().empty());
}

// The target lies inside the source tree being copied, so the copy is refused and no nested copy
// of sub appears.
TEST_F(ShellFileOpTest, CopyingAFolderIntoItselfFails) {
    Op.AutoMakeDir = true;
    Op.AddTarget(Src.string());
    EXPECT_THROW(Op.CopyFiles((Src / "sub" / "deeper").string()), TKeltoException);
    EXPECT_FALSE(fs::exists(Src / "sub" / "deeper" / "sub"));
}

} // namespace sh_file_op_test
} // namespace kelto
