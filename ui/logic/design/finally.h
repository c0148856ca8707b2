#pragma once
// A closing step run on every way out of a scope.

#include <exception>
#include <utility>

namespace kelto::ui {

// Runs a closing step on every way out, also when an exception passes; a
// fault inside the closing step itself must not end the program while
// another exception is on its way.
template <typename F>
class TFinally {
public:
    explicit TFinally(F f) : FStep(std::move(f)) {}
    ~TFinally() {
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FStep();
            } catch (...) {
            }
        } else {
            FStep();
        }
    }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F FStep;
    int FUncaught = std::uncaught_exceptions();
};

} // namespace kelto::ui
