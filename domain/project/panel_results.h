#pragma once
// What every edit of a panel's inputs ends with, and what clearing a
// project's analysis does to each panel.

namespace kelto {

class TWallPanel;

// Both result lists and the calculation lines emptied, the panel pending,
// and the row (with the edit it holds, courses and layers included) and the
// result deletes stored in one transaction. Rows that did not change are
// not written. A panel marked deleted is left alone.
void ClearResultsAndStore(TWallPanel& panel);

} // namespace kelto
