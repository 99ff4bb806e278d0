#include "platform/running_copy.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {

QString runtimeFolder()
{
    // XDG_RUNTIME_DIR, or Qt's private per-user fallback; both are this user's alone (0700).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        return folder;
    }
    // Neither can be used: the fallback's name in the temporary folder is taken, by another
    // user perhaps. In the shared temporary folder anyone could take the lock's name first and
    // keep this user's copy from starting, so the lock and the socket go to a folder in this
    // user's own cache instead.
    folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                 .filePath(QStringLiteral("penmarl-runtime"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString baseName(const QString &key)
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("penmarl-%1").arg(QString::fromLatin1(hash));
}

} // namespace

LocalRunningCopy::LocalRunningCopy(const QString &key, QObject *parent)
    : RunningCopyService(parent)
    , m_key(key)
{
}

LocalRunningCopy::~LocalRunningCopy() = default;

QString LocalRunningCopy::socketPath(const QString &key)
{
    return QDir(runtimeFolder()).filePath(baseName(key) + QStringLiteral(".socket"));
}

bool LocalRunningCopy::claimOrActivate()
{
    const QString socket = socketPath(m_key);
    m_lock = std::make_unique<QLockFile>(QDir(runtimeFolder()).filePath(baseName(m_key) + QStringLiteral(".lock")));
    // Only a lock whose process is gone is stale; a copy that has run for days still holds it.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // A socket left by a copy that crashed would stop listen(); it is ours to remove now.
        QLocalServer::removeServer(socket);
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &LocalRunningCopy::readRequest);
        m_server->listen(socket);
        return true;
    }

    // The running copy may still be starting: give it a few seconds to listen.
    const QByteArray request = "activate " + startupActivationToken().toUtf8() + '\n';
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QLocalSocket client;
        client.connectToServer(socket);
        if (client.waitForConnected(500)) {
            client.write(request);
            client.waitForBytesWritten(1000);
            client.disconnectFromServer();
            break;
        }
        QThread::msleep(100);
    }
    m_lock.reset();
    return false;
}

void LocalRunningCopy::readRequest()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto handle = [this, client] {
            if (!client->canReadLine())
                return;
            const QByteArray line = client->readLine(4096).trimmed();
            if (line.startsWith("activate"))
                emit activationRequested(QString::fromUtf8(line.mid(9)).trimmed());
            client->disconnectFromServer();
        };
        connect(client, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

void useActivationToken(const QString &token)
{
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
}

QString startupActivationToken()
{
    return qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
}
