#pragma once

#include <QObject>

class QIcon;
class QString;

// The icon in the desktop's notification area. Mouse activity on the icon arrives as the mouse
// message codes of the desktop it was written for: 0x0202 left button released, 0x0205 right
// button released (a context request), 0x0203 double click.
class TrayService : public QObject
{
    Q_OBJECT
public:
    enum MouseCode { LeftButtonUp = 0x0202, LeftDoubleClick = 0x0203, RightButtonUp = 0x0205 };

    using QObject::QObject;
    // Adds the icon; false when the desktop has no tray or refuses it.
    virtual bool add(const QIcon &icon, const QString &tip) = 0;
    // Removes the icon; harmless when there is none.
    virtual void remove() = 0;
    virtual bool isPresent() const = 0;
    // Whether the desktop offers a tray at this moment.
    virtual bool isAvailable() const = 0;

signals:
    void mouseMessage(int code);
};

class QSystemTrayIcon;

// The tray over QSystemTrayIcon: a left click becomes 0x0202, the context request 0x0205, a
// double click 0x0203. It never shows a menu of its own; the program pops up its own.
//
// An icon in an X11 tray reports a button as soon as it goes down; the codes say "released", so
// such a report waits for the button to come up again. A tray host that reports clicks itself
// (over D-Bus) does so with no button down, and its report goes on at once.
class QtTray : public TrayService
{
    Q_OBJECT
public:
    explicit QtTray(QObject *parent = nullptr);
    ~QtTray() override;
    bool add(const QIcon &icon, const QString &tip) override;
    void remove() override;
    bool isPresent() const override;
    bool isAvailable() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reportOnRelease(int code, int button);

    QSystemTrayIcon *m_icon = nullptr;
    int m_pendingCode = 0;
    int m_pendingButton = 0; // Qt::MouseButton; 0 while no report waits
};
