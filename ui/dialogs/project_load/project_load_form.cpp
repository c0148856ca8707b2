/*
 * Reads a project file into vxml in the constructor, builds a preview from it and shows the file
 * name, client, project title and prompt in bold. The preview also decides which of "Load as New
 * Project" and "Load as New Revision" is enabled. Either button calls Load, which imports the
 * project into prj while "Loading ..." shows, then accepts the dialog. Execute runs the dialog and
 * hands prj to the caller, or nullptr when the dialog was cancelled.
 */
#include "ui/dialogs/project_load/project_load_form.h"

#include <filesystem>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/project/project.h"
#include "exchange/xml/project_load_preview.h"
#include "ui/support/error_policy.h"
#include "ui/support/hourglass.h"

namespace kelto::ui {

namespace {

QLabel* BoldLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The prompt's "\r\n\t" line breaks as indented lines on screen.
QString PromptText(std::string text) {
    // Each pass replaces the first remaining "\r\n\t" with a newline and four spaces, so
    // "A\r\n\tB" becomes "A\n    B"; the replacement holds no "\r\n\t", so the loop ends once none
    // is left.
    for (std::size_t at; (at = text.find("\r\n\t")) != std::string::npos;) text.replace(at, 3, "\n    ");
    return QString::fromStdString(text);
}

} // namespace

TProjectLoadForm::TProjectLoadForm(const std::string& path, QWidget* parent) : QDialog(parent), FPath(path) {
    setObjectName("ProjectLoadForm");
    setWindowTitle("Load Project");
    // The file is loaded before the preview is built, because the preview's labels and button
    // states are taken from what vxml read.
    vxml.Load(path);
    const TProjectLoadPreview preview = PreviewProjectFile(vxml);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Loading From:", this), 0, 0);
    // Only the file name is shown here; the full path is kept in FPath for Load.
    FPathLabel = BoldLabel(QString::fromStdString(std::filesystem::path(path).filename().string()), "PathLabel", this);
    grid->addWidget(FPathLabel, 0, 1);
    grid->addWidget(new QLabel("Client:", this), 1, 0);
    FClientLabel = BoldLabel(QString::fromStdString(preview.Client), "ClientLabel", this);
    grid->addWidget(FClientLabel, 1, 1);
    grid->addWidget(new QLabel("Project:", this), 2, 0);
    FPrjNameLabel = BoldLabel(QString::fromStdString(preview.ProjectTitle), "PrjNameLabel", this);
    grid->addWidget(FPrjNameLabel, 2, 1);
    grid->setColumnStretch(1, 1);
    FPromptLabel = BoldLabel(PromptText(preview.Prompt), "PromptLabel", this);
    FPromptLabel->setWordWrap(true);
    FLoadingLabel = BoldLabel("Loading ...", "LoadingLabel", this);
    FLoadingLabel->hide();

    FNewProjectButton = new QPushButton("Load as New Project", this);
    FNewProjectButton->setObjectName("NewProjectButton");
    FNewProjectButton->setEnabled(preview.NewProjectEnabled);
    FNewRevisionButton = new QPushButton("Load as New Revision", this);
    FNewRevisionButton->setObjectName("NewRevisionButton");
    FNewRevisionButton->setEnabled(preview.NewRevisionEnabled);
    FCancelButton = new QPushButton("Cancel", this);
    FCancelButton->setObjectName("BitBtn1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FLoadingLabel);
    buttons->addStretch(1);
    buttons->addWidget(FNewProjectButton);
    buttons->addWidget(FNewRevisionButton);
    buttons->addWidget(FCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(FPromptLabel);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(529, 193);
    // Title and close button only. The fixed-size helper would shrink the
    // dialog to its layout's hint, so the flags are set here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    connect(FNewProjectButton, &QPushButton::clicked, this, guarded([this] { Load(false); }));
    connect(FNewRevisionButton, &QPushButton::clicked, this, guarded([this] { Load(true); }));
    connect(FCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TProjectLoadForm::~TProjectLoadForm() = default;

// Cancel and closing the window both return nullptr. After an accepted run, prj is moved out, so a
// second call returns an empty pointer.
std::unique_ptr<TProject> TProjectLoadForm::Execute() {
    if (exec() != QDialog::Accepted) return nullptr;
    return std::move(prj);
}

void TProjectLoadForm::Load(bool addrevision) {
    // The hourglass and the THide guard are destroyed when Load returns or throws, so the "Loading
    // ..." label is hidden again on both paths.
    THourglass hourglass;
    FLoadingLabel->show();
    struct THide {
        QLabel* Label;
        ~THide() { Label->hide(); }
    } hide{FLoadingLabel};
    // A failure stores nothing and leaves the dialog open for another try.
    prj = vxml.LoadProject(FPath, addrevision);
    // Reached only when LoadProject returned, so exec ends with Accepted and Execute passes the
    // new project on.
    accept();
}

} // namespace kelto::ui
