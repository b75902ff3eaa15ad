// The desktop's store for secrets (the proxy password), through QtKeychain.
// Where no store is available, nothing is kept and the caller is told.
#pragma once

#include <optional>
#include <string>

namespace kalvoro {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The secret under key (cp1251), or nothing when none is kept or no store answers.
  virtual std::optional<std::string> ReadSecret(const std::string& key) = 0;
  // Keeps the secret (an empty one removes the key); false when no store took it.
  virtual bool WriteSecret(const std::string& key, const std::string& secret) = 0;
};

// The desktop's secret service; each call waits for its answer while the
// program keeps processing its events.
class KeychainSecretStore : public SecretStore {
 public:
  std::optional<std::string> ReadSecret(const std::string& key) override;
  bool WriteSecret(const std::string& key, const std::string& secret) override;
};

}  // namespace kalvoro
