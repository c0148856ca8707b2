#pragma once
// Stored names (client, project, wall) become parts of file and folder
// names; they were typed or loaded from files that no key filter saw, so
// every path built from them goes through here. The stored texts stay as
// they are.

#include <string>
#include <string_view>

namespace kelto {

// name with \ / : * ? " < > | and every control character replaced by "_".
// May be empty; each caller decides what an empty part becomes.
std::string SafePathPart(std::string_view name);

// Whether part may be used as a folder component: not empty and not made
// of dots only ("." and ".." would climb or stay).
bool UsableFolderPart(std::string_view part);

} // namespace kelto
