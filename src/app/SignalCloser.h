#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program closed) close the main window without a
// question (so its settings are written and an unsaved slip is kept), as a desktop session expects at logout. The signal handler only writes a byte into a pipe; the event loop reads it.
class SignalCloser : public QObject
{
    Q_OBJECT

public:
    // closeWindow runs on the event loop for each signal; without one the window is closed.
    explicit SignalCloser(QWidget *window, std::function<void()> closeWindow = {});
    ~SignalCloser() override;

private:
    void readSignal();

    QWidget *m_window;
    std::function<void()> m_closeWindow;
    QSocketNotifier *m_notifier = nullptr;
};
