#include "ui/widgets/measure_edit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace kelto::ui {

namespace {

constexpr const char* kMeasureLabelMark = "keltoMeasureLabel";
// What SetControlMeasure put in a field: the text, the value and its kind.
constexpr const char* kShownText = "keltoMeasureShown";
constexpr const char* kShownValue = "keltoMeasureValue";
constexpr const char* kShownKind = "keltoMeasureKind";

// Keeps a unit label beside its control when layouts move the control.
class TLabelFollower : public QObject {
public:
    TLabelFollower(QWidget* control, QLabel* label, bool below)
        : QObject(label), FControl(control), FLabel(label), FBelow(below) {
        control->installEventFilter(this);
        Place();
    }

    void Place() {
        if (!FControl) return;
        const QRect c = FControl->geometry();
        const QSize l = FLabel->size();
        if (FBelow)
            FLabel->move(c.left() + (c.width() - l.width()) / 2, c.top() + c.height() + 2);
        else
            FLabel->move(c.left() + c.width() + 4, c.top() + (c.height() - l.height()) / 2);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FControl && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) Place();
        return false;
    }

private:
    QPointer<QWidget> FControl;
    QLabel* FLabel;
    bool FBelow;
};

} // namespace

void SetControlMeasure(QLineEdit* edit, mcEnum kind, int decimals, bool thousands, double value) {
    const QString text = QString::fromStdString(FormatMeasure(kind, decimals, thousands, value));
    edit->setText(text);
    edit->setProperty(kShownText, text);
    edit->setProperty(kShownValue, value);
    edit->setProperty(kShownKind, static_cast<int>(kind));
}

std::optional<double> ReadControlMeasure(const QLineEdit* edit, mcEnum kind) {
    // A field the user left as it was shown gives back the value it was
    // filled with, not its rounding.
    const QVariant filled = edit->property(kShownText);
    if (filled.isValid() && filled.toString() == edit->text() && edit->property(kShownKind).toInt() == kind)
        return edit->property(kShownValue).toDouble();
    const std::optional<double> shown = ParseDisplayNumber(edit->text().toStdString());
    if (!shown) return std::nullopt;
    return FromDisplayUnits(kind, *shown);
}

double GetControlMeasure(const QLineEdit* edit, mcEnum kind) { return ReadControlMeasure(edit, kind).value_or(0.0); }

bool ShowStoredAgain(QLineEdit* edit) {
    const QVariant shown = edit->property(kShownText);
    if (!shown.isValid()) return false;
    if (edit->text() != shown.toString()) {
        // The page's own handlers see no edit: the field shows what it holds.
        const QSignalBlocker blocker(edit);
        edit->setText(shown.toString());
    }
    edit->setModified(false);
    return true;
}

void SetNumberInput(QLineEdit* edit, bool wholeNumbers) {
    // Only a hint for on-screen keyboards: a filter that dropped a sign, an
    // exponent or a letter would turn "-1" into 1 and "1e9" into 19 and
    // store that, where the field's own check refuses the text as typed.
    edit->setInputMethodHints(wholeNumbers ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
}

QLabel* AddMeasureLabel(QWidget* control, mcEnum kind, bool below) {
    if (kind == mcnop || !control->parentWidget()) return nullptr;
    auto* label = new QLabel(QString::fromStdString(MeasureUnitLabel(kind, false)), control->parentWidget());
    label->setProperty(kMeasureLabelMark, true);
    label->setObjectName(control->objectName() + "Unit");
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(palette);
    label->adjustSize();
    new TLabelFollower(control, label, below);
    label->show();
    return label;
}

void RemoveMeasureLabels(QWidget* form) {
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->property(kMeasureLabelMark).toBool()) delete label;
}

} // namespace kelto::ui
