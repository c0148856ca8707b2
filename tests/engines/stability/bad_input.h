#pragma once
// A table row of a refused input: how to spoil one value of a wall or panel
// and what the search then says.

#include <functional>

namespace kelto {
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::test {

struct TBadInput {
    const char* name;
    // Spoils one input and returns what puts it back.
    std::function<std::function<void()>(TWall&, TWallPanel&)> spoil;
    const char* message;
    bool warning;
};

template <typename Get, typename Set>
std::function<void()> Spoil(Get get, Set set, double bad) {
    const auto old = get();
    set(static_cast<decltype(old)>(bad));
    return [set, old] { set(old); };
}

} // namespace kelto::test
