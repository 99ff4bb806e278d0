/*
 * Builds the main window's controls and menu tree and converts its geometry between pixels and
 * twips. The constructor creates the timer, the editing area and every menu before connecting
 * handlers, because the handlers attach to those actions. It sets the design size last, because
 * the height depends on the finished menu bar. The modified state lives only in the caption:
 * setModifiedMarker and clearModifiedMarker switch between the two caption strings, and
 * notesChanged compares against them.
 */
#include "app/main_window.h"

#include "about/program_resources.h"
#include "platform/rich_text_box.h"
#include "platform/screen.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cmath>
#include <limits>

// notesChanged compares the caption with ChangedCaption exactly, so any other title counts as
// unchanged.
const QString Form1::Caption = QStringLiteral("Penmarl! 2000");
const QString Form1::ChangedCaption = QStringLiteral("Penmarl! 2000 *");

namespace {

// Twips to whole pixels, saturating: the settings file may hold any number.
int toPixels(double twips, int twipsPerPixel)
{
    // Rounds to the nearest pixel: 1500 twips at 15 twips a pixel gives 100. Infinite or NaN input
    // gives 0.
    const double pixels = std::nearbyint(twips / twipsPerPixel);
    if (!std::isfinite(pixels))
        return 0;
    // Clamped to half the int range on either side.
    return int(qBound<double>(std::numeric_limits<int>::min() / 2, pixels,
                              std::numeric_limits<int>::max() / 2));
}

} // namespace

// setWidth and setHeight come last: setHeight adds menuBarHeight, which depends on the menus
// already being in the menu bar.
Form1::Form1(const Services &services, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent)
    , sysTray(services.tray)
    , CommonDialog1(*services.dialogs)
    , m_services(services)
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);
    setWindowIcon(programIcon());
    createControls();
    createTrayMenu();
    createFileMenu();
    createEditMenu();
    createTextMenu();
    createColorMenu();
    createStyleMenu();
    createOptionsMenu();
    createHelpMenu();
    connectHandlers();
    setWidth(DesignWidth);
    setHeight(DesignHeight);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // 60000 ms is one tick a minute; the timer is not started here.
    Timer1->setInterval(60000);

    // The editing area is placed by the Resize handler, not by a layout: its size follows the
    // window's reported size minus the frame allowances.
    m_clientArea = new QWidget(this);
    setCentralWidget(m_clientArea);
    RichTextBox1 = new RichTextBox(m_clientArea);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->move(0, 0);
    // Giving the window focus passes it on to the editing area.
    setFocusProxy(RichTextBox1);
}

// Names both the menu and its menu action, so a lookup by name finds either one.
QMenu *Form1::addMenu(const char *name, const QString &caption, bool shownInMenuBar)
{
    auto *menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (shownInMenuBar)
        menuBar()->addMenu(menu);
    return menu;
}

QAction *Form1::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

QAction *Form1::addSeparator(QMenu *menu, const char *name)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    return action;
}

void Form1::createTrayMenu()
{
    // The tray menu has no caption and never joins the menu bar.
    MNU = addMenu("MNU", QString(), false);
    Item1 = addItem(MNU, "Item1", QStringLiteral("Restore"));
    sep1 = addSeparator(MNU, "sep1");
    SysTrayExitMNU = addItem(MNU, "SysTrayExitMNU", QStringLiteral("Exit"));
}

void Form1::createFileMenu()
{
    FileMNU = addMenu("FileMNU", QStringLiteral("&File"), true);
    SaveMNU = addItem(FileMNU, "SaveMNU", QStringLiteral("&Save"));
    RevertMNU = addItem(FileMNU, "RevertMNU", QStringLiteral("&Revert"));
    PrintMNU = addItem(FileMNU, "PrintMNU", QStringLiteral("&Print"));
    sep2 = addSeparator(FileMNU, "sep2");
    ExitMNU = addItem(FileMNU, "ExitMNU", QStringLiteral("E&xit"));
}

void Form1::createEditMenu()
{
    EditMNU = addMenu("EditMNU", QStringLiteral("&Edit"), true);
    CopyMNU = addItem(EditMNU, "CopyMNU", QStringLiteral("&Copy"));
    CutMNU = addItem(EditMNU, "CutMNU", QStringLiteral("C&ut"));
    PasteMNU = addItem(EditMNU, "PasteMNU", QStringLiteral("&Paste"));
    DeleteMNU = addItem(EditMNU, "DeleteMNU", QStringLiteral("&Delete"));
    SelectAllMNU = addItem(EditMNU, "SelectAllMNU", QStringLiteral("Select &all"));
    sep3 = addSeparator(EditMNU, "sep3");
    ClearClipboardMNU = addItem(EditMNU, "ClearClipboardMNU", QStringLiteral("Clear Clip&board"));
    ClearNotesMNU = addItem(EditMNU, "ClearNotesMNU", QStringLiteral("Clear No&tes"));
    // Built by hand rather than with addMenu, because it is a submenu of Edit owned by EditMNU.
    InsertMNU = new QMenu(QStringLiteral("&Insert"), EditMNU);
    InsertMNU->setObjectName(QStringLiteral("InsertMNU"));
    InsertMNU->menuAction()->setObjectName(QStringLiteral("InsertMNU"));
    EditMNU->addMenu(InsertMNU);
    TimeMNU = addItem(InsertMNU, "TimeMNU", QStringLiteral("Time"));
    DateMNU = addItem(InsertMNU, "DateMNU", QStringLiteral("Date"));
}

void Form1::createTextMenu()
{
    TextMNU = addMenu("TextMNU", QStringLiteral("&Text"), true);
    ForegroundMNU = addItem(TextMNU, "ForegroundMNU", QStringLiteral("Foreground"));
    BackgroundMNU = addItem(TextMNU, "BackgroundMNU", QStringLiteral("Background"));
    sep6 = addSeparator(TextMNU, "sep6");
    BulletsMNU = addItem(TextMNU, "BulletsMNU", QStringLiteral("&Bullets"));
    BulletsMNU->setCheckable(true);
    FontMNU = addItem(TextMNU, "FontMNU", QStringLiteral("&Font"));
}

void Form1::createOptionsMenu()
{
    ProgramMNU = addMenu("ProgramMNU", QStringLiteral("&Options"), true);
    AlwaysOnTopMNU = addItem(ProgramMNU, "AlwaysOnTopMNU", QStringLiteral("Always on &top"));
    AutosaveMNU = addItem(ProgramMNU, "AutosaveMNU", QStringLiteral("&Autosave"));
    CenterMNU = addItem(ProgramMNU, "CenterMNU", QStringLiteral("&Center on screen"));
    ResizeMNU = addItem(ProgramMNU, "ResizeMNU", QStringLiteral("&Resize to default"));
    MinimizeMNU = addItem(ProgramMNU, "MinimizeMNU", QStringLiteral("&Minimize to tray"));
    // Only these three options carry a check mark. Autosave and Minimize to tray start checked;
    // Always on top starts unchecked.
    for (QAction *option : {AlwaysOnTopMNU, AutosaveMNU, MinimizeMNU})
        option->setCheckable(true);
    AutosaveMNU->setChecked(true);
    MinimizeMNU->setChecked(true);
}

void Form1::createHelpMenu()
{
    HelpMNU = addMenu("HelpMNU", QStringLiteral("&Help"), true);
    WebsiteMNU = addItem(HelpMNU, "WebsiteMNU", QStringLiteral("&Website"));
    AboutMNU = addItem(HelpMNU, "AboutMNU", QStringLiteral("&About"));
}

// A checkable QAction flips its own check mark before it reports the click; the handlers read
// the mark as it was and set it themselves, so the flip is undone first.
void Form1::onClick(QAction *action, void (Form1::*handler)())
{
    connect(action, &QAction::triggered, this, [this, action, handler] {
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        (this->*handler)();
    });
}

void Form1::connectHandlers()
{
    onClick(SaveMNU, &Form1::SaveMNU_Click);
    onClick(RevertMNU, &Form1::RevertMNU_Click);
    onClick(AutosaveMNU, &Form1::AutosaveMNU_Click);
    onClick(ExitMNU, &Form1::ExitMNU_Click);
    onClick(PrintMNU, &Form1::PrintMNU_Click);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(RichTextBox1, &RichTextBox::EditedByUser, this, &Form1::setModifiedMarker);
    connectWindowHandlers();
    connectHelpHandlers();
    connectCommandHandlers();
    connectLinkHandlers();
}

// Reads the state from the caption, so it holds only while setWindowTitle is called through these
// two markers.
bool Form1::notesChanged() const
{
    return windowTitle() == ChangedCaption;
}

void Form1::setModifiedMarker()
{
    setWindowTitle(ChangedCaption);
}

void Form1::clearModifiedMarker()
{
    setWindowTitle(Caption);
    // The icon is set again along with the caption.
    setWindowIcon(programIcon());
}

int Form1::twipsPerPixelX() const
{
    // Without a screen service, 15 twips a pixel is used, the value at 96 dpi.
    return m_services.screen ? m_services.screen->twipsPerPixelX() : 15;
}

int Form1::twipsPerPixelY() const
{
    return m_services.screen ? m_services.screen->twipsPerPixelY() : 15;
}

float Form1::Left() const
{
    // The frame's pixel position times twips per pixel: x = 100 gives 1500 twips.
    return float(frameGeometry().x() * twipsPerPixelX());
}

float Form1::Top() const
{
    return float(frameGeometry().y() * twipsPerPixelY());
}

// The client area is the window less its menu bar, measured from the window's own size so that
// it holds before the first layout pass too.
int Form1::menuBarHeight() const
{
    return menuBar()->sizeHint().height();
}

float Form1::Width() const
{
    // At 15 twips a pixel, the design width gives back 401 * 15 + 120 = 6135.
    return float(width() * twipsPerPixelX() + FrameWidthAllowance);
}

float Form1::Height() const
{
    // The menu bar is left out: a client area of 193 pixels reports 193 * 15 + 690 = 3585.
    return float((height() - menuBarHeight()) * twipsPerPixelY() + FrameHeightAllowance);
}

void Form1::setLeft(float twips)
{
    // The current Top is kept, so only the horizontal position moves.
    Move(twips, Top());
}

void Form1::setTop(float twips)
{
    Move(Left(), twips);
}

void Form1::Move(float left, float top)
{
    move(toPixels(left, twipsPerPixelX()), toPixels(top, twipsPerPixelY()));
}

// The client area takes the reported size minus the allowance; the window around it adds
// whatever its menu bar needs.
void Form1::setWidth(float twips)
{
    // Takes the allowance off first: 6135 twips gives 6015 / 15 = 401 pixels. Input below the
    // allowance gives width 0.
    resize(qMax(0, toPixels(double(twips) - FrameWidthAllowance, twipsPerPixelX())), height());
}

void Form1::setHeight(float twips)
{
    const int client = qMax(0, toPixels(double(twips) - FrameHeightAllowance, twipsPerPixelY()));
    // The client height goes back in pixels, and the window adds its menu bar on top.
    resize(width(), client + menuBarHeight());
}

int Form1::WindowState() const
{
    // Minimized is checked first, so a window that is both minimized and maximized reports 1.
    if (isMinimized())
        return 1;
    if (isMaximized())
        return 2;
    return 0;
}

void Form1::setWindowStateCode(int state)
{
    // Clears only the minimized and maximized flags and keeps the others, such as active. Any code
    // other than 1 or 2 leaves the window normal.
    Qt::WindowStates states = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        states |= Qt::WindowMinimized;
    else if (state == 2)
        states |= Qt::WindowMaximized;
    setWindowState(states);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Form_Resize lays the editing area out after every resize.
    Form_Resize();
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A change of window state may not bring a resize event, so Form_Resize runs here as well.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}
