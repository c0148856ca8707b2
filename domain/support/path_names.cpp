/*
 * Cleans stored names into path parts byte by byte, and tells whether a cleaned part may serve as
 * a folder.
 */
#include "domain/support/path_names.h"

#include <algorithm>

namespace kelto {

std::string SafePathPart(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, so UTF-8 letters stay intact.
        if (u < 0x20 || u == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    return result;
}

bool UsableFolderPart(std::string_view part) {
    return !part.empty() && !std::all_of(part.begin(), part.end(), [](char c) { return c == '.'; });
}

} // namespace kelto
