// Measure fields: shown in display units, read back in internal units,
// input kept as typed and unit labels that follow their field.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "tests/ui/support/ui_fixture.h"
#include "ui/widgets/decimal_input.h"
#include "ui/widgets/measure_edit.h"

namespace kelto::test {
namespace measure_edit_test {

using namespace kelto::ui;

// TUiTest restores ImperialUnits and NumberFormat after each test, so the cases below change them
// freely.
class MeasureEdit : public TUiTest {};

TEST_F(MeasureEdit, SetAndGetRoundTripInBothUnitSystems) {
    QLineEdit edit;
    struct TCase {
        bool Imperial;
        mcEnum Kind;
        double Value;
        const char* Shown;
    };
    // Each row gives the unit system, the measure kind, the internal value and the text shown; for
    // example, 1.0 shows as 3.28 for mcmeter in imperial, and 0.0762 as 76.20 for mcmm in metric.
    const TCase cases[] = {
        {false, mcmeter, 1.0, "1.00"}, {true, mcmeter, 1.0, "3.28"},  {false, mcmm, 0.0762, "76.20"},
        {true, mcmm, 0.0254, "1.00"},  {false, mcdeg, 30.0, "30.00"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        ImperialUnits = c.Imperial;
        SetControlMeasure(&edit, c.Kind, 2, false, c.Value);
        EXPECT_EQ(edit.text().toStdString(), c.Shown);
        // The text as shown reads back as the value it shows, not its rounding.
        EXPECT_EQ(GetControlMeasure(&edit, c.Kind), c.Value);
        // Typed again, the same text reads as typed.
        edit.setText(QString(c.Shown) + "0");
        EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, c.Kind), FromDisplayUnits(c.Kind, std::stod(c.Shown)));
        edit.setText(c.Shown);
        EXPECT_EQ(GetControlMeasure(&edit, c.Kind), c.Value);
    }
    ImperialUnits = false;
    SetControlMeasure(&edit, mcmeter, 2, true, 1000.0);
    // With the fourth argument true, 1000 shows with a group separator and still reads back as
    // 1000.
    EXPECT_EQ(edit.text().toStdString(), "1,000.00");
    EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 1000.0);
}

TEST_F(MeasureEdit, ReadsTheUsersFormatThenThePlainOneAndZeroForJunk) {
    QLineEdit edit;
    edit.setText("1,500.00");
    EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 1500.0);
    // With the comma as decimal separator, both 2,5 in the user's format and 2.5 in the plain one
    // read as 2.5.
    NumberFormat = {",", "."};
    for (const char* text : {"2,5", "2.5"}) {
        edit.setText(text);
        EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 2.5) << text;
    }
    ImperialUnits = true;
    // In imperial, the typed number is converted back to internal units: 3,28083989501 reads as
    // 1.0 within 1e-12.
    edit.setText("3,28083989501");
    EXPECT_NEAR(GetControlMeasure(&edit, mcmeter), 1.0, 1e-12);
    for (const char* junk : {"", "abc", "1.2.3"}) {
        edit.setText(junk);
        // Junk reads as 0 through GetControlMeasure, but as no value through ReadControlMeasure.
        EXPECT_EQ(GetControlMeasure(&edit, mcmeter), 0.0) << junk;
        EXPECT_EQ(ReadControlMeasure(&edit, mcmeter), std::nullopt) << junk;
    }
}

// The number fields' key filter once dropped what it did not expect, and
// the field stored what was left: "-1" as 1, "1e9" as 19, "1e308" as 1308.
// What is typed or pasted stays as it is, for the field's check to refuse,
// and the stored value can be shown again.
TEST_F(MeasureEdit, NumberFieldsKeepWhatIsTypedOrPastedAndShowTheStoredValueAgain) {
    QLineEdit decimal, whole, grid;
    SetNumberInput(&decimal, false);
    SetNumberInput(&whole, true);
    SetDecimalInput(&grid, {.Minus = false, .SingleSeparator = true});
    for (QLineEdit* edit : {&decimal, &whole, &grid}) {
        for (const char* typed : {"-1", "1e9", "1e308", "abc", "1,5", "1.2.3"}) {
            SCOPED_TRACE(typed);
            edit->clear();
            // Typed key by key, so each character goes through the field's key filter.
            QTest::keyClicks(edit, typed);
            EXPECT_EQ(edit->text(), QString(typed));
        }
        QApplication::clipboard()->setText("12 abc 3");
        edit->clear();
        // Pasting bypasses the key filter; the pasted text is kept and reads as no value.
        edit->paste();
        EXPECT_EQ(edit->text(), QString("12 abc 3"));
        EXPECT_EQ(ReadControlMeasure(edit, mcmeter), std::nullopt);
    }
    for (const char* typed : {"1e9", "1e308", "abc"}) {
        decimal.setText(typed);
        EXPECT_EQ(ReadControlMeasure(&decimal, mcmeter), std::nullopt) << typed;
    }
    decimal.setText("-1");
    EXPECT_EQ(ReadControlMeasure(&decimal, mcmeter), -1.0) << "the sign as typed, for the range to judge";

    EXPECT_FALSE(ShowStoredAgain(&whole)) << "never filled";
    SetControlMeasure(&decimal, mcmeter, 2, false, 1.23456);
    // Typing marks the field modified. ShowStoredAgain puts back the stored value's text (1.23 for
    // 1.23456) and clears the flag, and reading still gives the full 1.23456.
    QTest::keyClicks(&decimal, "x");
    EXPECT_TRUE(ShowStoredAgain(&decimal));
    EXPECT_EQ(decimal.text(), QString("1.23"));
    EXPECT_FALSE(decimal.isModified());
    EXPECT_EQ(ReadControlMeasure(&decimal, mcmeter), 1.23456);
}

TEST_F(MeasureEdit, UnitLabelsSitBesideOrUnderTheirFieldInNavy) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("Height");
    edit->setGeometry(10, 20, 101, 25);
    QLabel* right = AddMeasureLabel(edit, mcmeter, false);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->text().toStdString(), "m");
    EXPECT_EQ(right->parentWidget(), &form);
    EXPECT_EQ(right->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // The right-hand label sits 4 pixels past the field's right edge, centred vertically: x = 10 +
    // 101 + 4 = 115.
    EXPECT_EQ(right->x(), 10 + 101 + 4);
    EXPECT_EQ(right->y(), 20 + (25 - right->height()) / 2);

    QLabel* under = AddMeasureLabel(edit, mcmeter, true);
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under, right) << "two calls, two labels";
    // The label underneath sits 2 pixels below the field, centred horizontally: y = 20 + 25 + 2 =
    // 47.
    EXPECT_EQ(under->y(), 20 + 25 + 2);
    EXPECT_EQ(under->x(), 10 + (101 - under->width()) / 2);

    EXPECT_EQ(AddMeasureLabel(edit, mcnop, false), nullptr);

    ImperialUnits = true;
    // The unit text follows ImperialUnits when the label is made.
    EXPECT_EQ(AddMeasureLabel(edit, mcmeter, false)->text().toStdString(), "ft");

    // A layout moving the field takes its label along.
    form.resize(400, 300);
    form.show();
    edit->move(200, 100);
    // Moving the field takes the right-hand label to 200 + 101 + 4 = 305.
    EXPECT_EQ(right->pos(), QPoint(200 + 101 + 4, 100 + (25 - right->height()) / 2));
}

TEST_F(MeasureEdit, RemovalTakesEveryMarkedLabelAlsoInNestedPanelsAndNothingElse) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* group = new QGroupBox("Geometry", &form);
    auto* inner = new QVBoxLayout(group);
    auto* nestedEdit = new QLineEdit(group);
    inner->addWidget(nestedEdit);
    auto* topEdit = new QLineEdit(&form);
    auto* caption = new QLabel("Height", &form);
    layout->addWidget(group);
    layout->addWidget(topEdit);
    layout->addWidget(caption);
    // Three unit labels, one of them inside the group box, plus a plain caption make four labels.
    AddMeasureLabel(nestedEdit, mcmm, false);
    AddMeasureLabel(topEdit, mcdeg, false);
    AddMeasureLabel(topEdit, mcdeg, true);
    ASSERT_EQ(form.findChildren<QLabel*>().size(), 4);

    RemoveMeasureLabels(&form);
    const auto left = form.findChildren<QLabel*>();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.front(), caption);
    EXPECT_EQ(group->title().toStdString(), "Geometry");
}

} // namespace measure_edit_test
} // namespace kelto::test
