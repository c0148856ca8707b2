#pragma once
// The levelling pad a facing unit choice gives a wall.

namespace kelto {

class TWall;

// A base width or thickness that is not positive takes unitHeight, but
// never less than a nominal 6 inch levelling base. Every unit choice goes
// through it, whether the unit is assigned anew or copied onto the wall's
// existing one.
void FitLevellingPad(TWall& wall, double unitHeight);

} // namespace kelto
