#include "analysis/analysis_fp_check.h"
