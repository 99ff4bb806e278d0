// The window's own handlers: layout, minimize to tray, the tray icon and the window options.
#include "app/main_window.h"

#include "platform/rich_text_box.h"
#include "platform/screen.h"
#include "platform/tray.h"
#include "window/window_options.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

void Form1::connectWindowHandlers()
{
    onClick(Item1, &Form1::Item1_Click);
    onClick(SysTrayExitMNU, &Form1::SysTrayExitMNU_Click);
    onClick(MinimizeMNU, &Form1::MinimizeMNU_Click);
    onClick(AlwaysOnTopMNU, &Form1::AlwaysOnTopMNU_Click);
    onClick(CenterMNU, &Form1::CenterMNU_Click);
    onClick(ResizeMNU, &Form1::ResizeMNU_Click);
    if (m_services.tray)
        connect(m_services.tray, &TrayService::mouseMessage, this, &Form1::trayMouseMessage);
}

// The editing area fills the client area; then a minimize may go to the tray.
void Form1::Form_Resize()
{
    const QSize area = editingAreaSize(Width(), Height());
    RichTextBox1->setHeight(area.height());
    RichTextBox1->setWidth(area.width());
    if (WindowState() == 1 && MinimizeMNU->isChecked())
        minimizeToTray();
}

// Without a tray to hide in, the window stays an ordinary minimized window: never hidden with
// no way back. The desktop is asked at each minimize, since a tray can come and go.
void Form1::minimizeToTray()
{
    if (!sysTray.trayAvailable())
        return;
    // Hiding from inside the state change confuses some window managers; do it right after.
    QTimer::singleShot(0, this, [this] {
        if (WindowState() != 1 || !isVisible())
            return;
        hide();
        if (!sysTray.AddTrayIcon(*this))
            showMinimized();
    });
}

void Form1::trayMouseMessage(int code)
{
    if (code == TrayService::LeftButtonUp)
        Item1_Click();
    else if (code == TrayService::RightButtonUp)
        MNU->popup(QCursor::pos());
}

void Form1::Item1_Click()
{
    bringBack(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void Form1::bringBack(Qt::WindowStates state)
{
    setWindowState(state);
    show();
    raise();
    activateWindow();
    RichTextBox1->SetFocus();
    removeTrayIcon();
}

// The icon stays when the close was cancelled, so that the hidden window stays reachable.
void Form1::SysTrayExitMNU_Click()
{
    if (close())
        removeTrayIcon();
}

void Form1::MinimizeMNU_Click()
{
    MinimizeMNU->setChecked(!MinimizeMNU->isChecked());
}

void Form1::AlwaysOnTopMNU_Click()
{
    if (AlwaysOnTopMNU->isChecked()) {
        SetTopmost(*this, false);
        AlwaysOnTopMNU->setChecked(false);
        AboutMNU->setEnabled(true);
    } else {
        SetTopmost(*this, true);
        AlwaysOnTopMNU->setChecked(true);
        AboutMNU->setEnabled(false);
    }
}

// A maximized window fills the screen already and stays as it is: restored first, it would
// still report its maximized size until the window manager has acted, and be centred at that.
void Form1::CenterMNU_Click()
{
    if (WindowState() == 2)
        return;
    centerWindow();
}

void Form1::ResizeMNU_Click()
{
    if (WindowState() == 2)
        setWindowStateCode(0);
    setWidth(DesignWidth);
    setHeight(DesignHeight);
}

void Form1::removeTrayIcon()
{
    sysTray.RemoveTrayIcon();
}
