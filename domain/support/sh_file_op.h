#pragma once
// Copies, moves, renames, deletes or recycles a list of files and folders in
// one call. The list is emptied by every operation, whatever its outcome.

#include <set>
#include <string>
#include <vector>

namespace kelto {

class TShellFileOp {
public:
    // Wildcard sources match files only, never folders.
    bool FilesOnly = false;
    // There are no questions to answer here; kept for callers that set it.
    bool NoConfirmation = false;
    // Missing target folders are created; otherwise they make the operation fail.
    bool AutoMakeDir = false;
    // A copied or moved entry whose target exists gets "name (2).ext",
    // "name (3).ext", ... instead of overwriting it.
    bool RenameOnCollision = false;
    // No progress display here; kept for callers that set them.
    bool Animate = false;
    std::string ProgressTitle;
    unsigned ParentHandle = 0;

    // A path, or a folder followed by a wildcard pattern ("src/*.*", "*.db").
    void AddTarget(const std::string& fname);
    void AddTargets(const std::vector<std::string>& flist);
    // Sorted, without duplicates.
    const std::set<std::string>& FileList() const { return FFileList; }

    // Each returns whether the user aborted, which never happens here; an
    // empty list returns false and does nothing. Any failure raises
    // TKeltoException naming the path and the system's reason.
    //
    // dest is a folder receiving the sources when it is an existing folder,
    // when there are several sources or when a source holds a wildcard;
    // otherwise it is the new path of the single source.
    bool CopyFiles(const std::string& dest);
    bool MoveFiles(const std::string& dest);
    // Gives the single source the path dest.
    bool RenameFiles(const std::string& dest);
    bool DeleteFiles();
    // Moves the sources into the user's trash ($XDG_DATA_HOME/Trash).
    bool RecycleFiles();

private:
    enum class TOperation { Copy, Move, Rename, Delete };

    bool Run(TOperation operation);

    std::set<std::string> FFileList;
    std::string FDestination;
    bool FUseRecycleBin = false;
};

} // namespace kelto
