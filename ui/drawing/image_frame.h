#pragma once
// The frame that shows one drawing on screen: a paint area with scroll bars
// and five buttons for zoom and fit. It owns no drawing; pages set their own
// OnItemSelect and OnItemDoubleClick handlers and the frame forwards clicks.

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "report/drawing/qt_draw_canvas.h"
#include "report/drawing/virtual_image.h"

class QScrollBar;
class QToolButton;

namespace kelto::ui {

class TVImageFrame : public QWidget {
    Q_OBJECT
public:
    explicit TVImageFrame(QWidget* parent = nullptr);
    ~TVImageFrame() override;

    void SetImage(report::TVirtualImage* image);
    report::TVirtualImage* Image() const { return FImage; }
    // Fits the drawing to the paint area, and again whenever the area
    // changes size until the user zooms; the owner repaints.
    void SetFit(report::TVirtualFit fit);
    void Refresh();
    // Run in place of repeating the last fit when a fitted drawing's paint
    // area changes size, for an owner whose fit depends on the drawing.
    std::function<void()> OnRefit;

    QWidget* PaintBox() const { return FPaintBox; }
    QScrollBar* HScrollBar() const { return FHScrollBar; }
    QScrollBar* VScrollBar() const { return FVScrollBar; }
    QToolButton* ZoomInButton() const { return FZoomIn; }
    QToolButton* ZoomOutButton() const { return FZoomOut; }
    QToolButton* FitButton() const { return FFit; }
    QToolButton* WidthButton() const { return FWidth; }
    QToolButton* HeightButton() const { return FHeight; }

    void UpdateScrollBars();

private:
    class PaintArea;
    friend class PaintArea;

    void Zoom(double step);
    bool FitDevice();
    void Fit(report::TVirtualFit fit);
    void Paint(QPainter& painter);
    void Resized();
    void Press(const QPoint& pos);
    void Move(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void Release(const QPoint& pos, Qt::KeyboardModifiers mods);
    void DoubleClick(const QPoint& pos, Qt::KeyboardModifiers mods);
    void Scrolled();

    report::TVirtualImage* FImage = nullptr;
    std::unique_ptr<report::TQtDrawCanvas> FCanvas;
    QPoint FMouse;
    QWidget* FPaintBox = nullptr;
    QScrollBar* FHScrollBar = nullptr;
    QScrollBar* FVScrollBar = nullptr;
    QToolButton* FZoomIn = nullptr;
    QToolButton* FZoomOut = nullptr;
    QToolButton* FFit = nullptr;
    QToolButton* FWidth = nullptr;
    QToolButton* FHeight = nullptr;
    bool FUpdating = false;
    // The fit a resize repeats; none once the user has zoomed.
    std::optional<report::TVirtualFit> FAutoFit;
    // The paint area's size at the last fit.
    QSize FFittedSize;
};

} // namespace kelto::ui
