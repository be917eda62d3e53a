#ifndef QTBALLOON_H
#define QTBALLOON_H

#include <QImage>
#include <QPoint>
#include <QRunnable>

// One balloon: a sprite tinted from the shared picture, rising over the canvas
// and reborn below the bottom edge once it has left the top.
class QtBalloon
{
public:
    // Recolours one band of a balloon's sprite rows on a pool thread.
    class QtBalloonRunnable : public QRunnable
    {
    public:
        QtBalloonRunnable(QtBalloon *balloon, const int &rowBegin, const int &rowEnd,
                          const QRgb &color);
        ~QtBalloonRunnable() override;

        void run() override;

    private:
        QtBalloon *balloon;
        int rowBegin;
        int rowEnd;
        QRgb color;
    };

    static constexpr qreal opacity = 0.8;

    // Neither pointer is owned; both must outlive the balloon.
    QtBalloon(QImage *canvas, QImage *source);
    ~QtBalloon();
    QtBalloon(const QtBalloon &) = delete;
    QtBalloon &operator=(const QtBalloon &) = delete;

    void reset();
    void step();
    void draw(const int &x, const int &y);

    void tint();
    // Recolours every sprite row in `bandCount` bands, one pool task each.
    void recolour(const QRgb &color, const int &bandCount);
    void tintRows(const int &rowBegin, const int &rowEnd, const QRgb &color);
    static QRgb shade(const QRgb &pixel, const QRgb &color);
    // First row of band `band` when `height` rows are split into `bandCount` bands.
    static int bandStart(const int &height, const int &band, const int &bandCount);

    QPoint position() const { return QPoint(x, y); }
    int risePerStep() const { return speed; }
    const QImage &spriteImage() const { return *sprite; }

private:
    int x = 0;
    int y = 0;
    int speed = 0;
    QImage *canvas;
    QImage *source;
    QImage *sprite;
};

#endif // QTBALLOON_H
