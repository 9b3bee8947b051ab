#include "shell/instance_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace quarnet {

namespace {

const QString kOpenPrefix = QStringLiteral("[open(\"");
const QString kOpenSuffix = QStringLiteral("\")]");

// A command line longer than this many bytes cannot be a valid command
// (kMaxCommandLength characters take at most four bytes each); reading stops
// there so a misbehaving peer cannot make us buffer without end.
constexpr qint64 kMaxLineBytes = 4 * InstanceChannel::kMaxCommandLength + 1;

// Closes a connection without an answer, and lets it go.
void Drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

// A real folder (not a link) that belongs to the user and that no one else
// may enter or list.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

QString InstanceChannel::PrivateFolder(const QString& runtimeFolder, const QString& cacheFolder) {
    if (IsPrivateFolder(runtimeFolder)) return runtimeFolder;
    if (cacheFolder.isEmpty()) return QString();
    const QString folder = QDir(cacheFolder).filePath(QStringLiteral("quarnet"));
    QDir().mkpath(cacheFolder);
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    return IsPrivateFolder(folder) ? folder : QString();
}

QString InstanceChannel::DefaultName() {
    const QString folder =
        PrivateFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                      QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    if (folder.isEmpty()) return QString();
    return QDir(folder).filePath(QStringLiteral("quarnet.socket"));
}

QString InstanceChannel::OpenCommand(const QString& path) {
    return kOpenPrefix + path + kOpenSuffix;
}

QString InstanceChannel::Send(const QString& name, const QString& command, int timeoutMs) {
    if (name.isEmpty()) return QString();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) return QString();
    socket.write(command.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return QString();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return QString();
    }
    return QString::fromUtf8(socket.readLine()).trimmed();
}

bool InstanceChannel::ForwardOpen(const QString& name, const QString& path, int timeoutMs) {
    return Send(name, OpenCommand(QFileInfo(path).absoluteFilePath()), timeoutMs) ==
           QStringLiteral("ACK");
}

InstanceChannel::InstanceChannel(QObject* parent) : QObject(parent) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Listen(const QString& name) {
    if (name.isEmpty()) return false;
    // Someone answering there means another instance serves this user. (With
    // access options the server takes over a name by renaming its socket onto
    // it, so this must be asked first.)
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) return false;
    }
    // Nobody answers: any socket left there belongs to a crashed instance.
    QLocalServer::removeServer(name);
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::OnNewConnection);
    return server_->listen(name);
}

void InstanceChannel::Evict(QLocalSocket* socket) {
    connections_.remove(socket);
    Drop(socket);
}

bool InstanceChannel::MakeRoom(bool& kept) {
    // The slots but the kept one, then a silent connection's, then the kept
    // one, then the kept one's holder if it has sent no command.
    QLocalSocket* quietest = nullptr;
    QLocalSocket* keeper = nullptr;
    qint64 longest = -1;
    int ordinary = 0;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        if (it->kept) {
            keeper = it.key();
            continue;
        }
        ++ordinary;
        const qint64 silent = it->heard ? -1 : it->since.elapsed();  // without a command
        if (silent >= kQuietMs && silent > longest) {
            longest = silent;
            quietest = it.key();
        }
    }
    kept = false;
    if (ordinary < kMaxConnections - 1) return true;
    if (quietest) {
        Evict(quietest);
        return true;
    }
    kept = true;
    if (!keeper) return true;
    if (!connections_.value(keeper).heard) {
        Evict(keeper);
        return true;
    }
    return false;
}

void InstanceChannel::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        bool kept = false;
        if (!MakeRoom(kept)) {
            // A flood of connections costs no more than these.
            Drop(socket);
            continue;
        }
        Connection& connection = connections_[socket];
        connection.since.start();
        connection.kept = kept;
        connect(socket, &QObject::destroyed, this, [this, socket] { connections_.remove(socket); });
        // A launch sends its command at once; a connection that says nothing
        // is closed.
        QTimer::singleShot(idleTimeoutMs_, socket, [socket] { Drop(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void InstanceChannel::OnReadyRead(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLineBytes) Drop(socket);
        return;
    }
    // A few bytes without a line end are no command: a connection that sends
    // only those still gives its slot up.
    if (auto it = connections_.find(socket); it != connections_.end()) it->heard = true;
    QByteArray line = socket->readLine(kMaxLineBytes + 1);
    if (line.endsWith('\n')) line.chop(1);
    const QString command = QString::fromUtf8(line);
    if (command.size() >= kMaxCommandLength) {
        Drop(socket);
        return;
    }
    if (!command.startsWith(kOpenPrefix) || !command.endsWith(kOpenSuffix) ||
        command.size() < kOpenPrefix.size() + kOpenSuffix.size()) {
        socket->write("NAK\n");
        socket->flush();
        return;
    }
    socket->write("ACK\n");
    socket->flush();
    // While a modal dialog is open the main window takes no commands: the
    // request is acknowledged but not carried out.
    if (QApplication::activeModalWidget()) return;
    const QString path =
        command.mid(kOpenPrefix.size(), command.size() - kOpenPrefix.size() - kOpenSuffix.size());
    if (openHandler_ && !path.isEmpty()) openHandler_(path);
}

}  // namespace quarnet
