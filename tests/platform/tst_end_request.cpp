// The signals by which the system ends a program arrive on the event loop while watched for,
// and end the program as before once the watcher is gone.
#include "platform/end_request.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestEndRequest : public QObject
{
    Q_OBJECT
private slots:
    void arriveOnTheEventLoop_data();
    void arriveOnTheEventLoop();
    void defaultsComeBack();
};

void TestEndRequest::arriveOnTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM, shutdown") << SIGTERM;
    QTest::newRow("SIGHUP, the session gone") << SIGHUP;
    QTest::newRow("SIGINT, Ctrl+C") << SIGINT;
}

void TestEndRequest::arriveOnTheEventLoop()
{
    QFETCH(int, signalNumber);
    EndRequestWatcher watcher;
    QSignalSpy spy(&watcher, &EndRequestWatcher::endRequested);
    // Two at once, as a shutdown that repeats itself sends them: each one is heard.
    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(spy.size(), 0);
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
}

void TestEndRequest::defaultsComeBack()
{
    {
        EndRequestWatcher watcher;
        struct sigaction action = {};
        QCOMPARE(sigaction(SIGTERM, nullptr, &action), 0);
        QVERIFY(action.sa_handler != SIG_DFL);
    }
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction action = {};
        QCOMPARE(sigaction(signalNumber, nullptr, &action), 0);
        QVERIFY(action.sa_handler == SIG_DFL);
    }
    // A watcher after the first one works as well.
    EndRequestWatcher again;
    QSignalSpy spy(&again, &EndRequestWatcher::endRequested);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(spy.size(), 1);
}

QTEST_MAIN(TestEndRequest)
#include "tst_end_request.moc"
