#pragma once
// The seed corpus the core writes itself: the seed project's file, a block
// definition file of a unit, a product and their connection, and a station
// import text, each into its folder (made when missing). 0, or 2 with the
// usage on standard error when the folders are not given.

#include <string>
#include <vector>

namespace kelto::fuzz {

int WriteSeeds(const std::vector<std::string>& folders);

} // namespace kelto::fuzz
