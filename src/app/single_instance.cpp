#include "app/single_instance.h"

#include "platform/byte_order.h"

#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <unistd.h>

#include <utility>

namespace qelvar {
namespace {

constexpr char kInstanceName[] = "RM40P09C";
constexpr int kFrameSize = 8; // message and word, 32 bits each, little-endian

std::vector<uint8_t> Frame(uint32_t message, uint32_t word) {
    std::vector<uint8_t> f(kFrameSize, 0);
    PutU32(f.data(), message);
    PutU32(f.data() + 4, word);
    return f;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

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
    // Only the user's own processes are heard: no one else can send "KILL". A socket left by a
    // crashed instance is replaced.
    if (listener_.Listen(ServerPath().toStdString())) {
        listening_ = new QSocketNotifier(listener_.Descriptor(), QSocketNotifier::Read, this);
        connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::OnConnection);
    }
    return true;
}

void SingleInstance::Release() {
    while (!connections_.empty())
        Drop(connections_.begin()->first);
    delete listening_;
    listening_ = nullptr;
    listener_.Close();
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
    return SendToLocalSocket(ServerPath().toStdString(), Frame(message, word), timeoutMs);
}

void SingleInstance::OnConnection() {
    for (int fd = listener_.AcceptOwn(); fd >= 0; fd = listener_.AcceptOwn()) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connections_[fd] = Connection{notifier, {}};
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { OnReadable(fd); });
    }
}

void SingleInstance::OnReadable(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    std::vector<uint8_t>& pending = it->second.pending;
    const bool open = ReadAvailable(fd, pending);
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    size_t used = 0;
    for (; pending.size() - used >= size_t(kFrameSize); used += kFrameSize)
        frames.emplace_back(GetU32(pending.data() + used), GetU32(pending.data() + used + 4));
    pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(used));
    if (!open)
        Drop(fd);
    // Last: a handler may release everything (a "KILL" ends the program).
    for (const auto& [message, word] : frames)
        emit messageReceived(message, word);
}

void SingleInstance::Drop(int fd) {
    auto it = connections_.find(fd);
    if (it == connections_.end())
        return;
    // The notifier may be the one whose signal is being handled: it goes once that is over.
    it->second.notifier->setEnabled(false);
    it->second.notifier->deleteLater();
    connections_.erase(it);
    ::close(fd);
}

} // namespace qelvar
