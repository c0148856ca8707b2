#pragma once
// Written from values.py with the second row's value one digit off.
inline const TRow kRows[] = {
    {1, 0.5, true},
    {2, 0.26, false},
};
inline constexpr double kLoose = 0.3333333333333333;
