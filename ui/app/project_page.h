#pragma once
// The project information page, a placeholder that shows the project's name
// until the page itself is built.

#include <QWidget>

class QLabel;

namespace kelto {
class TProject;
}

namespace kelto::ui {

class TProjInfoFrame : public QWidget {
public:
    explicit TProjInfoFrame(QWidget* parent = nullptr);
    void InitDisplay(TProject* project);
    bool Save(TProject* project);
    void ShowFolder();

private:
    QLabel* FName = nullptr;
};

} // namespace kelto::ui
