// Start-up, the settings file and closing.
#include "app/main_window.h"

#include "app/settings_file.h"
#include "platform/message_box.h"
#include "platform/rich_text_box.h"
#include "platform/running_copy.h"
#include "platform/whole_file.h"
#include "platform/screen.h"
#include "window/window_options.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>

namespace {

const QString AlwaysOnTopLine = QStringLiteral("AlwaysOnTop=True");
const QString AutoSaveLine = QStringLiteral("AutoSave=True");
const QString MinimizeOffLine = QStringLiteral("MinimizeToTray=False");
constexpr qint32 White = 0x00FFFFFF;

QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

bool Form1::Form_Load()
{
    if (m_services.runningCopy) {
        if (!m_services.runningCopy->claimOrActivate())
            return false;
    }

    // The notes file exists from the first start on; an existing one is never replaced by an
    // empty one, even when it cannot be read.
    if (File_Exists(notesPath())) {
        loadNotes();
    } else if (!QFileInfo::exists(notesPath())) {
        RichTextBox1->setText(QString());
        QString error;
        if (!RichTextBox1->SaveFile(notesPath(), &error))
            reportSaveFailure(error);
    }

    if (File_Exists(settingsPath()))
        LoadConfig();
    else
        applyDefaults();

    installLinkPointer();
    runStartupLinkPass();
    RichTextBox1->setSelStart(RichTextBox1->TextLength());
    clearModifiedMarker();

    // Only now: a message box above can keep start-up waiting, and the window must neither show
    // before its settings are applied nor write the settings file before it has read it.
    if (m_services.runningCopy)
        connect(m_services.runningCopy, &RunningCopyService::activationRequested, this, &Form1::comeForward);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Form1::commitData);
    return true;
}

void Form1::applyDefaults()
{
    AlwaysOnTopMNU->setChecked(false);
    AutosaveMNU->setChecked(true);
    Timer1->start();
    setWidth(DesignWidth);
    setHeight(DesignHeight);
    centerWindow();
    RichTextBox1->setBackColor(White);
    MinimizeMNU->setChecked(true);
}

void Form1::centerWindow()
{
    const QSize screen = m_services.screen ? m_services.screen->sizeTwips() : QSize();
    const QPointF corner = centeredPosition(screen, QSizeF(Width(), Height()));
    Move(float(corner.x()), float(corner.y()));
}

void Form1::LoadConfig()
{
    QFile file(settingsPath());
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = settings::splitLines(file.read(64 * 1024));
    const QLocale locale = QLocale::system();
    auto line = [&lines](int number) -> std::optional<QString> {
        if (number > lines.size())
            return std::nullopt;
        return lines[number - 1];
    };

    // A missing line keeps the default; a present one that is not the exact text turns it off.
    const bool onTop = line(1).value_or(QString()) == AlwaysOnTopLine;
    SetTopmost(*this, onTop);
    AlwaysOnTopMNU->setChecked(onTop);
    AboutMNU->setEnabled(!onTop);

    if (line(2).value_or(AutoSaveLine) == AutoSaveLine) {
        AutosaveMNU->setChecked(true);
        m_autosaveTicks = 0;
        Timer1->start();
    } else {
        AutosaveMNU->setChecked(false);
    }

    auto number = [&](int n) { return line(n) ? settings::parseSingle(*line(n), locale) : std::nullopt; };
    const std::optional<float> left = number(3), top = number(4), width = number(5), height = number(6);
    setWidth(width.value_or(DesignWidth));
    setHeight(height.value_or(DesignHeight));
    if (left && top) {
        Move(*left, *top);
    } else {
        centerWindow();
        if (left)
            setLeft(*left);
        if (top)
            setTop(*top);
    }

    const std::optional<qint32> color = line(7) ? settings::parseLong(*line(7), locale) : std::nullopt;
    RichTextBox1->setBackColor(color.value_or(White));

    if (line(8).value_or(QString()) == MinimizeOffLine)
        MinimizeMNU->setChecked(false);
}

bool Form1::writeSettings()
{
    const QLocale locale = QLocale::system();
    const QStringList lines = {
        QStringLiteral("AlwaysOnTop=") + trueFalse(AlwaysOnTopMNU->isChecked()),
        QStringLiteral("AutoSave=") + trueFalse(AutosaveMNU->isChecked()),
        settings::formatSingle(Left(), locale),
        settings::formatSingle(Top(), locale),
        settings::formatSingle(Width(), locale),
        settings::formatSingle(Height(), locale),
        settings::formatPrinted(RichTextBox1->BackColor()),
        QStringLiteral("MinimizeToTray=") + trueFalse(MinimizeMNU->isChecked()),
    };
    QString error;
    if (writeWholeFile(settingsPath(), settings::joinLines(lines), &error))
        return true;
    m_services.messageBox->show(QStringLiteral("The settings could not be saved to %1:\n%2")
                                    .arg(QDir::toNativeSeparators(settingsPath()), error),
                                MessageBoxService::IconExclamation, QStringLiteral("Penmarl!"));
    return false;
}

bool Form1::QueryUnload()
{
    if (notesChanged()) {
        const int answer = m_services.messageBox->show(
            QStringLiteral("Your notes have changed, save them?"),
            MessageBoxService::YesNoCancel | MessageBoxService::IconQuestion, QStringLiteral("Penmarl!"));
        m_confirmationAnswer = QString::number(answer);
        if (m_confirmationAnswer.toInt() == MessageBoxService::IdCancel) {
            m_confirmationAnswer.clear();
            return false;
        }
        if (m_confirmationAnswer.toInt() == MessageBoxService::IdYes) {
            SaveMNU_Click();
            // The notes could not be written: closing now would lose them.
            if (notesChanged())
                return false;
            removeTrayIcon();
        } else if (m_confirmationAnswer.toInt() == MessageBoxService::IdNo) {
            clearModifiedMarker();
            removeTrayIcon();
        }
    }
    writeSettings();
    return true;
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    m_closing = true;
    event->accept();
    Timer1->stop();
    // The window may be hidden in the tray, where closing it would not end the program.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

void Form1::ExitMNU_Click()
{
    close();
}

// Logging off or shutting down asks the same question; Cancel keeps the program running where
// the session allows it.
//
// An answer holds for the notes as they are: should the session go on after all (another program
// cancelled it), a later close or logout asks again if the notes have changed since.
void Form1::commitData(QSessionManager &manager)
{
    if (m_closing)
        return;
    if (notesChanged() && !manager.allowsInteraction()) {
        saveWithoutAsking();
        return;
    }
    if (!QueryUnload()) {
        manager.cancel();
        return;
    }
    manager.release();
}

void Form1::saveWithoutAsking()
{
    if (notesChanged())
        SaveMNU_Click();
    writeSettings();
}

void Form1::endAsTheSystemAsks()
{
    if (m_closing)
        return;
    m_closing = true;
    Timer1->stop();
    if (notesChanged())
        SaveMNU_Click();
    removeTrayIcon();
    writeSettings();
    QCoreApplication::quit();
}

void Form1::comeForward(const QString &activationToken)
{
    useActivationToken(activationToken);
    // Only a minimized window is restored; a maximized one that was minimized comes back
    // maximized.
    bringBack(windowState() & ~Qt::WindowMinimized);
}
