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
    painter.drawImage(QPointF(0.0, 0.0), *canvas);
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
