#pragma once
// A project: the root of a design, with numbered revisions of which exactly
// one is active.

#include <memory>
#include <string>

#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TRevision;
class TStandard;

class TBaseProject : public TLmDomain {
public:
    enum : int {
        colNumber = 1,
        colName,
        colSite,
        colDesigner,
        colImperial,
        colComments,
        colClient,
        colFolder,
        colStandardRef,
    };
    static const TTableDef TableDef;
    TBaseProject();
    ~TBaseProject() override;

    std::int32_t Number() const { return GetInteger(colNumber); }
    void SetNumber(std::int32_t v) { SetInteger(colNumber, v); }
    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    const std::string& Site() const { return GetString(colSite); }
    void SetSite(std::string_view v) { SetString(colSite, v); }
    const std::string& Designer() const { return GetString(colDesigner); }
    void SetDesigner(std::string_view v) { SetString(colDesigner, v); }
    bool Imperial() const { return GetBoolean(colImperial); }
    void SetImperial(bool v) { SetBoolean(colImperial, v); }
    const std::string& Comments() const { return GetString(colComments); }
    void SetComments(std::string_view v) { SetString(colComments, v); }
    const std::string& Client() const { return GetString(colClient); }
    void SetClient(std::string_view v) { SetString(colClient, v); }
    const std::string& Folder() const { return GetString(colFolder); }
    void SetFolder(std::string_view v) { SetString(colFolder, v); }

    TObjectList<TRevision>& Revisions() { return FRevisions; }
    const TObjectList<TRevision>& Revisions() const { return FRevisions; }

    const std::string& StandardRef() const { return GetGuid(colStandardRef); }
    // A catalogue standard of the global data object; not owned.
    TStandard* Standard() const { return FStandard; }
    void SetStandard(TStandard* v);

private:
    TObjectList<TRevision> FRevisions;
    TStandard* FStandard = nullptr;
};

class TProject : public TBaseProject {
public:
    // All projects, by client and name.
    static void LoadList(TObjectList<TProject>& list);

    // Makes the project ready for editing: stores a new project with its
    // first revision, loads the revisions and links the standard.
    void Load();
    void LoadRevisions();
    // After a failed store: every wall of the active revision reads back
    // what is still marked changed (TWall::ReloadUnstored).
    void ReloadUnstored();
    // After a failed store of the active revision's choice: every
    // revision's flag reads back, whether or not the store reached its row,
    // and the pointer follows the flags (before, when nothing can be read).
    void RereadActiveRevision(TRevision* before);
    // After a failed store of the standard: the reference reads back with
    // the row (before, when nothing can be read), and the walls read back
    // the criteria that left memory with the rows the database still holds.
    void RereadStandard(TStandard* before);
    // The project row, its revisions and, through them, their walls, in one
    // transaction: on a failure nothing is stored and every flag is as
    // before. A deleted project (or revision) is removed with everything
    // under it.
    void Save() override;
    // Deletes the stored revisions of the project with everything under
    // them, then the project row, in one transaction.
    void DeleteWithChildren();
    TRevision* AddRevision(int num);
    // Deletes a revision with its walls and everything under them. The active
    // revision cannot be deleted.
    void DeleteRevision(TRevision* rev);
    // Removes the analysis output and the wall criteria of the active
    // revision's walls (before the project's standard changes).
    void ClearAnalysis();
    // Project root / client / name, each name made safe for a path; empty
    // without a root or with a client or name that is empty or only dots.
    std::string DefaultFolderPath() const;

    TRevision* ActiveRevision() const { return FActiveRevision; }
    // Marks value active and every other revision inactive; saves nothing.
    void SetActiveRevision(TRevision* value);

private:
    TRevision* FActiveRevision = nullptr;
};

} // namespace kelto
