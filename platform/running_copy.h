#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per user and key (the program passes its data folder). The first copy holds
// a lock and listens on a local socket that only this user can reach; a later copy asks it to
// come forward instead of starting.
class RunningCopyService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // True: this copy is the running one from now on. False: another copy runs and has been
    // asked to come forward; this copy should end.
    virtual bool claimOrActivate() = 0;

signals:
    // Another start asked this copy to come forward; token is the desktop's activation token,
    // when it gave one.
    void activationRequested(const QString &token);
};

class LocalRunningCopy : public RunningCopyService
{
    Q_OBJECT
public:
    explicit LocalRunningCopy(const QString &key, QObject *parent = nullptr);
    ~LocalRunningCopy() override;
    bool claimOrActivate() override;

    // Where the lock and the socket of a key live (for tests).
    static QString socketPath(const QString &key);

private:
    void readRequest();

    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

// Hands the desktop's activation token (Wayland) to the window system before a window asks to
// be activated, so that the compositor lets it come forward.
void useActivationToken(const QString &token);
// The activation token this process was started with, if any.
QString startupActivationToken();
