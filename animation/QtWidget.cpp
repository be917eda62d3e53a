#include "QtWidget.h"

#include <QCursor>
#include <QPainter>
#include <QTimer>

QtWidget::QtWidget(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      canvas(new QImage(width(), height(), canvasFormat)),
      timer(new QTimer(this))
{
    // Black until the first frame, so an early paint shows no stale memory.
    canvas->fill(Qt::black);
    setCursor(QCursor(Qt::BlankCursor));
    setAttribute(Qt::WA_MouseTracking, true);
    // The canvas covers the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    connect(timer, SIGNAL(timeout()), this, SLOT(slotTimer()));
    timer->start(framePeriodMs);
}

QtWidget::~QtWidget()
{
    delete canvas;
}

void QtWidget::slotTimer()
{
    animate();
    update();
}

void QtWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Every canvas pixel is opaque, so a view that takes them as such shows the same
    // picture and reaches the window as a plain copy instead of a per-pixel blend.
    const QImage opaqueView(canvas->constBits(), canvas->width(), canvas->height(),
                            canvas->bytesPerLine(), QImage::Format_RGB32);
    painter.drawImage(QPointF(0.0, 0.0), opaqueView);
}

void QtWidget::resizeEvent(QResizeEvent *)
{
    const QSize size(width(), height());
    if (canvas->isNull()) {
        // An empty size left nothing to stretch; start a fresh canvas so the widget recovers.
        QImage fresh(size, canvasFormat);
        fresh.fill(Qt::black);
        *canvas = fresh;
    } else {
        *canvas = canvas->scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
}
