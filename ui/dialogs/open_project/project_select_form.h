#pragma once
// The "Open Project" dialog: the stored projects of one client, to pick
// one to open or to delete projects; remembers the last client chosen.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "domain/srw_global_data.h"
#include "domain/support/ini_file.h"

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace kelto {
class TProject;
}

namespace kelto::ui {

class TProjectSelectForm : public QDialog {
public:
    // openProject: the project the main window has open (null: none); it
    // is never deleted from here.
    TProjectSelectForm(QWidget* parent, const TProject* openProject);

    // Shows the dialog modally; the pick when it closed with OK on a row.
    static std::optional<TProjectSelection> Execute(QWidget* parent, const TProject* openProject);

    const std::optional<TProjectSelection>& Pick() const { return FSelectedProject; }
    void FillClients();
    void ListProjects();
    void OkClick();
    void DeleteClick();
    void DeleteClientClick();

private:
    // The entry of the selected row, or null.
    const TProjectSelection* SelectedEntry() const;

    std::vector<TProjectSelection> FProjectList;
    std::optional<TProjectSelection> FSelectedProject;
    TIniFile FIni;
    std::string FOpenOid;
    std::string FOpenName;

    QComboBox* FClientCombo = nullptr;
    QTreeWidget* FListView = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FDeleteClientButton = nullptr;
    QPushButton* FOkButton = nullptr;
    QPushButton* FCancelButton = nullptr;
};

} // namespace kelto::ui
