/*
 * Records every message box the page logic shows and answers each one from a queue of scripted
 * button results, taken in the order the boxes appear.
 */
#pragma once
// Boxes the page logic shows, recorded and answered from a script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/logic/message.h"

namespace kelto::test {

struct TRecordedBoxes {
    std::vector<ui::TMessage> Shown;
    std::deque<int> Answers;

    // The returned function captures this, so the boxes object must outlive every table that holds
    // it.
    std::function<int(const ui::TMessage&)> Asker() {
        return [this](const ui::TMessage& m) {
            Shown.push_back(m);
            // When the script runs out, each box gets its own default button, as pressing Enter
            // would.
            if (Answers.empty()) return m.DefaultButton();
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        };
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : Shown) out.push_back(m.Text);
        return out;
    }
};

} // namespace kelto::test
