/*
 * Gives a panelizer that cuts no panels. Panelize records the wall, checks its input, fills an
 * 11-entry top height table and a 4-entry bottom height table from CalcTopHeight and
 * CalcBotHeight, loads the embedment factors and then clears the wall's panels. Most editing
 * operations throw TKeltoWarning with a fixed text. CopyPanel, AdjustTop and AdjustBottom instead
 * record the wall and return false with the text in FErrorMsg. SetEmbeddedCourses only records the
 * wall and returns true.
 */
#include "engines/panelize/undalith_panelize.h"

#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {
const char* const kNoSplit = "Panels cannot be split";
const char* const kNoMerge = "Panels cannot be merged";
const char* const kNoWidth = "Panel widths can not be adjusted";
const char* const kNoHeight = "Panel heights cannot be changed";
const char* const kNoCopy =
    "Reinforcement cannot be copied between precast panels: generate each panel's layout instead";
} // namespace

TUDPanelizer::TUDPanelizer() : FJointWidth(0.01905), FSlipHeight(0.0381) {}

bool TUDPanelizer::Panelize(TWall& awall) {
    FWall = &awall;
    if (!CheckPanelizeInput()) return false;
    FTopHeights.resize(11);
    // Each step of i adds 0.1524. For i = 0 the height is 0.6096 - 0.0381 + 0.009525 = 0.581025,
    // and for i = 10 it is 2.105025.
    for (int i = 0; i <= 10; ++i) FTopHeights[static_cast<std::size_t>(i)] = CalcTopHeight(i);
    FBotHeights.resize(4);
    for (int j = 0; j <= 3; ++j) FBotHeights[static_cast<std::size_t>(j)] = CalcBotHeight(j);
    LoadEmbedFactors();
    // The height tables are kept, but the wall is left with no panels, which UnitRefusal reports.
    awall.ClearPanels();
    return true;
}

std::string TUDPanelizer::UnitRefusal(const TWall& awall) const {
    const TWallSRWUnit* unit = awall.WallSRWUnit();
    if (!unit) return {};
    return "Facing unit \"" + unit->Name() + "\" is of unit type " + std::to_string(unit->UnitType()) +
           ", whose panelizer cuts no panels, so this wall cannot be panelized. Choose a facing unit of another "
           "type on the Wall Unit page.";
}

double TUDPanelizer::CalcTopHeight(int i) const { return i * 0.1524 + 0.6096 - FSlipHeight + FJointWidth / 2; }

double TUDPanelizer::CalcBotHeight(int j) const {
    const TWallSRWUnit* unit = Unit();
    // Throws before any height is worked out when Unit() gives no unit.
    if (!unit) throw TInputRefused(kNoUnitText);
    const double b = unit->Height() + FSlipHeight + FJointWidth / 2;
    // b sits the slip height and half a joint above the unit height, and c is chosen by whether
    // the unit's name holds an 'N'. A unit height of 0.2 with an 'N' gives b = 0.247625, and j = 3
    // then gives 0.247625 + 0.381 = 0.628625.
    const double c = unit->Name().find('N') != std::string::npos ? 0.762 : 0.771525;
    switch (j) {
    case 0: return b;
    case 1: return b - c;
    case 2: return b - c / 2;
    case 3: return b + c / 2;
    default: throw TKeltoWarning("CalcBotHeight index out of range");
    }
}

bool TUDPanelizer::SetEmbeddedCourses(TWall& awall, TWallPanel*, double, double) {
    FWall = &awall;
    return true;
}
bool TUDPanelizer::CopyPanel(TWall& awall, TWallPanel*, TWallPanel*) {
    FWall = &awall;
    FErrorMsg = kNoCopy;
    return false;
}
std::string TUDPanelizer::CopyRefusal() const { return kNoCopy; }
bool TUDPanelizer::Split(TWall&, TWallPanel*) { throw TKeltoWarning(kNoSplit); }
bool TUDPanelizer::Merge(TWall&, TWallPanel*, TWallPanel*) { throw TKeltoWarning(kNoMerge); }
bool TUDPanelizer::AdjustLeftSide(TWall&, TWallPanel*, HorzAdjust) { throw TKeltoWarning(kNoWidth); }
bool TUDPanelizer::AdjustRightSide(TWall&, TWallPanel*, HorzAdjust) { throw TKeltoWarning(kNoWidth); }
void TUDPanelizer::ToggleCourseHeight(TWall&, TWallPanel*, int) { throw TKeltoWarning(kNoHeight); }
void TUDPanelizer::SplitCourse(TWall&, TWallPanel*, int) { throw TKeltoWarning(kNoSplit); }
void TUDPanelizer::MergeCourses(TWall&, TWallPanel*, int, int) { throw TKeltoWarning(kNoMerge); }
bool TUDPanelizer::AdjustTop(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    FErrorMsg = kNoHeight;
    return false;
}
bool TUDPanelizer::AdjustBottom(TWall& awall, TWallPanel*, VertAdjust) {
    FWall = &awall;
    FErrorMsg = kNoHeight;
    return false;
}

TSRWGlobalData::TPanelizerFactory UndalithPanelizerFactory() {
    // Each call of the returned function makes a new TUDPanelizer, handed out as a shared
    // TBasePanelizer.
    return [] { return std::shared_ptr<TBasePanelizer>(std::make_shared<TUDPanelizer>()); };
}

} // namespace kelto
