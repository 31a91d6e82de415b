// One running instance per user. The first instance holds a lock file and listens on a local
// socket, both in the user's private runtime folder and named after "RM40P09C"; a later
// instance finds the lock taken and sends the first one a message word ("OPEN" or "KILL")
// through the socket. A lock left by a crashed instance is recognised and taken over.
#pragma once

#include "platform/local_socket.h"

#include <QLockFile>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace qelvar {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance: the lock is ours and the socket listens.
    bool Acquire();
    // Sends a message word to the first instance; false when none answers.
    static bool SendToFirst(uint32_t message, uint32_t word, int timeoutMs = 2000);
    // Gives up the lock and the socket (at shutdown).
    void Release();
    // Waits at most timeoutMs for the first instance to give up its lock; true when it did.
    static bool WaitForFirstToEnd(int timeoutMs);

    // The folder and names used; the folder is the user's runtime folder.
    static QString Folder();
    static QString ServerPath();
    static QString LockPath();

signals:
    // Another instance sent a message word.
    void messageReceived(uint32_t message, uint32_t word);

private:
    void OnConnection();
    void OnReadable(int fd);
    void Drop(int fd);

    std::unique_ptr<QLockFile> lock_;
    LocalListener listener_;
    QSocketNotifier* listening_ = nullptr;
    // The connections open now, each with what it has sent of a message so far.
    struct Connection {
        QSocketNotifier* notifier;
        std::vector<uint8_t> pending;
    };
    std::map<int, Connection> connections_;
};

} // namespace qelvar
