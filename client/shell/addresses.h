// The addresses the program opens or shows: the encyclopedia's site, its
// forum and community pages, the author's mail address and the update server.
#pragma once

#include <string>

#include "render/render_settings.h"

namespace kalvoro {

struct ProgramAddresses {
  std::string site_address = kDefaultSiteAddress;  // scheme and host, no trailing "/"
  std::string forum_address = "http://www.kalvoro.ru/forum/";
  std::string community_address = "http://community.livejournal.com/kalvoro/";
  std::string author_mail_address = "author@kalvoro.ru";
  std::string update_server_address = "http://www.kalvoro.ru";
};

// The address handed to the system's "open" action is cut to 255 characters.
inline std::string OpenableAddress(std::string address) {
  if (address.size() > 255) address.resize(255);
  return address;
}

}  // namespace kalvoro
