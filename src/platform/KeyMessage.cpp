#include "platform/KeyMessage.h"

#include "platform/SingleInstance.h"
#include "storage/Cp932.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

bool SomeoneListens(const QString &path)
{
    if (path.isEmpty())
        return false;
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
}

} // namespace

QString KeyMessageSocketPath(const QString &title)
{
    const QString folder = PerUserRuntimeFolder();
    if (folder.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/pelmo-") + QString::fromLatin1(hash);
}

KeyMessageServer::KeyMessageServer(QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_watch(new QTimer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxOpenConnections);
    connect(m_server, &QLocalServer::newConnection, this, &KeyMessageServer::takeConnection);
    m_watch->setInterval(1000);
    connect(m_watch, &QTimer::timeout, this, &KeyMessageServer::keepListening);
}

void KeyMessageServer::setRecoveryInterval(int ms)
{
    m_watch->setInterval(ms);
}

void KeyMessageServer::keepListening()
{
    // A failed accept closes the server for good; it is opened again as soon as file handles are free.
    if (m_server->isListening())
        return;
    m_server->close();
    listen(m_title);
}

KeyMessageServer::~KeyMessageServer()
{
    // The sockets are children and go with the server; their destroyed() handlers must not reach back.
    for (QLocalSocket *socket : std::as_const(m_connections))
        socket->disconnect(this);
}

bool KeyMessageServer::listen(const QString &title)
{
    m_title = title;
    const QString path = KeyMessageSocketPath(title);
    if (path.isEmpty())
        return false; // no private runtime folder: the channel stays off
    m_watch->start();
    // Listening would replace an existing socket file, so a window that is listening is asked first.
    if (QFileInfo::exists(path)) {
        if (SomeoneListens(path))
            return false;
        QLocalServer::removeServer(path); // left behind by a copy that ended without closing it
    }
    return m_server->listen(path);
}

bool KeyMessageServer::isListening() const
{
    return m_server->isListening();
}

QString KeyMessageServer::socketPath() const
{
    return m_server->fullServerName();
}

bool KeyMessageServer::makeRoom()
{
    for (QLocalSocket *socket : std::as_const(m_connections)) {
        if (m_state.value(socket).waiting == 0) {
            drop(socket);
            return true;
        }
    }
    return false;
}

void KeyMessageServer::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections.size() >= MaxOpenConnections && !makeRoom()) {
            // Every open sender has a message waiting: this one tries again later.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(MaxMessageBytes);
        m_connections.append(socket);
        Connection &state = m_state[socket];
        state.deadline = new QTimer(socket);
        state.deadline->setSingleShot(true);
        state.deadline->start(m_messageDeadlineMs);
        connect(state.deadline, &QTimer::timeout, this, [this, socket] { drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] {
            m_connections.removeOne(socket);
            m_state.remove(socket);
        });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void KeyMessageServer::readFrom(QLocalSocket *socket)
{
    const auto found = m_state.find(socket);
    if (found == m_state.end())
        return;
    Connection &state = *found;
    state.unfinished += socket->readAll();
    const QStringList texts = TakeKeyMessages(state.unfinished);
    if (state.unfinished.size() > MaxMessageBytes || state.waiting + texts.size() > MaxWaitingMessages) {
        drop(socket); // not a key message, or far more than a window sends
        return;
    }
    if (texts.isEmpty())
        return;
    state.waiting += int(texts.size());
    state.deadline->stop(); // a whole message came; its handling is no fault of the sender's
    for (const QString &text : texts)
        m_waiting.append({socket, text});
    // Handled from the event loop, not from inside the socket's signal: a handler that asks a question runs
    // an event loop of its own, in which the socket may go away.
    QMetaObject::invokeMethod(this, &KeyMessageServer::handleWaiting, Qt::QueuedConnection);
}

void KeyMessageServer::handleWaiting()
{
    // The handler may open a question and with it an event loop, in which more messages arrive, senders
    // go away and even this server may be deleted: those messages wait for the loop below, and nothing is
    // touched after the handler without checking that it still exists.
    if (m_handling)
        return;
    m_handling = true;
    const QPointer<KeyMessageServer> alive(this);
    while (!m_waiting.isEmpty()) {
        const WaitingMessage message = m_waiting.takeFirst();
        emit keyMessage(message.text);
        if (!alive)
            return;
        if (message.from)
            answer(message.from);
    }
    m_handling = false;
}

void KeyMessageServer::answer(QLocalSocket *socket)
{
    const auto found = m_state.find(socket);
    if (found == m_state.end())
        return;
    socket->write(QByteArray(1, '\0'));
    socket->flush();
    if (socket->bytesToWrite() > MaxUnreadAnswerBytes) {
        drop(socket); // it does not read its answers
        return;
    }
    if (--found->waiting == 0)
        found->deadline->start(m_messageDeadlineMs); // the time for its next message
}

void KeyMessageServer::drop(QLocalSocket *socket)
{
    if (!m_state.contains(socket))
        return;
    m_connections.removeOne(socket);
    m_state.remove(socket);
    // Its messages that still wait are not handled: a dropped sender broke the rules.
    m_waiting.removeIf([socket](const WaitingMessage &message) { return message.from == socket; });
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

QStringList TakeKeyMessages(QByteArray &buffer)
{
    QStringList texts;
    qsizetype start = 0, end;
    while ((end = buffer.indexOf('\0', start)) >= 0) {
        texts << DecodeCp932(buffer.mid(start, end - start)).text;
        start = end + 1;
    }
    buffer.remove(0, start);
    return texts;
}

bool KeyMessageWindowExists(const QString &title)
{
    return SomeoneListens(KeyMessageSocketPath(title));
}

KeyMessageDelivery DeliverKeyMessage(const QString &title, const QString &text, int findWithinMs,
                                     int handleWithinMs, bool keepPainting)
{
    const QString path = KeyMessageSocketPath(title);
    if (path.isEmpty())
        return KeyMessageDelivery::NoWindow;
    const QDeadlineTimer finding(findWithinMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(finding.remainingTime())))
        return KeyMessageDelivery::NoWindow;
    socket.write(EncodeCp932(text) + QByteArray(1, '\0'));
    while (socket.bytesToWrite() > 0) {
        if (finding.hasExpired() || !socket.waitForBytesWritten(int(finding.remainingTime())))
            return KeyMessageDelivery::NoWindow;
    }
    // The window has the message: from here on it is never sent again, and a slow handling is no failure.
    const QDeadlineTimer handling(handleWithinMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                     : QDeadlineTimer(handleWithinMs));
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState
           && !handling.hasExpired()) {
        if (keepPainting)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const qint64 step = keepPainting ? 50 : 1000;
        socket.waitForReadyRead(int(handling.isForever() ? step : std::min(step, handling.remainingTime())));
    }
    const bool answered = socket.bytesAvailable() > 0;
    socket.abort();
    return answered ? KeyMessageDelivery::Handled : KeyMessageDelivery::Delivered;
}

bool SendKeyMessage(const QString &title, const QString &text, int findWithinMs)
{
    return DeliverKeyMessage(title, text, findWithinMs, -1) != KeyMessageDelivery::NoWindow;
}
