#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGINT and SIGHUP (the desktop session ends, the terminal that started the program closed) end the
// program whatever is open, as a desktop session expects at logout: the main window is closed without a
// question (closeWindow keeps an unsaved slip for the next start and writes the settings), every question,
// notice and dialog still open is closed as if cancelled, later questions are answered キャンセル unseen, and
// the program ends with status 0. Should something still hold it (a wait that does not look at events), it
// is ended 1.5 seconds after the signal, when everything worth keeping has been written; a second signal
// ends it at once.
//
// The signal handler only writes a byte into a socket pair; the event loop, nested or not, reads it.
class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // closeWindow runs on the event loop for the signal; without one the window is closed.
    explicit SignalCloser(QWidget *window, std::function<void()> closeWindow = {});
    ~SignalCloser() override;

    // True once a signal has asked the program to end.
    bool ending() const { return m_ending; }

    static constexpr int LastChanceMs = 1500;

private:
    void readSignal();

    QWidget *m_window;
    std::function<void()> m_closeWindow;
    QSocketNotifier *m_notifier = nullptr;
    bool m_ending = false;
};
