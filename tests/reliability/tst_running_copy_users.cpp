// The running copy's lock and socket stay where only this user can reach them, even when the
// runtime folder cannot be used: another user's file in the shared temporary folder never
// keeps this user's copy from starting.
#include "platform/running_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestRunningCopyUsers : public QObject
{
    Q_OBJECT
private slots:
    void noRuntimeFolderStaysPrivate();
};

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

void TestRunningCopyUsers::noRuntimeFolderStaysPrivate()
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir shared, home, data;
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(shared.path()));
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    const ScopedEnv cache("XDG_CACHE_HOME", QByteArray());
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    // Qt falls back to <temp>/runtime-<user>; a file of that name makes the fallback unusable.
    const QString probe = QDir(shared.path()).filePath(QStringLiteral("probe"));
    QFile(probe).open(QIODevice::WriteOnly);
    QFile(QDir(shared.path()).filePath(QStringLiteral("runtime-") + QFileInfo(probe).owner()))
        .open(QIODevice::WriteOnly);
    if (!QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty())
        QSKIP("this Qt finds a runtime folder all the same");

    // Someone else holds a lock under the name the lock would have in the shared folder.
    const QFileInfo socket(LocalRunningCopy::socketPath(data.path()));
    QLockFile squatter(QDir(shared.path()).filePath(socket.completeBaseName() + QStringLiteral(".lock")));
    QVERIFY(squatter.tryLock(0));

    QVERIFY(!socket.absolutePath().startsWith(shared.path()));
    QVERIFY(socket.absolutePath().startsWith(home.path()));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(socket.absolutePath()).permissions() & others, QFile::Permissions());
    LocalRunningCopy copy(data.path());
    QVERIFY(copy.claimOrActivate());
}

QTEST_MAIN(TestRunningCopyUsers)
#include "tst_running_copy_users.moc"
