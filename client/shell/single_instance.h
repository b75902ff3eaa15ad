// One running program per program folder. The first instance holds a lock
// file named from the InstanceKey and listens on a local socket of the same
// name; a later start finds the lock taken, asks the first instance over the
// socket to come forward, and ends.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>
#include <string>

namespace kalvoro {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // key: InstanceKey of the program folder.
  explicit SingleInstance(const std::string& key, QObject* parent = nullptr);

  // True when this is the first instance: the lock is now held until the
  // process ends, and requests of later starts arrive as Activate.
  bool Acquire();
  // Asks the running instance to come forward; true when it confirmed.
  bool AskRunningToActivate(int timeoutMs = 3000) const;

  // The socket name derived from the key.
  const QString& ServerName() const { return server_name_; }

 signals:
  void Activate();

 private:
  QString server_name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
};

}  // namespace kalvoro
