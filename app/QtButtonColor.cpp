/*
 * A colour button: the colour is shown as a style-sheet background, and a click opens the colour
 * dialog preset with the current colour.
 */
#include "QtButtonColor.h"

#include <QColorDialog>
#include <QCursor>
#include <QPalette>

QtButtonColor::QtButtonColor(const QColor &color, QWidget *parent)
    : QPushButton(parent)
{
    setCursor(QCursor(Qt::PointingHandCursor));
    setColor(color);
    connect(this, SIGNAL(clicked()), this, SLOT(slotClicked()));
}

void QtButtonColor::setColor(const QColor &color)
{
    setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
    emit colorChanged(color);
}

QColor QtButtonColor::currentColor() const
{
    return palette().brush(QPalette::Current, QPalette::Window).color();
}

void QtButtonColor::slotClicked()
{
    const QColor chosen = QColorDialog::getColor(currentColor(), parentWidget());
    // A cancelled dialog returns an invalid colour, which leaves the button as it was.
    if (chosen.isValid())
        setColor(chosen);
}
