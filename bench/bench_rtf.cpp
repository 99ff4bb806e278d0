// The notes file format against Qt's own importers and exporter: time and peak memory.
#include "bench/fixtures.h"
#include "bench/harness.h"
#include "bench/measurements.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_writer.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <utility>
#include <vector>

namespace bench {

namespace {

QString withoutTrailingBreaks(QString text)
{
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// A figure for a reader that drops or garbles text would flatter it, so say so beside it.
void warnIfTextDiffers(const QTextDocument &doc, const QString &expected, const QString &what)
{
    const QString found = withoutTrailingBreaks(doc.toPlainText());
    const QString wanted = withoutTrailingBreaks(expected);
    if (found == wanted)
        return;
    qsizetype at = 0;
    while (at < found.size() && at < wanted.size() && found.at(at) == wanted.at(at))
        ++at;
    qWarning("penmarl-bench: %s: the text differs from the generated text at character %lld of %lld:\n"
             "  found  \"%s\"\n  wanted \"%s\"",
             qPrintable(what), qlonglong(at), qlonglong(wanted.size()), qPrintable(found.mid(at, 40)),
             qPrintable(wanted.mid(at, 40)));
}

void readChecked(const QByteArray &rtf, QTextDocument *doc, const QString &what)
{
    const rtf::ReadReport report = rtf::read(rtf, doc);
    if (!report.isRtf || !report.wellFormed || !report.lost.isEmpty())
        qWarning("penmarl-bench: %s: read as rtf %d, well-formed %d, lost \"%s\"", qPrintable(what),
                 report.isRtf, report.wellFormed, qPrintable(report.lost.join(u", ")));
}

struct ReadTimes
{
    double read = 0;
    double setHtml = 0;
    double setPlainText = 0;
    double insertRuns = 0;
};

// The paragraphs and formatted runs of a document, to be inserted again as they are.
struct Paragraph
{
    QTextBlockFormat format;
    QTextCharFormat breakFormat;
    std::vector<std::pair<QString, QTextCharFormat>> runs;
};

std::vector<Paragraph> paragraphsOf(const QTextDocument &doc)
{
    std::vector<Paragraph> paragraphs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        Paragraph &paragraph = paragraphs.emplace_back();
        paragraph.format = block.blockFormat();
        // List membership names an object of the document read; the runs are what counts here.
        paragraph.format.setObjectIndex(-1);
        paragraph.breakFormat = block.charFormat();
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            paragraph.runs.emplace_back(it.fragment().text(), it.fragment().charFormat());
    }
    return paragraphs;
}

// What any reader that builds the document through QTextCursor pays at the least: the same
// paragraphs and runs, already parsed, inserted as a reader inserts them.
void insertParagraphs(QTextDocument &doc, const std::vector<Paragraph> &paragraphs)
{
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(paragraphs[i].format, paragraphs[i].breakFormat);
        for (const auto &[text, format] : paragraphs[i].runs)
            cursor.insertText(text, format);
    }
    cursor.endEditBlock();
}

// Processor time of one read of rtf into a fresh document, built and destroyed outside the clock.
std::function<double()> readTrial(const QByteArray &rtf)
{
    return [&rtf] {
        QTextDocument doc;
        return cpuMs([&] { rtf::read(rtf, &doc); });
    };
}

// The reader (its time measured already, readMs) against setHtml and setPlainText building the
// same document from its HTML and its text; every trial gets a fresh document, built and
// destroyed outside the clock.
ReadTimes timeReading(Context &ctx, qint64 sizeBytes, double readMs)
{
    const GeneratedNotes &notes = ctx.notes(sizeBytes);
    QString html;
    QString plain;
    std::vector<Paragraph> paragraphs;
    {
        QTextDocument doc;
        readChecked(notes.rtf, &doc, QStringLiteral("notes of %1").arg(sizeLabel(sizeBytes)));
        warnIfTextDiffers(doc, notes.plainText, QStringLiteral("reading notes of %1").arg(sizeLabel(sizeBytes)));
        html = doc.toHtml();
        plain = doc.toPlainText();
        paragraphs = paragraphsOf(doc);
    }
    ReadTimes times;
    times.read = readMs;
    times.setHtml = ctx.median([&] {
        QTextDocument doc;
        return cpuMs([&] { doc.setHtml(html); });
    });
    times.setPlainText = ctx.median([&] {
        QTextDocument doc;
        return cpuMs([&] { doc.setPlainText(plain); });
    });
    times.insertRuns = ctx.median([&] {
        QTextDocument doc;
        const double ms = cpuMs([&] { insertParagraphs(doc, paragraphs); });
        warnIfTextDiffers(doc, plain, QStringLiteral("inserting the runs of %1").arg(sizeLabel(sizeBytes)));
        return ms;
    });
    return times;
}

void reportReading(Context &ctx, qint64 sizeBytes, const ReadTimes &times)
{
    const QString size = sizeLabel(sizeBytes);
    ctx.report(QStringLiteral("read_%1_vs_setHtml").arg(size), ratio(times.read, times.setHtml));
    ctx.report(QStringLiteral("read_%1_vs_setPlainText").arg(size), ratio(times.read, times.setPlainText));
    ctx.report(QStringLiteral("read_%1_ms").arg(size), times.read);
    ctx.report(QStringLiteral("setHtml_%1_ms").arg(size), times.setHtml);
    ctx.report(QStringLiteral("setPlainText_%1_ms").arg(size), times.setPlainText);
    ctx.report(QStringLiteral("insert_runs_%1_vs_setPlainText").arg(size), ratio(times.insertRuns, times.setPlainText));
    ctx.report(QStringLiteral("insert_runs_%1_ms").arg(size), times.insertRuns);
}

} // namespace

void measureRtfRead(Context &ctx)
{
    // The two reads take turns (see Context::paired), for read_10mb_vs_1mb above all.
    const Context::Paired reads = ctx.paired(readTrial(ctx.notes(kTenMb).rtf), readTrial(ctx.notes(kOneMb).rtf));
    const ReadTimes ten = timeReading(ctx, kTenMb, reads.first);
    reportReading(ctx, kTenMb, ten);
    const ReadTimes one = timeReading(ctx, kOneMb, reads.second);
    reportReading(ctx, kOneMb, one);
    ctx.report(QStringLiteral("read_10mb_vs_1mb"), reads.ratio);
    ctx.report(QStringLiteral("insert_runs_10mb_vs_1mb"), ratio(ten.insertRuns, one.insertRuns));
}

void measureRtfWrite(Context &ctx)
{
    QTextDocument doc;
    readChecked(ctx.notes(kTenMb).rtf, &doc, QStringLiteral("notes of 10mb"));
    QByteArray written;
    const double write = ctx.median([&] { return cpuMs([&] { written = rtf::write(doc); }); });
    QString html;
    const double toHtml = ctx.median([&] { return cpuMs([&] { html = doc.toHtml(); }); });
    ctx.report(QStringLiteral("write_10mb_vs_toHtml"), ratio(write, toHtml));
    ctx.report(QStringLiteral("write_10mb_ms"), write);
    ctx.report(QStringLiteral("toHtml_10mb_ms"), toHtml);

    QTextDocument again;
    rtf::read(written, &again);
    warnIfTextDiffers(again, doc.toPlainText(), QStringLiteral("reading back the written notes of 10mb"));
}

void measureRtfPeakMemory(Context &ctx)
{
    const QString rtfPath = ctx.notesFile(kTenMb);
    const QString htmlPath = htmlNotesFile(ctx, kTenMb);
    const double read = ctx.childPeakKb(QStringLiteral("rtf_read"), rtfPath);
    const double setHtml = ctx.childPeakKb(QStringLiteral("setHtml"), htmlPath);
    ctx.report(QStringLiteral("peak_rss_read_10mb_vs_setHtml"), ratio(read, setHtml));
    ctx.report(QStringLiteral("peak_rss_read_10mb_kb"), read);
    ctx.report(QStringLiteral("peak_rss_setHtml_10mb_kb"), setHtml);
}

std::function<void()> prepareRtfRead(const QString &inputPath)
{
    const QByteArray bytes = fileBytes(inputPath);
    if (bytes.isEmpty())
        return {};
    auto doc = std::make_shared<QTextDocument>();
    return [bytes, doc] { rtf::read(bytes, doc.get()); };
}

std::function<void()> prepareSetHtml(const QString &inputPath)
{
    const QString html = QString::fromUtf8(fileBytes(inputPath));
    if (html.isEmpty())
        return {};
    auto doc = std::make_shared<QTextDocument>();
    return [html, doc] { doc->setHtml(html); };
}

} // namespace bench
