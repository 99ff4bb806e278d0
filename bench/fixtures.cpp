/*
 * Builds what the benchmarks time: documents read from the generated notes, a shown notes control,
 * and main windows over the test doubles. It also types keys and finishes idle layout. The helpers
 * that act on widgets run the event loop after acting, so nothing they caused is still pending
 * when the next figure is taken. A window comes from unstartedForm and must then go through
 * startForm. shownNotesBox loads, sizes, places the caret, shows, focuses and settles, in that
 * order.
 */
#include "bench/fixtures.h"

#include "bench/harness.h"
#include "platform/rich_text_box.h"
#include "platform/rich_text_box_layout.h"
#include "platform/rtf/rtf_reader.h"
#include "tests/support/form_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTextDocument>

namespace bench {

double rtfReadMs(Context &ctx, qint64 sizeBytes)
{
    const QByteArray &rtf = ctx.notes(sizeBytes).rtf;
    return ctx.median([&] {
        // The document is made inside the trial but outside cpuMs, so its construction and
        // destruction are not timed.
        QTextDocument doc;
        return cpuMs([&] { rtf::read(rtf, &doc); });
    });
}

QString htmlNotesFile(Context &ctx, qint64 sizeBytes)
{
    QTextDocument doc;
    rtf::read(ctx.notes(sizeBytes).rtf, &doc);
    // A failed write in writeFile makes this return "", which childPeakKb turns into kNotMeasured.
    return ctx.writeFile(QStringLiteral("notes_%1.html").arg(sizeLabel(sizeBytes)), doc.toHtml().toUtf8());
}

bool showExposed(QWidget &widget)
{
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

std::unique_ptr<RichTextBox> shownNotesBox(Context &ctx, qint64 sizeBytes)
{
    auto box = std::make_unique<RichTextBox>();
    const RichTextBox::LoadResult loaded = box->LoadFile(ctx.notesFile(sizeBytes));
    // A file that opened but was not read as rtf counts as a failure too.
    if (!loaded.opened || !loaded.report.isRtf) {
        qWarning("penmarl-bench: the notes of %s could not be loaded: %s", qPrintable(sizeLabel(sizeBytes)),
                 qPrintable(loaded.error));
        return nullptr;
    }
    box->resize(kEditingAreaPixels);
    // The caret is put at the end before the box is shown.
    box->setSelStart(box->TextLength());
    if (!showExposed(*box))
        qWarning("penmarl-bench: the control holding %s was never exposed", qPrintable(sizeLabel(sizeBytes)));
    box->activateWindow();
    box->SetFocus();
    box->ensureCursorVisible();
    QCoreApplication::processEvents();
    // Any layout the control left for idle moments is done here, so it cannot land inside a later
    // figure.
    settleLayout(*box);
    return box;
}

void settleLayout(RichTextBox &box)
{
    // The cast yields null for any other document layout, and then only pending events are
    // processed.
    if (auto *layout = qobject_cast<RichTextBoxLayout *>(box.document()->documentLayout()))
        layout->layOutAll();
    QCoreApplication::processEvents();
}

void typeKeys(QWidget &widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(&widget, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

void openLineAtEnd(RichTextBox &box)
{
    box.setSelStart(box.TextLength());
    QTest::keyClick(&box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

std::unique_ptr<FormFixture> unstartedForm(const QString &notesSource)
{
    auto fixture = std::make_unique<FormFixture>();
    const Form1 &form = fixture->create(false);
    // An empty source fails before any copy is tried. QFile::copy does not overwrite, so the notes
    // path must not exist yet.
    if (notesSource.isEmpty() || !QFile::copy(notesSource, form.notesPath())) {
        qWarning("penmarl-bench: cannot copy %s into the data folder", qPrintable(notesSource));
        return nullptr;
    }
    return fixture;
}

bool startForm(FormFixture &fixture)
{
    // Because of the short-circuit, a failed Form_Load leaves the window unshown.
    return fixture.form->Form_Load() && showExposed(*fixture.form);
}

} // namespace bench
