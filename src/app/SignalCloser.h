#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGINT and SIGHUP (the terminal that started the program closed) close the main window the
// normal way (so its settings are written), as a desktop session expects at logout. The signal handler only writes a byte into a pipe; the event loop reads it.
class SignalCloser : public QObject
{
    Q_OBJECT

public:
    explicit SignalCloser(QWidget *window);
    ~SignalCloser() override;

private:
    void readSignal();

    QWidget *m_window;
    QSocketNotifier *m_notifier = nullptr;
};
