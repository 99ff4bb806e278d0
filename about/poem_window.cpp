#include "about/poem_window.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The poem as the text box shows it: the resource keeps CR LF line ends, the box wants LF.
QString poemText()
{
    QFile file(QStringLiteral(":/raven.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The box is narrower than the poem's long lines: where one wraps, its continuation is set
// in further than any line of the poem, so that the verse lines still read as lines.
void indentWrappedLines(QTextEdit *box)
{
    const qreal indent = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("    ")) * 3;
    QTextBlockFormat format;
    format.setLeftMargin(indent);
    format.setTextIndent(-indent);
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    box->moveCursor(QTextCursor::Start);
}

} // namespace

Form777::Form777(QWidget *owner)
    : ToolDialog(QStringLiteral("The Raven"), QSize(8085, 2100), owner)
{
    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(twipsRect(5760, 0, 2325, 2100));
    image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1->setPixmap(QPixmap(QStringLiteral(":/raven.png")));

    // Made after the picture so that it lies on top where the two overlap by a pixel, and its
    // scroll bar shows whole.
    auto *text1 = new QTextEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->setGeometry(twipsRect(0, 0, 5775, 2100));
    text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1->setAcceptRichText(false);
    text1->setReadOnly(true);
    text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text1->setPlainText(poemText());
    indentWrappedLines(text1);
}
