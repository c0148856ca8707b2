#include "domain/persisted_classes.h"

#include <vector>

namespace kelto {

// One explicit list: self-registering statics in a static library would be
// dropped by the linker when nothing else references their unit.
std::span<const TTableDef* const> PersistedClasses() {
    static const std::vector<const TTableDef*> classes = {
    };
    return classes;
}

} // namespace kelto
