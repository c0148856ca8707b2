#pragma once
// A caption that reads upwards beside a chart.

#include <QString>
#include <QWidget>

namespace kelto::ui {

class TVerticalCaption : public QWidget {
public:
    TVerticalCaption(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FText;
};

} // namespace kelto::ui
