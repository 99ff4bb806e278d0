/*
 * Fills the tray record from a window and hands its icon and the shown part of its tip to the tray
 * service; every call to the service is skipped when it is null.
 */
#include "window/sys_tray.h"

#include "platform/tray.h"

#include <QWidget>

QString trayTipField(const QString &caption)
{
    // A caption of 70 characters loses the NUL at the cut, so shownTip returns all 64.
    QString field = caption + QChar(0);
    field = field.left(64);
    return field.leftJustified(64, QLatin1Char(' '));
}

QString shownTip(const QString &tipField)
{
    const qsizetype nul = tipField.indexOf(QChar(0));
    return nul < 0 ? tipField : tipField.left(nul);
}

modSysTray::modSysTray(TrayService *tray)
    : m_tray(tray)
{
}

bool modSysTray::AddTrayIcon(const QWidget &form)
{
    m_record.cbSize = 88;
    m_record.hWnd = form.winId();
    m_record.uID = 1;
    m_record.uFlags = 7;
    m_record.uCallbackMessage = 0x0200;
    m_record.szTip = trayTipField(form.windowTitle());
    m_record.hIcon = form.windowIcon();
    return m_tray && m_tray->add(m_record.hIcon, shownTip(m_record.szTip));
}

void modSysTray::RemoveTrayIcon()
{
    if (m_tray)
        m_tray->remove();
}

bool modSysTray::trayAvailable() const
{
    return m_tray && m_tray->isAvailable();
}
