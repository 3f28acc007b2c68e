#include "app/shell/SignalCloser.h"

#include "app/common/MessageBoxPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <thread>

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
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalCloser::readSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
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
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(SignalPipe[1], &byte, 1);
    if (m_ending)
        ::_exit(0); // asked twice: everything worth keeping was written at the first
    m_ending = true;

    // From here on no answer can save, print or replace anything.
    MessageBoxPrompt::closeAllAsCancelled();
    // The unsaved slip goes to the recovery file and the settings are written.
    if (m_closeWindow)
        m_closeWindow();
    else
        m_window->close();
    // Every other dialog (print, invoice, receipt, colours) is cancelled; their event loops return.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible())
            dialog->reject();
    }
    // Ends every event loop, nested ones included, so main() returns.
    QCoreApplication::exit(0);
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(LastChanceMs));
        ::_exit(0);
    }).detach();
}
