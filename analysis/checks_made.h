#pragma once
// Which of a standard's registered checks an analysis of a wall makes. The
// engines check the connection and crest toppling of block facings alone,
// and a few registered rows no engine here checks at all: a minimum printed
// for such a check would read as one the design meets.

#include <string>

namespace kelto {

class TCriteria;
class TWall;

// Whether the engine of the standard code records results against c for the
// wall's panels. Under a code this does not know, every check is made.
bool MakesCheck(const std::string& code, const TCriteria& c, const TWall& wall);

} // namespace kelto
