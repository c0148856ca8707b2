#pragma once
// The connection capacity against normal load of one product.

#include <QWidget>

namespace kelto {
class TBaseWallReinforcement;
}

namespace kelto::ui {

class TLoadChartView : public QWidget {
public:
    explicit TLoadChartView(QWidget* parent = nullptr);
    void SetReinforcement(const TBaseWallReinforcement* wr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TBaseWallReinforcement* FRein = nullptr;
};

} // namespace kelto::ui
