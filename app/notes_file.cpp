// The notes file: presence test, Save, Revert, autosave and the loading shared by start-up.
#include "app/main_window.h"

#include "platform/message_box.h"
#include "platform/rich_text_box.h"
#include "platform/whole_file.h"
#include "print/print_rtf.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString NotesFileName = QStringLiteral("Penmarl!.rtf");
const QString SettingsFileName = QStringLiteral("Penmarl!.ini");
const QString MessageTitle = QStringLiteral("Penmarl!");

// A name beside the notes file for a copy of it as it was, with the date and time in it.
QString asidePath(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    QString candidate = info.dir().filePath(QStringLiteral("%1 (copy %2).%3")
                                                .arg(info.completeBaseName(), stamp, info.suffix()));
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = info.dir().filePath(QStringLiteral("%1 (copy %2 %3).%4")
                                            .arg(info.completeBaseName(), stamp)
                                            .arg(n)
                                            .arg(info.suffix()));
    return candidate;
}

// Why a read did not give the whole file, in words for the user; empty when it did.
QString shortfall(const RichTextBox::LoadResult &result)
{
    if (!result.report.isRtf)
        return QStringLiteral("it is not a rich text file");
    QStringList reasons;
    if (!result.report.wellFormed)
        reasons << QStringLiteral("it is damaged");
    if (!result.report.lost.isEmpty())
        reasons << QStringLiteral("it holds %1, which cannot be kept").arg(result.report.lost.join(QStringLiteral(", ")));
    return reasons.join(QStringLiteral(" and "));
}

} // namespace

QString Form1::notesPath() const
{
    return QDir(m_dataFolder).filePath(NotesFileName);
}

QString Form1::settingsPath() const
{
    return QDir(m_dataFolder).filePath(SettingsFileName);
}

// A normal file: not a folder, not hidden. Anything that cannot be examined counts as missing.
bool Form1::File_Exists(const QString &filename) const
{
    if (filename.isEmpty())
        return false;
    const QFileInfo info(filename);
    return info.exists() && info.isFile() && !info.isHidden() && !info.fileName().isEmpty();
}

bool Form1::loadNotes()
{
    const QString path = notesPath();
    const RichTextBox::LoadResult result = RichTextBox1->LoadFile(path);
    if (!result.opened && !QFileInfo::exists(path)) {
        m_services.messageBox->show(QStringLiteral("The notes file %1 could not be read: %2.\n\n"
                                                   "The text in the window is kept as it is.")
                                        .arg(QDir::toNativeSeparators(path), result.error),
                                    MessageBoxService::IconExclamation, MessageTitle);
        return false;
    }
    const QString why = result.opened ? shortfall(result) : result.error;
    if (why.isEmpty()) {
        // Read whole (a Revert after the file was mended): what is saved now replaces nothing lost.
        m_notesFileGuarded = false;
        return true;
    }

    // Keep the file exactly as it was before anything can write over it. A file that cannot
    // even be read is moved aside instead; failing that, it is guarded from being written over.
    const QString aside = asidePath(path);
    bool kept = QFile::copy(path, aside);
    if (!kept && !result.opened)
        kept = QFile::rename(path, aside);
    m_notesFileGuarded = !kept;
    QString text = QStringLiteral("The notes file %1 could not be read completely: %2.\n\n")
                       .arg(QDir::toNativeSeparators(path), why);
    if (kept)
        text += QStringLiteral("It is kept unchanged as %1.").arg(QDir::toNativeSeparators(aside));
    else
        text += QStringLiteral("No copy of it could be made, so it will not be written over.");
    if (!result.opened)
        text += QStringLiteral("\n\nThe text in the window is kept as it is.");
    m_services.messageBox->show(text, MessageBoxService::IconExclamation, MessageTitle);
    return result.opened;
}

// Writes the notes whole or not at all: the old file stays as it was until the new one is complete.
bool Form1::writeNotes(bool fromAutosave)
{
    const QString path = notesPath();
    QString error;
    if (m_notesFileGuarded && QFileInfo::exists(path)) {
        error = QStringLiteral("the file on disk could not be read or copied aside at start-up");
    } else {
        QByteArray bytes = RichTextBox1->TextRTF();
        bytes += "\r\n";
        if (writeWholeFile(path, bytes, &error)) {
            m_notesFileGuarded = false;
            m_autosaveFailing = false;
            return true;
        }
    }

    // An autosave that keeps failing says so once, not every three minutes.
    const bool report = !(fromAutosave && m_autosaveFailing);
    m_autosaveFailing = fromAutosave;
    if (report)
        reportSaveFailure(error);
    return false;
}

void Form1::reportSaveFailure(const QString &error)
{
    if (m_reportingSaveFailure)
        return;
    m_reportingSaveFailure = true;
    m_services.messageBox->show(QStringLiteral("The notes could not be saved to %1:\n%2\n\n"
                                               "Your text is still here and the file on disk is as it was.")
                                    .arg(QDir::toNativeSeparators(notesPath()), error),
                                MessageBoxService::IconExclamation, MessageTitle);
    m_reportingSaveFailure = false;
}

void Form1::SaveMNU_Click()
{
    if (writeNotes(false))
        clearModifiedMarker();
}

void Form1::RevertMNU_Click()
{
    const int answer = m_services.messageBox->show(
        QStringLiteral("Lose all changes since your last save?"),
        MessageBoxService::YesNo | MessageBoxService::IconQuestion | MessageBoxService::DefaultButton2,
        QStringLiteral("Revert to saved"));
    m_confirmationAnswer = QString::number(answer);
    if (m_confirmationAnswer.toInt() != MessageBoxService::IdYes)
        return;
    if (!loadNotes())
        return;
    RichTextBox1->setSelStart(RichTextBox1->TextLength());
    clearModifiedMarker();
}

void Form1::Timer1_Timer()
{
    if (m_autosaveTicks == 2) {
        if (writeNotes(true))
            clearModifiedMarker();
        m_autosaveTicks = 0;
    } else {
        ++m_autosaveTicks;
    }
}

void Form1::AutosaveMNU_Click()
{
    if (AutosaveMNU->isChecked()) {
        AutosaveMNU->setChecked(false);
        Timer1->stop();
    } else {
        AutosaveMNU->setChecked(true);
        Timer1->start();
    }
    m_autosaveTicks = 0;
}

// Prints within the fixed margins; whatever the result, nothing is shown.
void Form1::PrintMNU_Click()
{
    if (m_services.printer)
        PrintRTF(*RichTextBox1, *m_services.printer, 500, 500, 2500, 500);
}
