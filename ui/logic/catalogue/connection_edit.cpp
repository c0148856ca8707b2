#include "ui/logic/catalogue/connection_edit.h"

namespace kelto::ui {

namespace {

using C = TBaseConnection;

const TConnField kFields[] = {
    {"MinCapacityEdit", "Min. Connection Capacity", &C::MinConnectCapacity, &C::SetMinConnectCapacity, mcper, 0},
    {"Load1Edit", "Normal Load (IP-1)", &C::LoadIP1, &C::SetLoadIP1, mcper, 0},
    {"CapacityEdit", "Conn. Capacity (IP-1)", &C::ConnectCapacity, &C::SetConnectCapacity, mcper, 0},
    {"Load2Edit", "Normal Load (IP-2)", &C::LoadIP2, &C::SetLoadIP2, mcper, 0},
    {"MaxCapacityEdit", "Max. Conn Capacity (IP-2)", &C::MaxConnectCapacity, &C::SetMaxConnectCapacity, mcper, 0},
    {"InitShearEdit", "Initial Shear", &C::ShearCapacity, &C::SetShearCapacity, mcper, 1},
    {"ShearEdit", "Shear Angle", &C::ShearAngle, &C::SetShearAngle, mcdeg, 1},
    {"MaxShearEdit", "Maximum Shear", &C::MaxShearCapacity, &C::SetMaxShearCapacity, mcper, 1},
    {"CreepReductionEdit", "Creep Reduction at Connection (AASHTO)", &C::CreepReduction, &C::SetCreepReduction, mcnop,
     2},
};

} // namespace

std::span<const TConnField> ConnectionFields() { return kFields; }

TConnTexts ConnectionTexts(const TBaseConnection* conn) {
    TConnTexts texts;
    for (const TConnField& f : kFields) texts[f.Name] = FormatMeasure(f.Kind, 2, false, conn ? (conn->*f.Get)() : 0.0);
    return texts;
}

void ApplyConnectionTexts(TBaseConnection& conn, const TConnTexts& texts) {
    for (const TConnField& f : kFields) {
        const auto it = texts.find(f.Name);
        const std::optional<double> shown = it == texts.end() ? std::nullopt : ParseDisplayNumber(it->second);
        (conn.*f.Set)(shown ? FromDisplayUnits(f.Kind, *shown) : 0.0);
    }
}

bool ConnectionGroupsEnabled(bool unitSelected, bool reinSelected, bool unitReadOnly, bool reinReadOnly) {
    return unitSelected && reinSelected && !(unitReadOnly && reinReadOnly);
}

} // namespace kelto::ui
