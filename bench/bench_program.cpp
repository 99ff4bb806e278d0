// The whole program on a huge note: start-up, Save, typing through the window's own handlers,
// and the memory it holds, each against what Qt or the reader alone take for the same note.
#include "bench/fixtures.h"
#include "bench/harness.h"
#include "bench/measurements.h"
#include "platform/rich_text_box.h"
#include "platform/rtf/rtf_reader.h"
#include "tests/support/form_fixture.h"

#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <vector>

namespace bench {

namespace {

// A sentence is some 25 keys; a median of this many is steady.
constexpr int kSentences = 15;
const QString kSentence = QStringLiteral("see www.example.com now ");

// A figure for a start-up or a save that ended in a message box would flatter it.
void warnIfAsked(const FormFixture &fixture, const QString &what)
{
    for (const ScriptedMessageBox::Asked &asked : fixture.messageBox.asked)
        qWarning("penmarl-bench: %s: a message box said \"%s\"", qPrintable(what), qPrintable(asked.text));
}

// Processor time of start-up on the notes file: Form_Load (notes, settings, link pass, caret
// at the end) and the window shown until exposed. Making the window and its menus is left out.
// The last window started stays in started, for the figures that follow.
double startupMs(Context &ctx, qint64 sizeBytes, std::unique_ptr<FormFixture> &started)
{
    const QString notes = ctx.notesFile(sizeBytes);
    return ctx.median([&] {
        started.reset();
        auto fixture = unstartedForm(notes);
        if (!fixture)
            return kNotMeasured;
        const double ms = cpuMs([&] { startForm(*fixture); });
        warnIfAsked(*fixture, QStringLiteral("start-up on %1").arg(sizeLabel(sizeBytes)));
        started = std::move(fixture);
        return ms;
    });
}

// Processor time of a bare QTextEdit, the size of the editing area, holding the same notes and
// shown with the caret at the end: the first layout of the whole note, which that caret needs.
// Its text is unkerned, as the notes pad's is, so that the two lay out the same. No program that
// shows these notes at their end in QTextEdit starts faster than reading them plus this.
double textEditAtEndMs(Context &ctx, qint64 sizeBytes)
{
    const QByteArray &rtf = ctx.notes(sizeBytes).rtf;
    return ctx.median([&] {
        QTextEdit edit;
        edit.resize(kEditingAreaPixels);
        QFont unkerned = edit.font();
        unkerned.setKerning(false);
        edit.document()->setDefaultFont(unkerned);
        rtf::read(rtf, edit.document());
        return cpuMs([&] {
            edit.moveCursor(QTextCursor::End);
            showExposed(edit);
        });
    });
}

// Processor time of typing kSentence on a new line at the end of the notes, key by key into
// RichTextBox1, so that the window's KeyDown, KeyPress and KeyUp handlers run; the median of
// kSentences.
double sentenceMs(Form1 &form)
{
    openLineAtEnd(*form.RichTextBox1);
    std::vector<double> times;
    for (int i = 0; i < kSentences; ++i) {
        form.RichTextBox1->setSelStart(form.RichTextBox1->TextLength());
        times.push_back(cpuMs([&] { typeKeys(*form.RichTextBox1, kSentence); }));
    }
    if (!form.RichTextBox1->Text().endsWith(kSentence) || !form.notesChanged())
        qWarning("penmarl-bench: the typed sentence did not arrive as typed");
    return medianOf(std::move(times));
}

} // namespace

void measureProgram(Context &ctx)
{
    // Before any window holds the notes.
    const double textEditAtEnd = textEditAtEndMs(ctx, kTenMb);
    std::unique_ptr<FormFixture> large;
    std::unique_ptr<FormFixture> small;
    const double startup = startupMs(ctx, kTenMb, large);
    const double read = rtfReadMs(ctx, kTenMb);
    ctx.report(QStringLiteral("startup_10mb_vs_read_10mb"), ratio(startup, read));
    ctx.report(QStringLiteral("startup_10mb_ms"), startup);
    ctx.report(QStringLiteral("startup_read_10mb_ms"), read);
    ctx.report(QStringLiteral("textedit_at_end_10mb_vs_read_10mb"), ratio(textEditAtEnd, read));
    ctx.report(QStringLiteral("textedit_at_end_10mb_ms"), textEditAtEnd);
    // The large window lays out the rest of its note in idle moments; not while the small one
    // starts.
    if (large)
        settleLayout(*large->form->RichTextBox1);
    const double startupSmall = startupMs(ctx, kOneKb, small);
    ctx.report(QStringLiteral("startup_1kb_ms"), startupSmall);
    if (!large || !small)
        return;
    Form1 &form = *large->form;

    // QSaveFile's wait for the disk is no processor time: the figure is the serialising and the
    // writing the program does itself.
    const double save = ctx.median([&] { return cpuMs([&] { form.SaveMNU_Click(); }); });
    warnIfAsked(*large, QStringLiteral("Save"));
    if (QFileInfo(form.notesPath()).size() < kTenMb / 2)
        qWarning("penmarl-bench: Save wrote %lld bytes", qlonglong(QFileInfo(form.notesPath()).size()));
    const QTextDocument &doc = *form.RichTextBox1->document();
    const double toHtml = ctx.median([&] { return cpuMs([&] { (void)doc.toHtml(); }); });
    ctx.report(QStringLiteral("save_10mb_vs_toHtml"), ratio(save, toHtml));
    ctx.report(QStringLiteral("save_10mb_ms"), save);
    ctx.report(QStringLiteral("save_toHtml_10mb_ms"), toHtml);

    settleLayout(*small->form->RichTextBox1);
    const double typingLarge = sentenceMs(form);
    const double typingSmall = sentenceMs(*small->form);
    ctx.report(QStringLiteral("typing_10mb_vs_1kb"), ratio(typingLarge, typingSmall));
    ctx.report(QStringLiteral("typing_10mb_ms"), typingLarge);
    ctx.report(QStringLiteral("typing_1kb_ms"), typingSmall);
}

void measureProgramPeakMemory(Context &ctx)
{
    const double program = ctx.childPeakKb(QStringLiteral("form"), ctx.notesFile(kTenMb));
    const double textEdit = ctx.childPeakKb(QStringLiteral("textedit_setHtml"), htmlNotesFile(ctx, kTenMb));
    ctx.report(QStringLiteral("peak_rss_10mb_vs_setHtml"), ratio(program, textEdit));
    ctx.report(QStringLiteral("peak_rss_form_10mb_kb"), program);
    ctx.report(QStringLiteral("peak_rss_textedit_setHtml_10mb_kb"), textEdit);
}

// The window is made before the peak is lowered; start-up on the notes and showing it count.
std::function<void()> prepareForm(const QString &inputPath)
{
    std::shared_ptr<FormFixture> fixture = unstartedForm(inputPath);
    if (!fixture)
        return {};
    return [fixture] {
        if (!startForm(*fixture) || fixture->form->RichTextBox1->TextLength() == 0)
            qWarning("penmarl-bench: the window did not start on the notes");
    };
}

// A QTextEdit the size of the editing area, shown with the document that setHtml builds.
std::function<void()> prepareTextEditSetHtml(const QString &inputPath)
{
    const QString html = QString::fromUtf8(fileBytes(inputPath));
    if (html.isEmpty())
        return {};
    auto edit = std::make_shared<QTextEdit>();
    edit->resize(kEditingAreaPixels);
    return [html, edit] {
        edit->setHtml(html);
        showExposed(*edit);
    };
}

} // namespace bench
