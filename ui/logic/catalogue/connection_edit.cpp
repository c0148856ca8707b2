/*
 * Drives the connection dialog through one table of fields, each tying an edit's object name to a
 * getter, a setter, a unit kind and a range row. ConnectionTexts formats a connection into texts
 * keyed by those names. ConnectionRefusal checks the texts field by field and then across fields.
 * ApplyConnectionTexts writes them back, reading anything unreadable as 0, so the check must come
 * first.
 */
#include "ui/logic/catalogue/connection_edit.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "domain/catalogue/input_ranges.h"

namespace kelto::ui {

namespace {

using C = TBaseConnection;

// Table order is the order of the checks, so the first bad field in this order is the one refused;
// the Group number places each field in the dialog's groups.
const TConnField kFields[] = {
    {"MinCapacityEdit", "Min. Connection Capacity", &C::MinConnectCapacity, &C::SetMinConnectCapacity, mcper, 0,
     "conn.mincapacity"},
    {"Load1Edit", "Normal Load (IP-1)", &C::LoadIP1, &C::SetLoadIP1, mcper, 0, "conn.load1"},
    {"CapacityEdit", "Conn. Capacity (IP-1)", &C::ConnectCapacity, &C::SetConnectCapacity, mcper, 0, "conn.capacity"},
    {"Load2Edit", "Normal Load (IP-2)", &C::LoadIP2, &C::SetLoadIP2, mcper, 0, "conn.load2"},
    {"MaxCapacityEdit", "Max. Conn Capacity (IP-2)", &C::MaxConnectCapacity, &C::SetMaxConnectCapacity, mcper, 0,
     "conn.maxcapacity"},
    {"InitShearEdit", "Initial Shear", &C::ShearCapacity, &C::SetShearCapacity, mcper, 1, "conn.shear"},
    {"ShearEdit", "Shear Angle", &C::ShearAngle, &C::SetShearAngle, mcdeg, 1, "conn.shearangle"},
    {"MaxShearEdit", "Maximum Shear", &C::MaxShearCapacity, &C::SetMaxShearCapacity, mcper, 1, "conn.maxshear"},
    {"CreepReductionEdit", "Creep Reduction at Connection (AASHTO)", &C::CreepReduction, &C::SetCreepReduction, mcnop,
     2, "conn.creep"},
};

} // namespace

std::span<const TConnField> ConnectionFields() { return kFields; }

TConnTexts ConnectionTexts(const TBaseConnection* conn) {
    TConnTexts texts;
    // Keys are assigned, not appended, so the map ends with exactly one text per table field.
    for (const TConnField& f : kFields) texts[f.Name] = FormatMeasure(f.Kind, 2, false, conn ? (conn->*f.Get)() : 0.0);
    return texts;
}

void ApplyConnectionTexts(TBaseConnection& conn, const TConnTexts& texts) {
    for (const TConnField& f : kFields) {
        const auto it = texts.find(f.Name);
        // A missing key and a text that does not parse both become 0 here.
        const std::optional<double> shown = it == texts.end() ? std::nullopt : ParseDisplayNumber(it->second);
        (conn.*f.Set)(shown ? FromDisplayUnits(f.Kind, *shown) : 0.0);
    }
}

std::optional<TConnRefusal> ConnectionRefusal(const TConnTexts& texts) {
    for (const TConnField& f : kFields) {
        const auto it = texts.find(f.Name);
        const std::optional<double> shown = it == texts.end() ? std::nullopt : ParseDisplayNumber(it->second);
        // A cleared or mistyped field is refused with its range, never read
        // as 0.
        const double value = shown ? FromDisplayUnits(f.Kind, *shown) : std::nan("");
        // InputRefusal gets the range row's name and the value in base units; the first refusal
        // ends the walk.
        if (auto text = InputRefusal(f.Range, value)) return TConnRefusal{f.Name, std::move(*text)};
    }
    // Each capacity grows with the normal load up to its maximum: an
    // envelope folding back, or a maximum shear below the initial one, is a
    // slip of the hand.
    const auto value = [&texts](const char* name) {
        // The find and both dereferences rely on the loop above: every name asked for is in the
        // table, and its text was present and parsed, or the function already returned.
        const TConnField& f = *std::find_if(std::begin(kFields), std::end(kFields),
                                            [name](const TConnField& c) { return std::string_view(c.Name) == name; });
        return FromDisplayUnits(f.Kind, *ParseDisplayNumber(texts.at(name)));
    };
    const TConnectionEnvelope envelope{value("MinCapacityEdit"), value("CapacityEdit"), value("MaxCapacityEdit"),
                                       value("Load1Edit"), value("Load2Edit")};
    // The envelope check names one offending point, which picks the edit to report; any point
    // other than Capacity or Load2 goes to the maximum capacity field.
    if (auto refusal = EnvelopeRefusal(envelope)) {
        const char* field = refusal->Point == TEnvelopePoint::Capacity ? "CapacityEdit"
                            : refusal->Point == TEnvelopePoint::Load2  ? "Load2Edit"
                                                                       : "MaxCapacityEdit";
        return TConnRefusal{field, std::move(refusal->Text)};
    }
    // Max shear is compared only after the envelope, so an envelope fault is reported first.
    if (auto text = MaxBelowMinRefusal("conn.maxshear", value("MaxShearEdit"), "conn.shear", value("InitShearEdit")))
        return TConnRefusal{"MaxShearEdit", std::move(*text)};
    return std::nullopt;
}

bool ConnectionGroupsEnabled(bool unitSelected, bool reinSelected, bool unitReadOnly, bool reinReadOnly) {
    // For example, a read-only unit with an editable reinforcement enables the groups; both
    // read-only, or either not selected, disables them.
    return unitSelected && reinSelected && !(unitReadOnly && reinReadOnly);
}

} // namespace kelto::ui
