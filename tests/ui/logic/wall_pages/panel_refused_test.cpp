// What a panel's refusal says: a missing design criterion, which no page of
// the wall mends, is told as that criterion with the way back to the
// standard's rows; any other refusal names the panel and what to mend.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "domain/support/missing_criterion.h"
#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/panel_refused.h"

namespace kelto::ui {
namespace panel_refused_test {

std::string Told(const std::function<void()>& refuse) {
    try {
        RefusedAsPanel(2, "Analyze", refuse);
    } catch (const TPanelRefused& e) {
        return e.what();
    }
    ADD_FAILURE() << "not refused";
    return {};
}

// Guards "Panel 2 cannot be analyzed: unable to find criteria Hemb. Mend it",
// which sent the user to pages that cannot add a criterion.
TEST(PanelRefused, AMissingCriterionIsToldAsTheCriterionAndHowTheWallGetsItBack) {
    EXPECT_EQ(Told([] { throw TMissingCriterion("Hemb"); }),
              "The design criterion Hemb is missing from this wall's criteria, and no page of the wall can add it."
              "\r\n\r\nOpen the project again (Open Project): each wall then takes every criterion of its standard "
              "that it lacks, at the standard's value. Then Analyze again.");
    EXPECT_EQ(Told([] { throw TInputRefused("The Dead Load is -1"); }),
              "Panel 2 cannot be analyzed: the Dead Load is -1.\r\n\r\nMend it, then Analyze again.");
}

} // namespace panel_refused_test
} // namespace kelto::ui
