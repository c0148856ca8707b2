// Reading the soil fields: strict fields raise the conversion error before
// anything is written; the measures read 0 for junk.

#include <gtest/gtest.h>

#include "domain/support/srw_const.h"
#include "ui/logic/catalogue/soil_edit.h"
#include "ui/logic/catalogue/strict_number.h"

namespace kelto::ui {
namespace soil_edit_test {

// StrToInt trims surrounding spaces and refuses blanks, decimals, trailing letters and a value too
// large for it, quoting the offending text in the message.
TEST(StrictNumber, ReadsNumbersAndNamesTheTextThatIsNone) {
    EXPECT_EQ(StrToInt("34"), 34);
    EXPECT_EQ(StrToInt(" -7 "), -7);
    for (const char* bad : {"", "1.5", "abc", "3x", "99999999999"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid integer value");
        }
    }
    EXPECT_DOUBLE_EQ(StrToFloat("0.55"), 0.55);
    // StrToFloat accepts a comma as a thousands separator.
    EXPECT_DOUBLE_EQ(StrToFloat("1,500.25"), 1500.25);
    try {
        StrToFloat("x");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid floating point value");
    }
}

TEST(SoilEdit, ShowsReadsAndAppliesASoil) {
    TSoil soil;
    soil.SetCode("GW");
    soil.SetDescription("Gravel");
    soil.SetFrictionAngle(34);
    soil.SetFrictionFactor(1234.5);
    soil.SetUnitWeight(19.5);
    soil.SetCohesion(2);
    soil.SetBSCohesion(3);
    // The angle shows as a whole number, the factor with a thousands separator and two decimals,
    // and the weight and cohesions with two decimals.
    const TSoilTexts shown = SoilTexts(&soil, "");
    EXPECT_EQ(shown.Angle, "34");
    EXPECT_EQ(shown.Factor, "1,234.50");
    EXPECT_EQ(shown.Weight, "19.50");
    EXPECT_EQ(shown.BSCohesion, "3.00");
    // With no soil the numbers show as zero, and the second argument is kept as the BSCohesion
    // text.
    const TSoilTexts blank = SoilTexts(nullptr, "kept");
    EXPECT_EQ(blank.Angle, "0");
    EXPECT_EQ(blank.Weight, "0.00");
    EXPECT_EQ(blank.BSCohesion, "kept");
    EXPECT_EQ(NewSoilTexts().BSCohesion, "0.00");

    // Junk in the weight reads as 0, while the code, angle, factor and BS cohesion carry over into
    // the new soil.
    TSoilTexts typed = shown;
    typed.Weight = "junk";
    TSoil copy;
    ApplySoilValues(copy, ReadSoilTexts(typed));
    EXPECT_EQ(copy.Code(), "GW");
    EXPECT_EQ(copy.FrictionAngle(), 34);
    EXPECT_DOUBLE_EQ(copy.FrictionFactor(), 1234.5);
    EXPECT_EQ(copy.UnitWeight(), 0.0);
    EXPECT_DOUBLE_EQ(copy.BSCohesion(), 3.0);
}

TEST(SoilEdit, BadStrictFieldRaisesBeforeAnyValueIsRead) {
    // The texts are in order code, description, angle, factor, weight, cohesion, BS cohesion: an
    // angle of 1.5 fails the integer read, and after it is fixed a factor of "half" or a blank
    // still throws.
    TSoilTexts typed{"X", "Y", "1.5", "0.5", "18", "0", "0"};
    EXPECT_THROW(ReadSoilTexts(typed), EConvertError);
    typed.Angle = "30";
    typed.Factor = "half";
    EXPECT_THROW(ReadSoilTexts(typed), EConvertError);
    typed.Factor = "";
    EXPECT_THROW(ReadSoilTexts(typed), EConvertError);
}

// A blank angle or factor ended in "Unexpected error encountered: '' is not
// a valid integer value. Please contact support", and a mistyped cohesion
// was stored as 0. Each is refused naming its field.
TEST(SoilEdit, AFieldThatIsNoNumberIsNamedBeforeAnyValueIsRead) {
    // Field is a pointer to member, so each case sets its own field and the refusal can be checked
    // to name that same field.
    struct TCase {
        std::string TSoilTexts::*Field;
        const char* Typed;
        const char* Message;
    };
    const TCase cases[] = {
        {&TSoilTexts::Angle, "", "Please enter a whole number from 0 to 60 for Friction Angle"},
        {&TSoilTexts::Angle, "34.5", "Please enter a whole number from 0 to 60 for Friction Angle"},
        {&TSoilTexts::Factor, "", "Please enter a valid number for Friction Factor"},
        {&TSoilTexts::Weight, "junk", "Please enter a Unit Weight above 0 and at most 30 kN/m\u00B3"},
        {&TSoilTexts::Cohesion, "1,5", "Please enter a valid number for Cohesion"},
        {&TSoilTexts::BSCohesion, "x", "Please enter a valid number for Undrained Coh."},
    };
    // These texts are all sound and yield no refusal; each case breaks one field of them.
    const TSoilTexts sound{"X", "Y", "30", "0.5", "18", "0", "0"};
    EXPECT_EQ(SoilTextsRefusal(sound), std::nullopt);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TSoilTexts typed = sound;
        typed.*c.Field = c.Typed;
        const auto refusal = SoilTextsRefusal(typed);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Field, c.Field);
        EXPECT_EQ(refusal->Text, c.Message);
    }
}

TEST(SoilEdit, ImperialDisplayIsReadBackToMetric) {
    // The weight 18 is formatted for imperial display and read back; the global is reset before
    // the check so later tests read metric.
    ImperialUnits = true;
    TSoilTexts typed{"X", "Y", "30", "0.5", FormatMeasure(mcper3, 2, false, 18.0), "0", "0"};
    const double weight = ReadSoilTexts(typed).UnitWeight;
    ImperialUnits = false;
    // A tolerance of 0.01 allows for the rounding of the two-decimal display.
    EXPECT_NEAR(weight, 18.0, 0.01);
}

TEST(SoilEdit, SnapshotPutsBackEveryDefaultSoil) {
    TSoil a, b;
    TObjectList<TDefaultSoil> defaults;
    TDefaultSoil* reinforced = defaults.Add(std::make_unique<TDefaultSoil>("REINFORCED"));
    TDefaultSoil* base = defaults.Add(std::make_unique<TDefaultSoil>("BASE"));
    reinforced->SetSoil(&a);
    reinforced->SetModified(false);
    // The snapshot is taken while reinforced uses a with Modified false and base has no soil;
    // Restore puts all three back after both are changed.
    const TDefaultSoilSnapshot snapshot(defaults);
    reinforced->SetSoil(&b);
    base->SetSoil(&b);
    // Both defaults now use b, and the one returned is reinforced, the one added first.
    EXPECT_EQ(DefaultSoilUsing(defaults, &b), reinforced);
    snapshot.Restore();
    EXPECT_EQ(reinforced->Soil(), &a);
    EXPECT_EQ(base->Soil(), nullptr);
    EXPECT_FALSE(reinforced->Modified());
    EXPECT_EQ(DefaultSoilUsing(defaults, &b), nullptr);
    EXPECT_EQ(DeleteSoilQuestion("GW"), "Are you sure you wish to delete soil GW?");
    EXPECT_EQ(DefaultSoilRefusal("GW"), "Soil GW is a default soil and cannot be deleted.");
}

} // namespace soil_edit_test
} // namespace kelto::ui
