/*
 * Lets a later start pass its file to a running one over a local socket. HandOver connects, writes
 * one line and disconnects. Listen opens the server and clears a leftover name once.
 * OnNewConnection reads one line per connection and emits fileHandedOver. HandOver has to be tried
 * before Listen, because Listen treats an unanswered name as a dead run's. FileToOpen picks the
 * command line's first file argument.
 */
#include "app/instance/single_instance.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace zq {

namespace {

// One message a connection: the file's path in UTF-8, ended by a line feed.
constexpr qint64 kMaxMessage = 64 * 1024;

}  // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

// False means no server answered within timeoutMs or the write did not finish, so the caller
// becomes the running instance.
bool SingleInstance::HandOver(const QString& path, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) {
    return false;
  }
  socket.write(path.toUtf8() + '\n');
  if (!socket.waitForBytesWritten(timeoutMs)) {
    return false;
  }
  socket.disconnectFromServer();
  // The disconnect may already be complete here; the wait is needed only when it is not.
  if (socket.state() != QLocalSocket::UnconnectedState) {
    socket.waitForDisconnected(timeoutMs);
  }
  return true;
}

bool SingleInstance::Listen() {
  // The server is built once, so a repeated Listen reuses it and its connection.
  if (server_ == nullptr) {
    server_ = new QLocalServer(this);
    // Only the same user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  }
  if (server_->listen(name_)) {
    return true;
  }
  // Nobody answered HandOver, so a socket file left there is a dead run's.
  QLocalServer::removeServer(name_);
  return server_->listen(name_);
}

void SingleInstance::OnNewConnection() {
  // Each pending connection is taken in turn, so none is missed when several arrive together.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      // A partial line waits for more data. More than 64 KiB without a line feed ends the
      // connection.
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage) {
          socket->abort();  // not one of ours
        }
        return;
      }
      // chopped(1) drops the closing line feed.
      const QString path = QString::fromUtf8(socket->readLine(kMaxMessage)).chopped(1);
      socket->disconnectFromServer();
      emit fileHandedOver(path);
    });
  }
}

// argv[0] is skipped, and "--" ends the options. For example, ["zq61", "-x", "--", "-a.txt"] gives
// "-a.txt" made absolute. Empty arguments are passed over, and an empty string means no file.
QString FileToOpen(const QStringList& arguments) {
  bool options = true;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (options && argument == QStringLiteral("--")) {
      options = false;
    } else if (!argument.isEmpty() && (!options || !argument.startsWith('-'))) {
      return QFileInfo(argument).absoluteFilePath();
    }
  }
  return {};
}

}  // namespace zq
