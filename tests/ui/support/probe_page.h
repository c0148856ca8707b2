/*
 * Stands in for a real wall page. Each override counts or logs its call in public fields that
 * tests read and reset directly, and Calls keeps the order of InitDisplay, Save, AfterShow and
 * ShortcutCommand. InitDisplay runs the base first, so Wall() holds the wall, and then posts the
 * after-show step. AfterShow records whether the page was visible when that step arrived.
 */
#pragma once
// A wall page for tests: records every protocol call and answers with the
// keys it is given.

#include <QMenu>

#include <string>
#include <vector>

#include "ui/wall_editor/wall_page.h"

namespace kelto::test {

class TProbePage : public ui::TWallPage {
public:
    TProbePage(int index, QWidget* parent) : ui::TWallPage(parent), Index(index) {
        setObjectName(QString("ProbePage%1").arg(index));
    }

    void InitDisplay(TWall* awall) override {
        ui::TWallPage::InitDisplay(awall);
        ++InitDisplays;
        Calls.push_back("InitDisplay");
        PostAfterShow();
    }
    bool Save(TWall* awall) override {
        ++Saves;
        SavedWith.push_back(awall);
        Calls.push_back("Save");
        return true;
    }
    void Clear() override {
        ui::TWallPage::Clear();
        ++Clears;
    }
    // Hands back Keys whole, replacing whatever array the frame passed in.
    void DefineShortcuts(TShortcutArray& scuts) override { scuts = Keys; }
    void AfterShow() override {
        AfterShows.push_back(isVisible());
        Calls.push_back("AfterShow");
    }
    void ShortcutCommand(int code, QObject*) override {
        Commands.push_back(code);
        Calls.push_back("ShortcutCommand");
    }

    const int Index;
    TShortcutArray Keys;
    int InitDisplays = 0;
    int Saves = 0;
    int Clears = 0;
    std::vector<TWall*> SavedWith;
    std::vector<bool> AfterShows;
    std::vector<int> Commands;
    std::vector<std::string> Calls;
};

} // namespace kelto::test
