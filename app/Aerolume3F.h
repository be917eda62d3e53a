#ifndef AEROLUME3F_H
#define AEROLUME3F_H

#include <QDialog>

class QtBalloons;

// The settings dialog: a live preview with the credits over it and a slider for
// the balloon count, which OK writes to the settings file.
class Aerolume3F : public QDialog
{
    Q_OBJECT

public:
    explicit Aerolume3F(QWidget *parent);
    ~Aerolume3F() override;

private slots:
    void slotOk();
    void slotSlider(const int &_iValue);

private:
    void addCredits();

    QtBalloons *preview;
};

#endif // AEROLUME3F_H
