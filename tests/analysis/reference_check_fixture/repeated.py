#!/usr/bin/env python3
"""Two tables that share their first rows; repeated_table.h holds the
second table with its middle row edited, while the first table still holds
the printed row."""
print("inline const TRow kFirst[] = {")
print("    {1, 0.5, true},")
print("    {2, 0.25, false},")
print("};")
print("inline const TRow kSecond[] = {")
print("    {1, 0.5, true},")
print("    {2, 0.25, false},")
print("    {3, 0.125, false},")
print("};")
