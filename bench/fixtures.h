#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QWidget;
class RichTextBox;
struct FormFixture;

namespace bench {

class Context;

// The editing area at the first start: 6015 x 2895 twips, in pixels at 96 dpi.
inline constexpr QSize kEditingAreaPixels{401, 193};

// Processor time of rtf::read building a fresh document from the generated notes of that size,
// the median of the run's repetitions.
double rtfReadMs(Context &ctx, qint64 sizeBytes);

// The generated notes as QTextDocument::toHtml writes what rtf::read made of them: the path of
// the file in the work folder, "" on failure.
QString htmlNotesFile(Context &ctx, qint64 sizeBytes);

// Shows the widget and waits until the window system has exposed it; false when it never was.
bool showExposed(QWidget &widget);

// A RichTextBox holding the generated notes, shown at the editing area's first-start size with
// the caret at the end; nullptr (and a warning) when the notes could not be loaded.
std::unique_ptr<RichTextBox> shownNotesBox(Context &ctx, qint64 sizeBytes);

// Types text into the widget as real key presses and releases, one character a key, and lets
// the event loop run after each key, as it does between a user's keys, so the repaint counts.
void typeKeys(QWidget &widget, const QString &text);

// Lays out at once what the control leaves for idle moments, so that a figure taken while events
// are processed holds only what it measures.
void settleLayout(RichTextBox &box);

// Presses Enter at the end of the notes, so that what is typed next starts a line of its own.
// The notes of different sizes end in different paragraphs; a paragraph is laid out again as a
// whole on every key, so typing on into them would compare their last paragraphs, not sizes.
void openLineAtEnd(RichTextBox &box);

// A main window over the test doubles in a fresh data folder holding a copy of the notes file
// at notesSource, not yet started; nullptr (and a warning) when the copy failed.
std::unique_ptr<FormFixture> unstartedForm(const QString &notesSource);

// What the program does at start-up: Form_Load, then the window shown until it is exposed.
bool startForm(FormFixture &fixture);

} // namespace bench
