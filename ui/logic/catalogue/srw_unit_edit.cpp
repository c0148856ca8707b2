/*
 * Moves a facing unit between its stored values and its dialog's texts, and decides what the
 * dialog may accept. The texts are formatted in display units and then checked field by field, in
 * dialog order, against the input ranges. After that they are checked against each other and
 * against the unit's shape, and only then written into the unit, where junk would read 0. The
 * remaining helpers are calculations the dialog calls separately: the unit weight the fields
 * imply, the clamp on reinforcement separation, and where to draw the unit's outline.
 */
#include "ui/logic/catalogue/srw_unit_edit.h"

#include <algorithm>
#include <cmath>

#include "domain/catalogue/input_ranges.h"
#include "domain/support/date_time.h"
#include "domain/support/srw_const.h"
#include "ui/logic/catalogue/strict_number.h"

namespace kelto::ui {

namespace {

// Formats without group separators, so the text parses back with ParseDisplayNumber.
std::string M(mcEnum kind, int decimals, double value) { return FormatMeasure(kind, decimals, false, value); }

// Text that is no number reads 0; SRWUnitFieldRefusal is where such text gets refused.
double Read(mcEnum kind, const std::string& text) {
    const std::optional<double> shown = ParseDisplayNumber(text);
    return shown ? FromDisplayUnits(kind, *shown) : 0.0;
}

// Unlike StrToInt, this never raises: anything StrToInt refuses reads 0.
int ReadInt(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return 0;
    }
}

// The separation limit in millimetres; ClampedSeparation compares it with heights in metres
// multiplied by 1000.
constexpr double kMaxSeparationMm = 812.8;

} // namespace

// Without a unit, sizes show "0.00", width ratios "1" and the remaining fields "0". A separation
// of "0" is later stored as one course by ApplySRWUnitTexts.
TSRWUnitTexts SRWUnitTexts(const TBaseSRWUnit* u) {
    TSRWUnitTexts t;
    if (!u) {
        t.Height = t.ShortHeight = t.CopingHeight = t.Width = t.Width2 = t.Width3 = "0.00";
        t.Depth = t.Mass = t.Shear = t.MaxShear = t.CenterOfGravity = t.Weight = "0.00";
        t.Ratio = t.Ratio2 = t.Ratio3 = "1";
        t.Batter = t.ShearAngle = t.MaxSeparation = t.HollowCore = "0";
        return t;
    }
    t.Name = u->Name();
    t.Height = M(mcmm, 3, u->Height());
    t.ShortHeight = M(mcmm, 3, u->ShortHeight());
    t.CopingHeight = M(mcmm, 3, u->CopingHeight());
    t.Width = M(mcmm, 3, u->Width());
    t.Width2 = M(mcmm, 3, u->Width2());
    t.Width3 = M(mcmm, 3, u->Width3());
    t.Ratio = std::to_string(u->WidthRatio());
    t.Ratio2 = std::to_string(u->Width2Ratio());
    t.Ratio3 = std::to_string(u->Width3Ratio());
    t.FullOnBase = u->FullWidthOnBase();
    t.Depth = M(mcmm, 3, u->Depth());
    t.Mass = M(mcwgt, 3, u->Mass());
    t.Weight = M(mcper3, 3, u->Weight());
    t.HollowCore = M(mcnop, 2, u->HollowCorePercent());
    t.Batter = M(mcdeg, 3, u->Batter());
    t.CenterOfGravity = M(mcmm, 3, u->CenterOfGravity());
    t.Shear = M(mcper, 3, u->ShearCapacity());
    t.MaxShear = M(mcper, 3, u->MaxShearCapacity());
    t.ShearAngle = M(mcdeg, 2, u->ShearAngle());
    // The separation is cut toward zero to a whole count of courses, so 2.9 shows as 2.
    t.MaxSeparation = std::to_string(static_cast<long>(std::trunc(u->MaxLayerSeparation())));
    t.UnitType = u->UnitType();
    return t;
}

// Recomputes from the typed height, width, depth and mass on every call; text that is no number
// counts as 0 in the calculation.
std::string WeightText(const TSRWUnitTexts& t) {
    const double weight = TSRWUnit::CalcWeight(/*aheight=*/Read(mcmm, t.Height), /*awidth=*/Read(mcmm, t.Width),
                                               /*adepth=*/Read(mcmm, t.Depth), /*amass=*/Read(mcwgt, t.Mass));
    return M(mcper3, 3, weight);
}

void ApplySRWUnitTexts(TBaseSRWUnit& u, const TSRWUnitTexts& t) {
    // Each apply stamps the unit with today's date as its version date, even when nothing changed.
    u.SetVersionDate(Date());
    u.SetName(t.Name);
    u.SetUnitType(t.UnitType);
    u.SetHeight(Read(mcmm, t.Height));
    u.SetShortHeight(Read(mcmm, t.ShortHeight));
    u.SetWidth(Read(mcmm, t.Width));
    u.SetWidth2(Read(mcmm, t.Width2));
    u.SetWidth3(Read(mcmm, t.Width3));
    // Ratios are read strictly as whole numbers, so a fraction such as "1.5" reads 0, not 1.
    u.SetWidthRatio(ReadInt(t.Ratio));
    u.SetWidth2Ratio(ReadInt(t.Ratio2));
    u.SetWidth3Ratio(ReadInt(t.Ratio3));
    u.SetFullWidthOnBase(t.FullOnBase);
    u.SetDepth(Read(mcmm, t.Depth));
    u.SetCopingHeight(Read(mcmm, t.CopingHeight));
    u.SetMass(Read(mcwgt, t.Mass));
    u.SetBatter(Read(mcdeg, t.Batter));
    u.SetCenterOfGravity(Read(mcmm, t.CenterOfGravity));
    u.SetShearCapacity(Read(mcper, t.Shear));
    u.SetMaxShearCapacity(Read(mcper, t.MaxShear));
    // The converted angle is cut toward zero before storing, so 12.7 becomes 12.
    u.SetShearAngle(static_cast<std::int32_t>(std::trunc(Read(mcdeg, t.ShearAngle))));
    u.SetHollowCorePercent(Read(mcnop, t.HollowCore));
    // Read as a whole number, so junk and 0 both end up stored as 1.
    const double separation = ReadInt(t.MaxSeparation);
    u.SetMaxLayerSeparation(separation == 0 ? 1 : separation);
}

std::optional<std::string> SRWUnitRefusal(const TSRWUnitTexts& t, const std::string& supplier,
                                          const TObjectList<TSRWUnit>& units, const TBaseSRWUnit* editing) {
    // A name of only spaces and tabs counts as empty.
    if (t.Name.find_first_not_of(" \t") == std::string::npos)
        return std::string("Please enter a Name for the facing unit");
    // Names need only be unique within the same supplier; deleted units and the unit being edited
    // are skipped.
    for (const auto& unit : units)
        if (unit.get() != editing && !unit->Deleted() && unit->Supplier() == supplier && unit->Name() == t.Name)
            return "The Name " + t.Name + " is already used by another unit of " + supplier +
                   ", please enter another Name";
    if (auto refusal = SRWUnitFieldRefusal(t)) return std::move(refusal->Text);
    return std::nullopt;
}

// The first refusal wins, in this order: the per-field checks in dialog order, then the maximum
// shear against the initial shear, then mass and centre of gravity against the unit's shape.
std::optional<TSRWUnitFieldRefusal> SRWUnitFieldRefusal(const TSRWUnitTexts& t) {
    using T = TSRWUnitTexts;
    struct TNumberField {
        std::string T::*Field;
        const char* Key;
        mcEnum Kind;
    };
    // In the order of the dialog, so the first refusal is the topmost field.
    static constexpr TNumberField kNumbers[] = {
        {&T::Height, "unit.height", mcmm},
        {&T::ShortHeight, "unit.shortheight", mcmm},
        {&T::CopingHeight, "unit.copingheight", mcmm},
        {&T::Width, "unit.width", mcmm},
        {&T::Width2, "unit.width2", mcmm},
        {&T::Width3, "unit.width3", mcmm},
        {&T::Ratio, "unit.widthratio", mcnop},
        {&T::Ratio2, "unit.widthratio", mcnop},
        {&T::Ratio3, "unit.widthratio", mcnop},
        {&T::Depth, "unit.depth", mcmm},
        {&T::Mass, "unit.mass", mcwgt},
        {&T::HollowCore, "unit.hollowcore", mcnop},
        {&T::Batter, "unit.batter", mcdeg},
        {&T::CenterOfGravity, "unit.centerofgravity", mcmm},
        {&T::Shear, "unit.shearcapacity", mcper},
        {&T::MaxShear, "unit.maxshearcapacity", mcper},
        {&T::ShearAngle, "unit.shearangle", mcdeg},
        {&T::MaxSeparation, "unit.maxseparation", mcnop},
    };
    for (const TNumberField& f : kNumbers) {
        // Text that is no number (a blank, letters, "1,5" where "," groups
        // thousands) is refused with the range, never read as 0.
        const std::optional<double> shown = ParseDisplayNumber(t.*f.Field);
        // Unparseable text becomes NaN, so InputRefusal refuses it with the range text instead of
        // accepting 0.
        double value = shown ? FromDisplayUnits(f.Kind, *shown) : std::nan("");
        // A new unit shows a separation of 0, which is stored as one course.
        if (f.Field == &T::MaxSeparation && value == 0) value = 1;
        // A fraction gets the whole-number text only when its floor is in range. For example, with
        // a whole-number range of 1 to 10, 2.5 gets the whole-number text, while 10.5 falls
        // through to the range refusal.
        const TInputRange& range = InputRange(f.Key);
        // A fraction where the unit holds whole numbers is refused as such,
        // never cut to the number below it.
        if (range.WholeNumber && std::isfinite(value) && value != std::floor(value) && range.Holds(std::floor(value)))
            return TSRWUnitFieldRefusal{f.Field, "Please enter a whole number for " + std::string(range.Field)};
        if (auto text = InputRefusal(range, value)) return TSRWUnitFieldRefusal{f.Field, std::move(*text)};
    }
    // The shear capacity grows with the normal load up to its maximum.
    if (auto text = MaxBelowMinRefusal("unit.maxshearcapacity", Read(mcper, t.MaxShear), "unit.shearcapacity",
                                       Read(mcper, t.Shear)))
        return TSRWUnitFieldRefusal{&T::MaxShear, std::move(*text)};
    // The unit's own sizes bound its mass and where its weight acts; the
    // widest face is taken, so a unit of several widths is never refused.
    const TUnitShape shape{
        Read(mcmm, t.Height),      std::max({Read(mcmm, t.Width), Read(mcmm, t.Width2), Read(mcmm, t.Width3)}),
        Read(mcmm, t.Depth),       Read(mcwgt, t.Mass),
        Read(mcnop, t.HollowCore), Read(mcmm, t.CenterOfGravity)};
    // Mass and centre of gravity are checked after every single-field check, so all their texts
    // already parse here.
    if (auto text = UnitMassRefusal(shape)) return TSRWUnitFieldRefusal{&T::Mass, std::move(*text)};
    if (auto text = UnitGravityRefusal(shape)) return TSRWUnitFieldRefusal{&T::CenterOfGravity, std::move(*text)};
    return std::nullopt;
}

// Height is in metres, so height * 1000 is the course height in mm. For example, height 0.2 with
// separation 5 gives 1000 mm, which is over 812.8, so the count becomes trunc(812.8 / 200) = 4. A
// course taller than the limit still gets 1, and a non-positive height is never clamped.
std::optional<int> ClampedSeparation(double height, double separation) {
    if (height <= 0 || height * 1000 * separation <= kMaxSeparationMm) return std::nullopt;
    return std::max(1, static_cast<int>(std::trunc(kMaxSeparationMm / (height * 1000))));
}

std::string SeparationMessage(int separation) {
    return "Maximum allowed separation exceeded, setting to " + std::to_string(separation);
}

std::string DeleteUnitQuestion(const std::string& name) { return "Are you sure you wish to delete SRW " + name + "?"; }

std::optional<TOutlinePlacement> PlaceOutline(int W, int H, double depthM, double heightM) {
    const long d = std::lround(depthM * 1000);
    const long h = std::lround(heightM * 1000);
    if (d <= 0) return std::nullopt;
    TOutlinePlacement p;
    // The origin depends on Scale, so it is recomputed after each change of scale. X centres the
    // scaled depth between the margins, and Y is H / 2 less half the scaled height.
    auto origin = [&] {
        p.Origin.X = static_cast<int>(20 + (W - 40 - std::lround(d * p.Scale)) / 2);
        p.Origin.Y = static_cast<int>(H / 2 - std::lround(h * p.Scale) / 2);
    };
    p.Scale = static_cast<double>(W - 40) / static_cast<double>(d);
    origin();
    // When the first origin's Y is below H + 20 and the unit has a height, the scale is taken from
    // the height instead and the origin is recomputed with it.
    if (p.Origin.Y < H + 20 && h > 0) {
        p.Scale = std::abs(H + 160) / static_cast<double>(h);
        origin();
    }
    return p;
}

} // namespace kelto::ui
