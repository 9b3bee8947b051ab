#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace quarnet {

// Lets a second launch with a file open that file in the running instance.
// The running instance listens on a local socket in a folder that belongs to
// the user and that no one else may enter (mode 0700): the runtime folder,
// or one under the user's cache folder. Never a shared folder: another user
// listening there first would receive the path of every project opened and
// could acknowledge it so that nothing opens. Without such a folder the
// application starts without the channel. A new launch sends one command
// line, `[open("<full path>")]`, and waits for the answer.
//
// Connections are cheap to make: one that has not sent its command within
// kIdleTimeoutMs is closed, and at most kMaxConnections are served at once.
// A flood of connections that send no command (nothing, or a few bytes
// without a line end) must not lock a real launch out, which sends its whole
// command as soon as it is connected: one slot is kept for a newcomer (whose
// holder gives it up to the next newcomer unless it has sent a whole command
// line), and when every slot is taken a connection that has sent no whole
// command line for kQuietMs gives its slot up first. Only then is a newcomer
// closed at once.
//
// Answers: "ACK" for an open command (carried out only while no modal dialog
// is open), "NAK" for a command it does not know. A command of 520 characters
// or more gets no answer at all and the connection is dropped.
class InstanceChannel : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxCommandLength = 520;
    static constexpr int kIdleTimeoutMs = 5000;
    static constexpr int kMaxConnections = 16;
    static constexpr int kQuietMs = 500;

    // The per-user socket of the running instance; empty when the user has no
    // private folder for it.
    static QString DefaultName();

    // The folder for the socket: `runtimeFolder` when it is private to the
    // user (owned, mode 0700), else "quarnet" under `cacheFolder`, created
    // with mode 0700 when missing and used only when private; empty when
    // neither is.
    static QString PrivateFolder(const QString& runtimeFolder, const QString& cacheFolder);

    // The command that asks the running instance to open `path`.
    static QString OpenCommand(const QString& path);

    // Sends `command` to the instance listening at `name`; returns its answer
    // ("ACK", "NAK") or the empty text when nobody answered in time.
    static QString Send(const QString& name, const QString& command, int timeoutMs = 3000);

    // Asks the instance at `name` to open `path`; true when it acknowledged.
    static bool ForwardOpen(const QString& name, const QString& path, int timeoutMs = 3000);

    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening at `name`. False when another live instance listens
    // there already (a socket left by a crashed instance is replaced).
    bool Listen(const QString& name);

    // Called with the path of every open command that is carried out.
    void SetOpenHandler(std::function<void(const QString&)> handler) {
        openHandler_ = std::move(handler);
    }

    // Tests only: how long a connection may stay without a command.
    void SetIdleTimeoutForTests(int ms) { idleTimeoutMs_ = ms; }

    // Connections being served.
    int OpenConnections() const { return static_cast<int>(connections_.size()); }

  private:
    struct Connection {
        QElapsedTimer since;  // started when it was taken in
        bool heard = false;   // it has sent a whole command line
        bool kept = false;    // it holds the slot kept for a newcomer
    };

    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    // Makes room for a newcomer: whether it may take a slot, and whether
    // that slot is the one kept for newcomers.
    bool MakeRoom(bool& kept);
    // Closes a connection whose slot is wanted, and forgets it at once.
    void Evict(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> openHandler_;
    int idleTimeoutMs_ = kIdleTimeoutMs;
    QHash<QLocalSocket*, Connection> connections_;
};

}  // namespace quarnet
