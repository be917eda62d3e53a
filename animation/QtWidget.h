#ifndef QTWIDGET_H
#define QTWIDGET_H

#include <QImage>
#include <QWidget>

class QTimer;

// A widget that composes each frame off-screen in a canvas of its own size and
// shows it 25 times a second; subclasses draw the frames.
class QtWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int framePeriodMs = 40;
    static constexpr QImage::Format canvasFormat = QImage::Format_ARGB32;

    explicit QtWidget(QWidget *parent);
    ~QtWidget() override;

signals:
    void drawEvent(QImage *_pImage);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Draws the next frame into the canvas.
    virtual void animate() = 0;

    // One object for the widget's whole life: balloons keep pointers to it.
    QImage *canvas;

private slots:
    void slotTimer();

private:
    QTimer *timer;
};

#endif // QTWIDGET_H
