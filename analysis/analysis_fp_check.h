#pragma once
// Analysis results must be computed with IEEE semantics: NaN and infinity
// carry meaning in the checks, and operations must not be reassociated.

#if defined(__FAST_MATH__)
#error "The analysis code must not be built with -ffast-math"
#endif
#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__ == 1
#error "The analysis code must not be built with -ffinite-math-only"
#endif
