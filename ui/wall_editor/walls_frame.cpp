#include "ui/wall_editor/walls_frame.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/services/message_service.h"
#include "ui/wall_editor/wall_page.h"
#include "ui/widgets/veto_tab_bar.h"

namespace kelto::ui {

namespace {

// The order the pages are made in; each entry is a tab index.
constexpr std::array<int, kWallPageCount> kCreationOrder{0, 1, 2, 3, 4, 6, 5, 7, 8, 9};

void Inform(const std::string& text) {
    TMessage box;
    box.Kind = TMsgKind::Information;
    box.Beep = TBeep::Information;
    box.Text = text;
    ShowMessage(box);
}

} // namespace

TWallsFrame::TWallsFrame(QWidget* parent, const TPageFactory& factory) : QWidget(parent) {
    setObjectName("WallsFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FTabs = new TVetoTabBar(this);
    FTabs->setObjectName("TabControl");
    FTabs->setFocusPolicy(Qt::NoFocus);
    FTabs->setExpanding(false);
    for (int i = 0; i < kWallTabCount; ++i) FTabs->addTab(kWallPageCaptions[static_cast<std::size_t>(i)]);
    FHost = new QStackedWidget(this);
    FHost->setObjectName("HostPanel");
    // Shown while a page takes its wall, so that a page still holding the
    // previous wall is never on screen, even when taking the new one fails.
    FNoPage = new QWidget(FHost);
    FNoPage->setObjectName("NoPage");
    FHost->addWidget(FNoPage);
    layout->addWidget(FTabs);
    layout->addWidget(FHost, 1);

    for (const int index : kCreationOrder) {
        TWallPage* page = factory(index, FHost);
        FPages[static_cast<std::size_t>(index)] = page;
        FHost->addWidget(page);
    }
    FTabs->SelectQuietly(0);
    FTabs->CanChange = [this](int target) { return TabControlChanging(target); };
    connect(FTabs, &QTabBar::currentChanged, this, guarded([this](int) { TabControlChange(); }));
}

void TWallsFrame::InitDisplay(TWall* awall) {
    FWall = awall;
    if (HasSRWGlobalData()) SRWGlobalData().SetCurrentWall(awall);
    TabControlChange();
}

bool TWallsFrame::Save(TWall* awall) {
    const int index = FTabs->currentIndex();
    if (!SaveReachesPage(index, awall)) return true;
    return Page(index)->Save(awall);
}

void TWallsFrame::Clear() {
    FTabs->SelectQuietly(0);
    FWall = nullptr;
    if (HasSRWGlobalData()) SRWGlobalData().SetCurrentWall(nullptr);
    // Every page lets go: a page still holding a freed wall would store into
    // it when its field loses the focus.
    for (int i = 0; i < kWallPageCount; ++i) Page(i)->Clear();
    // Nor do its Edit menu commands and keys stay behind, doing nothing.
    if (ClearEditMenu) ClearEditMenu();
    FFrameShortCuts.clear();
    FCurrentFrame = nullptr;
    FHost->setCurrentWidget(FNoPage);
}

void TWallsFrame::CatalogueChanged(bool shown) {
    for (int i = 0; i < kWallPageCount; ++i)
        if (!shown || Page(i) != FCurrentFrame) Page(i)->Clear();
    if (shown) TabControlChange();
}

bool TWallsFrame::TabControlChanging(int target) {
    if (const auto refusal = WallTabRefusal(target, FWall)) {
        Inform(*refusal);
        return false;
    }
    // A page that refuses a value keeps the user on it, with the value.
    return Save(FWall);
}

void TWallsFrame::TabControlChange() {
    if (ClearEditMenu) ClearEditMenu();
    int index = FTabs->currentIndex();
    // A wall that cannot show the selected page (a wall tab chosen while
    // another wall's page was selected) gets the criteria page, rather than
    // a page that still holds the previous wall.
    if (const auto refusal = WallTabRefusal(index, FWall)) {
        Inform(PageNeedsPanels(index) ? WithPanelizeRefusal(kNeedPanels, FWall) : *refusal);
        FTabs->SelectQuietly(0);
        index = 0;
    }
    FHost->setCurrentWidget(FNoPage);
    FCurrentFrame = Page(index);
    FCurrentFrame->InitDisplay(FWall);
    if (PageDefinesShortcuts(index))
        FCurrentFrame->DefineShortcuts(FFrameShortCuts);
    else
        // Keys reach only the page shown.
        FFrameShortCuts.clear();
    FHost->setCurrentWidget(FCurrentFrame);
}

} // namespace kelto::ui
