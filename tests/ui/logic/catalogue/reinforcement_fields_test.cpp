// The reinforcement fields: LTDS per code worked out by hand, and a bad
// factor that stops Save before any value is written.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/logic/catalogue/reinforcement_fields.h"
#include "ui/logic/catalogue/strict_number.h"

namespace kelto::ui {
namespace reinforcement_fields_test {

// Rounds to two decimals so that the quotients compare exactly with figures worked out by hand.
double Round2(double v) { return std::round(v * 100) / 100; }

TEST(ReinforcementFields, LTDSPerCodeAndClass) {
    // Starts from the texts for no stored reinforcement and sets only the fields each code reads.
    TReinTexts t = ReinforcementTexts(nullptr);
    t["ncTult"] = "50";
    t["ncRFcr"] = "2";
    t["ncRFd"] = "1.1";
    t["ncRFid1"] = "1.25";
    t["ncRFid2"] = "1.1";
    t["ncRFid3"] = "1.05";
    t["ncRFid4"] = "1.2";
    auto ltds = LTDSFor(rtNCMA, t);
    ASSERT_TRUE(ltds);
    // 50 / (RFid x 2 x 1.1)
    EXPECT_EQ(Round2((*ltds)[0]), 18.18);
    // RFid 1.1 gives 50 / (1.1 x 2 x 1.1) = 50 / 2.42 = 20.66; the others are 50 / 2.31 = 21.65
    // and 50 / 2.64 = 18.94.
    EXPECT_EQ(Round2((*ltds)[1]), 20.66);
    EXPECT_EQ(Round2((*ltds)[2]), 21.65);
    EXPECT_EQ(Round2((*ltds)[3]), 18.94);

    t["bsTult"] = "80";
    t["bsRFid1"] = "0";
    t["bsRFid2"] = "1.6";
    ltds = LTDSFor(rtBS8006, t);
    EXPECT_EQ((*ltds)[0], 80.0) << "an RFid of 0 shows Tult itself";
    // 80 / 1.6 = 50.
    EXPECT_EQ((*ltds)[1], 50.0);

    t["auTult"] = "100";
    for (const char* n : {"auphirc", "auphiup", "auphiue", "auphirt", "auphirs", "auphirst", "auphiud"}) t[n] = "1";
    t["auphirc"] = "0.5";
    t["auphiri1"] = "0.8";
    // With all the other factors at 1, the first class is 100 x 0.5 x 0.8 = 40; the second class,
    // whose auphiri2 is not set here, reads 100.
    ltds = LTDSFor(rtAS4678, t);
    EXPECT_DOUBLE_EQ((*ltds)[0], 40.0);
    EXPECT_EQ((*ltds)[1], 100.0);
    // Welvane yields no figures, so the optional comes back empty.
    EXPECT_FALSE(LTDSFor(rtWelvane, t));
    t["ncRFcr"] = "x";
    // A factor that is not a number throws rather than returning empty.
    EXPECT_THROW(LTDSFor(rtNCMA, t), EConvertError);
}

// Guards RFcr, RFd or RFid of 0 stored by the library dialog without a word,
// which the engines read as Tult unreduced. A standard's tab left as stored
// holds nothing typed and is not judged.
TEST(ReinforcementFields, ATypedFactorOutsideItsRangeIsRefusedWithItsRange) {
    TReinforcement stored;
    stored.SetncRFcr(1.6);
    const TReinTexts shown = ReinforcementTexts(&stored);
    EXPECT_FALSE(ReinforcementRefusal(&stored, shown));
    struct TCase {
        const char* name;
        const char* text;
        const char* refusal;
    };
    // Each case changes one field from the stored texts; a Ci of 0 lies inside its range of 0 to
    // 1.5 and passes, while -1 lies outside it.
    for (const TCase& c : {TCase{"ncRFcr", "0", "Please enter a RFcr 1 or above"},
                           TCase{"ncRFid2", "0.5", "Please enter a RFid 1 or above"},
                           TCase{"auphirc", "5", "Please enter a \xCF\x86rc above 0 and at most 1"},
                           TCase{"ncCi1", "-1", "Please enter a Ci from 0 to 1.5"}, TCase{"ncCi1", "0", nullptr}}) {
        SCOPED_TRACE(c.name);
        TReinTexts typed = shown;
        typed[c.name] = c.text;
        const std::optional<std::string> refusal = ReinforcementRefusal(&stored, typed);
        if (c.refusal)
            EXPECT_EQ(refusal, std::optional<std::string>(c.refusal));
        else
            EXPECT_FALSE(refusal) << *refusal;
    }
    TReinTexts typed = shown;
    // 1.2 meets RFcr's bound of 1 or above, so the changed text is accepted.
    typed["ncRFcr"] = "1.2";
    EXPECT_FALSE(ReinforcementRefusal(&stored, typed));
}

TEST(ReinforcementFields, TableCoversEachCodeAndSaveChecksEveryFieldFirst) {
    int perTab[rtCount] = {};
    // Counts the entries of the field table by tab, so any field added to or dropped from a code
    // changes its count.
    for (const TReinField& f : ReinforcementFields()) ++perTab[f.Tab];
    EXPECT_EQ(perTab[rtNCMA], 15);
    EXPECT_EQ(perTab[rtAASHTO], 17);
    EXPECT_EQ(perTab[rtBS8006], 17);
    EXPECT_EQ(perTab[rtAS4678], 24);
    EXPECT_EQ(perTab[rtWelvane], 6);

    TReinforcement rein;
    rein.SetncTult(10);
    TReinTexts t = ReinforcementTexts(&rein);
    // A stored Tult of 10 is shown with two decimals.
    EXPECT_EQ(t["ncTult"], "10.00");
    t["ncTult"] = "20";
    t["RFd120Y"] = "junk";
    // Every strict field is read before anything is written, so junk in RFd120Y throws and leaves
    // Tult at 10 even though 20 was typed.
    EXPECT_THROW(ApplyReinforcementTexts(rein, t), EConvertError);
    EXPECT_EQ(rein.ncTult(), 10) << "nothing written before the bad field is found";
    t["RFd120Y"] = "1.5";
    // Junk in aaTlot does not stop the apply: that force reads as 0 and the typed Tult is written.
    t["aaTlot"] = "junk";
    ApplyReinforcementTexts(rein, t);
    EXPECT_EQ(rein.ncTult(), 20);
    EXPECT_EQ(rein.aaTlot(), 0) << "a force that is no number reads 0";
    EXPECT_EQ(DeleteReinforcementQuestion("PET35"), "Are you sure you wish to delete Reinforcement PET35?");
}

} // namespace reinforcement_fields_test
} // namespace kelto::ui
