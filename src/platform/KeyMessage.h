#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QTimer;

// Key messages between the main windows of the program and of its companions. A key message is a short
// text such as "123_1" (key 123 = F12 with shift state 1); the receiving window acts as if the key had been
// pressed.
//
// Each main window listens on a local socket named from its title: "pelmo-" followed by the hex SHA-1 of the
// UTF-8 title, in the user's runtime folder (private to the user, so only the same user can talk to it).
// One message is the CP932 bytes of the text followed by a NUL. After handling a message the receiver
// answers with one NUL, so a sender knows the message was handled before it goes on.

// The socket path of the window titled title; empty when the user has no private runtime folder (then no
// window listens and nothing can be sent).
QString KeyMessageSocketPath(const QString &title);

class KeyMessageServer : public QObject
{
    Q_OBJECT

public:
    explicit KeyMessageServer(QObject *parent = nullptr);
    ~KeyMessageServer() override;

    // Listens for the window titled title. A socket left behind by a crashed copy (nobody answers on it) is
    // removed and listened on again; a socket on which another window is listening is left alone and false
    // is returned.
    //
    // The channel keeps itself open for the whole run and no sender can hold it:
    // - a sender has messageDeadline ms from connecting (or from its last answer) to send one whole message,
    //   however it spreads the bytes; then it is dropped. While its message waits or is handled, no time runs.
    // - at most MaxOpenConnections are open; a new sender beyond that takes the place of the oldest one that
    //   has no message waiting, so a slow or idle crowd never keeps a new sender out.
    // - what is kept for a sender is bounded: an unfinished message of MaxMessageBytes, MaxWaitingMessages
    //   messages waiting while another is handled, and MaxUnreadAnswerBytes of answers it does not read.
    //   A sender beyond any of these is dropped.
    // - when the server stops listening (accepting failed, for example for lack of file handles) it listens
    //   again.
    //
    // Messages are handled one at a time, in the order they arrived: while the handler of one runs (and
    // perhaps asks the user a question for as long as the user needs), later messages wait. A sender that is
    // gone by the time its message has been handled gets no answer; nothing else changes.
    bool listen(const QString &title);
    bool isListening() const;
    QString socketPath() const;

    static constexpr int MaxOpenConnections = 64;
    static constexpr qsizetype MaxMessageBytes = 4096;
    static constexpr int MaxWaitingMessages = 16;
    static constexpr qsizetype MaxUnreadAnswerBytes = 4096;
    void setMessageDeadline(int ms) { m_messageDeadlineMs = ms; }
    // How often the server checks that it still listens.
    void setRecoveryInterval(int ms);
    int openConnections() const { return int(m_connections.size()); }

signals:
    // One received key message, emitted before the answer goes back to the sender.
    void keyMessage(const QString &text);

private:
    struct Connection
    {
        QByteArray unfinished; // the bytes of a message whose NUL has not come yet
        int waiting = 0;       // messages taken from it and not yet answered
        QTimer *deadline = nullptr;
    };
    struct WaitingMessage
    {
        QPointer<QLocalSocket> from;
        QString text;
    };

    void takeConnection();
    bool makeRoom();
    void readFrom(QLocalSocket *socket);
    void handleWaiting();
    void answer(QLocalSocket *socket);
    void drop(QLocalSocket *socket);
    void keepListening();

    QLocalServer *m_server;
    QTimer *m_watch;
    QString m_title;
    int m_messageDeadlineMs = 3000;
    // Open connections, oldest first.
    QList<QLocalSocket *> m_connections;
    QHash<QLocalSocket *, Connection> m_state;
    QList<WaitingMessage> m_waiting;
    bool m_handling = false;
};

// The complete messages at the front of buffer (each ended by a NUL), decoded; they are removed from it and
// an unfinished message stays.
QStringList TakeKeyMessages(QByteArray &buffer);

// True when a window titled title listens for key messages (the program or companion is running).
bool KeyMessageWindowExists(const QString &title);

enum class KeyMessageDelivery {
    NoWindow,  // no window of that title took the message within the time to find it
    Delivered, // the window took it; its answer did not come within the time to handle it
    Handled,   // the window answered: the message was handled
};

// Sends text to the window titled title: findWithinMs is the time for finding the window and handing it
// the message (the 5 seconds a companion's window gets to appear); once it has the message, its handling
// may take longer, and the sender waits up to handleWithinMs more for the answer (a negative value: as long
// as the window keeps the connection). The message is sent once and never repeated.
//
// Blocks the calling thread; with keepPainting, the caller's windows stay painted and messages sent back to
// it meanwhile are received (no user input is taken). Never send to the own window this way.
KeyMessageDelivery DeliverKeyMessage(const QString &title, const QString &text, int findWithinMs,
                                     int handleWithinMs, bool keepPainting = false);

// DeliverKeyMessage waiting as long as the window handles the message. True when the window took it.
bool SendKeyMessage(const QString &title, const QString &text, int findWithinMs = 5000);
