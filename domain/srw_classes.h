#pragma once
// The persisted domain classes.

#include "domain/connection.h"
#include "domain/default_soil.h"
#include "domain/reinforcement.h"
#include "domain/soil.h"
#include "domain/srw_panel.h"
#include "domain/srw_unit.h"
