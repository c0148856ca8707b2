#pragma once
// The decisions of the facing unit page: the supplier and unit lists, the
// two choices (which discard the wall's panels and reinforcement choices),
// storing the page's fields, and the geometry of its two drawings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/support/srw_const.h"
#include "ui/logic/wall_pages/user_messages.h"
#include "ui/logic/wall_pages/whole_numbers.h"

namespace kelto {
class TSRWUnit;
class TWall;
} // namespace kelto

namespace kelto::ui {

// The question asked before a choice discards a wall's panels.
inline constexpr const char* LoseDesignQuestion = "Current Panelization and Design data will be lost. Continue?";

// The page's fields as read; a measure the user's text does not give is
// nothing, the shear angle is the text itself.
struct TFacingUnitFields {
    std::optional<double> ShearCapacity;
    std::string ShearAngle;
    std::optional<double> MaxShearCapacity;
    std::optional<double> MaxLayerSeparation;
    std::optional<double> BaseWidth;
    std::optional<double> BaseThickness;
    bool CastInPlace = false;
    bool IncludeInHeight = false;
    bool Overlap = false;
    std::optional<double> MinCopingDepth;
    std::optional<double> MaxCopingDepth;
};

enum class TChoiceOutcome {
    Unchanged, // the choice was the one the wall has
    Declined,  // the user kept the panels; the lists go back to the wall's
    Changed,
};

class TFacingUnitEditor {
public:
    TUserMessages Messages;

    // Each distinct supplier of the catalogue, in catalogue order.
    static std::vector<std::string> Suppliers();
    // The catalogue units of supplier, in catalogue order.
    static std::vector<TSRWUnit*> Units(std::string_view supplier);
    // The supplier to preselect for wall: its unit's, else the only one;
    // -1 for none.
    static int SupplierIndex(const TWall* wall, const std::vector<std::string>& suppliers);
    // The wall unit's entry among units by name; -1 for none.
    static int UnitIndex(const TWall* wall, const std::vector<TSRWUnit*>& units);

    // The user chose supplier: unless it is the wall unit's, the wall loses
    // its panels, reinforcement choices and facing unit (asking first when it
    // has panels).
    TChoiceOutcome ChooseSupplier(TWall& wall, std::string_view supplier);
    // The user chose unit: a copy becomes the wall's facing unit, stored, and
    // the wall loses its panels and reinforcement choices (asking first when
    // it has panels). The same name and version date is no change.
    TChoiceOutcome ChooseUnit(TWall& wall, const TSRWUnit& unit);

    // Writes fields into the wall's unit and the wall and stores them when
    // anything changed, clearing the panel results; nothing without a facing
    // unit. A shear angle that is not a whole number, or a measure that
    // reads as no number, is refused with a box and nothing is written.
    // False when refused.
    bool Store(TWall& wall, const TFacingUnitFields& fields);
};

// Where the unit's outline is drawn in a box of W x H logical units (0.1 mm,
// y up, so H is negative): scale per millimetre and start point.
struct TUnitSketch {
    bool Drawn = false;
    double Scale = 0;
    TPoint Start;
};
TUnitSketch UnitSketchGeometry(int w, int h, double depth, double height);

struct TDiagramRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
};

// The unit standing on its levelling pad in a box of width x height pixels
// (y down): t the pad thickness and e twice its extent, in metres.
struct TBaseDiagram {
    bool Drawn = false;
    double Scale = 0;
    TDiagramRect Unit;
    TDiagramRect Pad;
    std::string UnitLabel;
    std::string PadLabel;
};
TBaseDiagram BaseDiagramGeometry(double width, double height, double unitDepth, double unitHeight,
                                 std::optional<double> t, std::optional<double> e);

// Where a label of textWidth x textHeight goes for a shape of the diagram in
// a box of boxWidth x boxHeight: centred in the shape when it fits there,
// else beside it, on the right where the box has room, else on the left,
// level with the shape's middle and never past the box's top or bottom. A
// narrow shape (a precast panel 0.14 m deep beside its 1.5 m height) would
// otherwise cut its label to its own width.
TDiagramRect DiagramLabelPlace(const TDiagramRect& shape, double textWidth, double textHeight, double boxWidth,
                               double boxHeight);

} // namespace kelto::ui
