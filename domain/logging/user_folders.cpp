#include "domain/logging/user_folders.h"
