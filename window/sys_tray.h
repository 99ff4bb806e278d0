#pragma once

#include <QIcon>
#include <QString>

class QWidget;
class TrayService;

// The tray record: the fields the icon is added with, kept for the whole run.
struct NotifyIconData
{
    quint32 cbSize = 0;
    quintptr hWnd = 0;
    quint32 uID = 0;
    quint32 uFlags = 0;
    quint32 uCallbackMessage = 0;
    QIcon hIcon;
    // 64 characters: the caption, a NUL, blanks.
    QString szTip;
};

// The tip field for a caption: the caption and a NUL, padded with blanks to 64 characters,
// cut at 64.
QString trayTipField(const QString &caption);
// What the desktop shows of a tip field: the text before the NUL.
QString shownTip(const QString &tipField);

// The one tray record of the program and the icon made from it.
class modSysTray
{
public:
    explicit modSysTray(TrayService *tray);

    // Fills the record from the window (its caption at this moment and its icon) and adds the
    // icon; false when there is no tray or the desktop refused it.
    bool AddTrayIcon(const QWidget &form);
    // Removes the icon made from the record; harmless when there is none.
    void RemoveTrayIcon();
    bool trayAvailable() const;
    const NotifyIconData &record() const { return m_record; }

private:
    TrayService *m_tray;
    NotifyIconData m_record;
};
