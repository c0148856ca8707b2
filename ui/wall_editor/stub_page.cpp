/*
 * Builds a placeholder page: the tab's caption, enlarged and bold, above the title of the wall
 * that InitDisplay gives and that Clear blanks.
 */
#include "ui/wall_editor/stub_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "domain/project/wall.h"
#include "ui/logic/wall_tab_rules.h"

namespace kelto::ui {

TStubPage::TStubPage(int index, QWidget* parent) : TWallPage(parent), FIndex(index) {
    setObjectName(QString("WallPage%1").arg(index));
    auto* layout = new QVBoxLayout(this);
    // at() throws for an index outside the caption table instead of reading past it.
    auto* caption = new QLabel(kWallPageCaptions.at(static_cast<std::size_t>(index)), this);
    caption->setObjectName("PageCaption");
    QFont font = caption->font();
    // Scales the default size by half again, e.g. 10 pt becomes 15 pt.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    caption->setFont(font);
    FWallTitle = new QLabel(this);
    FWallTitle->setObjectName("WallTitle");
    layout->addWidget(caption);
    layout->addWidget(FWallTitle);
    layout->addStretch(1);
}

void TStubPage::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    // A null wall blanks the title instead of being read.
    FWallTitle->setText(awall ? QString::fromStdString(awall->Title()) : QString());
}

void TStubPage::Clear() {
    TWallPage::Clear();
    FWallTitle->clear();
}

void TStubPage::DefineShortcuts(TShortcutArray& scuts) {
    if (FIndex != 9) scuts.clear();
}

} // namespace kelto::ui
