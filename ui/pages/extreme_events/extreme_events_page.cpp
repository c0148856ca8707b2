/*
 * Builds the seismic inputs page, where either a general seismic group or, for AS4678 projects, an
 * earthquake-category group edits the wall through a seismic inputs editor. Display writes the
 * wall's stored values into the controls while FDisplaying is set, so no handler stores them back.
 * Clicks store at once, while the peak acceleration and deflection fields store when the user
 * leaves them after typing. Each store runs through the refusal guard; on success, the
 * out-of-range marks and the engine's kh coefficients are refreshed from the stored wall, and a
 * store the guard reports as failed redisplays the wall.
 */
#include "ui/pages/extreme_events/extreme_events_page.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/analysis_engine.h"
#include "analysis/analysis_engine_manager.h"
#include "domain/catalogue/standard.h"
#include "domain/project/project.h"
#include "domain/catalogue/input_ranges.h"
#include "domain/project/wall.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"
#include "ui/services/message_service.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// Read-only fields take the tooltip background colour so they stand apart from editable ones.
void SetReadOnlyLook(QLineEdit* edit, bool readOnly) {
    edit->setReadOnly(readOnly);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::ToolTipBase : QPalette::Base));
    edit->setPalette(palette);
}

// Returns an empty code when there is no wall, project or standard; that code then fails the
// AS4678 test and is still passed to the engine lookup.
std::string ProjectCode(const TWall* wall) {
    const TProject* project = wall ? wall->Project() : nullptr;
    return project && project->Standard() ? project->Standard()->Code() : std::string();
}

} // namespace

TEventsFrame::TEventsFrame(QWidget* parent) : TWallPage(parent) {
    setObjectName("EventsFrame");
    // A store the database refused leaves the objects as stored: the page shows them again.
    FRefusal.OnFailedStore("the extreme events", [this] { Display(); });
    FEditor.Messages.SetSink([](const TMessage& m) { return ShowMessage(m); });
    const int em = fontMetrics().horizontalAdvance('X');
    // The line edits share a maximum width of ten character widths.
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setMaximumWidth(em * 10);
        return e;
    };

    FSeismic = new QGroupBox("Seismic", this);
    FSeismic->setObjectName("SeismicGroup");
    FInclude = new QCheckBox("Include Seismic Analysis", FSeismic);
    FInclude->setObjectName("IncludeSeismic");
    FPeak = edit("PeakAccel");
    FUseDeflection = new QCheckBox("Use Deflection (khext only)", FSeismic);
    FUseDeflection->setObjectName("UseDeflection");
    FDefault = new QRadioButton("Default Deflection", FSeismic);
    FDefault->setObjectName("DefaultDeflection");
    FVariable = new QRadioButton("Variable Deflection", FSeismic);
    FVariable->setObjectName("VariableDeflection");
    FDeflection = edit("Deflection");
    FKhExt = edit("KhExt");
    FKhInt = edit("KhInt");
    // The kh fields only show the engine's results and are never read back.
    SetReadOnlyLook(FKhExt, true);
    SetReadOnlyLook(FKhInt, true);
    auto* aashto = new QGroupBox("AASHTO", FSeismic);
    aashto->setObjectName("AashtoGroup");
    FOmega = new QCheckBox("Use face batter in Weight of Internal Wedge", aashto);
    FOmega->setObjectName("UseOmegaInWa");
    FLiveLoad = new QCheckBox("Include Live Loads", aashto);
    FLiveLoad->setObjectName("IncludeLiveLoad");
    auto* al = new QVBoxLayout(aashto);
    al->addWidget(FOmega);
    al->addWidget(FLiveLoad);
    auto* g = new QGridLayout(FSeismic);
    g->addWidget(FInclude, 0, 0, 1, 3);
    g->addWidget(new QLabel("Peak Acceleration"), 1, 0);
    g->addWidget(FPeak, 1, 1);
    g->addWidget(FUseDeflection, 2, 0, 1, 3);
    g->addWidget(FDefault, 3, 0);
    g->addWidget(FVariable, 4, 0);
    g->addWidget(FDeflection, 4, 1);
    g->addWidget(new QLabel("khext Coefficient"), 5, 0);
    g->addWidget(FKhExt, 5, 1);
    g->addWidget(new QLabel("khint Coefficient"), 6, 0);
    g->addWidget(FKhInt, 6, 1);
    g->addWidget(aashto, 7, 0, 1, 3);
    g->setColumnMinimumWidth(2, em * 5);

    FAusGroup = new QGroupBox("Seismic", this);
    FAusGroup->setObjectName("AusSeismicGroup");
    auto* ag = new QGridLayout(FAusGroup);
    ag->addWidget(new QLabel("Earthquake Category"), 0, 0, 1, 2);
    // There is one radio button per category with its note beside it; the button's index is the
    // stored category, 0 to 2.
    const char* names[] = {"Ae, Be", "Ce", "De, Ee"};
    const char* notes[] = {"No Seismic analysis required", "Static Analysis is run with Gdo set to 1.5",
                           "The CMAA have not outlined explicit seismic methodology for this category. Please refer "
                           "to one of the other design methodologies for explicit seismic analysis"};
    auto* categories = new QButtonGroup(FAusGroup);
    for (int i = 0; i < 3; ++i) {
        FCategory[i] = new QRadioButton(names[i], FAusGroup);
        FCategory[i]->setObjectName(QString("Category%1").arg(i));
        FCategory[i]->setProperty(kChangeName, "Earthquake Category");
        categories->addButton(FCategory[i]);
        auto* note = new QLabel(notes[i], FAusGroup);
        note->setWordWrap(true);
        ag->addWidget(FCategory[i], i + 1, 0, Qt::AlignTop);
        ag->addWidget(note, i + 1, 1);
        connect(FCategory[i], &QRadioButton::clicked, this, guarded([this] { StoreFields(); }));
    }
    ag->setColumnStretch(1, 1);
    FAusGroup->setMaximumWidth(em * 60);
    FAusGroup->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FSeismic, 0, Qt::AlignLeft);
    layout->addWidget(FAusGroup);
    layout->addStretch(1);

    // Only these two typed fields store on leaving, and the event filter decides whether they were
    // typed in.
    for (QLineEdit* e : {FPeak, FDeflection}) e->installEventFilter(this);
    connect(FInclude, &QCheckBox::clicked, this, guarded([this] { StoreFields(); }));
    for (QCheckBox* box : {FOmega, FLiveLoad})
        connect(box, &QCheckBox::clicked, this, guarded([this] { StoreFields(); }));
    // Choosing Default puts the default deflection back into the field before storing. Choosing
    // Variable keeps the current text, which then becomes editable.
    for (QRadioButton* r : {FDefault, FVariable})
        connect(r, &QRadioButton::clicked, this, guarded([this] {
                    if (FDisplaying) return;
                    if (FDefault->isChecked()) SetControlMeasure(FDeflection, mcmm, 2, false, kDefaultDeflection);
                    ShowDeflectionState();
                    StoreFields();
                }));
    // Unchecking empties the deflection field. Checking fills in the default, or 0 for variable
    // deflection, before the new state is stored.
    connect(FUseDeflection, &QCheckBox::clicked, this, guarded([this](bool checked) {
                if (FDisplaying) return;
                if (!checked)
                    FDeflection->clear();
                else if (FDefault->isChecked())
                    SetControlMeasure(FDeflection, mcmm, 2, false, kDefaultDeflection);
                else
                    FDeflection->setText("0");
                ShowDeflectionState();
                StoreFields();
            }));
}

bool TEventsFrame::eventFilter(QObject* watched, QEvent* event) {
    // A focus change is not a change: only a field the user typed in stores.
    if (event->type() == QEvent::FocusOut && !FDisplaying && FWall && FRefusal.Typed(qobject_cast<QWidget*>(watched)))
        StoreFields(false, qobject_cast<QWidget*>(watched));
    return TWallPage::eventFilter(watched, event);
}

void TEventsFrame::InitDisplay(TWall* awall) {
    TWallPage::InitDisplay(awall);
    // The AS4678 choice is fixed for each init: the editor is loaded for it, and only one of the
    // two groups is shown.
    const bool as = ProjectCode(awall) == "AS4678";
    FEditor.Load(awall, as);
    // The measure labels are removed and the deflection's mm label is added again on each init.
    RemoveMeasureLabels(this);
    AddMeasureLabel(FDeflection, mcmm, false);
    FSeismic->setVisible(!as);
    FAusGroup->setVisible(as);
    Display();
}

void TEventsFrame::Display() {
    if (!FWall) return;
    TFillingControls displaying(FDisplaying);
    const TWall& w = *FWall;
    SetControlMeasure(FPeak, mcnop, 2, false, w.SeismicPeakAccel());
    SetControlMeasure(FDeflection, mcmm, 2, false, w.SeismicDeflectAmount());
    FInclude->setChecked(w.IncludeSeismic());
    FVariable->setChecked(w.VariableDeflect());
    FDefault->setChecked(!w.VariableDeflect());
    // Deflection counts as used only when the stored amount is positive, so a stored 0 shows the
    // box unchecked.
    FUseDeflection->setChecked(w.SeismicDeflectAmount() > 0);
    FOmega->setChecked(w.UseOmegaInWa());
    FLiveLoad->setChecked(w.IncludeLiveLoad());
    const int category = w.AusSeismicCategory();
    // A stored category outside 0 to 2 leaves the radio buttons as they were.
    if (category >= 0 && category <= 2) FCategory[category]->setChecked(true);
    // The enabled state, the marks and the coefficients depend on the values just set, so they
    // come last.
    ShowDeflectionState();
    MarkStoredOutOfRange();
    ShowCoefficients();
}

void TEventsFrame::MarkStoredOutOfRange() {
    MarkOutOfRange(FPeak, InputRefusal("seismic.peakaccel", FWall->SeismicPeakAccel()));
    // A deflection of 0 is none asked for; any other the analysis takes
    // only within its row.
    const double deflection = FWall->SeismicDeflectAmount();
    MarkOutOfRange(FDeflection,
                   SoundDeflection(deflection) ? std::nullopt : InputRefusal("seismic.deflection", deflection));
}

void TEventsFrame::ShowDeflectionState() {
    const bool use = FUseDeflection->isChecked();
    FDefault->setEnabled(use);
    FVariable->setEnabled(use);
    FDeflection->setEnabled(use);
    // The deflection can be typed only for variable deflection; under default it is shown but
    // read-only.
    SetReadOnlyLook(FDeflection, !FVariable->isChecked());
}

void TEventsFrame::ShowCoefficients() {
    TAnalysisEngine* engine = GEngineManager ? GEngineManager->Engine(ProjectCode(FWall)) : nullptr;
    // The engine reads the wall's stored columns, never the field texts.
    if (!engine || !FWall) {
        FKhExt->clear();
        FKhInt->clear();
        return;
    }
    FKhExt->setText(QString::fromStdString(FormatMeasure(mcnop, 2, true, engine->GetkhExt(*FWall))));
    FKhInt->setText(QString::fromStdString(FormatMeasure(mcnop, 2, true, engine->GetkhInt(*FWall))));
}

TSeismicFields TEventsFrame::ReadFields() const {
    TSeismicFields f;
    f.IncludeSeismic = FInclude->isChecked();
    // The measures are read as optionals, as in StoreFields, so a field that cannot be read is
    // passed on as having no value.
    f.PeakAccel = ReadControlMeasure(FPeak, mcnop);
    f.UseDeflection = FUseDeflection->isChecked();
    f.VariableDeflection = FVariable->isChecked();
    f.Deflection = ReadControlMeasure(FDeflection, mcmm);
    f.UseOmegaInWa = FOmega->isChecked();
    f.IncludeLiveLoad = FLiveLoad->isChecked();
    // With no category checked, Category keeps its default.
    for (int i = 0; i < 3; ++i)
        if (FCategory[i]->isChecked()) f.Category = i;
    return f;
}

bool TEventsFrame::StoreFields(bool fromSave, QWidget* field) {
    // With no wall, or while the controls are being filled, there is nothing to store and the call
    // counts as a success, so Save does not stop on it.
    if (!FWall || FDisplaying) return true;
    const bool stored = FRefusal.Store([this, fromSave] { return FEditor.Store(ReadFields(), fromSave); }, field);
    // Only a successful store refreshes the marks and the kh coefficients, since both read the
    // wall and not the fields.
    if (stored) {
        MarkStoredOutOfRange();
        ShowCoefficients();
    } else if (const std::optional<double> peak = ReadControlMeasure(FPeak, mcnop);
               !peak || !InputRange("seismic.peakaccel").Holds(*peak)) {
        // A refused peak acceleration shows what the wall holds again, so
        // leaving the field once more does not repeat the box.
        TFillingControls displaying(FDisplaying);
        SetControlMeasure(FPeak, mcnop, 2, false, FWall->SeismicPeakAccel());
    }
    return stored;
}

// The wall argument is ignored; the page's fields are stored into the wall the page already holds.
bool TEventsFrame::Save(TWall*) { return StoreFields(true); }

void TEventsFrame::Clear() {
    TWallPage::Clear();
    // Loading no wall leaves the editor empty until the next InitDisplay.
    FEditor.Load(nullptr, false);
}

} // namespace kelto::ui
