#pragma once
// The schema version: the program's number, a fresh database at that number,
// and the step-by-step upgrade of older databases.

#include <string>
#include <string_view>

namespace kelto {

// major × 1000 + minor of a file version text: the leading digits, then the
// digits after the first non-digit ("6.21.0.0" → 6021, "1.32.3.5602" → 1032).
int ProgramNumber(std::string_view fileVersion);

// Creates a new database file with every persisted class's table and one
// version row at programNumber, time-stamped now.
void CreateFreshDatabase(const std::string& path, int programNumber);

} // namespace kelto
