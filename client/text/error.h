// The client's failure: an exception that carries the message shown to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace kalvoro {

// The message is cp1251 text, as every text inside the client.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kalvoro
