#pragma once

#include <QObject>

class QSocketNotifier;

// The system asks the program to end by a signal: SIGTERM at shutdown or from a service manager,
// SIGHUP when the session or terminal goes away, SIGINT for Ctrl+C in a terminal. Left to their
// default, these end the program at once and the unsaved notes with it. While an object of this
// class lives, they arrive instead as endRequested on the event loop, where the program can still
// save. One object at a time.
class EndRequestWatcher : public QObject
{
    Q_OBJECT
public:
    explicit EndRequestWatcher(QObject *parent = nullptr);
    // Gives the signals back to their defaults.
    ~EndRequestWatcher() override;

signals:
    void endRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
