#include "domain/srw_const.h"

namespace kelto {
} // namespace kelto
