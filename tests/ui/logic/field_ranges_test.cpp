// Every field of the facing unit, connection, product, project and seismic
// rows refuses the value just outside its range, and text that is no
// number, with the field's own words, through the logic its dialog or page
// calls; the value just inside passes.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "domain/catalogue/input_ranges.h"
#include "domain/project/wall.h"
#include "ui/logic/catalogue/connection_edit.h"
#include "ui/logic/catalogue/reinforcement_fields.h"
#include "ui/logic/catalogue/srw_unit_edit.h"
#include "ui/logic/extreme_events/seismic_inputs_editor.h"
#include "ui/logic/project/proj_info_logic.h"
#include "ui/logic/stations/station_entry.h"

namespace kelto::ui {
namespace field_ranges_test {

struct TCase {
    const char* Field; // the dialog's field (object name or text member)
    const char* Typed;
    const char* Refusal; // nullptr: taken
};

// A unit every field of which is sound: 200 x 450 x 300 mm, 0.1 g (light
// enough for the lowest height a case takes, 0.001 mm).
TSRWUnitTexts SoundUnit() {
    TSRWUnitTexts t = SRWUnitTexts(nullptr);
    t.Name = "Block";
    t.Height = "200";
    t.Width = "450";
    t.Depth = "300";
    t.Mass = "0.0001";
    t.Batter = "7";
    t.Shear = "10";
    t.MaxShear = "20";
    t.ShearAngle = "30";
    return t;
}

std::string TSRWUnitTexts::*UnitField(const std::string& name) {
    using T = TSRWUnitTexts;
    const std::pair<const char*, std::string T::*> fields[] = {{"Height", &T::Height},
                                                               {"ShortHeight", &T::ShortHeight},
                                                               {"CopingHeight", &T::CopingHeight},
                                                               {"Width", &T::Width},
                                                               {"Width2", &T::Width2},
                                                               {"Ratio", &T::Ratio},
                                                               {"Depth", &T::Depth},
                                                               {"Mass", &T::Mass},
                                                               {"HollowCore", &T::HollowCore},
                                                               {"Batter", &T::Batter},
                                                               {"CenterOfGravity", &T::CenterOfGravity},
                                                               {"Shear", &T::Shear},
                                                               {"MaxShear", &T::MaxShear},
                                                               {"ShearAngle", &T::ShearAngle},
                                                               {"MaxSeparation", &T::MaxSeparation}};
    for (const auto& [n, f] : fields)
        if (name == n) return f;
    ADD_FAILURE() << name;
    return &T::Name;
}

// Guards a unit saved with "abc", a blank or "1,5" as 0, a batter of 90 or
// more, a shear angle of 91 and a maximum shear below the initial one.
TEST(FieldRanges, FacingUnitMaintenanceRefusesWhatNoUnitHas) {
    const TCase cases[] = {
        {"Height", "0", "Please enter a Face Height above 0"},
        {"Height", "0.001", nullptr},
        {"ShortHeight", "-0.01", "Please enter a Short Height 0 or above"},
        {"CopingHeight", "-0.01", "Please enter a Coping Height 0 or above"},
        {"Width", "", "Please enter a Face Width above 0"},
        {"Width2", "-1", "Please enter a Second Face Width 0 or above"},
        {"Ratio", "1.5", "Please enter a whole number for Width Ratio"},
        {"Ratio", "-1", "Please enter a Width Ratio 0 or above"},
        {"Depth", "abc", "Please enter a Depth above 0"},
        {"Mass", "0", "Please enter a SRW Mass above 0"},
        {"Mass", "abc", "Please enter a SRW Mass above 0"},
        {"Mass", "", "Please enter a SRW Mass above 0"},
        {"Mass", "1,5", "Please enter a SRW Mass above 0"},
        {"Mass", "1e9", "Please enter a SRW Mass above 0"},
        {"HollowCore", "100", "Please enter a % Hollow Core 0 or above and below 100"},
        {"HollowCore", "99.99", nullptr},
        {"Batter", "90", "Please enter a Facia Batter 0 or above and below 90"},
        {"Batter", "91", "Please enter a Facia Batter 0 or above and below 90"},
        {"Batter", "-0.01", "Please enter a Facia Batter 0 or above and below 90"},
        {"Batter", "89.99", nullptr},
        {"Batter", "0", nullptr},
        {"CenterOfGravity", "-0.01", "Please enter a Center of Gravity 0 or above"},
        {"Shear", "-0.01", "Please enter an Initial Shear Capacity 0 or above"},
        {"MaxShear", "abc", "Please enter a Max. Shear Capacity 0 or above"},
        {"MaxShear", "9.99", "Please enter a Max. Shear Capacity not below the Initial Shear Capacity"},
        {"MaxShear", "10", nullptr},
        // A new unit's maximum is 0 until typed: the initial shear typed
        // first is taken.
        {"MaxShear", "0", nullptr},
        {"ShearAngle", "90", "Please enter an Apparent Shear Angle from 0 to 89"},
        {"ShearAngle", "91", "Please enter an Apparent Shear Angle from 0 to 89"},
        {"ShearAngle", "33.9", "Please enter a whole number for Apparent Shear Angle"},
        {"ShearAngle", "89", nullptr},
        {"MaxSeparation", "-1", "Please enter a Max. Reinforcement Separation from 1 to 100"},
        {"MaxSeparation", "0", nullptr}, // a new unit's 0, stored as one course
        {"MaxSeparation", "101", "Please enter a Max. Reinforcement Separation from 1 to 100"},
        {"MaxSeparation", "100", nullptr},
        // A typo of ten times the mass, or of the centre of gravity, turned
        // failing walls into passing ones: 0.2 x 0.45 x 0.3 m of the densest
        // concrete weighs 70.2 kg.
        {"Mass", "70.21",
         "Please enter a SRW Mass of at most 70.2 kg: no unit of this size and hollow core weighs more in concrete "
         "and infill"},
        {"Mass", "70.2", nullptr},
        {"CenterOfGravity", "300.01", "Please enter a Center of Gravity within the unit's Depth of 300 mm"},
        {"CenterOfGravity", "300", nullptr},
    };
    const TObjectList<TSRWUnit> none;
    ASSERT_EQ(SRWUnitRefusal(SoundUnit(), kUserDefined, none, nullptr), std::nullopt);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " \"" + c.Typed + "\"");
        TSRWUnitTexts t = SoundUnit();
        t.*UnitField(c.Field) = c.Typed;
        const auto refusal = SRWUnitFieldRefusal(t);
        if (!c.Refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Text, c.Refusal);
        EXPECT_EQ(refusal->Field, UnitField(c.Field)) << "the refused field is the one typed";
        EXPECT_EQ(SRWUnitRefusal(t, kUserDefined, none, nullptr), c.Refusal);
    }
}

// Guards a cleared or lettered capacity stored as 0, and a creep reduction
// of 0 or a shear angle of 90 taken on the connection.
TEST(FieldRanges, ConnectionPropertiesRefuseWhatNoConnectionHas) {
    const TCase cases[] = {
        {"MinCapacityEdit", "-0.01", "Please enter a Min. Connection Capacity 0 or above"},
        {"Load1Edit", "", "Please enter a Normal Load (IP-1) 0 or above"},
        {"CapacityEdit", "abc", "Please enter a Conn. Capacity (IP-1) 0 or above"},
        {"CapacityEdit", "0", nullptr},
        {"Load2Edit", "-1", "Please enter a Normal Load (IP-2) 0 or above"},
        {"MaxCapacityEdit", "1e9", "Please enter a Max. Conn Capacity (IP-2) 0 or above"},
        {"InitShearEdit", "-0.01", "Please enter an Initial Shear 0 or above"},
        {"ShearEdit", "90", "Please enter a Shear Angle 0 or above and below 90"},
        {"ShearEdit", "89.99", nullptr},
        {"MaxShearEdit", "x", "Please enter a Maximum Shear 0 or above"},
        {"CreepReductionEdit", "0", "Please enter a Creep Reduction at Connection (AASHTO) 1 or above"},
        {"CreepReductionEdit", "0.99", "Please enter a Creep Reduction at Connection (AASHTO) 1 or above"},
        {"CreepReductionEdit", "1", nullptr},
    };
    TConnTexts sound = ConnectionTexts(nullptr);
    sound["CreepReductionEdit"] = "1.00";
    ASSERT_EQ(ConnectionRefusal(sound), std::nullopt);
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " \"" + c.Typed + "\"");
        TConnTexts texts = sound;
        texts[c.Field] = c.Typed;
        const auto refusal = ConnectionRefusal(texts);
        if (!c.Refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Name, c.Field);
        EXPECT_EQ(refusal->Text, c.Refusal);
    }
    // Guards a maximum stored below its minimum: refused on the maximum.
    const std::tuple<const char*, const char*, const char*> pairs[] = {
        {"MinCapacityEdit", "MaxCapacityEdit",
         "Please enter a Max. Conn Capacity (IP-2) not below the Min. Connection Capacity"},
        {"InitShearEdit", "MaxShearEdit", "Please enter a Maximum Shear not below the Initial Shear"}};
    for (const auto& [minName, maxName, text] : pairs) {
        SCOPED_TRACE(minName);
        TConnTexts texts = sound;
        texts[minName] = "5";
        texts[maxName] = "4.99";
        const auto refusal = ConnectionRefusal(texts);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Name, maxName);
        EXPECT_EQ(refusal->Text, text);
        texts[maxName] = "5";
        EXPECT_EQ(ConnectionRefusal(texts), std::nullopt);
        // A maximum not typed yet (a new connection's 0) bounds nothing.
        texts[maxName] = "0";
        EXPECT_EQ(ConnectionRefusal(texts), std::nullopt);
    }
}

// Guards an envelope folding back: 300 typed for 30 at IP-1 over a maximum
// of 40 was stored without a word and raised every connection ratio at low
// load. Each case is min, IP-1 load and capacity, IP-2 load and maximum; an
// upper value of 0 is not typed yet and bounds nothing, so the fields are
// taken in the order of the dialog.
TEST(FieldRanges, TheConnectionEnvelopeKeepsItsShape) {
    const struct {
        const char *Min, *Load1, *Capacity, *Load2, *Max;
        const char* Field; // the refused field; nullptr: taken
        const char* Refusal;
    } cases[] = {
        {"20", "15", "30", "50", "40", nullptr, nullptr},
        {"20", "15", "300", "50", "40", "MaxCapacityEdit",
         "Please enter a Max. Conn Capacity (IP-2) not below the Conn. Capacity (IP-1)"},
        {"20", "15", "19.99", "50", "40", "CapacityEdit",
         "Please enter a Conn. Capacity (IP-1) not below the Min. Connection Capacity"},
        {"20", "50", "30", "50", "40", "Load2Edit", "Please enter a Normal Load (IP-2) above the Normal Load (IP-1)"},
        {"20", "50.01", "30", "50", "40", "Load2Edit",
         "Please enter a Normal Load (IP-2) above the Normal Load (IP-1)"},
        {"20", "15", "20", "50", "20", nullptr, nullptr},
        // Typed in order: the minimum, then the first point, then the second.
        {"20", "0", "0", "0", "0", nullptr, nullptr},
        {"20", "15", "0", "0", "0", nullptr, nullptr},
        {"20", "15", "30", "0", "0", nullptr, nullptr},
        {"20", "15", "30", "50", "0", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Min) + " " + c.Load1 + " " + c.Capacity + " " + c.Load2 + " " + c.Max);
        TConnTexts texts = ConnectionTexts(nullptr);
        texts["CreepReductionEdit"] = "1.00";
        texts["MinCapacityEdit"] = c.Min;
        texts["Load1Edit"] = c.Load1;
        texts["CapacityEdit"] = c.Capacity;
        texts["Load2Edit"] = c.Load2;
        texts["MaxCapacityEdit"] = c.Max;
        const auto refusal = ConnectionRefusal(texts);
        if (!c.Field) {
            EXPECT_EQ(refusal, std::nullopt) << refusal->Text;
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Name, c.Field);
        EXPECT_EQ(refusal->Text, c.Refusal);
    }
}

// Each case typed alone into the product dialog's texts, judged by refusal.
template <std::size_t N>
void ExpectReinforcementRefusals(const TCase (&cases)[N],
                                 const std::function<std::optional<TReinRefusal>(const TReinTexts&)>& refusalOf) {
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Field) + " \"" + c.Typed + "\"");
        TReinTexts texts = ReinforcementTexts(nullptr);
        texts[c.Field] = c.Typed;
        const auto refusal = refusalOf(texts);
        if (!c.Refusal) {
            EXPECT_EQ(refusal, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->Name, c.Field);
        EXPECT_EQ(refusal->Text, c.Refusal);
    }
}

// Guards a cleared or lettered Tult stored as 0 and a blank factor that
// ended in "Unexpected error encountered".
TEST(FieldRanges, TheReinforcementDialogNamesTheFieldItCannotRead) {
    const TCase cases[] = {
        {"ncTult", "", "Please enter a Tult 0 or above (NCMA)"},
        {"bsTult", "abc", "Please enter a Tult 0 or above (BS8006)"},
        {"auTult", "-0.01", "Please enter a Tult 0 or above (AS4678)"},
        {"aaRFcr", "", "Please enter a valid number for RFcr (AASHTO)"},
        {"ncRFid2", "x", "Please enter a valid number for RFid for Sands (NCMA)"},
        {"aaTult", "35", nullptr},
    };
    ASSERT_EQ(ReinforcementRefusal(ReinforcementTexts(nullptr)), std::nullopt);
    ExpectReinforcementRefusals(cases, [](const TReinTexts& texts) { return ReinforcementRefusal(texts); });
}

// Guards a Ci of 6.5 typed for 0.65, which multiplied every pullout ratio by
// ten: every interaction and sliding coefficient stops at 1.5.
TEST(FieldRanges, TheReinforcementDialogRefusesACoefficientPastWhatAGridGrips) {
    const TCase cases[] = {
        {"ncCi2", "1.51", "Please enter a Ci from 0 to 1.5"},
        {"aaCds1", "6.5", "Please enter a Cds from 0 to 1.5"},
        {"bsCi4", "1.51", "Please enter a Ci from 0 to 1.5"},
        {"aukslide3", "1.51", "Please enter a kslide from 0 to 1.5"},
        {"aukpull1", "65", "Please enter a kpull from 0 to 1.5"},
        {"aukpull1", "1.5", nullptr},
    };
    ExpectReinforcementRefusals(cases,
                                [](const TReinTexts& texts) { return ReinforcementRangeRefusal(nullptr, texts); });
}

// Guards a Project Number of "1e9" stored as 0.
TEST(FieldRanges, AProjectNumberIsAWholeNumberAsTyped) {
    for (const char* refused : {"-1", "2147483648"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ProjectNumberRefusal(refused), "Please enter a Project Number from 0 to 2147483647");
    }
    // Text that is no whole number is told so, with the range.
    for (const char* refused : {"1e9", "", "abc", "12.5", "1,000"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ProjectNumberRefusal(refused), "Please enter a whole number from 0 to 2147483647 for Project Number");
    }
    for (const char* taken : {"0", " 2147483647 ", "+42"}) {
        SCOPED_TRACE(taken);
        EXPECT_EQ(ProjectNumberRefusal(taken), std::nullopt);
    }
}

// Guards a peak acceleration of -0.8, 2 or 1e9 taken: past 1 g the seismic
// coefficient turns negative (kh = (1.45 - A) A is -1.1 at A = 2).
TEST(FieldRanges, ThePeakAccelerationIsRefusedOutsideItsRange) {
    TWall wall;
    TSeismicInputsEditor editor;
    std::vector<std::string> shown;
    editor.Messages.SetSink([&shown](const TMessage& m) {
        shown.push_back(m.Text);
        return m.DefaultButton();
    });
    editor.Load(&wall, false);
    wall.SetSeismicPeakAccel(0.3);
    for (const std::optional<double> refused :
         {std::optional<double>(-0.01), std::optional<double>(0.73), std::optional<double>(2.0),
          std::optional<double>(1e9), std::optional<double>()}) {
        SCOPED_TRACE(refused.value_or(-99));
        shown.clear();
        TSeismicFields fields;
        fields.PeakAccel = refused;
        EXPECT_FALSE(editor.Store(fields));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "Please enter a Peak Acceleration from 0 to 0.725");
        EXPECT_EQ(wall.SeismicPeakAccel(), 0.3);
    }
    // A value from an older file is the analysis's to refuse: the page's
    // other fields are still stored beside it.
    // (Nothing else changes here: the wall has no store to write to.)
    wall.SetSeismicPeakAccel(2.0);
    wall.SetIncludeSeismic(false);
    wall.SetSeismicDeflectAmount(0);
    wall.SetVariableDeflect(false);
    wall.SetUseOmegaInWa(false);
    wall.SetIncludeLiveLoad(false);
    shown.clear();
    TSeismicFields kept;
    kept.PeakAccel = 2.0;
    EXPECT_TRUE(editor.Store(kept));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(InputRefusal("seismic.peakaccel", 0.0), std::nullopt);
    EXPECT_EQ(InputRefusal("seismic.peakaccel", 0.725), std::nullopt);
}

// Guards a corner's centreline of "abc" or a blank placed at station 0.
TEST(FieldRanges, TheCornerEntryTakesNumbersOnly) {
    EXPECT_EQ(StationEntryRefusal("abc", "0.46", "0.46"), "Please enter a valid number for Centerline");
    EXPECT_EQ(StationEntryRefusal("", "0.46", "0.46"), "Please enter a valid number for Centerline");
    EXPECT_EQ(StationEntryRefusal("12", "x", "0.46"), "Please enter a valid number for Width");
    EXPECT_EQ(StationEntryRefusal("12", "-1", "0.46"), "Please enter a Width 0 or above");
    EXPECT_EQ(StationEntryRefusal("-3", "0.46", "0.46"), std::nullopt);
    EXPECT_EQ(StationEntryRefusal("12", "0", "0.46"), std::nullopt);
}

} // namespace field_ranges_test
} // namespace kelto::ui
