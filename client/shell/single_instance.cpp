#include "shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace kalvoro {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kDone[] = "done\n";

// The key can be long and holds any character of a path; the socket and the
// lock are named by its digest, so one folder always gives the same name.
QString NameOf(const std::string& key) {
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha1);
  return "kalvoro-" + QString::fromLatin1(digest.toHex());
}

}  // namespace

SingleInstance::SingleInstance(const std::string& key, QObject* parent)
    : QObject(parent), server_name_(NameOf(key)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_.nextPendingConnection()) {
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (!peer->canReadLine()) return;
        if (peer->readLine() == kActivate) {
          emit Activate();
          peer->write(kDone);
          peer->flush();
        }
        peer->disconnectFromServer();
      });
    }
  });
}

bool SingleInstance::Acquire() {
  lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(server_name_ + ".lock"));
  lock_->setStaleLockTime(0);  // a lock left by a dead process is taken over
  if (!lock_->tryLock(0)) return false;
  QLocalServer::removeServer(server_name_);  // a socket left by a dead process
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(server_name_);
  return true;
}

bool SingleInstance::AskRunningToActivate(int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(server_name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kActivate);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  return socket.readLine() == kDone;
}

}  // namespace kalvoro
