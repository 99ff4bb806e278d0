// Links at the end of a huge note against a small one: the word under the mouse, the colouring
// of a typed link, and the start-up pass over the whole notes against reading them.
#include "bench/fixtures.h"
#include "bench/harness.h"
#include "bench/measurements.h"
#include "links/hyperlink_lookup.h"
#include "links/link_colouring.h"
#include "links/link_rules.h"
#include "platform/rich_text_box.h"

#include <QCoreApplication>
#include <QTextCursor>

#include <functional>
#include <vector>

namespace bench {

namespace {

// Lookups per timed batch, so that one batch is well above the clock's resolution.
constexpr int kLookups = 2000;
// Single colourings are short: their median needs many of them.
constexpr int kTypedLinks = 51;
constexpr int kSpaceKey = 32;
const QString kTypedLink = QStringLiteral(" www.example.com ");

// A point, in twips from the control's corner, over the character at textPos.
QPointF twipsOver(RichTextBox &box, qsizetype textPos)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(int(box.toDocumentPosition(textPos)));
    // The caret's rectangle lies at the character's left edge; the character is to its right.
    const QPoint pixels = box.viewport()->mapTo(&box, box.cursorRect(cursor).center() + QPoint(2, 0));
    return QPointF(pixels) * box.twipsPerPixel();
}

// Processor time in microseconds of one GetHyperlink, the mouse going back and forth between
// the last www. link of the notes and the word before it, so that the pointer changes too.
double lookupUs(Context &ctx, RichTextBox &box)
{
    const QString &text = box.Text();
    const qsizetype at = text.lastIndexOf(QLatin1String("www."));
    if (at < 2) {
        qWarning("penmarl-bench: no www. link to look up in %lld characters", qlonglong(text.size()));
        return kNotMeasured;
    }
    box.setSelStart(at);
    box.ensureCursorVisible();
    QCoreApplication::processEvents();
    const QPointF overLink = twipsOver(box, at + 2);
    const QPointF overWord = twipsOver(box, at - 2);
    // A lookup that misses the link would flatter the figure.
    const QString found = GetHyperlink(box, float(overLink.x()), float(overLink.y()));
    if (!isLink(found) || box.MousePointer() != RichTextBox::CustomPointer)
        qWarning("penmarl-bench: the lookup over the link at %lld found \"%s\"", qlonglong(at), qPrintable(found));
    const double batchMs = ctx.median([&] {
        return cpuMs([&] {
            for (int i = 0; i < kLookups; ++i) {
                const QPointF &point = i % 2 ? overLink : overWord;
                GetHyperlink(box, float(point.x()), float(point.y()));
            }
        });
    });
    box.setSelStart(box.TextLength());
    return batchMs * 1000 / kLookups;
}

// Processor time of colorTypedLink after " www.example.com " typed at the end of the notes, as
// KeyUp runs it for the closing space; the median of kTypedLinks.
double keyUpMs(RichTextBox &box)
{
    std::vector<double> times;
    for (int i = 0; i < kTypedLinks; ++i) {
        box.setSelStart(box.TextLength());
        typeKeys(box, kTypedLink);
        times.push_back(cpuMs([&] { colorTypedLink(box, kSpaceKey); }));
    }
    // A colouring that did nothing would flatter the figure.
    QTextCursor inLink(box.document());
    inLink.setPosition(int(box.toDocumentPosition(box.TextLength() - 2)));
    if (!inLink.charFormat().fontUnderline())
        qWarning("penmarl-bench: the typed link was not coloured");
    return medianOf(std::move(times));
}

// Processor time of one start-up link pass on freshly loaded notes; the control is not shown,
// as at start-up, where the pass runs before the window appears.
std::function<double()> startPassTrial(const QString &path)
{
    return [path] {
        RichTextBox box;
        box.LoadFile(path);
        return cpuMs([&] { runStartupLinkPass(box); });
    };
}

// The generated notes with their links neither blue nor underlined, as notes written by another
// program may come: the pass then colours every link instead of finding it coloured.
QString uncolouredNotesFile(Context &ctx, qint64 sizeBytes)
{
    QByteArray rtf = ctx.notes(sizeBytes).rtf;
    rtf.replace("\\cf1\\ul ", "");
    return ctx.writeFile(QStringLiteral("notes_uncoloured_%1.rtf").arg(sizeLabel(sizeBytes)), rtf);
}

} // namespace

void measureLinks(Context &ctx)
{
    {
        const auto large = shownNotesBox(ctx, kTenMb);
        const auto small = shownNotesBox(ctx, kTenKb);
        if (!large || !small)
            return;
        const double lookupLarge = lookupUs(ctx, *large);
        const double lookupSmall = lookupUs(ctx, *small);
        ctx.report(QStringLiteral("lookup_10mb_vs_10kb"), ratio(lookupLarge, lookupSmall));
        ctx.report(QStringLiteral("lookup_10mb_us"), lookupLarge);
        ctx.report(QStringLiteral("lookup_10kb_us"), lookupSmall);

        const double keyUpLarge = keyUpMs(*large);
        const double keyUpSmall = keyUpMs(*small);
        ctx.report(QStringLiteral("keyup_10mb_vs_10kb"), ratio(keyUpLarge, keyUpSmall));
        ctx.report(QStringLiteral("keyup_10mb_ms"), keyUpLarge);
        ctx.report(QStringLiteral("keyup_10kb_ms"), keyUpSmall);
    }

    const Context::Paired passes =
        ctx.paired(startPassTrial(ctx.notesFile(kTenMb)), startPassTrial(ctx.notesFile(kOneMb)));
    const double passTen = passes.first;
    const double passOne = passes.second;
    const double passUncoloured = ctx.median(startPassTrial(uncolouredNotesFile(ctx, kTenMb)));
    const double readTen = rtfReadMs(ctx, kTenMb);
    ctx.report(QStringLiteral("startpass_vs_read_10mb"), ratio(passTen, readTen));
    ctx.report(QStringLiteral("startpass_10mb_vs_1mb"), passes.ratio);
    ctx.report(QStringLiteral("startpass_uncoloured_vs_read_10mb"), ratio(passUncoloured, readTen));
    ctx.report(QStringLiteral("startpass_10mb_ms"), passTen);
    ctx.report(QStringLiteral("startpass_1mb_ms"), passOne);
    ctx.report(QStringLiteral("startpass_uncoloured_10mb_ms"), passUncoloured);
    ctx.report(QStringLiteral("startpass_read_10mb_ms"), readTen);
}

} // namespace bench
