#pragma once
// The facing unit standing on its levelling pad, with both widths labelled.

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kelto {
class TBaseWallSRWUnit;
}

namespace kelto::ui {

class TBaseDiagramView : public QWidget {
public:
    // Pad thickness and extent in metres as the page's fields read now.
    using TPadReader = std::function<std::pair<std::optional<double>, std::optional<double>>()>;

    TBaseDiagramView(TPadReader reader, QWidget* parent = nullptr);
    void SetUnit(const TBaseWallSRWUnit* unit);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPadReader FReader;
    const TBaseWallSRWUnit* FUnit = nullptr;
};

} // namespace kelto::ui
