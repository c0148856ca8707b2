/*
 * Runs the wall editor page for each wall panel's slope and loads: a panel list, groups for the
 * slope, the surcharges and the AASHTO or BS 8006 loads, command buttons, and elevation and
 * section drawings with context menus. InitDisplay builds a TLoadingsController for the wall, and
 * every field store and command runs through Stored. Stored catches a failure, shows what is
 * stored and tells the failure once. A field stores when it is left after the user edited it.
 * ShowValue remembers the text it wrote together with the exact value, so ReadValue and
 * ReadEntered return that value unrounded while the text is untouched. ShowPanel writes the fields
 * from the remembered panel, and RefreshViews judges ranges again and repaints.
 */
#include "ui/pages/loadings/loadings_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "domain/catalogue/input_ranges.h"
#include "domain/project/project.h"
#include "domain/catalogue/standard.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/srw_global_data.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/support/hourglass.h"
#include "ui/support/main_window_host.h"
#include "ui/drawing/image_frame.h"
#include "ui/logic/key_codes.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"
#include "ui/widgets/panel_list.h"

namespace kelto::ui {

namespace {

// These are the key codes that DefineShortcuts claims and ShortcutCommand handles. Ctrl+C and
// Ctrl+V stay out of the array, because the Edit menu's Copy and Paste carry them.
constexpr int kCtrlLeft = kCtrlFlag | vk::Left;     // 16421
constexpr int kCtrlRight = kCtrlFlag | vk::Right;   // 16423
constexpr int kCtrlA = kCtrlFlag | 'A';             // 16449
constexpr int kShiftDel = kShiftFlag | vk::Delete;  // 8238
constexpr int kShiftLeft = kShiftFlag | vk::Left;   // 8229
constexpr int kShiftRight = kShiftFlag | vk::Right; // 8231
constexpr int kAltLeft = kAltFlag | vk::Left;       // 32805
constexpr int kAltRight = kAltFlag | vk::Right;     // 32807
constexpr int kCtrlC = kCtrlFlag | 'C';             // 16451
constexpr int kCtrlV = kCtrlFlag | 'V';             // 16470

// %1 takes "live" or "dead".
const QString kLoadOffsetHint =
    QStringLiteral("Offset from the back of the top facing unit to the start of the %1 load");

// All load fields share right alignment and a fixed width of 70 pixels. A tooltip is set only when
// one is given.
QLineEdit* Edit(QWidget* parent, const QString& tip = {}) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(70);
    if (!tip.isEmpty()) e->setToolTip(tip);
    return e;
}

// Shows an information box with a warning beep. It reports unreadable input, and InitDisplay also
// hands it to the controller for its refusals.
void Refuse(const std::string& text) {
    TMessage m;
    m.Kind = TMsgKind::Information;
    m.Text = text;
    m.Beep = TBeep::Warning;
    ShowMessage(m);
}

} // namespace

TLoadingsFrame::TLoadingsFrame(QWidget* parent) : TWallPage(parent) {
    setMinimumWidth(675);
    // Stores here tell their failure themselves (Stored); the guard names
    // a change no field names.
    FRefusal.OnFailedStore("the loadings", {});
    BuildControls();
    // InitDisplay shows the group of the project's standard. Until then the
    // page, hidden in the wall editor's stack, must not claim the height of
    // every group at once: the stack takes its tallest page's minimum.
    FAashto->hide();
    FBS->hide();
    FCrossView->FitButton()->hide();
    FWallDrawing.IncludeStations = false;
    FWallDrawing.IncludeLegend = false;
    FWallDrawing.IncludeScales = true;
    FWallDrawing.IncludeSlope = true;
    FWallDrawing.IncludeSurcharge = true;
    FWallDrawing.IncludeCourses = true;
    FWallView->SetImage(&FWallDrawing);
    // In the viewer the section keeps its size and shows fewer labels where
    // they do not all fit beside their layers.
    FCrossDrawing.ThinLabels = true;
    FCrossView->SetImage(&FCrossDrawing);
    // A click on the elevation goes to DrawingItemSelect, which first stores a field still being
    // typed in.
    FWallDrawing.OnItemSelect = [this](report::TVirtualImage& image, int item, const report::TSelectInput& input) {
        DrawingItemSelect(image, item, input);
    };
}

TLoadingsFrame::~TLoadingsFrame() {
    // The views hold pointers to the member drawings, so they are detached before the drawings
    // drop their wall and panel.
    FWallView->SetImage(nullptr);
    FCrossView->SetImage(nullptr);
    FWallDrawing.SetWall(nullptr);
    FCrossDrawing.SetPanel(nullptr);
}

void TLoadingsFrame::BuildControls() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    FPanelList = AddPanelList(this, root, &FWall);

    // The groups and views must exist before BuildPopups, which uses FWallView and FCrossView, and
    // before WireFields connects the fields.
    QVBoxLayout* fields = BuildLoadGroups();
    BuildCommandButtons(fields);
    fields->addStretch();
    root->addLayout(fields);
    root->addWidget(BuildViews(), 1);
    BuildPopups();
    WireFields();
}

// The slope, the surcharges and each standard's own loads, in groups.
QVBoxLayout* TLoadingsFrame::BuildLoadGroups() {
    auto* fields = new QVBoxLayout;
    auto* slope = new QGroupBox("Slope", this);
    auto* sg = new QGridLayout(slope);
    // Each caption is its field's buddy: a failed store names the field by it.
    auto* slopeLabel = new QLabel("Slope:", slope);
    sg->addWidget(slopeLabel, 0, 0);
    FSlope = Edit(slope);
    FSlope->setObjectName("SlopeEdit");
    slopeLabel->setBuddy(FSlope);
    sg->addWidget(FSlope, 0, 1);
    auto* crestLabel = new QLabel("Crest Offset:", slope);
    sg->addWidget(crestLabel, 1, 0);
    FCrest = Edit(slope, "Horizontal offset of crest from the back of the top facing unit");
    FCrest->setObjectName("SlopeOffsetEdit");
    crestLabel->setBuddy(FCrest);
    sg->addWidget(FCrest, 1, 1);
    sg->setColumnMinimumWidth(0, 90);
    sg->setColumnMinimumWidth(2, 50);
    fields->addWidget(slope);

    FSurcharges = new QGroupBox("Surcharges", this);
    auto* su = new QGridLayout(FSurcharges);
    // Every engine, the searches and the section drawing start a load's
    // offset at the back of the top facing unit: the fields say so.
    FLive = Edit(FSurcharges);
    FLiveOfs = Edit(FSurcharges, kLoadOffsetHint.arg("live"));
    FDead = Edit(FSurcharges);
    FDeadOfs = Edit(FSurcharges, kLoadOffsetHint.arg("dead"));
    // captions, names, edits and FSurchargeLabels share one order (live, live offset, dead, dead
    // offset). ShowSurchargeRows relies on that order to pair each label with its edit.
    const QString captions[] = {"Live Load:", "Live Offset:", "Dead Load:", "Dead Offset:"};
    const char* names[] = {"LiveLoadEdit", "LiveOffsetEdit", "DeadLoadEdit", "DeadOffsetEdit"};
    QLineEdit* edits[] = {FLive, FLiveOfs, FDead, FDeadOfs};
    for (int i = 0; i < 4; ++i) {
        edits[i]->setObjectName(names[i]);
        auto* label = new QLabel(captions[i], FSurcharges);
        label->setBuddy(edits[i]);
        FSurchargeLabels[static_cast<std::size_t>(i)] = label;
        su->addWidget(label, i, 0);
        su->addWidget(edits[i], i, 1);
    }
    FOffsetOrigin = new QLabel("Offsets from back of top unit", FSurcharges);
    FOffsetOrigin->setObjectName("OffsetOriginLabel");
    // The origin note spans three columns under the rows. ShowSurchargeRows shows it only while an
    // offset row shows.
    su->addWidget(FOffsetOrigin, 4, 0, 1, 3);
    su->setColumnMinimumWidth(0, 90);
    su->setColumnMinimumWidth(2, 50);
    fields->addWidget(FSurcharges);

    FAashto = new QGroupBox("AASHTO", this);
    auto* ag = new QGridLayout(FAashto);
    // Alt+T is the Settings menu's, on every page.
    FHeqCheck = new QCheckBox("E&quivalent Traffic Surcharge", FAashto);
    ag->addWidget(FHeqCheck, 0, 0, 1, 3);
    FHeq = Edit(FAashto);
    FHeq->setObjectName("HeqEdit");
    // This holds only until a panel is shown; ShowPanel writes the panel's Heq.
    FHeq->setText("0.610");
    ag->addWidget(FHeq, 1, 1);
    FImpact = new QCheckBox("Include &Impact Analysis", FAashto);
    FImpact->setToolTip("Slope must be zero");
    ag->addWidget(FImpact, 2, 0, 1, 3);
    ag->setColumnMinimumWidth(2, 40);
    fields->addWidget(FAashto);

    FBS = new QGroupBox("BS 8006", this);
    auto* bg = new QGridLayout(FBS);
    FAbutment = new QCheckBox("Abutment", FBS);
    bg->addWidget(FAbutment, 0, 0, 1, 3);
    FAbutWidth = Edit(FBS, "Width of pad");
    FAbutOffset = Edit(FBS, "Offset from back of wall to center of strip");
    FStripLoad = Edit(FBS);
    FHorzShear = Edit(FBS);
    const QString bsCaptions[] = {"Width", "Offset", "Strip Load", "Horiz. Shear"};
    const char* bsNames[] = {"AbutWidthEdit", "AbutOffsetEdit", "StripLoadEdit", "HorzShearEdit"};
    QLineEdit* bsEdits[] = {FAbutWidth, FAbutOffset, FStripLoad, FHorzShear};
    // Labels sit from row 1 down, below the Abutment box in row 0.
    for (int i = 0; i < 4; ++i) {
        bsEdits[i]->setObjectName(bsNames[i]);
        auto* label = new QLabel(bsCaptions[i], FBS);
        label->setBuddy(bsEdits[i]);
        bg->addWidget(label, i + 1, 0);
        bg->addWidget(bsEdits[i], i + 1, 1);
    }
    bg->setColumnMinimumWidth(0, 90);
    bg->setColumnMinimumWidth(2, 50);
    fields->addWidget(FBS);
    return fields;
}

void TLoadingsFrame::BuildCommandButtons(QVBoxLayout* fields) {
    auto* copyOffsets = new QPushButton("Copy Crest Offsets", this);
    copyOffsets->setToolTip("Copies Crest Offset to Live Load Offset for all selected panels");
    fields->addWidget(copyOffsets);
    // Left and right side by side, so the tallest set of groups (BS 8006)
    // still fits a 768-pixel screen.
    auto* commands = new QGridLayout;
    auto* extendLeft = new QPushButton("Extend Left", this);
    auto* extendRight = new QPushButton("Extend Right", this);
    auto* copyLeft = new QPushButton("Copy From Left", this);
    auto* copyRight = new QPushButton("Copy From Right", this);
    auto* clear = new QPushButton("Clear Selected", this);
    commands->addWidget(extendLeft, 0, 0);
    commands->addWidget(extendRight, 0, 1);
    commands->addWidget(copyLeft, 1, 0);
    commands->addWidget(copyRight, 1, 1);
    commands->addWidget(clear, 2, 0, 1, 2);
    fields->addLayout(commands);
    // A click takes focus from a field being typed in, so that field's editingFinished store runs
    // first. Each command then runs inside Stored, so a failure shows what is stored and is told
    // once.
    connect(copyOffsets, &QPushButton::clicked, this,
            guarded([this] { Stored(nullptr, [this] { CopyOffsetButtonClick(); }); }));
    connect(extendLeft, &QPushButton::clicked, this,
            guarded([this] { Stored(nullptr, [this] { ExtendButtonClick(true); }); }));
    connect(extendRight, &QPushButton::clicked, this,
            guarded([this] { Stored(nullptr, [this] { ExtendButtonClick(false); }); }));
    connect(copyLeft, &QPushButton::clicked, this,
            guarded([this] { Stored(nullptr, [this] { CopyButtonClick(true); }); }));
    connect(copyRight, &QPushButton::clicked, this,
            guarded([this] { Stored(nullptr, [this] { CopyButtonClick(false); }); }));
    connect(clear, &QPushButton::clicked, this, guarded([this] { Stored(nullptr, [this] { ClearButtonClick(); }); }));
}

QWidget* TLoadingsFrame::BuildViews() {
    // The elevation sits above the section in a vertical splitter, and each view takes the spare
    // height of its half.
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(split);
    auto* tl = new QVBoxLayout(top);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(new QLabel("Elevation View", top));
    FWallView = new TVImageFrame(top);
    tl->addWidget(FWallView, 1);
    auto* bottom = new QWidget(split);
    auto* bl = new QVBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new QLabel("Section View", bottom));
    FCrossView = new TVImageFrame(bottom);
    bl->addWidget(FCrossView, 1);
    split->addWidget(top);
    split->addWidget(bottom);
    return split;
}

void TLoadingsFrame::BuildPopups() {
    // Copy and Paste of the elevation's menu carry their keys into the
    // main window's Edit menu, whose copies are the live shortcuts. Every
    // other item only shows its key: the page's shortcut array carries it,
    // so a focused text field keeps its own keys.
    FPopup = new QMenu(this);
    // item adds an action. A key that is not live is only shown after a tab in the text, while a
    // live key becomes the action's shortcut, limited to the widget. Every action first commits a
    // field being typed in, and a refused value stops the command.
    const auto item = [this](QMenu* menu, const QString& text, const QKeySequence& keys, std::function<void()> run,
                             bool live = false) {
        QAction* a =
            menu->addAction(keys.isEmpty() || live ? text : text + "\t" + keys.toString(QKeySequence::NativeText));
        if (live) {
            a->setShortcut(keys);
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(a, &QAction::triggered, this, guarded([this, run] {
                    if (CommitFocusedEdit()) Stored(nullptr, run);
                }));
    };
    item(
        FPopup, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyCommand(); }, true);
    item(
        FPopup, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteCommand(false); }, true);
    item(FPopup, "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { SelectAll(); });
    FPopup->addSeparator();
    item(FPopup, "Extend Left", {}, [this] { ExtendButtonClick(true); });
    item(FPopup, "Extend Right", {}, [this] { ExtendButtonClick(false); });
    item(FPopup, "Copy From Left", {}, [this] { CopyButtonClick(true); });
    item(FPopup, "Copy From Right", {}, [this] { CopyButtonClick(false); });
    item(FPopup, "Clear Selected Panels", QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { ClearButtonClick(); });
    // Nothing in the section menu is live, and its Paste reaches only the current panel.
    FCrossPopup = new QMenu(this);
    item(FCrossPopup, "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyCommand(); });
    item(FCrossPopup, "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteCommand(true); });
    FCrossPopup->addSeparator();
    item(FCrossPopup, "Extend Left", {}, [this] { ExtendButtonClick(true); });
    item(FCrossPopup, "Extend Right", {}, [this] { ExtendButtonClick(false); });
    item(FCrossPopup, "Copy From Left", {}, [this] { CopyButtonClick(true); });
    item(FCrossPopup, "Copy From Right", {}, [this] { CopyButtonClick(false); });
    // Clear here empties only the shown panel, while the elevation's Clear Selected Panels uses
    // the marked panels.
    item(FCrossPopup, "Clear", QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] {
        if (!FController || !FPanel) return;
        THourglass hourglass;
        FController->ClearPanel(FPanel);
        ShowPanel();
    });
    // Each drawing opens its own menu at the click point, mapped to global coordinates.
    FWallView->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FWallView->PaintBox(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FPopup->popup(FWallView->PaintBox()->mapToGlobal(pos)); }));
    FCrossView->PaintBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FCrossView->PaintBox(), &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { FCrossPopup->popup(FCrossView->PaintBox()->mapToGlobal(pos)); }));
}

void TLoadingsFrame::WireFields() {
    connect(FPanelList, &QListWidget::itemSelectionChanged, this, guarded([this] {
                // Selection changes made while the list is being filled are ignored.
                if (!FFilling) PanelListBoxClick();
            }));
    // Only a field the user edited writes anything when it is left.
    const auto onExit = [this](QLineEdit* e, void (TLoadingsFrame::*handler)()) {
        connect(e, &QLineEdit::editingFinished, this, guarded([this, e, handler] {
                    // isModified is set only by user typing. It is cleared before storing, so
                    // Return followed by focus loss stores once, not twice.
                    if (FFilling || !e->isModified()) return;
                    e->setModified(false);
                    Stored(e, [this, handler] { (this->*handler)(); });
                    // What the field shows now is what the panels hold: a
                    // later refusal in it shows this again.
                    TRefusalGuard::Settle(e);
                }));
    };
    onExit(FSlope, &TLoadingsFrame::SlopeEditExit);
    onExit(FCrest, &TLoadingsFrame::SlopeOffsetEditExit);
    onExit(FLive, &TLoadingsFrame::LiveLoadEditExit);
    onExit(FLiveOfs, &TLoadingsFrame::LiveOffsetEditExit);
    onExit(FDead, &TLoadingsFrame::DeadLoadEditExit);
    onExit(FDeadOfs, &TLoadingsFrame::DeadOffsetEditExit);
    onExit(FHeq, &TLoadingsFrame::HeqEditExit);
    // The offset fields follow the typed load before anything is stored: a load above zero enables
    // its offset. ReadValue gives the shown exact value while the text is unchanged.
    connect(FLive, &QLineEdit::textEdited, this, [this] { FLiveOfs->setEnabled(ReadValue(FLive, mcper2) > 0); });
    connect(FDead, &QLineEdit::textEdited, this, [this] { FDeadOfs->setEnabled(ReadValue(FDead, mcper2) > 0); });
    connect(FHeqCheck, &QCheckBox::clicked, this, guarded([this] { Stored(FHeqCheck, [this] { HeqCheckClick(); }); }));
    // The impact box is stored for the marked panels, and the views are refreshed even when there
    // is no controller.
    connect(FImpact, &QCheckBox::clicked, this, guarded([this](bool on) {
                if (FController) Stored(FImpact, [this, on] { FController->SetImpact(Marks(), on); });
                RefreshViews();
            }));
    connect(FAbutment, &QCheckBox::clicked, this,
            guarded([this] { Stored(FAbutment, [this] { AbutmentCheckClick(); }); }));
    // The four abutment fields share one handler, and only the width field tells AbutmentExit that
    // the width changed.
    for (QLineEdit* e : {FAbutWidth, FAbutOffset, FStripLoad, FHorzShear})
        connect(e, &QLineEdit::editingFinished, this, guarded([this, e] {
                    if (FFilling || !e->isModified()) return;
                    e->setModified(false);
                    Stored(e, [this, e] { AbutmentExit(e == FAbutWidth); });
                    TRefusalGuard::Settle(e);
                }));
}

void TLoadingsFrame::Stored(QWidget* field, const std::function<void()>& run) {
    // run does the store. field names the change in the failure message through FRefusal.ChangeOf,
    // and is null for commands that no single field names.
    try {
        run();
    } catch (...) {
        // The controller has read the panels back: the page shows what is
        // stored, then tells the failure once.
        FStoreFailed = true;
        const std::string change = FRefusal.ChangeOf(field);
        ShowPanel();
        RefreshViews();
        ShowMessage(NotSavedBox(change, std::current_exception()));
    }
}

void TLoadingsFrame::ShowValue(QLineEdit* edit, mcEnum kind, int digits, double value) {
    SetControlMeasure(edit, kind, digits, false, value);
    // Keeps the written text with the exact value. A panel value of 0.6096 shown with 2 digits as
    // 0.61 reads back as 0.6096 until the text is typed over.
    FShown[edit] = {edit->text(), value};
}

double TLoadingsFrame::ReadValue(const QLineEdit* edit, mcEnum kind) const {
    const auto it = FShown.find(edit);
    if (it != FShown.end() && it->second.first == edit->text()) return it->second.second;
    // Once the text differs from what was shown, the typed text is read instead.
    return GetControlMeasure(edit, kind);
}

// Returns the remembered value or the parsed one. Unreadable text sets FRefused and hands FRefusal
// a store that tells the user and then fails, which ties the refusal to this edit; the caller then
// stores nothing.
std::optional<double> TLoadingsFrame::ReadEntered(QLineEdit* edit, mcEnum kind, const char* caption) {
    const auto it = FShown.find(edit);
    if (it != FShown.end() && it->second.first == edit->text()) return it->second.second;
    if (const std::optional<double> value = ReadControlMeasure(edit, kind)) return value;
    FRefused = true;
    FRefusal.Store(
        [caption] {
            Refuse(InvalidNumberText(caption));
            return false;
        },
        edit);
    return std::nullopt;
}

bool TLoadingsFrame::CommitFocusedEdit() {
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Only a modified line edit inside this page needs committing; in any other case the result is
    // true.
    if (!edit || !isAncestorOf(edit) || !edit->isModified()) return true;
    FRefused = false;
    // Emitting editingFinished runs the field's own store handler now, so a command or page change
    // sees the typed value. Any handler that refuses sets FRefused, which turns the result false.
    emit edit->editingFinished();
    return !FRefused;
}

// isVisibleTo(this) answers from InitDisplay's choice even while the page itself is hidden in the
// stack.
bool TLoadingsFrame::Aashto() const { return FAashto->isVisibleTo(this); }

void TLoadingsFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    // The controller answers through these services: refusals come as information boxes, Done as a
    // beep, Confirm as a Yes/No box that defaults to No, and Reloaded shows the panel again.
    TLoadingsServices services;
    services.Refuse = [](const std::string& text) { Refuse(text); };
    services.Done = [] { QApplication::beep(); };
    services.Confirm = [](const std::string& text) {
        TMessage m;
        m.Kind = TMsgKind::Question;
        m.Title = "Confirm";
        m.Text = text;
        m.Buttons = mbYes | mbNo;
        m.Default = mbNo;
        m.Beep = TBeep::Warning;
        m.StayOnTop = true;
        return ShowMessage(m) == mbYes;
    };
    services.Reloaded = [this] { ShowPanel(); };
    // A null wall leaves no controller, and every handler that uses the controller checks it
    // first.
    FController = awall ? std::make_unique<TLoadingsController>(*awall, std::move(services)) : nullptr;
    RemoveMeasureLabels(this);
    AddMeasureLabel(FSlope, mcdeg, false);
    AddMeasureLabel(FCrest, mcmeter, false);
    AddMeasureLabel(FLive, mcper2, false);
    AddMeasureLabel(FLiveOfs, mcmeter, false);
    AddMeasureLabel(FDead, mcper2, false);
    AddMeasureLabel(FDeadOfs, mcmeter, false);
    AddMeasureLabel(FHeq, mcmeter, false);
    AddMeasureLabel(FAbutWidth, mcmeter, false);
    AddMeasureLabel(FAbutOffset, mcmeter, false);
    AddMeasureLabel(FStripLoad, mcper, false);
    AddMeasureLabel(FHorzShear, mcper, false);
    FWallDrawing.IncludeMarkers = awall && !awall->Markers().empty();
    const TProject* project = HasSRWGlobalData() ? SRWGlobalData().CurrentProject() : nullptr;
    const std::string code = project && project->Standard() ? project->Standard()->Code() : std::string();
    FCode = code;
    // Only the group of the project's standard is shown. Without a project or a standard neither
    // group shows.
    FAashto->setVisible(code == "AASHTO");
    FBS->setVisible(code == "BS8006");
    // The first panel serves until ShowPanel takes the wall's remembered panel.
    FPanel = awall && !awall->WallPanels().empty() ? awall->WallPanels()[0] : nullptr;
    FCopyPanel = nullptr;
    ShowSurchargeRows();
    {
        TFillingControls filling(FFilling);
        FPanelList->clear();
    }
    // With station crest input the slope and crest fields become read-only with the tooltip
    // background, and otherwise they become editable again.
    const bool fromStations = awall && awall->UseStationCrestInput();
    for (QLineEdit* e : {FSlope, FCrest}) {
        e->setReadOnly(fromStations);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base,
                     QApplication::palette().color(fromStations ? QPalette::ToolTipBase : QPalette::Base));
        e->setPalette(pal);
    }
    // The elevation's menu becomes the main window's Edit menu, whose Copy and Paste hold the live
    // shortcuts.
    if (auto* main = MainWindowHost(this)) main->SetEditMenu(FPopup);
    // Drawings and the panel list are filled in AfterShow, after the page is shown.
    PostAfterShow();
}

bool TLoadingsFrame::Save(TWall*) {
    // Every edit is stored as it is made: leaving stores only the edit of
    // the field still being typed in, and nothing when nothing changed. A
    // refused value or a failed store keeps the user on the page, which
    // then shows what is stored.
    FStoreFailed = false;
    if (!CommitFocusedEdit()) return false;
    return !FStoreFailed;
}

void TLoadingsFrame::Clear() {
    FWallDrawing.SetWall(nullptr);
    FCrossDrawing.SetPanel(nullptr);
    FPanel = nullptr;
    FCopyPanel = nullptr;
    FController.reset();
    // The selection is reset to no panels.
    FSelection.Reset(0, -1);
    {
        TFillingControls filling(FFilling);
        FPanelList->clear();
    }
    TWallPage::Clear();
}

void TLoadingsFrame::DefineShortcuts(TShortcutArray& scuts) {
    scuts = {kCtrlLeft, kCtrlRight, kCtrlA, kShiftDel, kShiftLeft, kShiftRight, kAltLeft, kAltRight};
}

void TLoadingsFrame::AfterShow() {
    if (!FWall) return;
    FWallDrawing.SetWall(FWall);
    FWallView->SetFit(report::TVirtualFit::fitBoth);
    FCrossDrawing.SetPanel(FPanel);
    FCrossView->SetFit(report::TVirtualFit::fitHeight);
    repaint();
    // Showing the page stores nothing: the traffic surcharge is stored
    // only when the user changes it.
    DisplayPanels();
}

void TLoadingsFrame::DisplayPanels() {
    if (!FWall) return;
    const int n = static_cast<int>(FWall->WallPanels().size());
    {
        TFillingControls filling(FFilling);
        FillPanelRows(FPanelList, n);
    }
    // The selection restores the panel index held in the global data, and then the list and the
    // fields follow it.
    FSelection.Reset(n, SRWGlobalData().PanelIndex());
    ShowSelection(true);
}

void TLoadingsFrame::PanelListBoxClick() {
    if (!FWall) return;
    // The list already shows the click, so ShowSelection is told not to write the selection back
    // into it.
    FSelection.ListClick(FPanelList->currentRow(), PanelListMarks(FPanelList));
    ShowSelection(false);
}

void TLoadingsFrame::ShowSelection(bool intoList) {
    ShowPanelSelection(FSelection, FPanelList, FWallDrawing, FFilling, intoList);
    ShowPanel();
}

void TLoadingsFrame::ShowPanel() {
    // The wall's remembered panel, not FPanel's previous value, decides what is shown.
    FPanel = RememberedPanel(FWall);
    TFillingControls filling(FFilling);
    const TWallPanel* p = FPanel;
    ShowValue(FSlope, mcdeg, 1, p ? p->UpperSlopeAngle() : 0);
    ShowValue(FCrest, mcmeter, 2, p ? p->UpperSlopeCrest() : 0);
    ShowValue(FLive, mcper2, 2, p ? p->LiveLoad() : 0);
    ShowValue(FLiveOfs, mcmeter, 2, p ? p->LiveOffset() : 0);
    ShowValue(FDead, mcper2, 2, p ? p->DeadLoad() : 0);
    ShowValue(FDeadOfs, mcmeter, 2, p ? p->DeadOffset() : 0);
    FLiveOfs->setEnabled(p && p->LiveLoad() > 0);
    FDeadOfs->setEnabled(p && p->DeadLoad() > 0);
    // The traffic surcharge is allowed on a level slope or with a crest offset above zero. A slope
    // of 20 with a crest of 0 disables it and leaves the box unchecked, whatever the panel holds.
    const bool heqAllowed = p && (p->UpperSlopeAngle() == 0 || p->UpperSlopeCrest() > 0);
    FHeqCheck->setEnabled(heqAllowed);
    FHeq->setEnabled(heqAllowed);
    ShowValue(FHeq, mcmeter, 2, p ? p->Heq() : 0);
    FHeqCheck->setChecked(p && p->IncludeHeq() && heqAllowed);
    FImpact->setChecked(p && p->IncludeBarrierImpact());
    // Impact analysis can be switched only on a level slope, matching the box's tooltip.
    FImpact->setEnabled(p && p->UpperSlopeAngle() == 0);
    FAbutment->setChecked(p && p->BSAbutment());
    ShowValue(FAbutWidth, mcmeter, 2, p ? p->BSAbutmentWidth() : 0);
    ShowValue(FAbutOffset, mcmeter, 2, p ? p->BSAbutmentOffset() : 0);
    ShowValue(FStripLoad, mcper, 2, p ? p->BSStripLoad() : 0);
    ShowValue(FHorzShear, mcper, 2, p ? p->BSHorzShear() : 0);
    // Clearing every modified flag means that leaving a field that was just filled stores nothing.
    for (QLineEdit* e : findChildren<QLineEdit*>()) e->setModified(false);
    filling.End();
    ShowSurchargeRows();
    FCrossDrawing.SetPanel(FPanel);
    FCrossView->SetFit(report::TVirtualFit::fitHeight);
    RefreshViews();
}

void TLoadingsFrame::ShowSurchargeRows() {
    // Under NCMA3, BS8006 and AS4678 all four rows show. Under AASHTO a row shows only if some
    // panel of the wall holds a value refused for it, so one panel with an out-of-range live load
    // shows just that row and the group. Under any other code the rows and the group stay hidden.
    const bool counted = FCode == "NCMA3" || FCode == "BS8006" || FCode == "AS4678";
    const bool aashto = FCode == "AASHTO";
    // A row's stored value on a panel that the analysis refuses.
    const std::array<std::function<bool(const TWallPanel&)>, 4> refused = {
        [](const TWallPanel& p) { return !InputRange("load.live").Holds(p.LiveLoad()); },
        [](const TWallPanel& p) { return !InputRange("load.liveoffset").Holds(p.LiveOffset()); },
        [this](const TWallPanel& p) { return DeadLoadRefusal(FCode, p.DeadLoad()).has_value(); },
        [](const TWallPanel& p) { return !InputRange("load.deadoffset").Holds(p.DeadOffset()); },
    };
    QWidget* const edits[] = {FLive, FLiveOfs, FDead, FDeadOfs};
    bool any = false, offsets = false;
    for (std::size_t i = 0; i < refused.size(); ++i) {
        bool shown = counted;
        if (aashto && FWall)
            for (const auto& p : FWall->WallPanels()) shown = shown || refused[i](*p);
        any = any || shown;
        offsets = offsets || (shown && (edits[i] == FLiveOfs || edits[i] == FDeadOfs));
        FSurchargeLabels[i]->setVisible(shown);
        edits[i]->setVisible(shown);
        // The unit label stands beside its field, not in the layout.
        if (auto* unit = FSurcharges->findChild<QLabel*>(edits[i]->objectName() + "Unit")) unit->setVisible(shown);
    }
    FOffsetOrigin->setVisible(offsets);
    FSurcharges->setVisible(any);
}

void TLoadingsFrame::MarkStoredOutOfRange() {
    const TWallPanel* p = FPanel;
    // judged gives no mark without a panel; otherwise the key's range decides.
    const auto judged = [p](const char* key, double (TWallPanel::*get)() const) {
        return p ? InputRefusal(key, (p->*get)()) : std::nullopt;
    };
    MarkOutOfRange(FSlope, judged("slope.angle", &TWallPanel::UpperSlopeAngle));
    MarkOutOfRange(FCrest, judged("slope.crest", &TWallPanel::UpperSlopeCrest));
    MarkOutOfRange(FLive, judged("load.live", &TWallPanel::LiveLoad));
    MarkOutOfRange(FLiveOfs, judged("load.liveoffset", &TWallPanel::LiveOffset));
    // The dead load is judged with the standard's code rather than a fixed key.
    MarkOutOfRange(FDead, p ? DeadLoadRefusal(FCode, p->DeadLoad()) : std::nullopt);
    MarkOutOfRange(FDeadOfs, judged("load.deadoffset", &TWallPanel::DeadOffset));
    MarkOutOfRange(FHeq, judged("load.heq", &TWallPanel::Heq));
    // The pad's values are the analysis's only while the abutment is on.
    const bool abutment = p && FCode == "BS8006" && p->BSAbutment();
    const auto pad = [&](const char* key, double (TWallPanel::*get)() const) {
        // With the abutment off, the four pad fields lose any mark even when they hold a value out
        // of range.
        return abutment ? judged(key, get) : std::nullopt;
    };
    MarkOutOfRange(FAbutWidth, pad("abutment.width", &TWallPanel::BSAbutmentWidth));
    MarkOutOfRange(FAbutOffset, pad("abutment.offset", &TWallPanel::BSAbutmentOffset));
    MarkOutOfRange(FStripLoad, pad("abutment.stripload", &TWallPanel::BSStripLoad));
    MarkOutOfRange(FHorzShear, pad("abutment.horzshear", &TWallPanel::BSHorzShear));
}

void TLoadingsFrame::RefreshViews() {
    // What each field holds is judged afresh with every edit.
    MarkStoredOutOfRange();
    // An edit that left panels pending recolours their rows too.
    FPanelList->viewport()->update();
    FWallView->Refresh();
    FCrossView->Refresh();
}

void TLoadingsFrame::DrawingItemSelect(report::TVirtualImage&, int item, const report::TSelectInput& input) {
    // An item index at or past the selection's count is ignored, and a refused field still being
    // typed in blocks the click.
    if (!FWall || item < 0 || item >= FSelection.Count()) return;
    if (!CommitFocusedEdit()) return;
    if (FSelection.DrawingClick(item, input)) ShowSelection(true);
}

void TLoadingsFrame::StepPanel(int delta, bool ctrl) {
    if (!FWall || !FSelection.Step(delta, ctrl, FPanelList->hasFocus())) return;
    ShowSelection(true);
}

void TLoadingsFrame::SelectAll() {
    if (!FWall) return;
    FSelection.SelectAll();
    ShowSelection(true);
}

void TLoadingsFrame::SlopeEditExit() {
    if (!FController || !FPanel) return;
    // An unreadable value has already been refused by ReadEntered.
    const std::optional<double> entered = ReadEntered(FSlope, mcdeg, "Slope");
    if (!entered) return;
    const double s = *entered;
    if (!FController->SetSlope(Marks(), FPanel, s)) {
        FRefused = true;
        // The field shows what is stored, neither the refused value nor a
        // bound the user did not type.
        ShowValue(FSlope, mcdeg, 1, FPanel->UpperSlopeAngle());
        return;
    }
    // setText also clears the modified flag, so showing 0 in the crest after a level slope stores
    // nothing.
    if (s == 0) FCrest->setText("0");
    // A new slope has the abutment values checked again through CheckAbutment.
    AbutmentExit(false);
    FImpact->setEnabled(s == 0);
    FCrossView->SetFit(report::TVirtualFit::fitHeight);
    RefreshViews();
}

void TLoadingsFrame::SlopeOffsetEditExit() {
    if (!FController || !FPanel) return;
    const std::optional<double> entered = ReadEntered(FCrest, mcmeter, "Crest Offset");
    if (!entered) return;
    const double c = *entered;
    if (!FController->SetCrestOffset(Marks(), FPanel, c, Aashto())) {
        FRefused = true;
        ShowValue(FCrest, mcmeter, 2, FPanel->UpperSlopeCrest());
        return;
    }
    // This is the same rule ShowPanel applies, using the crest just stored.
    const bool heqAllowed = FPanel->UpperSlopeAngle() == 0 || c > 0;
    FHeqCheck->setEnabled(heqAllowed);
    FHeq->setEnabled(heqAllowed);
    // Any crest change unchecks a checked surcharge and stores it off. setChecked emits no
    // clicked, so HeqCheckClick is called directly.
    if (FHeqCheck->isChecked()) {
        FHeqCheck->setChecked(false);
        HeqCheckClick();
    }
    AbutmentExit(false);
    // The live offset is shown again from the panel after the crest store.
    ShowValue(FLiveOfs, mcmeter, 2, FPanel->LiveOffset());
    RefreshViews();
}

void TLoadingsFrame::LiveLoadEditExit() {
    if (!FController) return;
    const std::optional<double> load = ReadEntered(FLive, mcper2, "Live Load");
    // The load goes to the marked panels with no current panel, so only a controller is needed.
    if (!load || !FController->SetLiveLoad(Marks(), *load)) {
        if (load) {
            FRefused = true;
            ShowValue(FLive, mcper2, 2, FPanel ? FPanel->LiveLoad() : 0);
        }
        // A refusal puts the stored load back without a signal.
        FLiveOfs->setEnabled(FPanel && FPanel->LiveLoad() > 0);
        return;
    }
    RefreshViews();
}

void TLoadingsFrame::DeadLoadEditExit() {
    if (!FController) return;
    const std::optional<double> load = ReadEntered(FDead, mcper2, "Dead Load");
    if (!load || !FController->SetDeadLoad(Marks(), *load)) {
        if (load) {
            FRefused = true;
            ShowValue(FDead, mcper2, 2, FPanel ? FPanel->DeadLoad() : 0);
        }
        // A refusal puts the stored load back without a signal.
        FDeadOfs->setEnabled(FPanel && FPanel->DeadLoad() > 0);
        return;
    }
    // When the stored dead load is zero or less, the offset field shows 0.
    if (FPanel && !(FPanel->DeadLoad() > 0)) FDeadOfs->setText("0");
    RefreshViews();
}

void TLoadingsFrame::LiveOffsetEditExit() {
    if (!FController || !FPanel) return;
    const std::optional<double> offset = ReadEntered(FLiveOfs, mcmeter, "Live Offset");
    if (!offset) return;
    // A refused offset checks the abutment again. Either way the field then shows the stored
    // offset.
    if (!FController->SetLiveOffset(Marks(), FPanel, *offset)) {
        FRefused = true;
        AbutmentExit(false);
    }
    ShowValue(FLiveOfs, mcmeter, 2, FPanel->LiveOffset());
    RefreshViews();
}

void TLoadingsFrame::DeadOffsetEditExit() {
    if (!FController || !FPanel) return;
    const std::optional<double> offset = ReadEntered(FDeadOfs, mcmeter, "Dead Offset");
    if (!offset) return;
    if (!FController->SetDeadOffset(Marks(), FPanel, *offset)) {
        FRefused = true;
        ShowValue(FDeadOfs, mcmeter, 2, FPanel->DeadOffset());
    }
    RefreshViews();
}

void TLoadingsFrame::HeqCheckClick() {
    if (!FController) return;
    const bool on = FHeqCheck->isChecked();
    FHeq->setEnabled(on);
    double heq = 0;
    // Switching the surcharge on for a panel with no stored Heq fills the field from the
    // controller's criterion when it gives one, and switching it off shows 0. HeqEditExit stores
    // the result, and then ShowPanel rewrites every field.
    if (on && FPanel && FPanel->Heq() == 0 && FController->HeqCriterion(heq)) ShowValue(FHeq, mcmeter, 2, heq);
    if (!on) FHeq->setText("0");
    HeqEditExit();
    ShowPanel();
}

void TLoadingsFrame::HeqEditExit() {
    if (!FController || !FPanel) return;
    const bool on = FHeqCheck->isChecked();
    // With the box off the field is not read and 0 is stored.
    const std::optional<double> heq = on ? ReadEntered(FHeq, mcmeter, "Equivalent Traffic Surcharge") : 0.0;
    if (!heq) return;
    if (!FController->StoreHeq(Marks(), on, *heq)) {
        FRefused = true;
        ShowValue(FHeq, mcmeter, 2, FPanel->Heq());
        return;
    }
    if (!on) FHeq->setText("0");
    RefreshViews();
}

std::optional<TAbutmentValues> TLoadingsFrame::AbutmentFields() {
    // The fields are read in order and reading stops at the first unreadable one, which
    // ReadEntered has already refused.
    const std::optional<double> width = ReadEntered(FAbutWidth, mcmeter, "Abutment Width");
    if (!width) return std::nullopt;
    const std::optional<double> offset = ReadEntered(FAbutOffset, mcmeter, "Abutment Offset");
    if (!offset) return std::nullopt;
    const std::optional<double> load = ReadEntered(FStripLoad, mcper, "Strip Load");
    if (!load) return std::nullopt;
    const std::optional<double> shear = ReadEntered(FHorzShear, mcper, "Horiz. Shear");
    if (!shear) return std::nullopt;
    return TAbutmentValues{*width, *offset, *load, *shear};
}

void TLoadingsFrame::ShowAbutment(const TAbutmentValues& v) {
    TFillingControls filling(FFilling);
    // The controller's returned values are shown, not the ones typed, and the box follows the
    // panel.
    FAbutment->setChecked(FPanel && FPanel->BSAbutment());
    ShowValue(FAbutWidth, mcmeter, 2, v.Width);
    ShowValue(FAbutOffset, mcmeter, 2, v.Offset);
    ShowValue(FStripLoad, mcper, 2, v.StripLoad);
    ShowValue(FHorzShear, mcper, 2, v.HorzShear);
    filling.End();
    FCrossView->SetFit(report::TVirtualFit::fitHeight);
    RefreshViews();
}

void TLoadingsFrame::AbutmentCheckClick() {
    // This acts only while the BS 8006 group is shown.
    if (!FController || !FPanel || !FBS->isVisibleTo(this)) return;
    const std::optional<TAbutmentValues> fields = AbutmentFields();
    if (!fields) {
        const QSignalBlocker block(FAbutment);
        // An unreadable field puts the box back to the stored state without a clicked signal.
        FAbutment->setChecked(FPanel->BSAbutment());
        return;
    }
    ShowAbutment(FController->SetAbutment(FPanel, FAbutment->isChecked(), *fields));
}

void TLoadingsFrame::AbutmentExit(bool width) {
    if (!FController || !FPanel || !FBS->isVisibleTo(this)) return;
    const std::optional<TAbutmentValues> fields = AbutmentFields();
    if (!fields) return;
    // A width change goes to SetAbutmentWidth, and any other change only checks the values again.
    ShowAbutment(width ? FController->SetAbutmentWidth(FPanel, *fields) : FController->CheckAbutment(FPanel, *fields));
}

void TLoadingsFrame::CopyOffsetButtonClick() {
    if (!FWall) return;
    if (FController) FController->CopyCrestOffsets(Marks());
    FWallView->Refresh();
    ShowPanel();
}

void TLoadingsFrame::ExtendButtonClick(bool left) {
    if (!FController || !FPanel) return;
    FController->Extend(FPanel, left);
    RefreshViews();
}

void TLoadingsFrame::CopyButtonClick(bool left) {
    if (!FController || !FPanel) return;
    FController->CopyFromSide(FPanel, left);
    ShowPanel();
}

void TLoadingsFrame::ClearButtonClick() {
    if (!FController) return;
    {
        // The hourglass lasts only while the controller clears, and ends before the redraw.
        THourglass hourglass;
        FController->Clear(Marks(), FCopyPanel);
    }
    FWallView->Refresh();
    ShowPanel();
}

// Copy only remembers the panel; nothing is copied until Paste.
void TLoadingsFrame::CopyCommand() { FCopyPanel = FPanel; }

void TLoadingsFrame::PasteCommand(bool currentOnly) {
    if (!FController || !FCopyPanel) return;
    // The section's Paste copies loads to the current panel only, and otherwise every marked panel
    // receives them.
    if (currentOnly) {
        FController->CopyLoads(FCopyPanel, FPanel);
    } else {
        THourglass hourglass;
        FController->Paste(Marks(), FCopyPanel);
    }
    ShowPanel();
}

void TLoadingsFrame::ShortcutCommand(int code, QObject*) {
    // A refused value in a field still being typed in blocks every shortcut.
    if (!CommitFocusedEdit()) return;
    switch (code) {
    case kShiftLeft: StepPanel(-1, false); break;
    case kShiftRight: StepPanel(+1, false); break;
    case kCtrlLeft: StepPanel(-1, true); break;
    case kCtrlRight: StepPanel(+1, true); break;
    case kCtrlA: SelectAll(); break;
    case kShiftDel: ClearButtonClick(); break;
    // Alt with an arrow copies the current panel to that side. The panel is shown again even when
    // there is no controller.
    case kAltLeft:
        if (FController && FPanel) FController->CopyToSide(FPanel, true);
        ShowPanel();
        break;
    case kAltRight:
        if (FController && FPanel) FController->CopyToSide(FPanel, false);
        ShowPanel();
        break;
    case kCtrlC: CopyCommand(); break;
    case kCtrlV: PasteCommand(false); break;
    default: break;
    }
}

} // namespace kelto::ui
