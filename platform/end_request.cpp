#include "platform/end_request.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kEndSignals {SIGTERM, SIGHUP, SIGINT};

// The pipe between the signal handler and the event loop. A handler may call little more than
// write(): it passes the signal's number on, as one byte.
int g_pipe[2] = {-1, -1};

extern "C" void onEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    const char byte = char(signalNumber);
    // A full pipe already holds a request that has not been read yet: nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void handleEndSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kEndSignals)
        sigaction(signalNumber, &action, nullptr);
}

} // namespace

EndRequestWatcher::EndRequestWatcher(QObject *parent)
    : QObject(parent)
{
    if (g_pipe[0] >= 0) {
        qWarning("penmarl: the signals that end the program are watched for already");
        return;
    }
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The signals keep their defaults: the program still ends when asked, unsaved or not.
        g_pipe[0] = g_pipe[1] = -1;
        qWarning("penmarl: the signals that end the program cannot be watched for: unsaved notes would be lost");
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndRequestWatcher::readSignals);
    handleEndSignals(onEndSignal);
}

EndRequestWatcher::~EndRequestWatcher()
{
    if (!m_notifier)
        return;
    handleEndSignals(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void EndRequestWatcher::readSignals()
{
    char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit endRequested(int(bytes[i]));
    }
}
