// The outside values a rendering reads besides the store: the addresses set
// by the user and the clock that dates today's calendar.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace kalvoro {

inline constexpr const char* kDefaultSiteAddress = "http://www.kalvoro.ru";
inline constexpr const char* kDefaultYandexMapsAddress = "http://maps.yandex.ru";
inline constexpr const char* kDefaultGoogleMapsAddress = "http://maps.google.com";

// Today's local date.
std::chrono::year_month_day LocalToday();

struct RenderSettings {
  // Scheme and host, no trailing "/".
  std::string site_address = kDefaultSiteAddress;
  std::string yandex_maps_address = kDefaultYandexMapsAddress;
  std::string google_maps_address = kDefaultGoogleMapsAddress;
  std::function<std::chrono::year_month_day()> today = LocalToday;
};

}  // namespace kalvoro
