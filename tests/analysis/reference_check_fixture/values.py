#!/usr/bin/env python3
"""Two rows and a loose value, one of which values_table.h holds one digit off."""
print("// rows")
print("    {1, 0.5, true},")
print("    {2, 0.25, false},")
print("loose:", repr(1 / 3))
