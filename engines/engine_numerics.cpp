#include "engines/engine_numerics.h"
