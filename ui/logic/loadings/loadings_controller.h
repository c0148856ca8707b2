#pragma once
// The loadings page's edits over one wall, free of any toolkit: slope,
// crest offset, surcharges and their offsets, the traffic surcharge, and
// copying loads between panels. Every edit is stored at once and puts the
// panels it changes back to pending, all of one edit in one transaction;
// an edit that fails to store leaves every panel as the database holds it.

#include <functional>
#include <string>
#include <vector>

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::ui {

struct TLoadingsServices {
    // A warning beep followed by the information box.
    std::function<void(const std::string&)> Refuse;
    // The information beep after a bulk command.
    std::function<void()> Done;
    // The Yes/No question with its beep; true for Yes.
    std::function<bool(const std::string&)> Confirm;
    // An edit failed to store and the panels were read back: what the page
    // shows of them is shown again (before the failure is reported).
    std::function<void()> Reloaded;
};

inline constexpr const char* kLiveOffsetText = "Live offset must either be zero or >= Crest offset.";
inline constexpr const char* kDeadOffsetText = "Dead offset must either be zero or >= Crest offset.";
inline constexpr const char* kPasteQuestionText =
    "This will replace existing slope and load values in selected panels.\r\nAre you sure?";
inline constexpr const char* kAbutSlopeText = "Abutment not possible on infinite slope";
inline constexpr const char* kAbutOffsetText =
    "Abutment offset must be greater than 1/2 the pad width and past any slope";

// The four BS 8006 abutment fields, in internal units.
struct TAbutmentValues {
    double Width = 0;
    double Offset = 0;
    double StripLoad = 0;
    double HorzShear = 0;
};

// Converts the equivalent traffic height into the live load it stands for.
inline constexpr double kHeqLoadFactor = 19.67;

// Half away from zero to four decimals.
double Round4(double v);

class TLoadingsController {
public:
    TLoadingsController(TWall& wall, TLoadingsServices services);

    TWall& Wall() const { return FWall; }

    // selected: the drawing's marks, one per panel. Each setter returns
    // false when it refused the value and changed nothing.
    bool SetSlope(const std::vector<bool>& selected, TWallPanel* current, double degrees);
    bool SetCrestOffset(const std::vector<bool>& selected, TWallPanel* current, double offset, bool aashto);
    // A load pushes down on the backfill: a negative one is refused here,
    // where it is typed, rather than by the analysis later. So is an offset
    // that would put a load in front of the wall.
    bool SetLiveLoad(const std::vector<bool>& selected, double load);
    bool SetDeadLoad(const std::vector<bool>& selected, double load);
    bool SetLiveOffset(const std::vector<bool>& selected, TWallPanel* current, double offset);
    bool SetDeadOffset(const std::vector<bool>& selected, TWallPanel* current, double offset);
    // The traffic surcharge of the selected panels: on with heq, or off.
    // A negative height (a negative live load) is refused: false, nothing
    // changed.
    bool StoreHeq(const std::vector<bool>& selected, bool on, double heq);
    // The "HEQ" criterion's value, or nothing.
    bool HeqCriterion(double& value) const;

    // Barrier impact on the selected panels; a real change is stored.
    void SetImpact(const std::vector<bool>& selected, bool on);
    // "Copy Crest Offsets": each selected panel's live offset takes its
    // crest offset; a real change is stored.
    void CopyCrestOffsets(const std::vector<bool>& selected);
    // The abutment check on the current panel with what the fields hold;
    // returns what the fields show afterwards. A real change is stored. A
    // negative strip load or horizontal shear on an abutment is refused:
    // the panel keeps what it holds and the fields show it again.
    TAbutmentValues CheckAbutment(TWallPanel* current, TAbutmentValues fields);
    // "Abutment" clicked: the flag, then the check.
    TAbutmentValues SetAbutment(TWallPanel* current, bool on, TAbutmentValues fields);
    // "Width" left: the width, the offset pushed past half of it, the check.
    TAbutmentValues SetAbutmentWidth(TWallPanel* current, TAbutmentValues fields);

    void CopyLoads(const TWallPanel* from, TWallPanel* to);
    void CopyFromSide(TWallPanel* current, bool left);
    void Extend(TWallPanel* current, bool left);
    // Alt+Left / Alt+Right: the current panel's loads onto its neighbour.
    void CopyToSide(TWallPanel* current, bool left);
    // Paste into every selected panel but the copied one, after the question.
    void Paste(const std::vector<bool>& selected, const TWallPanel* copied);
    // Clears every selected panel but the copied one.
    void Clear(const std::vector<bool>& selected, const TWallPanel* copied);
    void ClearPanel(TWallPanel* panel);

private:
    int IndexOf(const TWallPanel* panel) const;
    TAbutmentValues CheckAbutmentFrom(TWallPanel* p, TAbutmentValues f, bool wasOn);
    // Runs f, storing every panel it changes in one transaction; should it
    // fail, the panels are read back and the page is told.
    template <class F>
    void InOneCommit(F&& f);
    template <class F>
    void ForSelected(const std::vector<bool>& selected, F&& f);

    TWall& FWall;
    TLoadingsServices FServices;
};

} // namespace kelto::ui
