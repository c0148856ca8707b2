#pragma once
// Written from repeated.py with the second table's middle row edited.
inline const TRow kFirst[] = {
    {1, 0.5, true},
    {2, 0.25, false},
};
inline const TRow kSecond[] = {
    {1, 0.5, true},
    {2, 0.26, false},
    {3, 0.125, false},
};
