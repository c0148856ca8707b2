#pragma once
// The options dialog's decisions: the values it stores under which keys,
// the report image's size limit and copy, and the panel schedule text.

#include <string>
#include <vector>

namespace kelto {
class TSRWGlobalData;
class TWall;
} // namespace kelto

namespace kelto::ui {

struct TOptionsValues {
    bool VerticalForces = false;
    bool PassivePressure = false;
    std::string Wedges;
    bool EntryPoints10 = false;
    std::string ProjectRoot;
    std::string CompanyName;
    std::string CompanyAddress;
    // The copy in the settings folder, or empty.
    std::string ImagePath;

    bool operator==(const TOptionsValues&) const = default;
};

// What the dialog shows of the global option values.
TOptionsValues CurrentOptions(const TSRWGlobalData& global);
// The whole text as a whole number, else 20.
int WedgesCount(const std::string& text);
// The refusal of a wedges count outside what the searches take, naming the
// bound; empty when it stands. Text that is no number stands: it is stored
// as typed and counts 20.
std::string WedgesRefusal(const std::string& text);
// Sets the global values, then each of the eight option rows (appended
// when missing), and stores the option list; values that are the current
// ones (CurrentOptions) store nothing. A wedges count WedgesRefusal
// refuses raises TKeltoWarning with its text, and nothing changes. A change of an analysis switch
// (vertical forces, passive pressure, wedges, entry points) also clears the
// results of every panel of the open project and stores them pending.
void StoreOptions(TSRWGlobalData& global, const TOptionsValues& values);
// Blanks and control characters removed from both ends.
std::string Trimmed(const std::string& text);

inline constexpr int kMaxImageWidth = 700;
inline constexpr int kMaxImageHeight = 900;
inline constexpr const char* kImageTooLarge =
    "Image is too large, please use an image no larger than 700 pixels wide by 900 pixels high";
inline bool ImageTooLarge(int width, int height) { return width > kMaxImageWidth || height > kMaxImageHeight; }
// settingsFolder + "/" + the chosen file's name.
std::string ReportImagePath(const std::string& settingsFolder, const std::string& chosen);
// Copies source to target byte for byte, replacing an older target; when
// both name one file nothing is done. Raises on a failed copy.
void CopyReportImage(const std::string& source, const std::string& target);

inline constexpr const char* kNoWallShown = "No wall is currently on display";
inline constexpr const char* kScheduleCode = "Please enter a code - must be 8 characters";

struct TSchedulePanel {
    double Height = 0;
    // Metres: the first layer's width, each layer's elevation.
    std::vector<double> LayerWidths;
    std::vector<double> LayerElevations;
};

// The panels of a wall in panel order.
std::vector<TSchedulePanel> SchedulePanels(TWall& wall);
// One line per panel, each ending in CR LF; code is the trimmed code.
std::string PanelSchedule(const std::string& code, const std::vector<TSchedulePanel>& panels);

} // namespace kelto::ui
