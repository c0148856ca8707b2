#pragma once
// The 200 mm block and the geogrid product of the worked-example walls that
// several test fixtures and the benchmarks share.

#include <memory>

#include "domain/project/wall.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto::test {

// A 200 x 450 x 300 mm unit of 59.4 kg with its shear properties; the
// caller sets the batter and anything else its wall needs.
inline std::unique_ptr<TWallSRWUnit> ExampleBlockUnit(int unitType) {
    auto unit = std::make_unique<TWallSRWUnit>();
    unit->SetUnitType(unitType);
    unit->SetHeight(0.2);
    unit->SetDepth(0.3);
    unit->SetWidth(0.45);
    unit->SetCopingHeight(0.1);
    unit->SetCenterOfGravity(0.15);
    unit->SetMass(59.4);
    unit->SetShearCapacity(5.0);
    unit->SetMaxShearCapacity(30.0);
    unit->SetShearAngle(30);
    return unit;
}

// Adds the geogrid product of strength tult to wall (not saved), with its
// reduction factors, interaction coefficients and connection capacities.
inline TWallReinforcement* AddExampleGeogrid(TWall& wall, double tult) {
    TWallReinforcement* rein = wall.AddReinforcement();
    rein->SetTult(tult);
    rein->SetCreep(1.6);
    rein->SetDurability(1.1);
    rein->SetInstallDamage(1.05);
    rein->SetSlidingCoeff(0.8);
    rein->SetPulloutCoeff(0.85);
    rein->SetMinConnectCapacity(5.0);
    rein->SetConnectCapacity(8.0);
    rein->SetLoadIP1(10.0);
    rein->SetMaxConnectCapacity(12.0);
    rein->SetLoadIP2(20.0);
    rein->SetMaxShearCapacity(15.0);
    return rein;
}

} // namespace kelto::test
