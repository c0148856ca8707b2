#pragma once
// Every persisted domain class.

#include "domain/analysis_result.h"
#include "domain/analysis_type.h"
#include "domain/calc_detail.h"
#include "domain/criteria.h"
#include "domain/option.h"
#include "domain/project_template.h"
#include "domain/stability_result.h"
#include "domain/standard.h"
#include "domain/station.h"
#include "domain/version.h"
#include "domain/wall.h"
#include "domain/wall_criteria.h"
#include "domain/wall_panel.h"
