#pragma once
// The panelizer of the Undalith system: it works out the system's top and
// bottom piece heights and removes the wall's panels; it cuts none.

#include <string>
#include <vector>

#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"

namespace kelto {

class TUDPanelizer : public TBasePanelizer {
public:
    TUDPanelizer();

    bool Panelize(TWall& awall) override;
    // Always a refusal: Panelize leaves the wall without panels.
    std::string UnitRefusal(const TWall& awall) const override;
    // Nothing to adjust: true.
    bool SetEmbeddedCourses(TWall& awall, TWallPanel* pnl, double mincourses, double pccourses) override;
    // Nothing is copied: false, with CopyRefusal in ErrorMsg.
    bool CopyPanel(TWall& awall, TWallPanel* afrom, TWallPanel* ato) override;
    std::string CopyRefusal() const override;
    bool Split(TWall& awall, TWallPanel* pnl) override;
    bool Merge(TWall& awall, TWallPanel* pnl1, TWallPanel* pnl2) override;
    bool AdjustLeftSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    bool AdjustRightSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    void ToggleCourseHeight(TWall& awall, TWallPanel* pnl, int acourse) override;
    void SplitCourse(TWall& awall, TWallPanel* apnl, int acourse) override;
    void MergeCourses(TWall& awall, TWallPanel* apnl, int acourse1, int acourse2) override;
    bool AdjustTop(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;
    bool AdjustBottom(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;

    // Metres; i from 0 to 10.
    double CalcTopHeight(int i) const;
    // Metres, for the wall of the last operation; j from 0 to 3, else
    // TKeltoWarning.
    double CalcBotHeight(int j) const;

    const std::vector<double>& TopHeights() const { return FTopHeights; }
    const std::vector<double>& BotHeights() const { return FBotHeights; }

private:
    double FJointWidth;
    double FSlipHeight;
    std::vector<double> FTopHeights;
    std::vector<double> FBotHeights;
};

// The factory the global data object calls once to make this panelizer.
TSRWGlobalData::TPanelizerFactory UndalithPanelizerFactory();

} // namespace kelto
