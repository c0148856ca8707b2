/*
 * Lays a precast wall out of named pieces. FindPieces fills one field per piece code and the three
 * top-piece tables. Panelize then places a first panel at the first station, middle panels each
 * staggered half an F2 height from the one before, and a last panel, each starting with one top
 * piece. FillToEmbedment and FillShortPanels add filler pieces below until each panel reaches its
 * required bottom, AddBasePieces and FillBaseSteps add base pieces, and the TPanelRebuild is
 * committed only after every step has succeeded. The stagger passes from panel to panel in a
 * TStagger, and FRequiredBottoms carries each panel's required bottom from the first filling to
 * the second.
 */
#include "engines/panelize/welvane_panelize.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "domain/project/course.h"
#include "domain/support/srw_const.h"
#include "domain/project/station.h"
#include "domain/project/wall.h"
#include "domain/project/wall_criteria.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_srw_panel.h"
#include "domain/project/wall_srw_unit.h"
#include "engines/engine_numerics.h"

namespace kelto {

namespace {

const char* const kNoSplit = "Panels cannot be split";
const char* const kNoMerge = "Panels cannot be merged";
const char* const kNoWidth = "Panel widths can not be adjusted";
const char* const kNoHeight = "Panel heights cannot be changed";
const char* const kNoCopy =
    "Reinforcement cannot be copied between precast panels: generate each panel's layout instead";
// FindPieces appends the first missing code to this text.
const char* const kNoPiece = "Panelize: Facing unit has no usable panel type ";

// The pieces, in the order of the fields they fill.
constexpr const char* kPieceCodes[] = {
    "F2",   "F2R", "F2L",  "T2",   "T2R",  "T2L",  "F2C",  "F2CR", "F2CL", "F2T",  "F2TR",
    "F2TL", "F3B", "F3BR", "F3BL", "F3C",  "F3CR", "F3CL", "D2B",  "D2BL", "D2BR", "D1",
    "D1L",  "D1R", "D1A",  "D1AL", "D1AR", "B1",   "B1L",  "B1R",  "B2L",  "B2R",
};

// The design top stays this far below the top grade, and may sink this far
// below the lowest one before a taller piece is taken.
constexpr double kBelowTop = 0.05;
constexpr double kBelowTopMost = 0.25;
// Piece heights and bottoms this close are the same.
constexpr double kPieceTolerance = 0.001;
// The last grade span must end this far short of the last panel.
constexpr double kSpanTolerance = 1e-4;

// The tolerance decides both tests: Above(1.0005, 1.0) is false while Level(1.0005, 1.0) is true,
// so a difference within it between bottoms counts as no step.
bool Above(double a, double b) { return a > b + kPieceTolerance; }
bool Level(double a, double b) { return std::fabs(a - b) <= kPieceTolerance; }

// Adds a course at place at with the piece's height and type; the panel's top and bottom are left
// for the caller to set.
void AddPiece(TWallPanel& pnl, const TBaseWallSRWPanel& piece, int at) {
    TCourse* course = pnl.AddCourse(at);
    course->SetHeight(piece.Height());
    course->SetPanelType(piece.PanelType());
}

// A piece counts only when it exists and PositiveLength accepts both its height and its width.
bool UsablePiece(const TBaseWallSRWPanel* piece) {
    return piece && PositiveLength(piece->Height()) && PositiveLength(piece->Width());
}

// A piece below the panel lowers its bottom by the piece's height.
void AddBelow(TWallPanel& pnl, const TBaseWallSRWPanel& piece) {
    // Place 0 puts the course under those already there, which is why FillBaseSteps finds a
    // panel's base piece as its first course.
    AddPiece(pnl, piece, 0);
    pnl.SetBottom(pnl.Bottom() - piece.Height());
}

} // namespace

std::vector<std::string> TWVPanelizer::MissingPieces(const TWall& awall) {
    std::vector<std::string> out;
    // Every code of the table is checked in order, so the result follows field order; an unusable
    // F2 is already listed here and is not added again below.
    for (const char* code : kPieceCodes)
        if (!UsablePiece(awall.FindPanelType(code))) out.emplace_back(code);
    // The middle panels must advance along the wall.
    const TBaseWallSRWPanel* f2 = awall.FindPanelType("F2");
    // The advance is Width less LeftWidth, tested in negated form so that a NaN advance is refused
    // too. A width of 1.2 with a left width of 1.2 advances 0 and puts F2 at the front.
    if (UsablePiece(f2) && !(f2->Width() - f2->LeftWidth() > 0)) out.insert(out.begin(), "F2");
    return out;
}

std::string TWVPanelizer::UnitRefusal(const TWall& awall) const {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit) return {};
    const std::vector<std::string> missing = MissingPieces(awall);
    if (missing.empty()) return {};
    std::string codes;
    for (const std::string& code : missing) codes += (codes.empty() ? "" : ", ") + code;
    // One code takes "type", several take "types", joined by commas.
    return "Facing unit \"" + unit->Name() + "\" has no usable panel type" + (missing.size() > 1 ? "s " : " ") + codes +
           ": a precast panel wall is cut from these pieces, so this wall cannot be panelized. Import a block "
           "definition file that brings them (Settings, Import Block Definition File), then choose the unit "
           "again on the Wall Unit page.";
}

bool TWVPanelizer::FindPieces() {
    // Only the first missing code reaches ErrorMsg; UnitRefusal names them all.
    if (const std::vector<std::string> missing = MissingPieces(*FWall); !missing.empty()) {
        FErrorMsg = std::string(kNoPiece) + missing.front();
        return false;
    }
    const TBaseWallSRWPanel** fields[] = {
        &F2,   &F2R,  &F2L, &T2,   &T2R,  &T2L, &F2C, &F2CR, &F2CL, &F2T,  &F2TR, &F2TL, &F3B, &F3BR, &F3BL, &F3C,
        &F3CR, &F3CL, &D2B, &D2BL, &D2BR, &D1,  &D1L, &D1R,  &D1A,  &D1AL, &D1AR, &B1,   &B1L, &B1R,  &B2L,  &B2R,
    };
    // Field i takes code i, so the two lists must keep the same order and length.
    static_assert(std::size(fields) == std::size(kPieceCodes));
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = FWall->FindPanelType(kPieceCodes[i]);
    // An advance typed far too small would add panels until memory ran out.
    const double length = FWall->Stations().Last()->Origin() - FWall->Stations().First()->Origin();
    // The panel count is estimated as wall length over the F2 advance: a wall 30 long with an
    // advance of 1.2 needs about 25. The negated test also refuses a NaN quotient.
    if (!(length / (F2->Width() - F2->LeftWidth()) <= static_cast<double>(kMaxWallPanels))) {
        FErrorMsg = TooManyPanelsText();
        return false;
    }
    // AddFirstPanel searches TopPanelsR by index, while the middle and last panels take index pos
    // or pos + 4 by stagger phase.
    TopPanelsAB = {D1A, D1, D2B, T2, F2C, F2T, F3B, F3C};
    TopPanelsL = {D1AL, D1L, D2BL, T2L, F2CL, F2TL, F3BL, F3CL};
    TopPanelsR = {D1AR, D1R, D2BR, T2R, F2CR, F2TR, F3BR, F3CR};
    return true;
}

// Relies on the base grades left by the PanelGradeRange call before it, so a caller measures the
// span first. The depth is the height of t above the lower base grade times the larger ratio, plus
// whole metres of crest above t with station crest input, then raised to the minimums. For
// example, t = 3, a lower base grade of 0, a ratio of 0.1 and a crest at 5.4 give 0.3 + Floor(2.4)
// = 2.3.
double TWVPanelizer::SpanEmbedDepth(double left, double right, double t) const {
    const TSlopeAngles angles = SlopeAngles(left, right);
    const double g = std::min(FBotright, FBotleft);
    const double ratio = std::max(EmbedmentRatio(angles.ToeAngle), FWall->PercentEmbedCourses() / 100.0);
    double d = (t - g) * ratio;
    // Whole metres of slope above the top.
    if (FWall->UseStationCrestInput()) d += std::max(0.0, Floor(angles.CrestElev - t));
    d = std::max(FWall->MinEmbedCourses(), d);
    if (FMinHemb) d = std::max(FMinHemb->TestValue(), d);
    return d;
}

bool TWVPanelizer::Panelize(TWall& awall) {
    FWall = &awall;
    if (!CheckPanelizeInput()) return false;
    if (!FindPieces()) return false;
    LoadEmbedFactors();
    FOverLimit = false;
    // Commit is reached only after every step below has succeeded; each early return leaves the
    // rebuild uncommitted.
    TPanelRebuild rebuild(awall);

    TStagger stagger = AddFirstPanel();
    if (!AddMiddlePanels(stagger)) return false;
    AddLastPanel(stagger);
    if (!FillToEmbedment()) return false;
    AddBasePieces();
    auto& panels = awall.WallPanels();
    // Courses are renumbered before FillBaseSteps, which reads each panel's first course.
    for (const auto& pnl : panels) RenumberCourses(*pnl);
    FillBaseSteps();
    if (!FillShortPanels()) return false;
    // The base pieces come on top of the fillers counted above.
    for (const auto& pnl : panels)
        if (!RoomForCourses(*pnl, 0)) return false;
    rebuild.Commit();
    return true;
}

TWVPanelizer::TStagger TWVPanelizer::AddFirstPanel() {
    const auto& stations = FWall->Stations();
    TWallPanel* first = FWall->AddPanel();
    first->SetLeftSide(stations.First()->Origin());
    first->SetRightSide(first->LeftSide() + T2R->Width());
    TStagger st;
    st.spanRight = first->LeftSide() + F2R->Width();
    const TGrades range = PanelGradeRange(first->LeftSide(), st.spanRight);
    // When the left top grade is above the right, the top goes a fixed depth below the span's
    // highest grade; otherwise it goes a smaller depth below the left top grade. The wall's
    // vertical base adjustment is then added. The span is as wide as an F2R, although the panel is
    // as wide as T2R.
    double t = FTopleft > FTopright ? range.Top - kBelowTopMost : FTopleft - kBelowTop;
    t += FWall->VerticalBaseAdjust();
    const double d = SpanEmbedDepth(first->LeftSide(), st.spanRight, t);
    // r is the height from the required bottom, less one B1L base piece, up to the top.
    double r = t - range.Bottom + d - B1L->Height();
    // Whole F2L pieces go below; r keeps what the top piece must reach.
    const double fillers = r >= 0 ? WholeUnitsFloor(r, F2L->Height()) : Trunc(r / F2L->Height());
    r -= fillers * F2L->Height();
    int pos = -1;
    // Takes the first piece in table order whose height reaches r within the tolerance.
    for (int i = 0; i < 8 && pos < 0; ++i)
        if (TopPanelsR[static_cast<std::size_t>(i)]->Height() >= r - kPieceTolerance) pos = i;
    if (pos < 0) {
        // None is high enough: the tallest, the first of equals.
        pos = 0;
        for (int i = 1; i < 8; ++i)
            if (TopPanelsR[static_cast<std::size_t>(i)]->Height() > TopPanelsR[static_cast<std::size_t>(pos)]->Height())
                pos = i;
    }
    const TBaseWallSRWPanel& topPiece = *TopPanelsR[static_cast<std::size_t>(pos)];
    first->SetTop(t);
    // The top is fixed at t and the bottom follows from the top piece, whereas a middle panel's
    // bottom follows from the panel before.
    first->SetBottom(t - topPiece.Height());
    AddPiece(*first, topPiece, 0);
    // A piece from the second four sets phase false and moves pos into 0 to 3, so pos 5 becomes
    // pos 1.
    if (pos > 3) {
        st.phase = false;
        pos -= 4;
    }
    st.pos = pos;
    return st;
}

// Each middle panel is staggered half a piece from the one before.
bool TWVPanelizer::AddMiddlePanels(TStagger& st) {
    const auto& stations = FWall->Stations();
    const double last = stations.Last()->Origin();
    const double stagger = F2->Height() / 2;
    bool& phase = st.phase;
    int& pos = st.pos;
    // Panels are added until the measured span comes within a T2L width of the last station, which
    // leaves room for AddLastPanel.
    while (st.spanRight < last - T2L->Width() - kSpanTolerance) {
        // This panel, and the last one still to come.
        if (FWall->WallPanels().size() + 2 > kMaxWallPanels) {
            FErrorMsg = TooManyPanelsText();
            return false;
        }
        const TWallPanel& p = *FWall->WallPanels().Last();
        const double spanLeft = p.RightSide();
        // The span runs from the previous right side over F2's width less its right width. The new
        // panel starts F2's left width back from that right side, so neighbours overlap.
        st.spanRight = p.RightSide() + F2->Width() - F2->RightWidth();
        const TGrades range = PanelGradeRange(spanLeft, st.spanRight);
        // The lowest top over the span is the smaller top grade or any station top from spanLeft
        // up to, but not including, spanRight.
        double lowestTop = std::min(FTopleft, FTopright);
        for (const auto& s : stations)
            if (s->Origin() >= spanLeft && s->Origin() < st.spanRight) lowestTop = std::min(lowestTop, s->Top());

        TWallPanel& np = *FWall->AddPanel();
        np.SetLeftSide(p.RightSide() - F2->LeftWidth());
        np.SetRightSide(np.LeftSide() + F2->Width());
        // The bottom goes half an F2 height down in phase true and up in phase false: a previous
        // bottom of 1.0 with an F2 height of 0.6 gives 0.7 or 1.3.
        double bottom = phase ? p.Bottom() - stagger : p.Bottom() + stagger;
        // The fit is judged on the previous panel's top, which must lie between the larger depth
        // below the lowest top and the smaller depth below the span's highest grade.
        const bool fits = p.Top() <= range.Top - kBelowTop + kPieceTolerance &&
                          p.Top() >= lowestTop - kBelowTopMost - kPieceTolerance;
        if (!fits) {
            if (p.Top() <= FTopright - kBelowTop) {
                // Too low: a taller piece, or the next stagger phase.
                if (pos > 2) {
                    // Past the tallest piece of a four, pos wraps to 0 and the phase switches;
                    // leaving phase true also raises the bottom a whole F2 height.
                    pos = 0;
                    if (phase) bottom += F2->Height();
                    phase = !phase;
                } else {
                    ++pos;
                }
            } else {
                // Too high.
                if (pos < 1) {
                    // Below the shortest piece, pos wraps to 3 and the phase switches; leaving
                    // phase false also lowers the bottom a whole F2 height.
                    pos = 3;
                    if (!phase) bottom -= F2->Height();
                    phase = !phase;
                } else {
                    --pos;
                }
            }
        }
        // Phase true takes the second four of TopPanelsAB and phase false the first. The phase
        // then flips for the next panel, so neighbouring panels alternate between the fours unless
        // a correction intervenes.
        const TBaseWallSRWPanel& piece = *TopPanelsAB[static_cast<std::size_t>(phase ? pos + 4 : pos)];
        np.SetBottom(bottom);
        AddPiece(np, piece, 0);
        np.SetTop(bottom + piece.Height());
        phase = !phase;
    }
    return true;
}

void TWVPanelizer::AddLastPanel(const TStagger& st) {
    const double stagger = F2->Height() / 2;
    const TWallPanel& p = *FWall->WallPanels().Last();
    TWallPanel& lp = *FWall->AddPanel();
    // The last panel overlaps the one before by T2L's left width and takes no fit check. Its piece
    // comes from TopPanelsL by the phase and pos the middle panels left, and its bottom is
    // staggered from the panel before, as theirs are.
    lp.SetLeftSide(p.RightSide() - T2L->LeftWidth());
    lp.SetRightSide(lp.LeftSide() + T2L->Width());
    const TBaseWallSRWPanel& piece = *TopPanelsL[static_cast<std::size_t>(st.phase ? st.pos + 4 : st.pos)];
    lp.SetBottom(st.phase ? p.Bottom() - stagger : p.Bottom() + stagger);
    AddPiece(lp, piece, 0);
    lp.SetTop(lp.Bottom() + piece.Height());
}

// Grades and filler pieces down to the embedment.
bool TWVPanelizer::FillToEmbedment() {
    auto& panels = FWall->WallPanels();
    const std::size_t count = panels.size();
    FRequiredBottoms.assign(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        TWallPanel& pnl = *panels[i];
        // Measured first: the grades stored next and those SpanEmbedDepth reads are taken from the
        // span PanelGradeRange measured last.
        const TGrades g = PanelGradeRange(pnl.LeftSide(), pnl.RightSide());
        pnl.SetBottomLeftBase(FBotleft);
        pnl.SetBottomRightBase(FBotright);
        pnl.SetTopLeftGrade(FTopleft);
        pnl.SetTopRightGrade(FTopright);
        pnl.SetTopGrade(g.Top);
        pnl.SetBottomGrade(g.Bottom);
        const double depth = SpanEmbedDepth(pnl.LeftSide(), pnl.RightSide(), pnl.Top());
        // The required bottom is the lowest bottom grade less the depth. With a grade of 0 and a
        // depth of 1.0 it is -1.0, and with B1 at 0.3 the fillers stop once the bottom is at or
        // below -0.699.
        FRequiredBottoms[i] = g.Bottom - depth;
        // The fillers stop one base piece short: the base piece is to reach
        // the required depth.
        while (pnl.Bottom() > FRequiredBottoms[i] + B1->Height() + kPieceTolerance)
            if (!AddFiller(pnl, i, g.Bottom)) return false;
    }
    return true;
}

const TBaseWallSRWPanel& TWVPanelizer::Filler(std::size_t index) const {
    const std::size_t count = FWall->WallPanels().size();
    // Counts the panels now in the wall, so the choice is right only once every panel is laid.
    return index == 0 ? *F2R : (index + 1 == count ? *F2L : *F2);
}

bool TWVPanelizer::AddFiller(TWallPanel& pnl, std::size_t index, double grade) {
    // Checked before the piece goes in; a false leaves the panel as it was and ends Panelize
    // uncommitted.
    if (!RoomForCourses(pnl, 1)) return false;
    AddBelow(pnl, Filler(index));
    // A filler whose bottom lands on or above the grade is not counted as embedded.
    if (pnl.Bottom() < grade) pnl.SetEmbeddedCourses(pnl.EmbeddedCourses() + 1);
    return true;
}

// A base piece goes only under a panel that stands above neighbours level
// with each other, so a panel beside a step in the bottoms can be left
// short of its depth by up to a base piece's height. It gets fillers of its
// own until it reaches it; the panels around it keep their pieces.
bool TWVPanelizer::FillShortPanels() {
    auto& panels = FWall->WallPanels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        TWallPanel& pnl = *panels[i];
        // FillToEmbedment sized FRequiredBottoms, and no panel has been added since, so index i
        // still names the same panel.
        if (!(pnl.Bottom() > FRequiredBottoms[i] + kPieceTolerance)) continue;
        while (pnl.Bottom() > FRequiredBottoms[i] + kPieceTolerance)
            if (!AddFiller(pnl, i, pnl.BottomGrade())) return false;
        // Only panels that took fillers here are renumbered and recounted.
        RenumberCourses(pnl);
        pnl.SetTotalCourses(static_cast<std::int32_t>(pnl.Courses().size()));
    }
    return true;
}

void TWVPanelizer::AddBasePieces() {
    auto& panels = FWall->WallPanels();
    const std::size_t count = panels.size();
    for (std::size_t i = 0; i < count; ++i) {
        TWallPanel& pnl = *panels[i];
        // The first panel always takes B1R. The last panel takes B1L only when its bottom stands
        // above the one before. A middle panel takes B1 only when its neighbours' bottoms are
        // level and its own stands above them. Any other panel gets no base piece, and
        // FillShortPanels makes up its depth with fillers.
        if (i == 0) {
            AddBelow(pnl, *B1R);
        } else {
            const TWallPanel& prev = *panels[i - 1];
            const bool lastPanel = i + 1 == count;
            if (lastPanel && Above(pnl.Bottom(), prev.Bottom())) {
                AddBelow(pnl, *B1L);
            } else if (!lastPanel && Level(panels[i + 1]->Bottom(), prev.Bottom()) &&
                       Above(pnl.Bottom(), prev.Bottom())) {
                AddBelow(pnl, *B1);
            }
        }
        pnl.SetTotalCourses(static_cast<std::int32_t>(pnl.Courses().size()));
        // Toe values come from SlopeAngles over the panel's own span and are stored only with
        // station toe input.
        if (FWall->UseStationToeInput()) {
            const TSlopeAngles angles = SlopeAngles(pnl.LeftSide(), pnl.RightSide());
            pnl.SetToeElev(angles.ToeElev);
            pnl.SetToeOfs(angles.ToeOfs);
            pnl.SetToeAngle(angles.ToeAngle);
        }
    }
}

void TWVPanelizer::FillBaseSteps() {
    auto& panels = FWall->WallPanels();
    for (std::size_t i = 1; i + 1 < panels.size(); ++i) {
        TWallPanel& pnl = *panels[i];
        const TWallPanel& prev = *panels[i - 1];
        const TWallPanel& next = *panels[i + 1];
        // Only middle panels whose lowest course is a B1 are considered, and only when their two
        // neighbours' bottoms differ.
        if (pnl.Courses().empty() || pnl.Courses().First()->PanelType() != B1->PanelType()) continue;
        if (Level(prev.Bottom(), next.Bottom())) continue;
        // The piece goes on the side of the lower neighbour when the panel's bottom stands at
        // least a B1 height above that neighbour. For example, a bottom of 0 beside a next bottom
        // of -0.35, with B1 at 0.3, takes B2R.
        if (prev.Bottom() > next.Bottom()) {
            if (pnl.Bottom() - next.Bottom() >= B1->Height() - kPieceTolerance) AddBelow(pnl, *B2R);
        } else {
            if (pnl.Bottom() - prev.Bottom() >= B1->Height() - kPieceTolerance) AddBelow(pnl, *B2L);
        }
    }
    // Every panel is renumbered and recounted, whether or not it took a piece.
    for (const auto& pnl : panels) {
        RenumberCourses(*pnl);
        pnl->SetTotalCourses(static_cast<std::int32_t>(pnl->Courses().size()));
    }
}

bool TWVPanelizer::SetEmbeddedCourses(TWall& awall, TWallPanel*, double, double) {
    // Only the wall is recorded, since Panelize alone decides the pieces.
    FWall = &awall;
    return true;
}
bool TWVPanelizer::CopyPanel(TWall& awall, TWallPanel*, TWallPanel*) {
    FWall = &awall;
    FErrorMsg = kNoCopy;
    return false;
}
std::string TWVPanelizer::CopyRefusal() const { return kNoCopy; }
bool TWVPanelizer::Split(TWall&, TWallPanel*) { throw TKeltoWarning(kNoSplit); }
bool TWVPanelizer::Merge(TWall&, TWallPanel*, TWallPanel*) { throw TKeltoWarning(kNoMerge); }
bool TWVPanelizer::AdjustLeftSide(TWall&, TWallPanel*, HorzAdjust) { throw TKeltoWarning(kNoWidth); }
bool TWVPanelizer::AdjustRightSide(TWall&, TWallPanel*, HorzAdjust) { throw TKeltoWarning(kNoWidth); }
void TWVPanelizer::ToggleCourseHeight(TWall&, TWallPanel*, int) { throw TKeltoWarning(kNoHeight); }
void TWVPanelizer::SplitCourse(TWall&, TWallPanel*, int) { throw TKeltoWarning(kNoSplit); }
void TWVPanelizer::MergeCourses(TWall&, TWallPanel*, int, int) { throw TKeltoWarning(kNoMerge); }
// Refused with a text of their own, so that a page never shows the text of
// an earlier refusal.
bool TWVPanelizer::AdjustTop(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    FErrorMsg = kNoHeight;
    return false;
}
bool TWVPanelizer::AdjustBottom(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    FErrorMsg = kNoHeight;
    return false;
}

TSRWGlobalData::TPanelizerFactory WelvanePanelizerFactory() {
    // Each call of the returned function makes a new TWVPanelizer, handed out as a shared
    // TBasePanelizer.
    return [] { return std::shared_ptr<TBasePanelizer>(std::make_shared<TWVPanelizer>()); };
}

} // namespace kelto
