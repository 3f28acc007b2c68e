/*
 * Turns termination signals into work on the event loop. The constructor makes a socket pair; the
 * handler writes one byte into one end, and a QSocketNotifier on the other end calls readSignal,
 * which drains the byte and then runs the callback or closes the window.
 */
#include "app/SignalCloser.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};

extern "C" void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}

} // namespace

SignalCloser::SignalCloser(QWidget *window, std::function<void()> closeWindow)
    : QObject(window)
    , m_window(window)
    , m_closeWindow(std::move(closeWindow))
{
    // If this fails, no notifier or handler is installed, so the signals keep their earlier
    // behaviour.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::readSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    // Calls that the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

SignalCloser::~SignalCloser()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    if (SignalPipe[0] >= 0) {
        ::close(SignalPipe[0]);
        ::close(SignalPipe[1]);
        SignalPipe[0] = SignalPipe[1] = -1;
    }
}

void SignalCloser::readSignal()
{
    // The notifier stays off while the window closes, so a second byte waits until this one is
    // handled.
    m_notifier->setEnabled(false);
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(SignalPipe[1], &byte, 1);
    if (m_closeWindow)
        m_closeWindow();
    else
        m_window->close();
    m_notifier->setEnabled(true);
}
