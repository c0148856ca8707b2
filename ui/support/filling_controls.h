#pragma once
// The flag a page or dialog sets while it fills its own controls, for the
// length of a scope: its handlers then store nothing. The flag gets back the
// value it had on every exit path, an exception included, so one error while
// filling never leaves a page that silently stores no further edit.

namespace kelto::ui {

class TFillingControls {
public:
    explicit TFillingControls(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    ~TFillingControls() { End(); }
    TFillingControls(const TFillingControls&) = delete;
    TFillingControls& operator=(const TFillingControls&) = delete;

    // Ends the filling before the scope does, for work that follows it.
    void End() {
        if (FEnded) return;
        FEnded = true;
        FFlag = FOld;
    }

private:
    bool& FFlag;
    bool FOld;
    bool FEnded = false;
};

} // namespace kelto::ui
