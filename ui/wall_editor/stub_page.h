#pragma once
// A wall page not built yet: its caption and the wall's title.

#include "ui/wall_editor/wall_page.h"

class QLabel;

namespace kelto::ui {

class TStubPage : public TWallPage {
public:
    TStubPage(int index, QWidget* parent = nullptr);
    void InitDisplay(TWall* awall) override;
    void Clear() override;
    // No keys; the stability page leaves the array as it is.
    void DefineShortcuts(TShortcutArray& scuts) override;

private:
    int FIndex;
    QLabel* FWallTitle = nullptr;
};

} // namespace kelto::ui
