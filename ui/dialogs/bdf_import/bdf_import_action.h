#pragma once
// "Import Block Definition File": asks for a file, merges it into the
// material library and says so.

namespace kelto::ui {

// Cancel in the file dialog does nothing; a failure raises with nothing stored.
void ExecuteBDFImport();

} // namespace kelto::ui
