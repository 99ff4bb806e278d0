/*
 * Puts a QSystemTrayIcon behind the mouse codes. add() maps a click or a context request to a
 * release code and a double click straight to its code. When the button is still down,
 * reportOnRelease() installs an application-wide event filter. On the matching release, the filter
 * removes itself and queues the report. Only one report waits at a time, so a later one replaces
 * the waiting code and button.
 */
#include "platform/tray.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSystemTrayIcon>

QtTray::QtTray(QObject *parent)
    : TrayService(parent)
{
}

QtTray::~QtTray() = default;

bool QtTray::add(const QIcon &icon, const QString &tip)
{
    if (!isAvailable())
        return false;
    if (!m_icon) {
        // The icon is created and connected only once, so later add() calls just update the icon
        // and tip.
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                reportOnRelease(LeftButtonUp, Qt::LeftButton);
                break;
            case QSystemTrayIcon::Context:
                reportOnRelease(RightButtonUp, Qt::RightButton);
                break;
            case QSystemTrayIcon::DoubleClick:
                emit mouseMessage(LeftDoubleClick);
                break;
            default:
                break;
            }
        });
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(tip);
    m_icon->show();
    return m_icon->isVisible();
}

void QtTray::remove()
{
    if (m_icon)
        m_icon->hide();
}

bool QtTray::isPresent() const
{
    return m_icon && m_icon->isVisible();
}

bool QtTray::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTray::reportOnRelease(int code, int button)
{
    if (!(QGuiApplication::mouseButtons() & Qt::MouseButton(button))) {
        emit mouseMessage(code);
        return;
    }
    // The filter is installed only when no report is already waiting, so it is never added twice.
    if (!m_pendingButton)
        qApp->installEventFilter(this);
    m_pendingCode = code;
    m_pendingButton = button;
}

bool QtTray::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pendingButton && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::MouseButton(m_pendingButton)) {
        qApp->removeEventFilter(this);
        m_pendingButton = 0;
        // After the release has reached the icon: what the code does may hide or remove it.
        QMetaObject::invokeMethod(this, [this, code = m_pendingCode] { emit mouseMessage(code); }, Qt::QueuedConnection);
    }
    // The filter never takes the event, so the release still reaches its target.
    return TrayService::eventFilter(watched, event);
}
