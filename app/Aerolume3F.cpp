/*
 * Builds the settings dialog: a balloon field in a group box as a live preview, a slider that sets
 * the preview's balloon count, and Cancel and OK buttons, of which only OK saves the count to the
 * settings file. The dialog's size is fixed from the screen's logical DPI before the credit labels
 * are laid over the preview, so the overlay never changes it.
 */
#include "Aerolume3F.h"

#include "QtBalloons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

namespace {

constexpr int minimumCount = 1;
constexpr int maximumCount = 100;
constexpr int countTickInterval = 5;
constexpr int dialogLayoutColumns = 7;

const QString creditsFamily = QStringLiteral("Times new roman");
const QString creditsStyleSheet = QStringLiteral("QLabel { color : white; }");
const QString authorText = QStringLiteral("The Aerolume developers");
const QString professionText = QStringLiteral("Makers of quiet screens");
const QString researchText = QStringLiteral("Colour, light and motion\nover a black sky");
const QString emailText = QStringLiteral("balloons@aerolume.invalid");

// Every credit label is a child of the given parent, with white text in its own font.
QLabel *creditsLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(creditsStyleSheet);
    return label;
}

// An empty family keeps the default family and changes only the pixel size.
QFont creditsFont(const QString &family, const int &pixelSize)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

Aerolume3F::Aerolume3F(QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
{
    auto *previewBox = new QGroupBox(this);
    // Two and a half logical inches: at 96 dpi, 96 * 25 / 10 = 240 pixels.
    previewBox->setFixedHeight((logicalDpiY() * 25) / 10);
    // The preview loads the stored count itself, so the slider below starts from it.
    preview = new QtBalloons(previewBox);
    auto *previewLayout = new QGridLayout(previewBox);
    previewLayout->addWidget(preview);

    auto *countBox = new QGroupBox(this);
    auto *countLabel = new QLabel(QStringLiteral("Balloons:"), countBox);
    auto *countSlider = new QSlider(Qt::Horizontal, countBox);
    countSlider->setRange(minimumCount, maximumCount);
    countSlider->setTickInterval(countTickInterval);
    countSlider->setTickPosition(QSlider::TicksBothSides);
    countSlider->setValue(preview->balloonCount());
    // Connected only now, so a stored count outside the slider's range survives
    // until the user moves the slider.
    connect(countSlider, SIGNAL(valueChanged(const int &)), this, SLOT(slotSlider(const int &)));
    auto *countLayout = new QGridLayout(countBox);
    countLayout->addWidget(countLabel, 0, 0);
    countLayout->addWidget(countSlider, 0, 1);

    auto *buttonBox = new QDialogButtonBox(this);
    buttonBox->addButton(QDialogButtonBox::Cancel);
    buttonBox->addButton(QDialogButtonBox::Ok);
    QPushButton *cancelButton = buttonBox->button(QDialogButtonBox::Cancel);
    cancelButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(reject()));
    QPushButton *okButton = buttonBox->button(QDialogButtonBox::Ok);
    okButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(okButton, SIGNAL(clicked()), this, SLOT(slotOk()));

    auto *dialogLayout = new QGridLayout(this);
    dialogLayout->addWidget(previewBox, 0, 0, 1, dialogLayoutColumns);
    dialogLayout->addWidget(countBox, 1, 0, 1, dialogLayoutColumns);
    dialogLayout->addWidget(buttonBox, 2, 0, 1, dialogLayoutColumns);

    // The size comes before the credits: the overlay must not make the dialog grow.
    adjustSize();
    // Four logical inches wide, 384 pixels at 96 dpi; the height stays what adjustSize chose.
    setFixedWidth(logicalDpiX() * 4);
    setFixedHeight(height());

    addCredits();
}

Aerolume3F::~Aerolume3F() = default;

void Aerolume3F::addCredits()
{
    // Font sizes follow the preview's vertical DPI: at 96 dpi the title is 24 pixels, the author
    // 19 and the details 13.
    const int dpi = preview->logicalDpiY();
    QFont titleFont = creditsFont(creditsFamily, dpi / 4);
    titleFont.setWeight(QFont::Bold);
    QLabel *titleLabel = creditsLabel(QCoreApplication::applicationName(), titleFont, preview);
    QLabel *authorLabel = creditsLabel(authorText, creditsFont(creditsFamily, dpi / 5), preview);
    const QFont detailFont = creditsFont(QString(), dpi / 7);
    QLabel *professionLabel = creditsLabel(professionText, detailFont, preview);
    // Its text has two lines, so the label centres each line itself; the layout only centres the
    // label.
    auto *researchLabel = new QLabel(researchText, preview);
    researchLabel->setAlignment(Qt::AlignCenter);
    researchLabel->setFont(detailFont);
    researchLabel->setStyleSheet(creditsStyleSheet);
    QLabel *emailLabel = creditsLabel(emailText, detailFont, preview);

    // A layout on the preview itself lays the labels over the animation, one per row.
    auto *creditsLayout = new QGridLayout(preview);
    int row = 0;
    for (QLabel *label : {titleLabel, authorLabel, professionLabel, researchLabel, emailLabel})
        creditsLayout->addWidget(label, row++, 0, Qt::AlignCenter);
}

// Cancel only rejects: a count tried with the slider stays in the preview and is never written.
void Aerolume3F::slotOk()
{
    preview->saveSettings();
    accept();
}

void Aerolume3F::slotSlider(const int &_iValue)
{
    preview->setBalloonCount(_iValue);
}
