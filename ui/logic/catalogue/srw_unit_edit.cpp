#include "ui/logic/catalogue/srw_unit_edit.h"

#include <cmath>

#include "domain/support/date_time.h"
#include "domain/support/srw_const.h"
#include "ui/logic/catalogue/strict_number.h"

namespace kelto::ui {

namespace {

std::string M(mcEnum kind, int decimals, double value) { return FormatMeasure(kind, decimals, false, value); }

double Read(mcEnum kind, const std::string& text) {
    const std::optional<double> shown = ParseDisplayNumber(text);
    return shown ? FromDisplayUnits(kind, *shown) : 0.0;
}

int ReadInt(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return 0;
    }
}

constexpr double kMaxSeparationMm = 812.8;

} // namespace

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
    t.MaxSeparation = std::to_string(static_cast<long>(std::trunc(u->MaxLayerSeparation())));
    t.UnitType = u->UnitType();
    return t;
}

std::string WeightText(const TSRWUnitTexts& t) {
    const double weight = TSRWUnit::CalcWeight(/*aheight=*/Read(mcmm, t.Height), /*awidth=*/Read(mcmm, t.Width),
                                               /*adepth=*/Read(mcmm, t.Depth), /*amass=*/Read(mcwgt, t.Mass));
    return M(mcper3, 3, weight);
}

void ApplySRWUnitTexts(TBaseSRWUnit& u, const TSRWUnitTexts& t) {
    u.SetVersionDate(Date());
    u.SetName(t.Name);
    u.SetUnitType(t.UnitType);
    u.SetHeight(Read(mcmm, t.Height));
    u.SetShortHeight(Read(mcmm, t.ShortHeight));
    u.SetWidth(Read(mcmm, t.Width));
    u.SetWidth2(Read(mcmm, t.Width2));
    u.SetWidth3(Read(mcmm, t.Width3));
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
    u.SetShearAngle(static_cast<std::int32_t>(std::trunc(Read(mcdeg, t.ShearAngle))));
    u.SetHollowCorePercent(Read(mcnop, t.HollowCore));
    const double separation = ReadInt(t.MaxSeparation);
    u.SetMaxLayerSeparation(separation == 0 ? 1 : separation);
}

std::optional<std::string> SRWUnitRefusal(const TSRWUnitTexts& t, const std::string& supplier,
                                          const TObjectList<TSRWUnit>& units, const TBaseSRWUnit* editing) {
    if (t.Name.find_first_not_of(" \t") == std::string::npos)
        return std::string("Please enter a Name for the facing unit");
    for (const auto& unit : units)
        if (unit.get() != editing && !unit->Deleted() && unit->Supplier() == supplier && unit->Name() == t.Name)
            return "The Name " + t.Name + " is already used by another unit of " + supplier +
                   ", please enter another Name";
    const std::pair<const char*, const std::string*> sizes[] = {
        {"Height", &t.Height}, {"Width", &t.Width}, {"Depth", &t.Depth}};
    for (const auto& [caption, text] : sizes)
        if (!(Read(mcmm, *text) > 0)) return std::string("Please enter a ") + caption + " greater than 0";
    return std::nullopt;
}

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
    auto origin = [&] {
        p.Origin.X = static_cast<int>(20 + (W - 40 - std::lround(d * p.Scale)) / 2);
        p.Origin.Y = static_cast<int>(H / 2 - std::lround(h * p.Scale) / 2);
    };
    p.Scale = static_cast<double>(W - 40) / static_cast<double>(d);
    origin();
    if (p.Origin.Y < H + 20 && h > 0) {
        p.Scale = std::abs(H + 160) / static_cast<double>(h);
        origin();
    }
    return p;
}

} // namespace kelto::ui
