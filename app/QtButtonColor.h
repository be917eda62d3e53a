#ifndef QTBUTTONCOLOR_H
#define QTBUTTONCOLOR_H

#include <QColor>
#include <QPushButton>

// A push button that shows its colour as its background and lets the user pick
// another in Qt's colour dialog.
class QtButtonColor : public QPushButton
{
    Q_OBJECT

public:
    QtButtonColor(const QColor &color, QWidget *parent);

    void setColor(const QColor &color);
    // The colour as the polished button shows it; before the first polish, the
    // inherited window colour.
    QColor currentColor() const;

signals:
    void colorChanged(const QColor &_cColor);

private slots:
    void slotClicked();
};

#endif // QTBUTTONCOLOR_H
