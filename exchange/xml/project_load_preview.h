#pragma once
// What the project load dialog shows of a file before anything is loaded.

#include <string>

namespace kelto {

class TKeltoXML;

struct TProjectLoadPreview {
    bool Valid = false;
    std::string Client;
    // "<project name> [Rev. <file's revision>]"
    std::string ProjectTitle;
    // The dialog's prompt, lines separated by "\r\n\t" as the program words them.
    std::string Prompt;
    bool NewProjectEnabled = false;
    bool NewRevisionEnabled = false;
};

// Reads the loaded document's project and revision and looks the project up
// in the database; changes nothing. Raises what reading a value raises.
TProjectLoadPreview PreviewProjectFile(TKeltoXML& xml);

} // namespace kelto
