/*
 * Chooses one default soil for each use, reinforced, retained, foundation, leveling pad and
 * drainage, from the soil catalogue. Each group has a combo whose items carry the soil pointer as
 * a quintptr, plus read-only edits showing that soil's properties. A choice goes straight into the
 * group's default soil object, so FSnapshot, taken on construction, is restored on reject. Save
 * writes four groups' combo choices back, stores the defaults and closes, or on failure redisplays
 * what is stored.
 */
#include "ui/dialogs/system_defaults/system_defaults_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "domain/catalogue/default_soil.h"
#include "domain/persistence/sqlite_io_mgr.h"
#include "domain/srw_global_data.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/services/message_service.h"
#include "ui/support/error_policy.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::ui {

namespace {

// Use is the key passed to DefaultSoilByUse; Factor and Cohesion decide whether the group also
// shows friction factor and the two cohesion fields.
struct TGroupSpec {
    const char* Caption;
    const char* ComboName;
    const char* Use;
    bool Factor;
    bool Cohesion;
};

constexpr TGroupSpec kGroups[] = {
    {"Reinforced", "ReinforcedCombo", "REINFORCED", false, true},
    {"Retained", "RetainedCombo", "RETAINED", false, false},
    {"Foundation", "FoundationCombo", "FOUNDATION", true, true},
    {"Leveling Pad (always set to GW)", "BaseCombo", "BASE", true, false},
    {"Drainage", "DrainageCombo", "DRAINAGE", true, false},
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TSystemDefaultsForm::TSystemDefaultsForm(QWidget* parent) : QDialog(parent), FSnapshot(SRWGlobalData().DefaultSoils()) {
    setObjectName("SystemDefaultsForm");
    setWindowTitle("Soil Defaults");
    auto& global = SRWGlobalData();
    auto* top = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    top->addLayout(groups);
    const int unitWidth = fontMetrics().horizontalAdvance("kN/m³ ") + 8;
    const int fieldWidth = fontMetrics().horizontalAdvance('0') * 10;
    for (int g = 0; g < gCount; ++g) {
        const TGroupSpec& spec = kGroups[g];
        TGroupControls& c = FGroups[g];
        auto* box = new QGroupBox(spec.Caption, this);
        auto* grid = new QGridLayout(box);
        grid->setColumnMinimumWidth(2, unitWidth);
        c.Combo = new QComboBox(box);
        c.Combo->setObjectName(spec.ComboName);
        c.Combo->setMinimumContentsLength(28);
        grid->addWidget(c.Combo, 0, 0, 1, 3);
        int row = 1;
        auto field = [&](const char* label, mcEnum kind) {
            auto* edit = new QLineEdit(box);
            // For example "ReinforcedCombo" with "Friction Angle" names the edit
            // "ReinforcedFrictionAngle".
            edit->setObjectName(QString(spec.ComboName).replace("Combo", "") + QString(label).remove(' '));
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            edit->setMaximumWidth(fieldWidth);
            edit->setAlignment(Qt::AlignRight);
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
            edit->setPalette(p);
            grid->addWidget(new QLabel(label, box), row, 0);
            grid->addWidget(edit, row, 1);
            AddMeasureLabel(edit, kind, false);
            ++row;
            return edit;
        };
        c.Angle = field("Friction Angle", mcdeg);
        c.Weight = field("Unit Weight", mcper3);
        if (spec.Factor) c.Factor = field("Friction Factor", mcnop);
        if (spec.Cohesion) {
            c.Cohesion = field("Cohesion", mcper2);
            c.BSCohesion = field("Undrained Coh.", mcper2);
        }
        grid->setRowStretch(row, 1);
        // Three groups to a row: group index 3 lands at row 1, column 0, and index 4 at row 1,
        // column 1.
        groups->addWidget(box, g / 3, g % 3);

        for (const auto& soil : global.Soils()) {
            // The leveling pad group lists only the GW soil.
            if (g == gBase && soil->Code() != "GW") continue;
            c.Combo->addItem(Q(soil->Code() + " - " + soil->Description()),
                             QVariant::fromValue(reinterpret_cast<quintptr>(soil.get())));
            // Three groups abreast leave a list too narrow for the longest
            // descriptions; the tip shows them whole.
            c.Combo->setItemData(c.Combo->count() - 1, c.Combo->itemText(c.Combo->count() - 1), Qt::ToolTipRole);
        }
        connect(c.Combo, &QComboBox::currentTextChanged, c.Combo, &QWidget::setToolTip);
        // A use with no default soil gives null here, and every later step skips that group.
        c.Default = global.DefaultSoilByUse(spec.Use);
        connect(c.Combo, &QComboBox::activated, this, guarded([this, g](int index) { Choose(TGroup(g), index); }));
    }
    // The base combo starts on its first item, normally GW; ShowValues then moves it to the stored
    // default if there is one.
    if (FGroups[gBase].Combo->count() > 0) FGroups[gBase].Combo->setCurrentIndex(0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton("&Save", this);
    save->setObjectName("SaveButton");
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("CancelButton");
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowValues();
}

void TSystemDefaultsForm::ShowValues() {
    for (TGroupControls& c : FGroups) {
        // The combo is set to the default's soil, or left blank when that soil is not listed; with
        // no soil the property edits keep their old text.
        if (!c.Default) continue;
        const TBaseSoil* soil = c.Default->Soil();
        const int index = c.Combo->findData(QVariant::fromValue(reinterpret_cast<quintptr>(soil)));
        {
            const QSignalBlocker blocker(c.Combo);
            c.Combo->setCurrentIndex(index);
        }
        if (!soil) continue;
        // The angle is shown as stored, the other values through SetControlMeasure with two
        // decimals in the display units.
        c.Angle->setText(QString::number(soil->FrictionAngle()));
        SetControlMeasure(c.Weight, mcper3, 2, false, soil->UnitWeight());
        if (c.Factor) SetControlMeasure(c.Factor, mcnop, 2, false, soil->FrictionFactor());
        if (c.Cohesion) SetControlMeasure(c.Cohesion, mcper2, 2, false, soil->Cohesion());
        if (c.BSCohesion) SetControlMeasure(c.BSCohesion, mcper2, 2, false, soil->BSCohesion());
    }
}

void TSystemDefaultsForm::Choose(TGroup group, int index) {
    TGroupControls& c = FGroups[group];
    auto* soil = reinterpret_cast<TBaseSoil*>(c.Combo->itemData(index).value<quintptr>());
    {
        const QSignalBlocker blocker(c.Combo);
        c.Combo->setCurrentIndex(index);
    }
    // The default changes at once, before Save, which is why reject restores the snapshot.
    if (c.Default && soil) c.Default->SetSoil(soil);
    ShowValues();
}

void TSystemDefaultsForm::SaveClick() {
    // The leveling pad is left out here; its default changes only through Choose.
    for (int g : {gReinforced, gRetained, gFoundation, gDrainage}) {
        TGroupControls& c = FGroups[g];
        if (c.Default && c.Combo->currentIndex() >= 0)
            c.Default->SetSoil(reinterpret_cast<TBaseSoil*>(c.Combo->currentData().value<quintptr>()));
    }
    try {
        SRWGlobalData().SaveDefaultSoils();
    } catch (...) {
        // The dialog stays open on the defaults as stored.
        ShowValues();
        ShowMessage(NotSavedBox("the soil defaults", std::current_exception()));
        return;
    }
    accept();
}

void TSystemDefaultsForm::reject() {
    // Reset to Default Soils reads these, so they go back before anything
    // else can run.
    FSnapshot.Restore();
    QDialog::reject();
}

} // namespace kelto::ui
