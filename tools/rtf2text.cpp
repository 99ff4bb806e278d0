// rtf2text FILE: the plain text the reader makes of FILE; rtf2text --rewrite FILE: the RTF the
// writer makes of it.
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>

namespace {

enum Exit { Success = 0, Failure = 1, BadArguments = 2 };

const char kUsage[] = "usage: rtf2text [--rewrite] FILE\n"
                      "  rtf2text FILE            print the text of the RTF file FILE as UTF-8, one line\n"
                      "                           per paragraph and per line break\n"
                      "  rtf2text --rewrite FILE  print the RTF that the notes pad writes of FILE\n";

void complain(const QString &message)
{
    std::fprintf(stderr, "rtf2text: %s\n", qUtf8Printable(message));
}

// Each paragraph a line of its own; a line break inside a paragraph ends a line too.
QByteArray plainText(const QTextDocument &doc)
{
    QString text;
    text.reserve(doc.characterCount());
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        text += block.text();
        text += u'\n';
    }
    text.replace(QChar::LineSeparator, u'\n');
    return text.toUtf8();
}

bool writeOut(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs where there is no display, unless the caller picked a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() == 1 && (args.first() == u"--help" || args.first() == u"-h")) {
        std::fputs(kUsage, stdout);
        return Success;
    }
    const bool rewrite = !args.isEmpty() && args.first() == u"--rewrite";
    if (rewrite)
        args.removeFirst();
    if (args.size() != 1 || args.first().isEmpty() || args.first().startsWith(u'-')) {
        std::fputs(kUsage, stderr);
        return BadArguments;
    }

    const QString path = args.first();
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        complain(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return Failure;
    }

    QTextDocument doc;
    const rtf::ReadReport report = rtf::read(bytes, &doc);
    if (!report.isRtf) {
        complain(QStringLiteral("%1 is not an RTF file").arg(path));
        return Failure;
    }
    // What the reader had to guess at or leave out is worth knowing, but the text is still
    // what it made of the file.
    if (!report.wellFormed)
        complain(QStringLiteral("warning: %1 is not well-formed RTF; printing what could be read").arg(path));
    if (!report.lost.isEmpty())
        complain(QStringLiteral("warning: %1 holds what a document cannot keep: %2")
                     .arg(path, report.lost.join(QStringLiteral(", "))));

    if (!writeOut(rewrite ? rtf::write(doc) : plainText(doc))) {
        complain(QStringLiteral("cannot write the output"));
        return Failure;
    }
    return Success;
}
