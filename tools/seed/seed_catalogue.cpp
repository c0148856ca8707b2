/*
 * Turns the tab-separated source tables into domain objects and then checks them, collecting every
 * problem with its file, line and column instead of stopping at the first. ReadTable maps each
 * header name to a field of the class's TableDef, with index 0 kept for oid, and SetCell parses
 * each cell by the field's IO type; one oid set is shared by all tables, so identifiers are unique
 * across the whole catalogue. CheckCatalogue then runs per-row gates through TGate and cross-table
 * checks: default soils against soils, panel types and connections against units, connections
 * against products. The checks read the objects as read, including rows whose cells failed.
 */
#include "tools/seed/seed_catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>

#include "domain/support/date_time.h"
#include "domain/support/srw_const.h"

namespace kelto::seed {

namespace {

// Shortest text that reads back to the same double, so 0.6 prints as 0.6; "?" only when to_chars
// fails.
std::string NumberText(double value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Writes one cell into its field; reports what cannot be read.
void SetCell(TLmDomain& obj, std::size_t index, const std::string& cell, const std::string& file, int line,
             std::set<std::string>& oids, TSeedErrors& errors) {
    // column names the error; index 0 is always oid, as ReadTable maps it.
    TIOField& field = obj.Field(index);
    const std::string_view column = field.Name();
    const auto fail = [&](const std::string& what) { errors.Add(file, line, column, what); };
    if (index == 0) {
        // An oid must be canonical and new to the set shared by all tables; on either failure the
        // object keeps the empty oid ReadTable gave it.
        if (!IsCanonicalGuid(cell))
            fail("\"" + cell + "\" is not a canonical GUID (braced, upper case)");
        else if (!oids.insert(cell).second)
            fail(cell + " is used twice");
        else
            obj.SetOID(cell);
        return;
    }
    switch (field.IOType()) {
    case ioString:
    // Text is taken as written, an empty cell included.
    case ioMemo: field.SetText(cell); return;
    case ioGUID:
        if (!IsCanonicalGuid(cell)) return fail("\"" + cell + "\" is not a canonical GUID (braced, upper case)");
        field.SetText(cell);
        return;
    case ioInteger: {
        // The parsed value is held to the int32 range, so 3000000000 is reported as not a whole
        // number.
        const auto value = ParseInteger(cell);
        if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
            *value > std::numeric_limits<std::int32_t>::max())
            return fail("\"" + cell + "\" is not a whole number");
        field.SetNumber(*value);
        return;
    }
    case ioFloat: {
        const auto value = ParseDouble(cell);
        if (!value) return fail("\"" + cell + "\" is not a number (C locale, point as decimal separator)");
        field.SetFloat(*value);
        return;
    }
    case ioBoolean:
        // Only the digits 0 and 1; true, yes or 2 are refused.
        if (cell != "0" && cell != "1") return fail("\"" + cell + "\" is not 0 or 1");
        field.SetNumber(cell == "1" ? 1 : 0);
        return;
    case ioDate: {
        // Only ten-character text reaches TextToDateTime, so a shorter form or one with a time is
        // refused before parsing.
        const auto value = cell.size() == 10 ? TextToDateTime(cell) : std::nullopt;
        if (!value) return fail("\"" + cell + "\" is not a date (YYYY-MM-DD)");
        field.SetFloat(*value);
        return;
    }
    // Any IO type not listed above lands here, so a new field type needs a case before a source
    // may set it.
    default: return fail("this column cannot be written from a source file");
    }
}

template <class T>
TSourceTable<T> ReadTable(const std::string& folder, const char* name, std::set<std::string>& oids, TSeedErrors& errors,
                          std::initializer_list<std::string_view> programColumns = {}) {
    const TTsvTable tsv = ReadTsv(folder + "/" + name, errors);
    TSourceTable<T> table;
    table.File = tsv.File;
    table.HeaderLine = tsv.HeaderLine;
    if (tsv.HeaderLine == 0) return table;

    const TTableDef& def = T::TableDef;
    // -1 marks a column that is not written: an empty header cell, an unknown name or a
    // program-set one.
    std::vector<int> fieldIndex(tsv.Columns.size(), -1);
    bool hasOid = false;
    for (std::size_t i = 0; i < tsv.Columns.size(); ++i) {
        const std::string& column = tsv.Columns[i];
        if (column.empty()) continue;
        if (column == "oid") {
            fieldIndex[i] = 0;
            hasOid = true;
            continue;
        }
        // TableDef columns take indices from 1, as 0 is oid.
        for (std::size_t c = 0; c < def.Columns.size(); ++c)
            if (column == def.Columns[c].Name) fieldIndex[i] = static_cast<int>(c + 1);
        if (fieldIndex[i] < 0)
            errors.Add(tsv.File, tsv.HeaderLine, column,
                       "unknown column (not a column of table " + std::string(def.TableName()) + ")");
        else if (std::find(programColumns.begin(), programColumns.end(), column) != programColumns.end()) {
            // Known but program-set columns are reported and then ignored, so their cells are
            // never written.
            errors.Add(tsv.File, tsv.HeaderLine, column, "set by the program, not by a source file");
            fieldIndex[i] = -1;
        }
    }
    // Reported once, at the header; the rows are still read, each keeping an empty oid.
    if (!hasOid) errors.Add(tsv.File, tsv.HeaderLine, "oid", "missing: every row needs its fixed identifier");

    for (const TTsvRow& row : tsv.Rows) {
        auto obj = std::make_unique<T>();
        // Cleared first, so a row without a good oid cell has an empty oid.
        obj->SetOID("");
        for (std::size_t i = 0; i < row.Cells.size(); ++i)
            if (fieldIndex[i] >= 0)
                SetCell(*obj, static_cast<std::size_t>(fieldIndex[i]), row.Cells[i], tsv.File, row.Line, oids, errors);
        // Rows are kept even when cells failed, with their line for later messages.
        table.Rows.push_back({std::move(obj), row.Line});
    }
    return table;
}

// One row's gates, reported at its file and line.
class TGate {
public:
    // FFile is a reference, so the file string must outlive the gate; each caller passes a table's
    // File from the catalogue.
    TGate(TSeedErrors& errors, const std::string& file, int line) : FErrors(errors), FFile(file), FLine(line) {}

    // Both bounds are inclusive, so lo equal to hi demands that exact value, and NaN fails both
    // comparisons. 46 against 15 to 45 degrees is reported as "46 is outside the plausible range
    // 15 to 45 degrees".
    void Range(std::string_view column, double value, double lo, double hi, std::string_view unit = {}) {
        if (value >= lo && value <= hi) return;
        std::string what =
            NumberText(value) + " is outside the plausible range " + NumberText(lo) + " to " + NumberText(hi);
        if (!unit.empty()) what.append(" ").append(unit);
        FErrors.Add(FFile, FLine, column, what);
    }
    // lo < value <= hi
    void AboveUpTo(std::string_view column, double value, double lo, double hi) {
        // Zero is thus refused for a factor gated from 0 to 1, while 1 passes.
        if (value > lo && value <= hi) return;
        FErrors.Add(FFile, FLine, column,
                    NumberText(value) + " must be greater than " + NumberText(lo) + " and at most " + NumberText(hi));
    }
    // For checks that are not a range; what is recorded only when ok is false.
    void Require(bool ok, std::string_view column, const std::string& what) {
        if (!ok) FErrors.Add(FFile, FLine, column, what);
    }

private:
    TSeedErrors& FErrors;
    const std::string& FFile;
    int FLine;
};

// Each of the five soil uses needs exactly one default soil row.
constexpr std::array<std::string_view, 5> kUses = {"REINFORCED", "RETAINED", "FOUNDATION", "BASE", "DRAINAGE"};
// Soil codes that must each appear in the soils file.
constexpr std::array<std::string_view, 12> kRequiredSoils = {"GW", "GP", "GM", "GC", "SW", "SP",
                                                             "SM", "SC", "ML", "CL", "MH", "CH"};
// The panel types the precast panelizer and the panel layout look up, with
// their number of reinforcement attachment points (the digit in the code).
constexpr std::array<std::pair<std::string_view, int>, 36> kPanelTypes = {{
    {"B1", 1},  {"B1L", 1},  {"B1R", 1},  {"B2", 2},  {"B2L", 2},  {"B2R", 2},  {"F2", 2},  {"F2L", 2},  {"F2R", 2},
    {"F4", 4},  {"F4L", 4},  {"F4R", 4},  {"D1A", 1}, {"D1AL", 1}, {"D1AR", 1}, {"D1", 1},  {"D1L", 1},  {"D1R", 1},
    {"D2B", 2}, {"D2BL", 2}, {"D2BR", 2}, {"T2", 2},  {"T2L", 2},  {"T2R", 2},  {"F2C", 2}, {"F2CL", 2}, {"F2CR", 2},
    {"F2T", 2}, {"F2TL", 2}, {"F2TR", 2}, {"F3B", 3}, {"F3BL", 3}, {"F3BR", 3}, {"F3C", 3}, {"F3CL", 3}, {"F3CR", 3},
}};
// The layout swaps a course between these types without changing its
// height, so the attach points of either must fit the course.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kPanelTypePartners = {{
    {"B1", "B2"},
    {"F2", "F4"},
    {"F2L", "F4L"},
    {"F2R", "F4R"},
}};
// Compared against lower-cased source keys, so these stay lower case.
constexpr std::array<std::string_view, 4> kRequiredOptions = {"verticalforces", "wedges", "entrypoints", "projectroot"};

// Fine soils are the codes starting with M or C, as in ML, CL, MH and CH; GM or SC start with G or
// S and count as coarse.
bool IsFineSoil(std::string_view code) { return !code.empty() && (code[0] == 'M' || code[0] == 'C'); }

// ASCII only, the same in every locale.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

void CheckSoils(const TCatalogue& cat, TSeedErrors& errors) {
    std::map<std::string, const TSoil*> byCode;
    for (const auto& row : cat.Soils.Rows) {
        const TSoil& s = *row.Obj;
        TGate gate(errors, cat.Soils.File, row.Line);
        gate.Require(!s.Code().empty(), "Code", "empty");
        // emplace keeps the first soil for a code, so later lookups never see the duplicate.
        gate.Require(byCode.emplace(s.Code(), &s).second, "Code", s.Code() + " appears twice");
        gate.Require(s.Description().ends_with("(typical)"), "Description", "must end \"(typical)\"");
        gate.Range("FrictionAngle", s.FrictionAngle(), 15, 45, "degrees");
        gate.Range("FrictionFactor", s.FrictionFactor(), 0.6, 1.0);
        gate.Range("UnitWeight", s.UnitWeight(), 16.5, 21.5, "kN/m3");
        // Drained and conservative; the start-up fix-ups would zero fine
        // soils anyway and the seed would no longer be final.
        gate.Range("Cohesion", s.Cohesion(), 0, 0, "kPa");
        if (IsFineSoil(s.Code()))
            gate.Range("BSCohesion", s.BSCohesion(), 25, 75, "kPa (undrained, fine soil)");
        else
            gate.Range("BSCohesion", s.BSCohesion(), 0, 0, "kPa (coarse soil)");
    }
    for (std::string_view code : kRequiredSoils)
        if (!byCode.contains(std::string(code)))
            errors.Add(cat.Soils.File, cat.Soils.HeaderLine, "Code", "no soil " + std::string(code));

    std::map<std::string, const TSoil*> byOid;
    // Keyed by oid for the SoilRef lookups; soils without a good oid share the empty key and only
    // the first is kept.
    for (const auto& row : cat.Soils.Rows) byOid.emplace(row.Obj->OID(), row.Obj.get());
    std::set<std::string> uses;
    for (const auto& row : cat.DefaultSoils.Rows) {
        const TDefaultSoil& d = *row.Obj;
        TGate gate(errors, cat.DefaultSoils.File, row.Line);
        const bool known = std::find(kUses.begin(), kUses.end(), d.UseType()) != kUses.end();
        gate.Require(known, "UseType", "\"" + d.UseType() + "\" is none of the five soil uses");
        // An unknown use is not recorded, so it is reported once as unknown and never also as a
        // duplicate.
        gate.Require(!known || uses.insert(d.UseType()).second, "UseType", d.UseType() + " appears twice");
        const auto soil = byOid.find(d.SoilRef());
        if (soil == byOid.end()) {
            // Without the soil the use-specific checks cannot run, so the row stops here.
            gate.Require(false, "SoilRef", d.SoilRef() + " names no soil of " + cat.Soils.File);
            continue;
        }
        const TSoil& s = *soil->second;
        if (d.UseType() == "BASE") gate.Require(s.Code() == "GW", "SoilRef", "the levelling pad offers only GW");
        if (d.UseType() == "DRAINAGE")
            gate.Require(s.Code() == "GP" || s.Code() == "GW" || s.Code() == "SW" || s.Code() == "SP", "SoilRef",
                         "drainage fill must be GP, GW, SW or SP");
        // This gate reads the referenced soil's friction angle but reports it under SoilRef.
        if (d.UseType() == "REINFORCED")
            gate.Range("SoilRef", s.FrictionAngle(), 34, 40, "degrees (friction angle of the reinforced fill)");
    }
    // Missing uses are reported at the header line, as no row exists to point at.
    for (std::string_view use : kUses)
        if (!uses.contains(std::string(use)))
            errors.Add(cat.DefaultSoils.File, cat.DefaultSoils.HeaderLine, "UseType",
                       "no default soil for " + std::string(use));
}

// An outline is optional; when written it is at least four points "x,y" in
// millimetres, separated by "|", or the program silently draws the default
// rectangle instead.
bool ValidOutline(std::string_view text) {
    // Walks the entries between bars. 0,0|600,0|600,200|0,200 gives four entries and passes; empty
    // text gives none and fails, so callers accept an empty outline before calling.
    std::size_t entries = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        const std::string_view entry = text.substr(start, bar == std::string_view::npos ? bar : bar - start);
        const bool last = bar == std::string_view::npos;
        // Only an empty final entry, as after a trailing bar, is skipped; an empty entry elsewhere
        // has no comma and fails.
        if (!(last && entry.empty())) {
            const std::size_t comma = entry.find(',');
            if (comma == std::string_view::npos || !ParseDouble(entry.substr(0, comma)) ||
                !ParseDouble(entry.substr(comma + 1)))
                return false;
            ++entries;
        }
        if (last) return entries >= 4;
        start = bar + 1;
    }
}

void CheckUnits(const TCatalogue& cat, TSeedErrors& errors) {
    std::set<std::pair<std::string, std::string>> names;
    // One counter per unit type 0 to 4.
    std::array<int, 5> perType{};
    for (const auto& row : cat.Units.Rows) {
        const TSRWUnit& u = *row.Obj;
        TGate gate(errors, cat.Units.File, row.Line);
        gate.Require(!u.Name().empty(), "Name", "empty");
        gate.Require(!u.Supplier().empty(), "Supplier", "empty");
        gate.Require(names.emplace(u.Supplier(), u.Name()).second, "Name",
                     "\"" + u.Name() + "\" appears twice for supplier " + u.Supplier());
        gate.Require(u.VersionDate() != 0, "VersionDate", "missing");
        gate.Range("UnitType", u.UnitType(), 0, 4);
        // Out-of-range types stop here, which keeps the perType index and the switch below in
        // range.
        if (u.UnitType() < 0 || u.UnitType() > 4) continue;
        ++perType[static_cast<std::size_t>(u.UnitType())];
        gate.Range("Batter", u.Batter(), 0, 15, "degrees");
        // The comparison with the unit height is strict, so a coping or short height equal to it
        // fails.
        gate.Require(u.CopingHeight() >= 0 && u.CopingHeight() < u.Height(), "CopingHeight",
                     "must be at least 0 and less than the unit height");
        gate.Require(u.ShortHeight() >= 0 && u.ShortHeight() < u.Height(), "ShortHeight",
                     "must be at least 0 and less than the unit height");
        gate.Require(u.Width2() >= 0 && u.Width2() <= u.Width() && u.Width3() >= 0 && u.Width3() <= u.Width(), "Width2",
                     "second and third widths lie between 0 and the first width");
        // Each ratio must be at least 1.
        gate.Require(u.WidthRatio() >= 1 && u.Width2Ratio() >= 1 && u.Width3Ratio() >= 1, "WidthRatio",
                     "ratios are whole numbers from 1");
        // The bounds scale with the unit: a depth of 0.4 m allows 0.16 to 0.24 m.
        gate.Range("CenterOfGravity", u.CenterOfGravity(), 0.4 * u.Depth(), 0.6 * u.Depth(),
                   "m (about half the depth)");
        gate.Range("HollowCorePercent", u.HollowCorePercent(), 0, 60, "%");
        // Each outline is optional; a written one must pass ValidOutline.
        for (const auto& [column, outline] :
             {std::pair{"PolyNormal", &u.PolyNormal()}, std::pair{"PolyCoping", &u.PolyCoping()},
              std::pair{"PolyShort", &u.PolyShort()}})
            gate.Require(outline->empty() || ValidOutline(*outline), column,
                         "an outline is at least four points \"x,y\" in millimetres separated by \"|\"");
        switch (u.UnitType()) {
        case 0:
            gate.Range("Height", u.Height(), 0.15, 0.25, "m");
            gate.Range("Width", u.Width(), 0.30, 0.50, "m");
            gate.Range("Depth", u.Depth(), 0.25, 0.60, "m");
            gate.Range("Mass", u.Weight(), 17, 23, "kN/m3 (unit weight of a block with infill)");
            gate.Range("ShearCapacity", u.ShearCapacity(), 8, 30, "kN/m");
            gate.Range("ShearAngle", u.ShearAngle(), 15, 40, "degrees");
            // The lower bound is 30 or the shear capacity, whichever is larger, so the maximum is
            // never below the ordinary capacity.
            gate.Range("MaxShearCapacity", u.MaxShearCapacity(), std::max(30.0, u.ShearCapacity()), 80, "kN/m");
            gate.Range("MaxLayerSeparation", u.MaxLayerSeparation(), 2, 4, "courses");
            break;
        case 1:
            gate.Range("Height", u.Height(), 1.2, 1.8, "m");
            gate.Range("Width", u.Width(), 1.2, 1.8, "m");
            gate.Range("Depth", u.Depth(), 0.12, 0.16, "m");
            gate.Range("Mass", u.Weight(), 22, 25, "kN/m3 (unit weight of precast concrete)");
            // The joints between stacked pieces: the AS 4678 bulging check
            // of the facing finds no resistance without them.
            gate.Range("ShearCapacity", u.ShearCapacity(), 10, 40, "kN/m");
            gate.Range("ShearAngle", u.ShearAngle(), 20, 40, "degrees");
            gate.Range("MaxShearCapacity", u.MaxShearCapacity(), std::max(30.0, u.ShearCapacity()), 80, "kN/m");
            break;
        case 2:
            gate.Range("Height", u.Height(), 0.45, 0.60, "m");
            gate.Range("Depth", u.Depth(), 0.30, 0.60, "m (stone-fill zone)");
            gate.Range("Mass", u.Weight(), 14, 20, "kN/m3");
            // Every facing's shear between courses: the AS 4678 bulging
            // check reads it for all of them and finds no resistance at 0.
            gate.Range("ShearCapacity", u.ShearCapacity(), 1, 10, "kN/m");
            gate.Range("ShearAngle", u.ShearAngle(), 25, 40, "degrees");
            gate.Range("MaxShearCapacity", u.MaxShearCapacity(), std::max(10.0, u.ShearCapacity()), 60, "kN/m");
            break;
        case 3:
            gate.Range("Height", u.Height(), 0.5, 1.0, "m");
            // Lo equals hi: type 3 units must be exactly 1 m deep and 2 m wide.
            gate.Range("Depth", u.Depth(), 1.0, 1.0, "m");
            gate.Range("Width", u.Width(), 2.0, 2.0, "m");
            gate.Range("Mass", u.Weight(), 14, 20, "kN/m3");
            gate.Range("ShearCapacity", u.ShearCapacity(), 1, 10, "kN/m");
            gate.Range("ShearAngle", u.ShearAngle(), 25, 40, "degrees");
            gate.Range("MaxShearCapacity", u.MaxShearCapacity(), std::max(20.0, u.ShearCapacity()), 80, "kN/m");
            break;
        case 4:
            gate.Range("Height", u.Height(), 0.15, 0.20, "m");
            gate.Range("Width", u.Width(), 0.3, 1.0, "m");
            gate.Range("Depth", u.Depth(), 0.3, 0.6, "m");
            gate.Range("Mass", u.Weight(), 14, 20, "kN/m3");
            gate.Range("ShearCapacity", u.ShearCapacity(), 1, 10, "kN/m");
            gate.Range("ShearAngle", u.ShearAngle(), 20, 35, "degrees");
            gate.Range("MaxShearCapacity", u.MaxShearCapacity(), std::max(10.0, u.ShearCapacity()), 40, "kN/m");
            break;
        }
    }
    // At least two units of each of the five types; a type with none is reported too.
    for (std::size_t type = 0; type < perType.size(); ++type)
        if (perType[type] < 2)
            errors.Add(cat.Units.File, cat.Units.HeaderLine, "UnitType",
                       "fewer than two units of type " + std::to_string(type));
}

// Heights in millimetres separated by ","; nothing when one is unreadable.
std::optional<std::vector<double>> AttachPoints(std::string_view text) {
    // 250,750 gives {250, 750}; any part ParseDouble refuses makes the whole list nullopt.
    std::vector<double> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const auto value = ParseDouble(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (!value) return std::nullopt;
        out.push_back(*value);
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}

void CheckPanelTypes(const TCatalogue& cat, TSeedErrors& errors) {
    // Rows rather than objects, so errors can point at a unit's line.
    std::map<std::string, const TSourceRow<TSRWUnit>*> units;
    for (const auto& row : cat.Units.Rows) units.emplace(row.Obj->OID(), &row);
    // Panel types seen per unit oid, for the duplicate check here and the completeness check at
    // the end.
    std::map<std::string, std::set<std::string>> typesOfUnit;
    // Unit, code: height and line.
    std::map<std::pair<std::string, std::string>, std::pair<double, int>> heights;
    for (const auto& row : cat.PanelTypes.Rows) {
        TSRWPanel& p = *row.Obj;
        TGate gate(errors, cat.PanelTypes.File, row.Line);
        const auto unit = units.find(p.SRWUnitRef());
        if (unit == units.end()) {
            gate.Require(false, "SRWUnitRef", p.SRWUnitRef() + " names no unit of " + cat.Units.File);
            continue;
        }
        TSRWUnit& owner = *unit->second->Obj;
        // Only panel units, type 1, own panel types; any other row stops here.
        if (owner.UnitType() != 1) {
            gate.Require(false, "SRWUnitRef", "\"" + owner.Name() + "\" is not a panel unit (type 1)");
            continue;
        }
        const auto known = std::find_if(kPanelTypes.begin(), kPanelTypes.end(),
                                        [&](const auto& t) { return t.first == p.PanelType(); });
        gate.Require(known != kPanelTypes.end(), "PanelType",
                     "\"" + p.PanelType() + "\" is no panel type the precast panelizer or the panel layout reads");
        // operator[] creates the unit's set on first use.
        gate.Require(typesOfUnit[owner.OID()].insert(p.PanelType()).second, "PanelType",
                     p.PanelType() + " appears twice for \"" + owner.Name() + "\"");
        gate.Range("Height", p.Height(), 0.3, 2.0, "m");
        gate.Range("Width", p.Width(), 0.3, 2.0, "m");
        // Recorded even for an unknown or repeated type; a later row for the same unit and code
        // replaces it.
        heights[{owner.OID(), p.PanelType()}] = {p.Height(), row.Line};
        // Subtracting 1e-9 makes the inclusive upper bound act as less than half: for a 1.5 m
        // panel, 0.75 m fails and 0.7499 m passes.
        gate.Range("LeftWidth", p.LeftWidth(), 0, 0.5 * p.Width() - 1e-9, "m (less than half the panel)");
        gate.Range("RightWidth", p.RightWidth(), 0, 0.5 * p.Width() - 1e-9, "m (less than half the panel)");
        gate.Range("TopHeight", p.TopHeight(), 0, 0.5 * p.Height() - 1e-9, "m (less than half the panel)");
        gate.Range("BottomHeight", p.BottomHeight(), 0, 0.5 * p.Height() - 1e-9, "m (less than half the panel)");
        // The weight needs the owning unit's depth.
        p.SetSRWUnit(&owner);
        // The owner set above stays linked on the catalogue's panel object after the check.
        gate.Range("Mass", p.Weight(), 22, 25, "kN/m3 (with the unit's depth)");
        const auto points = AttachPoints(p.Attachpoints());
        if (!points) {
            gate.Require(false, "Attachpoints", "\"" + p.Attachpoints() + "\" is not a list of millimetres");
            // Without readable points the count and order checks cannot run.
            continue;
        }
        // The count is checked only for a known type, whose table entry gives the expected number.
        if (known != kPanelTypes.end())
            gate.Require(static_cast<int>(points->size()) == known->second, "Attachpoints",
                         p.PanelType() + " has " + std::to_string(known->second) + " attachment points");
        // Heights are in millimetres and the panel height in metres, hence the factor 1000: for a
        // 1.5 m panel 300,900,1400 passes, while 300,300 fails as not strictly ascending and 1500
        // as not inside.
        bool ordered = true;
        for (std::size_t i = 0; i < points->size(); ++i)
            ordered = ordered && (*points)[i] > (i ? (*points)[i - 1] : 0.0) && (*points)[i] < p.Height() * 1000;
        gate.Require(ordered, "Attachpoints", "heights must ascend and lie inside the panel height");
    }
    // For each unit holding both partners, differing heights are reported at the second partner's
    // row; heights compare exactly.
    for (const auto& [two, four] : kPanelTypePartners)
        for (const auto& row : cat.Units.Rows) {
            const auto a = heights.find({row.Obj->OID(), std::string(two)});
            const auto b = heights.find({row.Obj->OID(), std::string(four)});
            if (a == heights.end() || b == heights.end() || a->second.first == b->second.first) continue;
            errors.Add(cat.PanelTypes.File, b->second.second, "Height",
                       std::string(four) + " must be as high as " + std::string(two) + " (" +
                           NumberText(a->second.first) + " m): the layout swaps one for the other in a course");
        }
    // Every panel unit must have all 36 types, each missing one reported at the unit's row.
    for (const auto& row : cat.Units.Rows) {
        if (row.Obj->UnitType() != 1) continue;
        const std::set<std::string>& have = typesOfUnit[row.Obj->OID()];
        for (const auto& [type, count] : kPanelTypes)
            if (!have.contains(std::string(type)))
                errors.Add(cat.Units.File, row.Line, "UnitType",
                           "panel unit \"" + row.Obj->Name() + "\" has no panel type " + std::string(type) + " in " +
                               cat.PanelTypes.File);
    }
}

void CheckProducts(const TCatalogue& cat, TSeedErrors& errors) {
    std::set<std::pair<std::string, std::string>> names;
    for (const auto& row : cat.Products.Rows) {
        const TReinforcement& r = *row.Obj;
        TGate gate(errors, cat.Products.File, row.Line);
        gate.Require(!r.Code().empty(), "Code", "empty");
        gate.Require(!r.Name().empty(), "Name", "empty");
        gate.Require(!r.Supplier().empty(), "Supplier", "empty");
        gate.Require(names.emplace(r.Supplier(), r.Name()).second, "Name",
                     "\"" + r.Name() + "\" appears twice for supplier " + r.Supplier());
        gate.Require(r.VersionDate() != 0, "VersionDate", "missing");

        // Every column by name, so that the gates read like the README.
        std::map<std::string_view, double> v;
        // Float fields by name; a name not among them reads as 0 through operator[] and so fails
        // its range gate.
        for (std::size_t i = 1; i < r.FieldCount(); ++i)
            if (r.Field(i).IOType() == ioFloat) v[r.Field(i).Name()] = r.Field(i).AsFloat();
        // All four strengths lie in 20 to 200 kN/m and must equal ncTult exactly.
        for (const char* tult : {"ncTult", "aaTult", "bsTult", "auTult"}) gate.Range(tult, v[tult], 20, 200, "kN/m");
        for (const char* tult : {"aaTult", "bsTult", "auTult"})
            gate.Require(v[tult] == v["ncTult"], tult, "differs from ncTult");
        // For each prefix, RFid may not fall from fill class 1 to 4, starting from 1.0: 1.05,
        // 1.10, 1.10, 1.20 passes, while 1.10 then 1.05 fails at class 2.
        for (const std::string prefix : {"nc", "aa", "bs"}) {
            gate.Range(prefix + "RFcr", v[prefix + "RFcr"], 1.4, 3.0);
            double previous = 1.0;
            for (int c = 1; c <= 4; ++c) {
                const std::string n = std::to_string(c);
                const std::string rfid = prefix + "RFid" + n;
                gate.Range(rfid, v[rfid], 1.0, 1.6);
                gate.Require(v[rfid] >= previous, rfid, "installation damage must not fall with a coarser fill class");
                previous = v[rfid];
                gate.Range(prefix + "Cds" + n, v[prefix + "Cds" + n], 0.6, 0.95);
                gate.Range(prefix + "Ci" + n, v[prefix + "Ci" + n], 0.6, 0.95);
            }
        }
        gate.Range("ncRFd", v["ncRFd"], 1.0, 1.15);
        gate.Range("aaRFd", v["aaRFd"], 1.0, 1.15);
        gate.Require(v["aaTlot"] >= v["aaTult"], "aaTlot", "less than aaTult");
        // An exact value, as lo equals hi.
        gate.Range("aaAlphaCorrection", v["aaAlphaCorrection"], 0.8, 0.8);
        for (const char* bs : {"bsRFw", "bsRFch", "bsfs"}) gate.Range(bs, v[bs], 1.0, 1.3);
        for (const char* phi : {"auphiup", "auphirc", "auphiue", "auphirt", "auphirs", "auphirst", "auphiud",
                                "auphislide", "auphiupull1", "auphiupull2", "auphiuconn"})
            gate.AboveUpTo(phi, v[phi], 0, 1);
        // auphiri may not rise over the four classes, starting from 1.0.
        double previous = 1.0;
        for (int c = 1; c <= 4; ++c) {
            const std::string n = std::to_string(c);
            gate.AboveUpTo("auphiri" + n, v["auphiri" + n], 0, 1);
            gate.Require(v["auphiri" + n] <= previous, "auphiri" + n, "must not rise with a coarser fill class");
            previous = v["auphiri" + n];
            gate.AboveUpTo("aukslide" + n, v["aukslide" + n], 0, 1);
            gate.AboveUpTo("aukpull" + n, v["aukpull" + n], 0, 1);
        }
        // The creep and durability factors for each period and temperature are checked only for
        // products whose UseMultiRFcrd is set.
        if (r.UseMultiRFcrd()) {
            for (const char* f : {"RFcr60Y20C", "RFcr60Y30C", "RFcr120Y20C", "RFcr120Y30C"})
                gate.Range(f, v[f], 1.4, 3.0);
            for (const char* f : {"RFd60Y", "RFd120Y"}) gate.Range(f, v[f], 1.0, 1.15);
            gate.Require(v["RFcr120Y20C"] >= v["RFcr60Y20C"] && v["RFcr120Y30C"] >= v["RFcr60Y30C"], "RFcr120Y20C",
                         "120-year creep factors must be at least the 60-year ones");
            gate.Require(v["RFcr60Y30C"] >= v["RFcr60Y20C"] && v["RFcr120Y30C"] >= v["RFcr120Y20C"], "RFcr60Y30C",
                         "30 degree creep factors must be at least the 20 degree ones");
            gate.Require(v["RFd120Y"] >= v["RFd60Y"], "RFd120Y", "less than RFd60Y");
        }
    }
}

void CheckConnections(const TCatalogue& cat, TSeedErrors& errors) {
    std::map<std::string, const TSRWUnit*> units;
    for (const auto& row : cat.Units.Rows) units.emplace(row.Obj->OID(), row.Obj.get());
    std::map<std::string, const TReinforcement*> products;
    for (const auto& row : cat.Products.Rows) products.emplace(row.Obj->OID(), row.Obj.get());
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& row : cat.Connections.Rows) {
        const TConnection& c = *row.Obj;
        TGate gate(errors, cat.Connections.File, row.Line);
        const auto unit = units.find(c.SRWUnitRef());
        const auto product = products.find(c.ReinforcementRef());
        // Both references are reported separately; the block-unit check runs only for a found
        // unit.
        gate.Require(unit != units.end(), "SRWUnitRef", c.SRWUnitRef() + " names no unit of " + cat.Units.File);
        gate.Require(product != products.end(), "ReinforcementRef",
                     c.ReinforcementRef() + " names no product of " + cat.Products.File);
        if (unit != units.end())
            gate.Require(unit->second->UnitType() == 0, "SRWUnitRef",
                         "\"" + unit->second->Name() + "\" is not a block unit: only blocks have connections");
        // Recorded even for bad references, so the completeness check below counts only the pairs
        // written.
        gate.Require(pairs.emplace(c.SRWUnitRef(), c.ReinforcementRef()).second, "SRWUnitRef",
                     "a second row for the same unit and product");
        // The connection curve divides by LoadIP1.
        gate.Require(c.LoadIP1() > 0, "LoadIP1", "must be greater than 0");
        gate.Require(c.LoadIP2() > c.LoadIP1(), "LoadIP2", "must be greater than LoadIP1");
        gate.Require(c.MinConnectCapacity() >= 0, "MinConnectCapacity", "negative");
        gate.Require(c.ConnectCapacity() >= c.MinConnectCapacity(), "ConnectCapacity", "less than MinConnectCapacity");
        gate.Require(c.MaxConnectCapacity() >= c.ConnectCapacity(), "MaxConnectCapacity", "less than ConnectCapacity");
        if (product != products.end()) {
            const TReinforcement& r = *product->second;
            // The smallest of the four strengths bounds the maximum capacity.
            const double tult = std::min({r.ncTult(), r.aaTult(), r.bsTult(), r.auTult()});
            gate.Require(c.MaxConnectCapacity() <= tult, "MaxConnectCapacity",
                         "exceeds the product's strength " + NumberText(tult) + " kN/m");
        }
        gate.Range("ShearCapacity", c.ShearCapacity(), 0, 80, "kN/m");
        gate.Require(c.MaxShearCapacity() >= c.ShearCapacity(), "MaxShearCapacity", "less than ShearCapacity");
        gate.Range("ShearAngle", c.ShearAngle(), 0, 45, "degrees");
        gate.Range("CreepReduction", c.CreepReduction(), 1.0, 2.0);
    }
    // Each block unit needs a row for every product: three block units and four products need
    // twelve rows.
    for (const auto& urow : cat.Units.Rows) {
        if (urow.Obj->UnitType() != 0) continue;
        for (const auto& prow : cat.Products.Rows)
            if (!pairs.contains({urow.Obj->OID(), prow.Obj->OID()}))
                errors.Add(cat.Units.File, urow.Line, "Name",
                           "block unit \"" + urow.Obj->Name() + "\" has no connection with \"" + prow.Obj->Name() +
                               "\" in " + cat.Connections.File);
    }
}

void CheckStandardRows(const TCatalogue& cat, TSeedErrors& errors) {
    // One analysis type per standard and code.
    std::set<std::pair<std::string, int>> types;
    for (const auto& row : cat.AnalysisTypes.Rows) {
        const TAnalysisType& a = *row.Obj;
        TGate gate(errors, cat.AnalysisTypes.File, row.Line);
        gate.Range("Code", a.Code(), atConventional, atQuarrimesh);
        gate.Require(!a.Description().empty(), "Description", "empty");
        gate.Require(types.emplace(a.StandardRef(), a.Code()).second, "Code",
                     "a second row for this standard and code");
    }
    // The key under which the schema upgrade keeps only one row.
    std::set<std::tuple<std::string, int, std::string, std::string>> keys;
    for (const auto& row : cat.Criteria.Rows) {
        const TCriteria& c = *row.Obj;
        TGate gate(errors, cat.Criteria.File, row.Line);
        gate.Range("CriteriaType", c.CriteriaType(), ctEmpirical, ctDesign);
        gate.Range("AnalysisType", c.AnalysisType(), atConventional, atQuarrimesh);
        gate.Require(!c.Term().empty(), "Term", "empty");
        gate.Require(c.Operation() == ">=" || c.Operation() == "<=", "Operation", "must be \">=\" or \"<=\"");
        // mcEnum(-1) is what the row holds when its Measure text names no kind; the message quotes
        // that text.
        gate.Require(c.MeasureType() != mcEnum(-1), "Measure", "\"" + c.Measure() + "\" is no measure kind");
        gate.Require(keys.emplace(c.StandardRef(), c.AnalysisType(), c.Category(), c.Term()).second, "Term",
                     "a second row for this standard, analysis type, category and term");
    }
}

void CheckOptions(const TCatalogue& cat, TSeedErrors& errors) {
    std::set<std::string> keys;
    for (const auto& row : cat.Options.Rows) {
        TGate gate(errors, cat.Options.File, row.Line);
        gate.Require(!row.Obj->Key().empty(), "Key", "empty");
        // Keys are compared lower-cased, so Wedges and wedges clash, and a required option matches
        // in any case.
        gate.Require(keys.insert(Lower(row.Obj->Key())).second, "Key", row.Obj->Key() + " appears twice");
    }
    for (std::string_view key : kRequiredOptions)
        if (!keys.contains(std::string(key)))
            errors.Add(cat.Options.File, cat.Options.HeaderLine, "Key", "no row for option " + std::string(key));
}

} // namespace

// The reading order decides which file reports a repeated oid: the one read later.
TCatalogue ReadCatalogue(const std::string& folder, TSeedErrors& errors) {
    std::set<std::string> oids;
    TCatalogue cat;
    cat.Soils = ReadTable<TSoil>(folder, kSoilsFile, oids, errors);
    cat.DefaultSoils = ReadTable<TDefaultSoil>(folder, kDefaultSoilsFile, oids, errors);
    cat.Units = ReadTable<TSRWUnit>(folder, kFacingUnitsFile, oids, errors);
    cat.PanelTypes = ReadTable<TSRWPanel>(folder, kPanelTypesFile, oids, errors);
    cat.Products = ReadTable<TReinforcement>(folder, kProductsFile, oids, errors);
    cat.Connections = ReadTable<TConnection>(folder, kConnectionsFile, oids, errors);
    cat.AnalysisTypes = ReadTable<TAnalysisType>(folder, kAnalysisTypesFile, oids, errors);
    // The registration constructor sets the used value and the decimals.
    cat.Criteria = ReadTable<TCriteria>(folder, kCriteriaFile, oids, errors, {"UsedValue", "Decimals"});
    cat.Options = ReadTable<TOption>(folder, kOptionsFile, oids, errors);
    return cat;
}

// Every check runs whatever earlier ones found, so one run reports all problems; the cross-table
// checks use the tables even when their own rows failed.
void CheckCatalogue(const TCatalogue& catalogue, TSeedErrors& errors) {
    CheckSoils(catalogue, errors);
    CheckUnits(catalogue, errors);
    CheckPanelTypes(catalogue, errors);
    CheckProducts(catalogue, errors);
    CheckConnections(catalogue, errors);
    CheckStandardRows(catalogue, errors);
    CheckOptions(catalogue, errors);
}

} // namespace kelto::seed
