/*
 * Sets up a stored wall in an opened project whose embedment and station-input settings are reset,
 * so each test starts from known values and sets the criteria, facing unit and stations it needs.
 * SetUp must run first, because every helper works through Wall. The read helpers report only live
 * courses, and Snapshot turns panels, courses, layers and table row counts into text, so a test
 * can compare the wall before and after an edit that should leave it unchanged. Near compares
 * doubles within an absolute tolerance.
 */
#pragma once
// A stored wall under the project fixture, with the embedment criteria, a
// facing unit and stations set up by each test.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "domain/project/course.h"
#include "domain/project/layer.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "tests/domain/project/project_fixture.h"

namespace kelto::test {

class TPanelizerFixture : public TProjectFixture {
protected:
    // The base SetUp runs before the project is opened, and the wall is then added to the
    // project's active revision.
    void SetUp() override {
        TProjectFixture::SetUp();
        OpenProject(Std);
        Wall = Project->ActiveRevision()->AddWall("Panelized");
        // Every embedment value is chosen by the test; none comes in unseen.
        DropFactor("MinHemb");
        SetFactor("Hemb", 0.0);
        Wall->SetMinEmbedCourses(0.0);
        Wall->SetPercentEmbedCourses(0.0);
        Wall->SetVerticalBaseAdjust(0.0);
        // These are defaults that a test may override after SetUp; the worked walls, for example,
        // turn coping-in-height off.
        Wall->SetCopingInHeight(true);
        Wall->SetPouredCoping(false);
        Wall->SetUseStationCrestInput(false);
        Wall->SetUseStationToeInput(false);
        Wall->SetBaseStepCourses(0);
    }

    // Removes every criterion row with this term and keeps rows that have no criteria; if no row
    // matches, nothing changes.
    void DropFactor(const std::string& term) {
        std::erase_if(Wall->WallCriterias(),
                      [&](const auto& row) { return row->Criteria() && row->Criteria()->Term() == term; });
    }

    // The wall's criterion of that term, made when missing.
    void SetFactor(const std::string& term, double value, mcEnum measure = mcnop) {
        // Dropping first keeps a single row for each term, so calling SetFactor again replaces the
        // value instead of adding a duplicate.
        DropFactor(term);
        auto cri = std::make_shared<TCriteria>(Std, ctEmpirical, atCommon, false, "", term, term, value, ">=", measure);
        Wall->WallCriterias().push_back(std::make_shared<TWallCriteria>(Wall, cri, value));
    }

    // The wall takes ownership of the new unit, so the returned reference comes from the wall and
    // not from the moved pointer. The depth is always 0.3.
    TWallSRWUnit& SetUnit(int type, double h, double sh, double w, double coping = 0.0) {
        auto unit = std::make_unique<TWallSRWUnit>();
        unit->SetName("Unit");
        unit->SetUnitType(type);
        unit->SetHeight(h);
        unit->SetShortHeight(sh);
        unit->SetWidth(w);
        unit->SetCopingHeight(coping);
        unit->SetDepth(0.3);
        Wall->SetWallSRWUnit(std::move(unit));
        return *Wall->WallSRWUnit();
    }

    // Stations are appended in call order; a test that adds them out of order sorts them
    // afterwards.
    TStation& AddStation(double x, double top, double bottom, double crestElev = 0, double crestOfs = 0,
                         double toeElev = 0, double toeOfs = 0) {
        TStation& st = *Wall->AddStation();
        st.SetOrigin(x);
        st.SetTop(top);
        st.SetBottom(bottom);
        st.SetCrestElev(crestElev);
        st.SetCrestOfs(crestOfs);
        st.SetToeElev(toeElev);
        st.SetToeOfs(toeOfs);
        return st;
    }

    TWallPanel& P(std::size_t i) { return *Wall->WallPanels()[i]; }

    // Deleted courses are skipped, so comparisons see only the live courses.
    static std::vector<double> Heights(const TWallPanel& p) {
        std::vector<double> out;
        for (const auto& c : p.Courses())
            if (!c->Deleted()) out.push_back(c->Height());
        return out;
    }

    static std::vector<int> Numbers(const TWallPanel& p) {
        std::vector<int> out;
        for (const auto& c : p.Courses())
            if (!c->Deleted()) out.push_back(c->Course());
        return out;
    }

    static int LiveCourses(const TWallPanel& p) { return static_cast<int>(Heights(p).size()); }

    // Everything an edit may change, for all panels, as text.
    std::string Snapshot() {
        std::ostringstream out;
        // Seventeen digits print each double exactly, so even a tiny change to a value alters the
        // text.
        out.precision(17);
        for (const auto& p : Wall->WallPanels()) {
            out << p->LeftSide() << ' ' << p->RightSide() << ' ' << p->Top() << ' ' << p->Bottom() << ' '
                << p->HalfUnitWidth() << ' ' << p->TotalCourses() << ' ' << p->EmbeddedCourses() << ' '
                << p->MinEmbedCourses() << ' ' << p->PercentEmbedCourses() << ' ' << p->BottomLeftBase() << ' '
                << p->BottomRightBase() << ' ' << p->Status() << " |";
            for (const auto& c : p->Courses())
                out << ' ' << c->Course() << ':' << c->Height() << (c->Deleted() ? "d" : "");
            out << " |";
            for (const auto& l : p->Layers())
                out << ' ' << l->Course() << '@' << l->StoredElevation() << 'w' << l->Width()
                    << (l->Deleted() ? "d" : "");
            out << '\n';
        }
        // Row counts reveal database inserts or deletes that the in-memory fields would not show.
        out << "rows " << RowCount("WallPanel") << ' ' << RowCount("Course") << ' ' << RowCount("Layer");
        return out.str();
    }

    TWall* Wall = nullptr;
};

// The tolerance is absolute, 1e-9 by default, and a failure prints both the actual and the
// expected value.
inline ::testing::AssertionResult Near(double actual, double expected, double tol = 1e-9) {
    if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

} // namespace kelto::test
