#pragma once
// The standard panelizer: cuts a wall into panels of whole half units with
// course-aligned tops and bottoms, and reshapes the panels afterwards.

#include "domain/srw_global_data.h"
#include "engines/panelize/base_panelize.h"

namespace kelto {

class TPanelizer : public TBasePanelizer {
public:
    TPanelizer() = default;

    bool Panelize(TWall& awall) override;
    bool SetEmbeddedCourses(TWall& awall, TWallPanel* pnl, double mincourses, double pccourses) override;
    bool CopyPanel(TWall& awall, TWallPanel* afrom, TWallPanel* ato) override;
    bool Split(TWall& awall, TWallPanel* pnl) override;
    // pnl2 must be pnl1's right-hand neighbour; it is destroyed, so callers
    // drop every pointer they keep to it.
    bool Merge(TWall& awall, TWallPanel* pnl1, TWallPanel* pnl2) override;
    bool AdjustLeftSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    bool AdjustRightSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir) override;
    bool AdjustTop(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;
    bool AdjustBottom(TWall& awall, TWallPanel* pnl, VertAdjust dir) override;
    void ToggleCourseHeight(TWall& awall, TWallPanel* pnl, int acourse) override;
    void SplitCourse(TWall& awall, TWallPanel* apnl, int acourse) override;
    void MergeCourses(TWall& awall, TWallPanel* apnl, int acourse1, int acourse2) override;

protected:
    void AdjustBaseSteps(TWall& wall) override;

private:
    struct TStep;
    // The step rules over [left, right]: course-aligned top and bottom with
    // the embedded, short top and short bottom courses.
    TStep EvaluateStep(double maxTop, double left, double right);
    // The values that reach a loop or a count are numbers, and the cut
    // stays within the courses and panels a wall can hold. False with the
    // refusal in ErrorMsg.
    bool CheckCutInput();
    int CrestCount(double crestElev, double panelTop) const;
    // Coping, width, grades, the embedment over the whole panel and the
    // slope values; false for a slope above the limit.
    bool FinishPanel(TWallPanel& pnl, double maxTop);
    double CourseAlignedTop(double maxTop, double tMax, double tLeft) const;
    // The embedment depth below grade gb for a course-aligned top t, and the
    // ratio it used.
    double RequiredDepth(double toeAngle, double t, double gb, double* ratioOut) const;
};

// The factory the global data object calls once to make its panelizer.
TSRWGlobalData::TPanelizerFactory StandardPanelizerFactory();

} // namespace kelto
