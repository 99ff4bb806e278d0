/*
 * Builds the fixed-layout About box: two text labels and a picture label placed in twips, and a
 * default button that closes the window. The constructor creates every control and then calls
 * load. load finds the labels again by object name, sets the version text and shrinks the label
 * fonts to fit, so the names given to addLabel must match those lookups.
 */
#include "about/about_box.h"

#include "version.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

QString versionText(int major, int minor, int revision)
{
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor)
        + QString::number(revision);
}

namespace {

// Each label is a child of the box, so the box owns it and deletes it on close. Top-left alignment
// keeps text and picture in the corner of their twips rectangle.
QLabel *addLabel(ToolDialog *box, const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(box);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Shrinks the label's font until its text fits on one line: the box has fixed sizes, and the
// desktop's font may run wider than the one it was laid out with.
void fitText(QLabel *label)
{
    QFont font = label->font();
    // Steps down half a point at a time and stops at 6 points: from 8 points that is at most four
    // steps (7.5, 7, 6.5, 6), and text still too wide at 6 stays clipped.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

} // namespace

// 2505 x 1170 twips is 167 x 78 pixels at 15 twips a pixel.
Form2::Form2(QWidget *owner)
    : ToolDialog(QStringLiteral("About"), QSize(2505, 1170), owner)
{
    addLabel(this, QStringLiteral("Label1"), twipsRect(120, 120, 1215, 255))
        ->setText(QStringLiteral("Penmarl! 2000"));
    addLabel(this, QStringLiteral("Label2"), twipsRect(120, 360, 1215, 255))
        ->setText(QStringLiteral("Version"));
    addLabel(this, QStringLiteral("Image1"), twipsRect(1440, 120, 915, 465))
        ->setPixmap(QPixmap(QStringLiteral(":/about.png")));

    auto *command1 = new QPushButton(QStringLiteral("&Cool!"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(twipsRect(1440, 720, 975, 375));
    // As the default button it is pressed by Enter, which closes the box.
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &QWidget::close);

    load();
}

void Form2::load()
{
    auto *label2 = findChild<QLabel *>(QStringLiteral("Label2"));
    // The placeholder "Version" is replaced before fitting, so the font is measured against the
    // final text.
    label2->setText(versionText(PENMARL_VERSION_MAJOR, PENMARL_VERSION_MINOR, PENMARL_VERSION_REVISION));
    fitText(findChild<QLabel *>(QStringLiteral("Label1")));
    fitText(label2);
}
