#include "platform/tray.h"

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
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                emit mouseMessage(LeftButtonUp);
                break;
            case QSystemTrayIcon::Context:
                emit mouseMessage(RightButtonUp);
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
