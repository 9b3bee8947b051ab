#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace quarnet {

// Lets a second launch with a file open that file in the running instance.
// The running instance listens on a local socket in the user's private
// runtime folder (only the same user can reach it); a new launch sends one
// command line, `[open("<full path>")]`, and waits for the answer.
//
// Answers: "ACK" for an open command (carried out only while no modal dialog
// is open), "NAK" for a command it does not know. A command of 520 characters
// or more gets no answer at all and the connection is dropped.
class InstanceChannel : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxCommandLength = 520;

    // The per-user socket of the running instance.
    static QString DefaultName();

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

  private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    std::function<void(const QString&)> openHandler_;
};

}  // namespace quarnet
