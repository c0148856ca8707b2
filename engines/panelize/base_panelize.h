#pragma once
// The interface every panelizer offers the panel pages, and the geometry the
// panelizers share: grades and slope geometry between stations, the wall's
// embedment factors, course renumbering and the layer at an elevation.

#include <cstddef>
#include <memory>
#include <string>

#include "domain/persistence/object_list.h"
#include "domain/project/wall_limits.h"

namespace kelto {

class TLayer;
class TWall;
class TWallCriteria;
class TWallPanel;
class TWallSRWUnit;

// The refusal of a wall without a usable facing unit.
extern const char* const kNoUnitText;
// A length that can measure something: positive and finite.
bool PositiveLength(double v);

// The refusals at the limits of wall_limits.h, which name the limit.
std::string TooManyPanelsText();
std::string TooManyCoursesText();

// The wall's panels while a cut makes new ones: the earlier panels are set
// aside and come back unless Commit is reached, so a refused cut leaves the
// wall as it was, in memory and in the database. Commit removes the earlier
// panels' stored rows and keeps the new panels.
class TPanelRebuild {
public:
    explicit TPanelRebuild(TWall& wall);
    ~TPanelRebuild();
    TPanelRebuild(const TPanelRebuild&) = delete;
    TPanelRebuild& operator=(const TPanelRebuild&) = delete;
    void Commit();

private:
    TWall& FWall;
    TObjectList<TWallPanel> FEarlier;
    bool FDone = false;
};

// Direction in which AdjustLeftSide and AdjustRightSide move a panel edge.
enum HorzAdjust { haLeft, haRight };
// Direction in which AdjustTop and AdjustBottom move a panel's top or bottom.
enum VertAdjust { vaUp, vaDown };

// What SlopeAngles finds over a span: the end with the steeper slope above
// and the end with the steeper slope below the wall (degrees).
struct TSlopeAngles {
    double CrestElev = 0.0;
    double CrestOfs = 0.0;
    double UpperAngle = 0.0;
    double ToeElev = 0.0;
    double ToeOfs = 0.0;
    double ToeAngle = 0.0;
};

// Top and bottom grade of a wall at one position.
struct TGrades {
    double Top = 0.0;
    double Bottom = 0.0;
};

// Crest and toe inputs of the stations at one position.
struct TSlopeGeometry {
    double CrestElev = 0.0;
    double ToeElev = 0.0;
    double CrestOfs = 0.0;
    double ToeOfs = 0.0;
};

class TBasePanelizer {
public:
    TBasePanelizer() = default;
    virtual ~TBasePanelizer();
    TBasePanelizer(const TBasePanelizer&) = delete;
    TBasePanelizer& operator=(const TBasePanelizer&) = delete;

    // Cuts the wall into panels. False with ErrorMsg set when refused or
    // when the result deserves a remark.
    virtual bool Panelize(TWall& awall) = 0;
    // mincourses is a depth in display units, pccourses a percentage.
    virtual bool SetEmbeddedCourses(TWall& awall, TWallPanel* pnl, double mincourses, double pccourses) = 0;
    // Copies afrom's reinforcement layers onto ato; false when a panel is missing.
    virtual bool CopyPanel(TWall& awall, TWallPanel* afrom, TWallPanel* ato) = 0;

    // The edit operations; the base refuses them all and changes nothing.
    virtual bool Split(TWall& awall, TWallPanel* pnl);
    virtual bool Merge(TWall& awall, TWallPanel* pnl1, TWallPanel* pnl2);
    virtual bool AdjustLeftSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir);
    virtual bool AdjustRightSide(TWall& awall, TWallPanel* pnl, HorzAdjust dir);
    virtual bool AdjustTop(TWall& awall, TWallPanel* pnl, VertAdjust dir);
    virtual bool AdjustBottom(TWall& awall, TWallPanel* pnl, VertAdjust dir);
    // Course arguments are zero-based indexes into the panel's course list.
    virtual void ToggleCourseHeight(TWall& awall, TWallPanel* pnl, int acourse);
    virtual void SplitCourse(TWall& awall, TWallPanel* apnl, int acourse);
    virtual void MergeCourses(TWall& awall, TWallPanel* apnl, int acourse1, int acourse2);

    // The first layer of the panel (not marked deleted) whose elevation
    // above the panel bottom is elev within 1e-4; null when none.
    TLayer* FindGrid(TWallPanel* pnl, double elev) const;

    // Why this panelizer can cut no panels from the wall's facing unit, as
    // the user is told before anything runs; empty when it can. Refusals
    // that depend on the stations or the criteria come from Panelize.
    virtual std::string UnitRefusal(const TWall& awall) const;

    // Why CopyPanel copies nothing for this panelizer's walls, so that a
    // page can say so before it changes anything; empty when it copies.
    virtual std::string CopyRefusal() const;

    // The text of the last refusal; a later success does not clear it.
    const std::string& ErrorMsg() const { return FErrorMsg; }

protected:
    virtual void AdjustBaseSteps(TWall& wall);

    // Raises TKeltoException when the wall has no "Hemb" criterion: every
    // embedment rule needs it.
    void LoadEmbedFactors();

    TGrades StationGradesAt(double x) const;
    TSlopeGeometry SlopeGeometryAt(double x) const;
    // Highest top and lowest bottom grade over [left, right]; keeps the end
    // grades in FTopleft, FBotleft, FTopright and FBotright.
    TGrades PanelGradeRange(double left, double right);
    TSlopeAngles SlopeAngles(double left, double right) const;
    // Hemb, or Hemb2 over a toe steeper than 18.4 degrees with station toe input.
    double EmbedmentRatio(double toeAngle) const;
    double RequiredEmbedment(double ratio, double minDepth, double base, double top) const;
    static void RenumberCourses(TWallPanel& panel);
    // The courses of the panel not marked deleted.
    static std::size_t LiveCourseCount(const TWallPanel& panel);
    // False, with the refusal in ErrorMsg, when the wall has no room for one
    // more panel, or the panel none for `added` more courses.
    bool RoomForPanel(const TWall& wall);
    bool RoomForCourses(const TWallPanel& panel, std::size_t added);

    // What every Panelize checks before it changes anything: a facing unit
    // of positive size and at least two resolved stations at increasing
    // positions. False with the refusal in ErrorMsg.
    bool CheckPanelizeInput();

    // The wall's facing unit, or null.
    const TWallSRWUnit* Unit() const;

    TWall* FWall = nullptr;
    std::string FErrorMsg;
    // Set by a refusal at a limit, so that a cut sees one made by the edits it calls.
    bool FOverLimit = false;
    std::shared_ptr<TWallCriteria> FMinHemb;
    std::shared_ptr<TWallCriteria> FHemb;
    std::shared_ptr<TWallCriteria> FHemb2;
    double FTopleft = 0.0;
    double FBotleft = 0.0;
    double FTopright = 0.0;
    double FBotright = 0.0;

private:
    // Index of the upper station of the interval that serves position x.
    std::size_t UpperStation(double x) const;
};

} // namespace kelto
