#include "platform/KeyMessage.h"

#include "platform/SingleInstance.h"
#include "storage/Cp932.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace {

// A key message is a few characters; anything longer than this without a NUL is not one.
constexpr qsizetype MaxMessageBytes = 4096;

bool SomeoneListens(const QString &path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
}

} // namespace

QString KeyMessageSocketPath(const QString &title)
{
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex();
    return PerUserRuntimeFolder() + QStringLiteral("/pelmo-") + QString::fromLatin1(hash);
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

KeyMessageServer::~KeyMessageServer() = default;

bool KeyMessageServer::listen(const QString &title)
{
    m_title = title;
    m_watch->start();
    const QString path = KeyMessageSocketPath(title);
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

void KeyMessageServer::takeConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_open >= MaxOpenConnections) { // a flood: the senders that are served first go on
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(m_idleTimeoutMs);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start(m_idleTimeoutMs);
            readFrom(socket);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void KeyMessageServer::readFrom(QLocalSocket *socket)
{
    QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
    for (const QString &text : TakeKeyMessages(buffer)) {
        emit keyMessage(text);
        socket->write(QByteArray(1, '\0'));
        socket->flush();
    }
    if (buffer.size() > MaxMessageBytes) {
        socket->abort();
        return;
    }
    socket->setProperty("pending", buffer);
}

QStringList TakeKeyMessages(QByteArray &buffer)
{
    QStringList texts;
    qsizetype end;
    while ((end = buffer.indexOf('\0')) >= 0) {
        texts << DecodeCp932(buffer.left(end)).text;
        buffer.remove(0, end + 1);
    }
    return texts;
}

bool KeyMessageWindowExists(const QString &title)
{
    return SomeoneListens(KeyMessageSocketPath(title));
}

bool SendKeyMessage(const QString &title, const QString &text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(KeyMessageSocketPath(title));
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;
    socket.write(EncodeCp932(text) + QByteArray(1, '\0'));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}
