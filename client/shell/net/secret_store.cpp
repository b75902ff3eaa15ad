/*
 * Turns QtKeychain's asynchronous jobs into plain calls: each method sets up a job, RunJob waits
 * for it, and the job's error decides the answer.
 */
#include "shell/net/secret_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include "shell/qt_text.h"

namespace kalvoro {

namespace {

const QString kService = QStringLiteral("Kalvoro");

// Starts the job and waits for it to finish.
void RunJob(QKeychain::Job& job, const std::string& key) {
  // The job lives on the caller's stack and is read after it finishes, so it must not delete
  // itself.
  job.setAutoDelete(false);
  job.setKey(ToQ(key));
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  job.start();
  // If the job finished inside start(), quit() came too early to count and exec() would never
  // return.
  if (!finished) loop.exec();
}

}  // namespace

std::optional<std::string> KeychainSecretStore::ReadSecret(const std::string& key) {
  QKeychain::ReadPasswordJob job(kService);
  RunJob(job, key);
  if (job.error() != QKeychain::NoError) return std::nullopt;
  return FromQ(job.textData());
}

bool KeychainSecretStore::WriteSecret(const std::string& key, const std::string& secret) {
  if (secret.empty()) {
    QKeychain::DeletePasswordJob job(kService);
    RunJob(job, key);
    // Removing a secret that was never kept counts as success.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
  }
  QKeychain::WritePasswordJob job(kService);
  job.setTextData(ToQ(secret));
  RunJob(job, key);
  return job.error() == QKeychain::NoError;
}

}  // namespace kalvoro
