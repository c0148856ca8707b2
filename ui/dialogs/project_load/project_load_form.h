#pragma once
// "Load Project": previews a project file and loads it as a new project or
// as the next revision of the stored one.

#include <memory>
#include <string>

#include <QDialog>

#include "exchange/xml/kelto_xml.h"

class QLabel;
class QPushButton;

namespace kelto {
class TProject;
}

namespace kelto::ui {

class TProjectLoadForm : public QDialog {
    Q_OBJECT
public:
    // Reads the file and its preview; raises when it cannot be read, so
    // that no dialog is shown.
    explicit TProjectLoadForm(const std::string& path, QWidget* parent = nullptr);
    ~TProjectLoadForm() override;

    // Shows the dialog; the loaded project, or nothing on Cancel.
    std::unique_ptr<TProject> Execute();

    QPushButton* NewProjectButton() const { return FNewProjectButton; }
    QPushButton* NewRevisionButton() const { return FNewRevisionButton; }
    QPushButton* CancelButton() const { return FCancelButton; }
    QLabel* PromptLabel() const { return FPromptLabel; }

private:
    void Load(bool addrevision);

    std::string FPath;
    TKeltoXML vxml{""};
    std::unique_ptr<TProject> prj;
    QLabel* FPathLabel = nullptr;
    QLabel* FClientLabel = nullptr;
    QLabel* FPrjNameLabel = nullptr;
    QLabel* FPromptLabel = nullptr;
    QLabel* FLoadingLabel = nullptr;
    QPushButton* FNewProjectButton = nullptr;
    QPushButton* FNewRevisionButton = nullptr;
    QPushButton* FCancelButton = nullptr;
};

} // namespace kelto::ui
