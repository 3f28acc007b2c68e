#pragma once

#include <QByteArray>
#include <QObject>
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

// The socket path of the window titled title.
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
    // The channel keeps itself open for the whole run: a connection that sends nothing for idleTimeoutMs is
    // dropped, at most MaxOpenConnections are served at once (more are closed at once), and when the server
    // stops listening (accepting failed, for example for lack of file handles) it listens again.
    bool listen(const QString &title);
    bool isListening() const;
    QString socketPath() const;

    static constexpr int MaxOpenConnections = 16;
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    // How often the server checks that it still listens.
    void setRecoveryInterval(int ms);
    int openConnections() const { return m_open; }

signals:
    // One received key message, emitted before the answer goes back to the sender.
    void keyMessage(const QString &text);

private:
    void takeConnection();
    void readFrom(QLocalSocket *socket);
    void keepListening();

    QLocalServer *m_server;
    QTimer *m_watch;
    QString m_title;
    int m_idleTimeoutMs = 3000;
    int m_open = 0;
};

// The complete messages at the front of buffer (each ended by a NUL), decoded; they are removed from it and
// an unfinished message stays.
QStringList TakeKeyMessages(QByteArray &buffer);

// True when a window titled title listens for key messages (the program or companion is running).
bool KeyMessageWindowExists(const QString &title);

// Sends text to the window titled title and waits until it has handled it or timeoutMs has passed. Returns
// true when the receiver answered. Blocks the calling thread; never send to the own window this way.
bool SendKeyMessage(const QString &title, const QString &text, int timeoutMs = 5000);
