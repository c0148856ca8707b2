#pragma once
// Which of a standard's registered checks an analysis makes, as each
// engine's registration row says: a minimum printed for a check no analysis
// makes would read as one the design meets.

#include <string>
#include <string_view>

namespace kelto {

class TCriteria;
class TWall;
class TWallPanel;
struct TStandardRegistration;

// The rows the engine serving the standard code registers; null for a code
// no engine here serves.
const TStandardRegistration* RegistrationOf(std::string_view code);

// Whether analysing panel under the standard code makes the check of c: its
// analysis type is the panel's (reinforced with layers, conventional
// without, common to both), a seismic row needs a wall that includes
// seismic loading, and every condition of its registration row holds. The
// stability rows count as made: the stability searches judge them. A row the
// registration lacks (the shipped Quarrimesh rows, a user's own) or a code
// no engine here serves is taken as made.
bool MakesCheck(const std::string& code, const TCriteria& c, const TWallPanel& panel);

// The same for the wall's criteria tables: the wall's own conditions as
// above, and some panel of the wall makes the check (its layers choose the
// analysis type, and it meets the row's conditions on a panel: its concrete
// fill, its layers, a barrier impact). A wall with no panel yet lists every
// check its own conditions leave open.
bool MakesCheck(const std::string& code, const TCriteria& c, const TWall& wall);

} // namespace kelto
