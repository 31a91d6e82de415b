#include "app/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace qelvar {
namespace {

constexpr char kInstanceName[] = "RM40P09C";
constexpr int kFrameSize = 8; // message and word, 32 bits each, little-endian

QByteArray Frame(uint32_t message, uint32_t word) {
    QByteArray f(kFrameSize, '\0');
    for (int i = 0; i < 4; ++i) {
        f[i] = char(message >> (8 * i));
        f[4 + i] = char(word >> (8 * i));
    }
    return f;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    // Only the user may connect: the socket accepts no one else's "KILL".
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance() {
    Release();
}

QString SingleInstance::Folder() {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return runtime;
}

QString SingleInstance::ServerPath() {
    return Folder() + "/" + kInstanceName + "-" + QString::number(getuid()) + ".socket";
}

QString SingleInstance::LockPath() {
    return Folder() + "/" + kInstanceName + "-" + QString::number(getuid()) + ".lock";
}

bool SingleInstance::Acquire() {
    QDir().mkpath(Folder());
    lock_ = std::make_unique<QLockFile>(LockPath());
    lock_->setStaleLockTime(0); // only a lock whose process is gone is stale
    if (!lock_->tryLock(0)) {
        if (lock_->error() == QLockFile::LockFailedError) {
            lock_.reset();
            return false;
        }
        // The lock file cannot be made at all: run without the single-instance rule rather
        // than not at all.
    }
    QLocalServer::removeServer(ServerPath()); // a socket left by a crashed instance
    server_.listen(ServerPath());
    return true;
}

void SingleInstance::Release() {
    server_.close();
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

bool SingleInstance::WaitForFirstToEnd(int timeoutMs) {
    QLockFile probe(LockPath());
    probe.setStaleLockTime(0);
    if (!probe.tryLock(timeoutMs))
        return false;
    probe.unlock();
    return true;
}

bool SingleInstance::SendToFirst(uint32_t message, uint32_t word, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(Frame(message, word));
    bool ok = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return ok;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->bytesAvailable() >= kFrameSize) {
                QByteArray f = socket->read(kFrameSize);
                uint32_t message = 0, word = 0;
                for (int i = 0; i < 4; ++i) {
                    message |= uint32_t(uint8_t(f[i])) << (8 * i);
                    word |= uint32_t(uint8_t(f[4 + i])) << (8 * i);
                }
                emit messageReceived(message, word);
            }
        });
    }
}

} // namespace qelvar
