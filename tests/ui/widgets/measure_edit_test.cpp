// Measure fields: shown in display units, read back in internal units,
// number-only input and unit labels that follow their field.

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
#include "ui/widgets/measure_edit.h"

namespace kelto::test {
namespace measure_edit_test {

using namespace kelto::ui;

class MeasureEdit : public TUiTest {};

TEST_F(MeasureEdit, SetAndGetRoundTripInBothUnitSystems) {
    QLineEdit edit;
    struct TCase {
        bool Imperial;
        mcEnum Kind;
        double Value;
        const char* Shown;
    };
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
    EXPECT_EQ(edit.text().toStdString(), "1,000.00");
    EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 1000.0);
}

TEST_F(MeasureEdit, ReadsTheUsersFormatThenThePlainOneAndZeroForJunk) {
    QLineEdit edit;
    edit.setText("1,500.00");
    EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 1500.0);
    NumberFormat = {",", "."};
    for (const char* text : {"2,5", "2.5"}) {
        edit.setText(text);
        EXPECT_DOUBLE_EQ(GetControlMeasure(&edit, mcmeter), 2.5) << text;
    }
    ImperialUnits = true;
    edit.setText("3,28083989501");
    EXPECT_NEAR(GetControlMeasure(&edit, mcmeter), 1.0, 1e-12);
    for (const char* junk : {"", "abc", "1.2.3"}) {
        edit.setText(junk);
        EXPECT_EQ(GetControlMeasure(&edit, mcmeter), 0.0) << junk;
        EXPECT_EQ(ReadControlMeasure(&edit, mcmeter), std::nullopt) << junk;
    }
}

TEST_F(MeasureEdit, NumberInputDropsEverythingButDigitsAndSeparatorsAlsoWhenPasted) {
    NumberFormat = {",", "\u00a0"};
    QLineEdit decimal;
    SetNumberInput(&decimal, false);
    QTest::keyClicks(&decimal, "-1a2.3,4 5");
    EXPECT_EQ(decimal.text(), QString("12.3,45"));
    decimal.clear();
    decimal.insert(QString::fromUtf8("-7\u00a0000,5x"));
    EXPECT_EQ(decimal.text(), QString::fromUtf8("7\u00a0000,5"));

    QLineEdit whole;
    SetNumberInput(&whole, true);
    QTest::keyClicks(&whole, "-4.5,6");
    EXPECT_EQ(whole.text(), QString("456"));
    QApplication::clipboard()->setText("12 abc 3");
    whole.clear();
    whole.paste();
    EXPECT_EQ(whole.text(), QString("123"));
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
    EXPECT_EQ(right->x(), 10 + 101 + 4);
    EXPECT_EQ(right->y(), 20 + (25 - right->height()) / 2);

    QLabel* under = AddMeasureLabel(edit, mcmeter, true);
    ASSERT_NE(under, nullptr);
    EXPECT_NE(under, right) << "two calls, two labels";
    EXPECT_EQ(under->y(), 20 + 25 + 2);
    EXPECT_EQ(under->x(), 10 + (101 - under->width()) / 2);

    EXPECT_EQ(AddMeasureLabel(edit, mcnop, false), nullptr);

    ImperialUnits = true;
    EXPECT_EQ(AddMeasureLabel(edit, mcmeter, false)->text().toStdString(), "ft");

    // A layout moving the field takes its label along.
    form.resize(400, 300);
    form.show();
    edit->move(200, 100);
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
