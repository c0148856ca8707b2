#include "ui/drawing/image_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "report/drawing/scroll_math.h"
#include "ui/support/error_policy.h"
#include "ui/support/filling_controls.h"

namespace kelto::ui {

using report::TVirtualFit;

class TVImageFrame::PaintArea : public QWidget {
public:
    explicit PaintArea(TVImageFrame* frame) : QWidget(frame), FFrame(frame) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        FFrame->Paint(painter);
    }
    void resizeEvent(QResizeEvent*) override { FFrame->Resized(); }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) FFrame->Press(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        FFrame->Move(e->position().toPoint(), e->buttons(), e->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) FFrame->Release(e->position().toPoint(), e->modifiers());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) FFrame->DoubleClick(e->position().toPoint(), e->modifiers());
    }

private:
    TVImageFrame* FFrame;
};

namespace {

// Button pictures drawn here: a plus, a minus, a box, and arrows across and
// up and down.
QIcon Glyph(int kind) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QPen(Qt::black, 2));
    switch (kind) {
    case 0:
        p.drawLine(3, 8, 13, 8);
        p.drawLine(8, 3, 8, 13);
        break;
    case 1: p.drawLine(3, 8, 13, 8); break;
    case 2: p.drawRect(3, 3, 10, 10); break;
    case 3:
        p.drawLine(2, 8, 14, 8);
        p.drawLine(2, 8, 5, 5);
        p.drawLine(2, 8, 5, 11);
        p.drawLine(14, 8, 11, 5);
        p.drawLine(14, 8, 11, 11);
        break;
    default:
        p.drawLine(8, 2, 8, 14);
        p.drawLine(8, 2, 5, 5);
        p.drawLine(8, 2, 11, 5);
        p.drawLine(8, 14, 5, 11);
        p.drawLine(8, 14, 11, 11);
        break;
    }
    return QIcon(pix);
}

QToolButton* Button(QWidget* parent, int glyph, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(Glyph(glyph));
    b->setToolTip(tip);
    b->setFixedSize(23, 22);
    b->setAutoRaise(true);
    return b;
}

report::TSelectInput InputOf(Qt::KeyboardModifiers mods) {
    return {mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier), true};
}

} // namespace

TVImageFrame::TVImageFrame(QWidget* parent) : QWidget(parent) {
    FPaintBox = new PaintArea(this);
    FCanvas = std::make_unique<report::TQtDrawCanvas>(FPaintBox, false);
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    FZoomIn = Button(this, 0, tr("Zoom in"));
    FZoomOut = Button(this, 1, tr("Zoom out"));
    FFit = Button(this, 2, tr("Fit"));
    FWidth = Button(this, 3, tr("Fit width"));
    FHeight = Button(this, 4, tr("Fit height"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(FPaintBox, 0, 0);
    grid->addWidget(FVScrollBar, 0, 1);
    grid->addWidget(FHScrollBar, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 0, 4);
    for (QToolButton* b : {FZoomIn, FZoomOut, FFit, FWidth, FHeight}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    // The bars keep their room while hidden: showing one must not change
    // the paint area, whose change of size refits the drawing, which may
    // hide the bar again, without end.
    for (QScrollBar* bar : {FHScrollBar, FVScrollBar}) {
        QSizePolicy policy = bar->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        bar->setSizePolicy(policy);
        bar->hide();
    }

    connect(FZoomIn, &QToolButton::clicked, this, [this] { Zoom(0.5); });
    connect(FZoomOut, &QToolButton::clicked, this, [this] { Zoom(-0.5); });
    connect(FFit, &QToolButton::clicked, this, [this] { Fit(TVirtualFit::fitBoth); });
    connect(FWidth, &QToolButton::clicked, this, [this] { Fit(TVirtualFit::fitWidth); });
    connect(FHeight, &QToolButton::clicked, this, [this] { Fit(TVirtualFit::fitHeight); });
    connect(FHScrollBar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    connect(FVScrollBar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
}

TVImageFrame::~TVImageFrame() {
    if (FImage && FImage->Canvas() == FCanvas.get()) FImage->SetCanvas(nullptr);
}

void TVImageFrame::SetImage(report::TVirtualImage* image) {
    if (FImage && FImage->Canvas() == FCanvas.get()) FImage->SetCanvas(nullptr);
    FImage = image;
    FAutoFit.reset();
    if (FImage) FImage->SetCanvas(FCanvas.get());
}

// A drawing whose fixed parts (the elevation's legend box) need a wider
// window than the paint area holds at the screen's resolution is shown on a
// coarser device, as its report picture is, so that they show whole; any
// other keeps the screen's resolution. True when the resolution changed.
bool TVImageFrame::FitDevice() {
    const double before = FCanvas->DeviceScale();
    FCanvas->SetDeviceScale(1.0);
    double shrink = 1.0;
    if (FImage && FImage->Canvas() == FCanvas.get()) {
        FImage->GetDrawingExtents();
        int minWidth = 0, minHeight = 0;
        FImage->MinimumWindow(minWidth, minHeight);
        const double k = FCanvas->PixelsPerUnit();
        if (minWidth > 0 && FPaintBox->width() > 0) shrink = std::min(shrink, FPaintBox->width() / k / minWidth);
        if (minHeight > 0 && FPaintBox->height() > 0) shrink = std::min(shrink, FPaintBox->height() / k / minHeight);
    }
    FCanvas->SetDeviceScale(shrink);
    return shrink != before;
}

void TVImageFrame::SetFit(TVirtualFit fit) {
    if (!FImage) return;
    FAutoFit = fit;
    // Fitted at the screen's resolution first: the window a drawing asks for
    // may depend on the fit's mode, window and scale (the cross-section's
    // labels), and those left by an earlier fit may be another mode's.
    FCanvas->SetDeviceScale(1.0);
    FImage->SetFit(fit, FPaintBox->width(), FPaintBox->height());
    FitDevice();
    FImage->SetFit(fit, FPaintBox->width(), FPaintBox->height());
    FFittedSize = FPaintBox->size();
    UpdateScrollBars();
}

// The owner calls this after a change of the drawing, such as a selection
// that brings in the legend.
void TVImageFrame::Refresh() {
    if (FImage && FitDevice()) {
        FImage->GetWindowExtents(FPaintBox->width(), FPaintBox->height());
        UpdateScrollBars();
    }
    FPaintBox->update();
}

void TVImageFrame::Fit(TVirtualFit fit) {
    SetFit(fit);
    Refresh();
}

void TVImageFrame::Zoom(double step) {
    if (!FImage) return;
    FAutoFit.reset();
    FImage->AdjustZoom(step, step);
    FImage->GetWindowExtents(FPaintBox->width(), FPaintBox->height());
    UpdateScrollBars();
    Refresh();
}

void TVImageFrame::UpdateScrollBars() {
    if (!FImage || FImage->VirtualWidth() == 0) return;
    TFillingControls updating(FUpdating);
    const auto apply = [](QScrollBar* bar, const report::TScrollBarState& s) {
        bar->setRange(0, std::max(0, s.max - s.pageSize));
        bar->setPageStep(s.pageSize);
        bar->setSingleStep(std::max(1, s.singleStep));
        if (s.reset) bar->setValue(0);
        bar->setVisible(s.visible);
        bar->setEnabled(s.visible);
    };
    const auto h = report::UpdateScrollBar(FImage->ScaledWidth(), FImage->LWinWidth());
    apply(FHScrollBar, h);
    if (h.reset) FImage->HScrollTo(0);
    const auto v = report::UpdateScrollBar(std::max(0, FImage->ScaledHeight()), FImage->LWinHeight());
    apply(FVScrollBar, v);
    if (v.reset) FImage->VScrollTo(0);
}

void TVImageFrame::Scrolled() {
    if (FUpdating || !FImage) return;
    // Qt keeps the position within 0 .. scaled size less the window.
    FImage->HScrollTo(FHScrollBar->value());
    FImage->VScrollTo(FVScrollBar->value());
    Refresh();
}

void TVImageFrame::Paint(QPainter& painter) {
    painter.fillRect(FPaintBox->rect(), FPaintBox->palette().color(QPalette::Button));
    if (!FImage) return;
    FCanvas->Begin(&painter);
    try {
        FImage->Draw();
    } catch (...) {
        // A box opened inside a paint would repaint and throw again: report
        // it once the paint is over, keeping what was painted.
        reportExceptionLater(std::current_exception());
    }
    FCanvas->End();
}

void TVImageFrame::Resized() {
    if (!FImage) return;
    // Only a real change of the room refits: a resize to the size the last
    // fit used leaves the drawing as it is.
    if (FAutoFit && FPaintBox->size() == FFittedSize) return;
    if (FAutoFit) {
        if (OnRefit)
            OnRefit();
        else
            SetFit(*FAutoFit);
        return;
    }
    FitDevice();
    FImage->GetWindowExtents(FPaintBox->width(), FPaintBox->height());
    UpdateScrollBars();
}

void TVImageFrame::Press(const QPoint& pos) { FMouse = pos; }

void TVImageFrame::Move(const QPoint& pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    if (!FImage || !buttons.testFlag(Qt::LeftButton) || mods.testFlag(Qt::ShiftModifier)) return;
    FPaintBox->setCursor(Qt::SizeAllCursor);
    const bool hOn = FHScrollBar->isEnabled() && FHScrollBar->isVisible();
    const bool vOn = FVScrollBar->isEnabled() && FVScrollBar->isVisible();
    TPoint pts[2] = {{FMouse.x(), FMouse.y()}, {hOn ? pos.x() : FMouse.x(), vOn ? pos.y() : FMouse.y()}};
    FImage->ToLP(pts, 2);
    if (hOn) {
        const int p =
            report::PanPosition(FHScrollBar->value(), pts[0].X - pts[1].X, FImage->ScaledWidth(), FImage->LWinWidth());
        {
            TFillingControls updating(FUpdating);
            FHScrollBar->setValue(p);
        }
        FImage->HScrollTo(p);
        FMouse.setX(pos.x());
    }
    if (vOn) {
        const int p = report::PanPosition(FVScrollBar->value(), pts[1].Y - pts[0].Y, FImage->ScaledHeight(),
                                          FImage->LWinHeight());
        {
            TFillingControls updating(FUpdating);
            FVScrollBar->setValue(p);
        }
        FImage->VScrollTo(p);
        FMouse.setY(pos.y());
    }
    Refresh();
}

// The click fires on the release, also after a drag.
void TVImageFrame::Release(const QPoint& pos, Qt::KeyboardModifiers mods) {
    FPaintBox->unsetCursor();
    if (!FImage) return;
    TPoint pt{pos.x(), pos.y()};
    FImage->ToLP(&pt, 1);
    FImage->SelectItemAt(pt, InputOf(mods));
}

void TVImageFrame::DoubleClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    if (!FImage) return;
    TPoint pt{pos.x(), pos.y()};
    FImage->ToLP(&pt, 1);
    FImage->DoubleClickItemAt(pt, InputOf(mods));
}

} // namespace kelto::ui
