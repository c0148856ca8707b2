/*
 * Shows the current project's name in a label at the top of the page. Save always reports success
 * and ShowFolder does nothing.
 */
#include "ui/app/project_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "domain/project/project.h"

namespace kelto::ui {

TProjInfoFrame::TProjInfoFrame(QWidget* parent) : QWidget(parent) {
    setObjectName("ProjInfoFrame");
    auto* layout = new QVBoxLayout(this);
    FName = new QLabel(this);
    FName->setObjectName("ProjectName");
    layout->addWidget(FName);
    layout->addStretch(1);
}

void TProjInfoFrame::InitDisplay(TProject* project) {
    // A null project empties the label instead of leaving the previous project's name.
    FName->setText(project ? QString::fromStdString(project->Name()) : QString());
}

bool TProjInfoFrame::Save(TProject*) { return true; }

void TProjInfoFrame::ShowFolder() {}

} // namespace kelto::ui
