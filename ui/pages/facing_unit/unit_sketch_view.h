#pragma once
// The facing unit's cross-section, filled silver, fitted to the box.

#include <QWidget>

namespace kelto {
class TBaseWallSRWUnit;
}

namespace kelto::ui {

class TUnitSketchView : public QWidget {
public:
    explicit TUnitSketchView(QWidget* parent = nullptr);
    void SetUnit(const TBaseWallSRWUnit* unit);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBaseWallSRWUnit* FUnit = nullptr;
};

} // namespace kelto::ui
