// Editing at the end of a huge note against a small one: a typed character, and the position
// conversions every editing procedure makes.
#include "bench/fixtures.h"
#include "bench/harness.h"
#include "bench/measurements.h"
#include "platform/rich_text_box.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <vector>

namespace bench {

namespace {

// Single keys are short: their median needs many of them.
constexpr int kKeys = 201;
// Round trips per timed batch, so that one batch is well above the clock's resolution.
constexpr int kRoundTrips = 20000;
// The conversions go back and forth over the last paragraphs, not one position.
constexpr qsizetype kNearEnd = 2000;
constexpr char kLetters[] = "etaoinshrdlu";

// Processor time of each of kKeys letters typed on a new line at the end of the notes on the
// shown control: the key event, the control's handling of it and the repaint that follows.
std::vector<double> keyTimes(RichTextBox &box)
{
    openLineAtEnd(box);
    const qsizetype before = box.TextLength();
    std::vector<double> times;
    for (int i = 0; i < kKeys; ++i) {
        const char letter = kLetters[i % (sizeof kLetters - 1)];
        times.push_back(cpuMs([&] {
            QTest::keyClick(&box, letter);
            QCoreApplication::processEvents();
        }));
    }
    // Keys that never reached the text would flatter the figure.
    if (box.TextLength() != before + kKeys)
        qWarning("penmarl-bench: typed %d keys, the text grew by %lld", kKeys, qlonglong(box.TextLength() - before));
    return times;
}

// Processor time in microseconds of one text position to the document's and back, near the end.
double roundTripUs(Context &ctx, const RichTextBox &box)
{
    const qsizetype end = box.TextLength();
    const qsizetype span = std::min(end, kNearEnd);
    qsizetype mismatches = 0;
    const double batchMs = ctx.median([&] {
        return cpuMs([&] {
            for (int i = 0; i < kRoundTrips; ++i) {
                const qsizetype textPos = end - (qsizetype(i) * 7919) % (span + 1);
                const qsizetype back = box.toTextPosition(box.toDocumentPosition(textPos));
                // Only the LF of a CR LF may come back as its CR.
                mismatches += back != textPos && back != textPos - 1;
            }
        });
    });
    if (mismatches > 0)
        qWarning("penmarl-bench: %lld position round trips came back elsewhere", qlonglong(mismatches));
    return batchMs * 1000 / kRoundTrips;
}

} // namespace

void measureEditing(Context &ctx)
{
    const auto large = shownNotesBox(ctx, kTenMb);
    const auto small = shownNotesBox(ctx, kOneKb);
    if (!large || !small)
        return;

    const double positionLarge = roundTripUs(ctx, *large);
    const double positionSmall = roundTripUs(ctx, *small);
    ctx.report(QStringLiteral("position_10mb_vs_1kb"), ratio(positionLarge, positionSmall));
    ctx.report(QStringLiteral("position_10mb_us"), positionLarge);
    ctx.report(QStringLiteral("position_1kb_us"), positionSmall);

    const double keyLarge = medianOf(keyTimes(*large));
    const double keySmall = medianOf(keyTimes(*small));
    ctx.report(QStringLiteral("keypress_10mb_vs_1kb"), ratio(keyLarge, keySmall));
    ctx.report(QStringLiteral("keypress_10mb_ms"), keyLarge);
    ctx.report(QStringLiteral("keypress_1kb_ms"), keySmall);
}

} // namespace bench
