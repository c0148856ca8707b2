/*
 * Builds the wall editor's panels page: a panel list, wall and panel setting groups, a context
 * menu and a wall elevation drawing. A TPanelsController carries out the panel edits. InitDisplay
 * builds the controller for the wall, and AfterShow hands the wall to the drawing and fills the
 * fields and the list; a wall with no panels is panelized automatically at that point. The
 * generate, split, merge, apply and edge commands run inside FRefusal.Attempt under kPanelsChange
 * and then redisplay what they changed. FSelection holds the marked panels, shared by the list,
 * the drawing clicks and the keys, and ShowPanel makes FPanel follow it.
 */
#include "ui/pages/panels/panels_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "domain/project/marker.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/support/hourglass.h"
#include "ui/support/main_window_host.h"
#include "ui/dialogs/markers/markers_form.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/panel_list.h"

namespace kelto::ui {

namespace {

// Key codes in the form that the page's shortcut array delivers: a modifier flag OR-ed with a
// virtual key. DefineShortcuts registers exactly these, and ShortcutCommand switches on them.
constexpr int kCtrlLeft = kCtrlFlag | vk::Left;                    // 16421
constexpr int kCtrlRight = kCtrlFlag | vk::Right;                  // 16423
constexpr int kCtrlA = kCtrlFlag | 'A';                            // 16449
constexpr int kShiftLeft = kShiftFlag | vk::Left;                  // 8229
constexpr int kShiftRight = kShiftFlag | vk::Right;                // 8231
constexpr int kCtrlIns = kCtrlFlag | vk::Insert;                   // 16429
constexpr int kCtrlDel = kCtrlFlag | vk::Delete;                   // 16430
constexpr int kCtrlShiftIns = kCtrlFlag | kShiftFlag | vk::Insert; // 24621
constexpr int kCtrlShiftDel = kCtrlFlag | kShiftFlag | vk::Delete; // 24622

// A right-aligned field of fixed width (70 by default) whose input filtering is left to
// SetNumberInput, with wholeNumbers passed through.
QLineEdit* NumberEdit(QWidget* parent, bool wholeNumbers, int width = 70) {
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(width);
    SetNumberInput(edit, wholeNumbers);
    return edit;
}

// A tool button whose only face is an arrow, with the tip as its sole text. With autoRaise off,
// its frame stays drawn.
QToolButton* Arrow(QWidget* parent, Qt::ArrowType type, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    b->setToolTip(tip);
    b->setAutoRaise(false);
    return b;
}

// The exact text of a value in display units, for a field left unedited.
std::string ExactText(mcEnum kind, double value) { return FormatFixedDigits(ToDisplayUnits(kind, value), 12, "."); }

} // namespace

TPanelsFrame::TPanelsFrame(QWidget* parent) : TWallPage(parent) {
    // A command whose store the database refused has read the wall and its
    // panels back: the page shows them again, its panel pointer dropped.
    FRefusal.OnFailedStore(kPanelsChange, [this] {
        FPanel = nullptr;
        Reload(true);
    });
    setMinimumWidth(675);
    BuildControls();
    // The elevation always carries the slope, surcharge and legend; only the courses are switched
    // later, by the Show Courses box.
    FDrawing.IncludeSlope = true;
    FDrawing.IncludeSurcharge = true;
    FDrawing.IncludeLegend = true;
    FView->SetImage(&FDrawing);
    // Clicks on drawing items come back with one index over all items: the panels first, then the
    // markers. DrawingItemSelect splits that index.
    FDrawing.OnItemSelect = [this](report::TVirtualImage& image, int item, const report::TSelectInput& input) {
        DrawingItemSelect(image, item, input);
    };
}

// The view and the drawing let go of the image and the wall before the members they point to are
// destroyed.
TPanelsFrame::~TPanelsFrame() {
    FView->SetImage(nullptr);
    FDrawing.SetWall(nullptr);
}

void TPanelsFrame::BuildControls() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    // The list gets the address of FWall, not its current value, so it reads whichever wall the
    // page holds later.
    FPanelList = AddPanelList(this, root, &FWall);

    auto* right = new QVBoxLayout;
    auto* groups = new QHBoxLayout;
    groups->addWidget(BuildWallGroup());
    groups->addWidget(BuildPanelGroup());
    groups->addStretch();
    right->addLayout(groups);

    FView = new TVImageFrame(this);
    // The view takes the stretch, so the elevation grows with the page.
    right->addWidget(FView, 1);
    root->addLayout(right, 1);
    // BuildPopup uses FView's paint box, so it has to run after the view is created.
    BuildPopup();

    // Selection changes made while FFilling is set come from the page filling the list itself and
    // are ignored; only the user's own selections reach PanelListBoxClick.
    connect(FPanelList, &QListWidget::itemSelectionChanged, this, guarded([this] {
                if (!FFilling) PanelListBoxClick();
            }));
    connect(FPanelize, &QPushButton::clicked, this, guarded([this] { PanelizeButtonClick(); }));
    // Show Courses changes only the drawing, and nothing is stored.
    connect(FShowCourses, &QCheckBox::clicked, this, guarded([this](bool on) {
                FDrawing.IncludeCourses = on;
                FView->Refresh();
            }));
    // The coping flag is written at once through the controller inside FRefusal.Store. Without a
    // controller, which means without a wall, the box only toggles.
    connect(FCoping, &QCheckBox::clicked, this, guarded([this](bool on) {
                if (FController)
                    FRefusal.Store(
                        [this, on] {
                            FController->SetCopingInHeight(on);
                            return true;
                        },
                        FCoping);
            }));
}

// What the layout is generated from, for the whole wall.
QGroupBox* TPanelsFrame::BuildWallGroup() {
    auto* wallGroup = new QGroupBox("Wall Settings", this);
    auto* wg = new QGridLayout(wallGroup);
    // Base stepping and coping sit in one widget, so InitDisplay can hide both together for walls
    // whose unit type is not 0.
    FBasePart = new QWidget(wallGroup);
    auto* bp = new QGridLayout(FBasePart);
    bp->setContentsMargins(0, 0, 0, 0);
    bp->addWidget(new QLabel("Base stepping courses", FBasePart), 0, 0);
    // Base stepping courses take whole numbers only, while the other wall fields accept decimals.
    FFoundation = NumberEdit(FBasePart, true);
    FFoundation->setText("1");
    bp->addWidget(FFoundation, 0, 1);
    FCoping = new QCheckBox("&Include Coping in Height", FBasePart);
    bp->addWidget(FCoping, 1, 0, 1, 3);
    wg->addWidget(FBasePart, 0, 0, 1, 3);
    wg->addWidget(new QLabel("Min. embedment", wallGroup), 1, 0);
    FMinEmbed = NumberEdit(wallGroup, false);
    FMinEmbed->setText("1");
    wg->addWidget(FMinEmbed, 1, 1);
    wg->addWidget(new QLabel("Base vertical adj.", wallGroup), 2, 0);
    FVertAdj = NumberEdit(wallGroup, false);
    FVertAdj->setText("0.00");
    wg->addWidget(FVertAdj, 2, 1);
    FPCLabel = new QLabel("Min. Embedment %", wallGroup);
    wg->addWidget(FPCLabel, 3, 0);
    // Filtered, not validated: the field shows the percentage with decimals.
    FPCEmbed = NumberEdit(wallGroup, false);
    FPCEmbed->setText("0");
    wg->addWidget(FPCEmbed, 3, 1);
    wg->addWidget(new QLabel("Wall Area", wallGroup), 4, 0);
    // The area is display-only. It is read-only, takes no focus and is painted on the tooltip
    // background, so it reads as information rather than input.
    FWallArea = new QLineEdit(wallGroup);
    FWallArea->setReadOnly(true);
    FWallArea->setAlignment(Qt::AlignRight);
    FWallArea->setFixedWidth(90);
    FWallArea->setFocusPolicy(Qt::NoFocus);
    QPalette pal = FWallArea->palette();
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    FWallArea->setPalette(pal);
    wg->addWidget(FWallArea, 4, 1);
    FPanelize = new QPushButton("&Generate", wallGroup);
    FPanelize->setToolTip("Panelizes from scratch (replaces previous data)");
    wg->addWidget(FPanelize, 5, 0, 1, 2, Qt::AlignLeft);
    wg->setColumnMinimumWidth(2, 40);
    wg->setColumnStretch(3, 1);
    return wallGroup;
}

// The selected panel's edges, blocks and embedment.
QGroupBox* TPanelsFrame::BuildPanelGroup() {
    FPanelGroup = new QGroupBox("Panel Settings", this);
    auto* pg = new QGridLayout(FPanelGroup);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Top", FPanelGroup));
    // At the top, up adds a block and down removes one.
    auto* topUp = Arrow(FPanelGroup, Qt::UpArrow, "Add Block at Top");
    auto* topDown = Arrow(FPanelGroup, Qt::DownArrow, "Delete Block at Top");
    top->addWidget(topUp);
    top->addWidget(topDown);
    top->addSpacing(12);
    top->addWidget(new QLabel("Bottom", FPanelGroup));
    // The bottom arrows point the way the bottom edge moves: up removes a block and down adds one.
    // ShortcutCommand maps Ctrl+Shift+Ins to vaDown and Ctrl+Shift+Del to vaUp to match.
    auto* botUp = Arrow(FPanelGroup, Qt::UpArrow, "Delete Block at Bottom");
    auto* botDown = Arrow(FPanelGroup, Qt::DownArrow, "Add Block at Bottom");
    top->addWidget(botUp);
    top->addWidget(botDown);
    top->addStretch();
    pg->addLayout(top, 0, 0, 1, 4);
    auto* sides = new QHBoxLayout;
    sides->addWidget(new QLabel("Left", FPanelGroup));
    auto* leftL = Arrow(FPanelGroup, Qt::LeftArrow, "Move the left edge left");
    auto* leftR = Arrow(FPanelGroup, Qt::RightArrow, "Move the left edge right");
    sides->addWidget(leftL);
    sides->addWidget(leftR);
    sides->addSpacing(12);
    sides->addWidget(new QLabel("Right", FPanelGroup));
    auto* rightL = Arrow(FPanelGroup, Qt::LeftArrow, "Move the right edge left");
    auto* rightR = Arrow(FPanelGroup, Qt::RightArrow, "Move the right edge right");
    sides->addWidget(rightL);
    sides->addWidget(rightR);
    sides->addStretch();
    pg->addLayout(sides, 1, 0, 1, 4);
    auto* split = new QPushButton("&Split", FPanelGroup);
    auto* merge = new QPushButton("&Merge", FPanelGroup);
    pg->addWidget(split, 2, 0);
    pg->addWidget(merge, 2, 1);
    pg->addWidget(new QLabel("Min. Embed", FPanelGroup), 3, 0);
    // Both panel embedment fields start at 1, but ShowPanel overwrites them, with 0 when no panel
    // is current.
    FPanelMinEmbed = NumberEdit(FPanelGroup, false);
    FPanelMinEmbed->setText("1");
    pg->addWidget(FPanelMinEmbed, 3, 1);
    pg->addWidget(new QLabel("Min Embed", FPanelGroup), 4, 0);
    FPanelPCEmbed = NumberEdit(FPanelGroup, false);
    FPanelPCEmbed->setText("1");
    pg->addWidget(FPanelPCEmbed, 4, 1);
    pg->addWidget(new QLabel("%", FPanelGroup), 4, 2);
    auto* apply = new QPushButton("Apply", FPanelGroup);
    auto* markers = new QPushButton("Markers", FPanelGroup);
    pg->addWidget(apply, 5, 0);
    pg->addWidget(markers, 5, 1);
    FShowCourses = new QCheckBox("Show Courses", FPanelGroup);
    FShowCourses->setChecked(true);
    pg->addWidget(FShowCourses, 6, 0, 1, 2);
    pg->setColumnMinimumWidth(2, 40);

    connect(split, &QPushButton::clicked, this, guarded([this] { SplitPanelButtonClick(); }));
    connect(merge, &QPushButton::clicked, this, guarded([this] { MergePanelButtonClick(); }));
    connect(apply, &QPushButton::clicked, this, guarded([this] { ApplyToPanelButtonClick(); }));
    connect(markers, &QPushButton::clicked, this, guarded([this] { MarkersButtonClick(); }));
    // Each arrow only passes a direction; MoveEdges sends it, with the marks and FPanel, to the
    // matching controller call.
    connect(topUp, &QToolButton::clicked, this, guarded([this] { TopButtonClick(vaUp); }));
    connect(topDown, &QToolButton::clicked, this, guarded([this] { TopButtonClick(vaDown); }));
    connect(botUp, &QToolButton::clicked, this, guarded([this] { BottomButtonClick(vaUp); }));
    connect(botDown, &QToolButton::clicked, this, guarded([this] { BottomButtonClick(vaDown); }));
    connect(leftL, &QToolButton::clicked, this, guarded([this] { LeftButtonClick(haLeft); }));
    connect(leftR, &QToolButton::clicked, this, guarded([this] { LeftButtonClick(haRight); }));
    connect(rightL, &QToolButton::clicked, this, guarded([this] { RightButtonClick(haLeft); }));
    connect(rightR, &QToolButton::clicked, this, guarded([this] { RightButtonClick(haRight); }));
    return FPanelGroup;
}

void TPanelsFrame::BuildPopup() {
    FPopup = new QMenu(this);
    // An item's own shortcut is never live: the Edit menu's copy carries
    // the key (F8, Alt+S, Alt+M). The block keys come through the page's
    // shortcut array instead, so that a focused text field keeps Ctrl+Del
    // and the others: those items only show their keys.
    const auto addItem = [this](const QString& text, const QKeySequence& keys, bool live, std::function<void()> run) {
        // An item without a live shortcut shows its key after a tab, so the menu lists the key
        // without claiming it.
        QAction* a = FPopup->addAction(live ? text : text + "\t" + keys.toString(QKeySequence::NativeText));
        if (live) {
            a->setShortcut(keys);
            // Qt::WidgetShortcut limits the key to the widget the action belongs to, the menu
            // itself.
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        // run is copied into the slot, so the command outlives the addItem call.
        connect(a, &QAction::triggered, this, guarded([run] { run(); }));
    };
    addItem("&Generate", QKeySequence(Qt::Key_F8), true, [this] { PanelizeButtonClick(); });
    // These items call ShortcutCommand with the same codes the shortcut array delivers, so the
    // menu and the keys take one path.
    addItem("Add Block at Top", QKeySequence(Qt::CTRL | Qt::Key_Insert), false,
            [this] { ShortcutCommand(kCtrlIns, nullptr); });
    addItem("Delete Block at Top", QKeySequence(Qt::CTRL | Qt::Key_Delete), false,
            [this] { ShortcutCommand(kCtrlDel, nullptr); });
    addItem("Add Block at Bottom", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert), false,
            [this] { ShortcutCommand(kCtrlShiftIns, nullptr); });
    addItem("Delete Block at Bottom", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), false,
            [this] { ShortcutCommand(kCtrlShiftDel, nullptr); });
    addItem("&Split Panel", QKeySequence(Qt::ALT | Qt::Key_S), true, [this] { SplitPanelButtonClick(); });
    addItem("&Merge Panel", QKeySequence(Qt::ALT | Qt::Key_M), true, [this] { MergePanelButtonClick(); });
    FView->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the click point, mapped from paint-box coordinates to screen coordinates.
    connect(FView->PaintBox(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FPopup->popup(FView->PaintBox()->mapToGlobal(pos)); }));
}

void TPanelsFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    // FPanel belonged to the previous wall, so it is cleared before the new controller is built.
    FPanel = nullptr;
    // These services let the controller post text, beep and ask yes-or-no questions through the
    // page. Confirm returns true only when Yes is pressed.
    TPanelsServices services;
    services.Post = [this](const std::string& text) { PostPanelInfo(text); };
    services.Beep = [] { QApplication::beep(); };
    services.Confirm = [](const std::string& text) {
        TMessage m;
        m.Kind = TMsgKind::Question;
        m.Text = text;
        m.Buttons = mbYes | mbNo;
        m.Beep = TBeep::Question;
        return ShowMessage(m) == mbYes;
    };
    // Without a wall there is no controller, and every command then returns early. The panelizer
    // comes from the global data only when that data exists; otherwise the controller gets null.
    FController =
        awall ? std::make_unique<TPanelsController>(
                    *awall, HasSRWGlobalData() ? SRWGlobalData().GetPanelizer(*awall) : nullptr, std::move(services))
              : nullptr;
    // The measure labels are rebuilt on each call because the embedment units depend on the wall.
    // With a ratio embedment, both embedment fields are labelled in mm and the percentage field
    // shows; otherwise they are labelled in metres and the percentage field is hidden.
    RemoveMeasureLabels(this);
    AddMeasureLabel(FVertAdj, mcmm, false);
    AddMeasureLabel(FWallArea, mcsqm, false);
    const bool ratio = FController && FController->EmbedIsRatio();
    FPCLabel->setVisible(ratio);
    FPCEmbed->setVisible(ratio);
    const mcEnum units = ratio ? mcmm : mcmeter;
    AddMeasureLabel(FMinEmbed, units, false);
    AddMeasureLabel(FPanelMinEmbed, units, false);
    if (auto* main = MainWindowHost(this)) main->SetEditMenu(FPopup);
    // Only a wall whose SRW unit has type 0 shows the panel group and the base part. Any other
    // unit, or no unit at all, hides both.
    const bool block = awall && awall->WallSRWUnit() && awall->WallSRWUnit()->UnitType() == 0;
    FPanelGroup->setVisible(block);
    FBasePart->setVisible(block);
    // Nothing is filled here; the drawing, fields and list are filled in AfterShow.
    PostAfterShow();
}

// Nothing is gathered here, because the page's commands store through FRefusal as they run; Save
// always reports success.
bool TPanelsFrame::Save(TWall*) { return true; }

void TPanelsFrame::Clear() {
    // The image is detached before the drawing drops its wall, then attached again, so the view
    // keeps its now-empty drawing.
    FView->SetImage(nullptr);
    FDrawing.SetWall(nullptr);
    FView->SetImage(&FDrawing);
    FPanel = nullptr;
    // With no controller, every command returns early until InitDisplay builds a new one.
    FController.reset();
    // Resets to an empty selection: zero panels and no current index (-1).
    FSelection.Reset(0, -1);
    {
        // The list is cleared under TFillingControls on FFilling, the flag the selection handler
        // checks, so clearing it calls no PanelListBoxClick.
        TFillingControls filling(FFilling);
        FPanelList->clear();
    }
    TWallPage::Clear();
}

void TPanelsFrame::DefineShortcuts(TShortcutArray& scuts) {
    // Only these codes reach ShortcutCommand from this page.
    scuts = {kCtrlLeft, kCtrlRight, kCtrlA, kShiftLeft, kShiftRight, kCtrlIns, kCtrlDel, kCtrlShiftIns, kCtrlShiftDel};
}

void TPanelsFrame::AfterShow() {
    if (!FWall) return;
    // The page paints before DisplayPanels, which may panelize under an hourglass.
    repaint();
    FDrawing.SetWall(FWall);
    ShowWallSettings();
    DisplayPanels();
    // fitBoth scales the elevation to the frame each time the page is shown.
    FView->SetFit(report::TVirtualFit::fitBoth);
    FView->Refresh();
}

void TPanelsFrame::ShowWallSettings() {
    if (!FWall || !FController) return;
    const mcEnum units = FController->EmbedUnits();
    FFoundation->setText(QString::number(FWall->BaseStepCourses()));
    // Each shown value is kept in a *Shown member, so a field left untouched later sends its exact
    // value, not its two-decimal text. For example, 0.3333 shows as 0.33, but Generate sends
    // 0.3333 through ExactText.
    FMinEmbedShown = FWall->MinEmbedCourses();
    SetControlMeasure(FMinEmbed, units, 2, false, FMinEmbedShown);
    FPCEmbedShown = FWall->PercentEmbedCourses();
    SetControlMeasure(FPCEmbed, mcnop, 2, false, FPCEmbedShown);
    FVertAdjShown = FWall->VerticalBaseAdjust();
    SetControlMeasure(FVertAdj, mcmm, 2, false, FVertAdjShown);
    // The modified flags are cleared after filling, so only the user's typing counts as an edit
    // for PanelizeButtonClick.
    FMinEmbed->setModified(false);
    FPCEmbed->setModified(false);
    FVertAdj->setModified(false);
    FCoping->setChecked(FWall->CopingInHeight());
    SetControlMeasure(FWallArea, mcsqm, 2, false, FWall->WallArea());
}

void TPanelsFrame::DisplayPanels() {
    if (!FWall) return;
    {
        TFillingControls filling(FFilling);
        FPanelList->clear();
    }
    // Auto-panelizing runs only for a wall that has no panels, has its stations resolved and has a
    // controller.
    if (FWall->WallPanels().empty() && FWall->StationsResolved() && FController) {
        // Quiet while a failed store shows the page again: the same store
        // would fail once more.
        bool panelized = false;
        FRefusal.Attempt(kPanelsChange, [&] {
            THourglass hourglass;
            panelized = FController->AutoPanelize();
        });
        // After a generation the wall fields are filled again from the wall.
        if (panelized) ShowWallSettings();
    }
    const int n = static_cast<int>(FWall->WallPanels().size());
    {
        TFillingControls filling(FFilling);
        // The n rows are added under the filling guard, so they raise no selection handling.
        FillPanelRows(FPanelList, n);
        SetControlMeasure(FWallArea, mcsqm, 2, false, FWall->WallArea());
    }
    // The selection is rebuilt for n panels, with the globally remembered panel index as the
    // current one.
    FSelection.Reset(n, SRWGlobalData().PanelIndex());
    ShowSelection(true);
}

void TPanelsFrame::PanelListBoxClick() {
    if (!FWall) return;
    // The clicked row and the list's marks go to the selection. ShowSelection gets false because
    // the list already shows them.
    FSelection.ListClick(FPanelList->currentRow(), PanelListMarks(FPanelList));
    ShowSelection(false);
}

void TPanelsFrame::ShowSelection(bool intoList) {
    ShowPanelSelection(FSelection, FPanelList, FDrawing, FFilling, intoList);
    ShowPanel();
}

void TPanelsFrame::ShowPanel() {
    // FPanel is read again from RememberedPanel on each call, not taken from the list row.
    FPanel = RememberedPanel(FWall);
    if (FPanel && FController) {
        SetControlMeasure(FPanelMinEmbed, FController->EmbedUnits(), 2, false, FPanel->MinEmbedCourses());
        SetControlMeasure(FPanelPCEmbed, mcnop, 2, false, FPanel->PercentEmbedCourses());
    } else {
        FPanelMinEmbed->setText("0");
        FPanelPCEmbed->setText("0");
    }
    FView->Refresh();
}

void TPanelsFrame::DrawingItemSelect(report::TVirtualImage&, int item, const report::TSelectInput& input) {
    if (!FWall) return;
    // Hits on panels are handled by the selection; any other item index is tried as a marker.
    if (FSelection.DrawingClick(item, input)) {
        ShowSelection(true);
        return;
    }
    const int n = static_cast<int>(FWall->WallPanels().size());
    // Items after the n panels are markers. With 5 panels, item 7 is marker 2; an index outside
    // the marker list is ignored.
    const int m = item - n;
    if (m < 0 || m >= static_cast<int>(FWall->Markers().size())) return;
    const TMarker* marker = FWall->Markers()[m];
    const QString title =
        QString::fromStdString(marker->Name() + ":" + FormatMeasure(mcmeter, 2, false, marker->Origin()) + " " +
                               MeasureUnitLabel(mcmeter, false));
    // The tooltip shows the marker's name and origin in metres, with the note below, HTML-escaped,
    // for 2000 ms.
    QToolTip::showText(QCursor::pos(),
                       "<b>" + title.toHtmlEscaped() + "</b><br>" +
                           QString::fromStdString(marker->Note()).toHtmlEscaped(),
                       FView->PaintBox(), {}, 2000);
}

void TPanelsFrame::DropStalePanel() {
    if (!FWall || !FPanel) return;
    const auto& panels = FWall->WallPanels();
    bool found = false;
    // A linear search by pointer. If the wall no longer holds the panel, FPanel is cleared, so it
    // never names a panel the wall has dropped.
    for (std::size_t i = 0; i < panels.size(); ++i) found = found || panels[i] == FPanel;
    if (!found) FPanel = nullptr;
}

void TPanelsFrame::Reload(bool hadPanel) {
    DropStalePanel();
    // DropStalePanel always runs; the full redisplay happens only when hadPanel is set and a wall
    // exists.
    if (!hadPanel || !FWall) return;
    FDrawing.SetWall(FWall);
    ShowWallSettings();
    DisplayPanels();
    ShowPanel();
}

void TPanelsFrame::PanelizeButtonClick() {
    if (!FController) return;
    TWallSettingsInput input;
    input.BaseStep = FFoundation->text().toStdString();
    // Untouched fields are formatted in mm when the wall has a MinHemb factor, and in metres
    // otherwise.
    const mcEnum generateUnits = FWall->FindFactor("MinHemb") ? mcmm : mcmeter;
    // Each wall field sends its typed text only when the user edited it; otherwise it sends the
    // value it was filled with, formatted to 12 digits.
    input.MinEmbed =
        FMinEmbed->isModified() ? FMinEmbed->text().toStdString() : ExactText(generateUnits, FMinEmbedShown);
    input.PercentEmbed = FPCEmbed->isModified() ? FPCEmbed->text().toStdString() : ExactText(mcnop, FPCEmbedShown);
    input.VertAdj = FVertAdj->isModified() ? FVertAdj->text().toStdString() : ExactText(mcmm, FVertAdjShown);
    input.Coping = FCoping->isChecked();
    // shown receives a minimum embedment the controller reports back. It is written into the field
    // and marked modified, so the next Generate sends it as typed text.
    std::optional<double> shown;
    bool done = false;
    // A refused attempt returns at once and leaves every field as it was.
    if (!FRefusal.Attempt(kPanelsChange, [&] {
            THourglass hourglass;
            done = FController->Generate(input, shown);
        }))
        return;
    if (shown) {
        FMinEmbed->setText(QString::fromStdString(FormatFixedDigits(*shown, 2, NumberFormat.DecimalSeparator)));
        FMinEmbed->setModified(true);
    }
    // Only a finished generation drops FPanel and reloads the whole page.
    if (done) {
        FPanel = nullptr;
        Reload(true);
    }
}

void TPanelsFrame::SplitPanelButtonClick() {
    if (!FController || !FPanel) return;
    // Split needs a current panel, and it reloads only after the attempt succeeds.
    if (!FRefusal.Attempt(kPanelsChange, [this] { FController->Split(Marks(), FPanel); })) return;
    Reload(true);
}

void TPanelsFrame::MergePanelButtonClick() {
    if (!FController) return;
    // Merge also runs with no current panel; whether to reload depends on whether a panel was
    // current beforehand.
    const bool hadPanel = FPanel != nullptr;
    if (!FRefusal.Attempt(kPanelsChange, [this] { FController->Merge(Marks(), FPanel); })) return;
    Reload(hadPanel);
}

void TPanelsFrame::ApplyToPanelButtonClick() {
    if (!FController || !FPanel) return;
    bool applied = false;
    if (!FRefusal.Attempt(kPanelsChange, [this, &applied] {
            // The panel fields go to the controller as typed text, and it returns whether anything
            // was applied.
            applied = FController->Apply(Marks(), FPanel, FPanelMinEmbed->text().toStdString(),
                                         FPanelPCEmbed->text().toStdString());
        }))
        return;
    // If nothing was applied, nothing is refreshed.
    if (!applied) return;
    ShowPanel();
    RefreshViews();
    ShowWallSettings();
}

void TPanelsFrame::MoveEdges(const std::function<void()>& move) {
    if (!FController) return;
    // After a successful move only the views and the wall settings are refreshed; the list rows
    // are neither rebuilt nor reloaded.
    if (!FRefusal.Attempt(kPanelsChange, move)) return;
    RefreshViews();
    ShowWallSettings();
}

void TPanelsFrame::TopButtonClick(VertAdjust dir) {
    // FPanel is passed as it is, null included, along with the marks.
    MoveEdges([this, dir] { FController->AdjustTop(Marks(), FPanel, dir); });
}

void TPanelsFrame::BottomButtonClick(VertAdjust dir) {
    MoveEdges([this, dir] { FController->AdjustBottom(Marks(), FPanel, dir); });
}

void TPanelsFrame::LeftButtonClick(HorzAdjust dir) {
    MoveEdges([this, dir] { FController->AdjustLeft(Marks(), FPanel, dir); });
}

void TPanelsFrame::RightButtonClick(HorzAdjust dir) {
    MoveEdges([this, dir] { FController->AdjustRight(Marks(), FPanel, dir); });
}

void TPanelsFrame::RefreshViews() {
    // An edit that left panels pending recolours their rows too.
    FPanelList->viewport()->update();
    FView->Refresh();
}

void TPanelsFrame::MarkersButtonClick() {
    // Markers need a wall with at least two stations; otherwise the button does nothing.
    if (!FWall || FWall->Stations().size() < 2) return;
    {
        // The form lives in its own scope, so it is destroyed before the view refreshes to show
        // the markers.
        TMarkersForm form(*FWall, this);
        form.exec();
    }
    FView->Refresh();
}

void TPanelsFrame::StepPanel(int delta, bool ctrl) {
    // Step decides whether the selection moved, given whether the list has focus; only a move is
    // shown.
    if (!FWall || !FSelection.Step(delta, ctrl, FPanelList->hasFocus())) return;
    ShowSelection(true);
}

void TPanelsFrame::ShortcutCommand(int code, QObject*) {
    switch (code) {
    // Shift steps one panel, and Ctrl steps with the ctrl flag set.
    case kShiftLeft: StepPanel(-1, false); break;
    case kShiftRight: StepPanel(+1, false); break;
    case kCtrlLeft: StepPanel(-1, true); break;
    case kCtrlRight: StepPanel(+1, true); break;
    case kCtrlIns: TopButtonClick(vaUp); break;
    case kCtrlDel: TopButtonClick(vaDown); break;
    // Adding a block at the bottom moves the bottom edge down, hence vaDown; deleting one moves it
    // up.
    case kCtrlShiftIns: BottomButtonClick(vaDown); break;
    case kCtrlShiftDel: BottomButtonClick(vaUp); break;
    default: break; // Ctrl+A among them: taken, bound to nothing.
    }
}

} // namespace kelto::ui
