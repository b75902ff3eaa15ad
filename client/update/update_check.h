// The program update check and installation: the information file at the
// site's address, the files from the update server, every byte verified
// against the release key before anything is written beside the program.
#pragma once

#include <string>

#include "sync/http_client.h"
#include "update/update_info.h"
#include "update/update_result.h"

namespace kalvoro {

struct UpdateSource {
  std::string site_address;            // scheme and host: the information file
  std::string update_server_address;   // scheme and host: the files
  std::string public_key_hex;          // the release key
  std::string current_version;         // the running program's version
};

enum class UpdateCheckOutcome {
  kNoUpdate,         // the server's version is not newer
  kUpdateAvailable,  // a newer version, its information verified
  kFailed,           // no information or information that does not verify
};

struct UpdateCheckResult {
  UpdateCheckOutcome outcome = UpdateCheckOutcome::kFailed;
  UpdateInfo info;      // for kUpdateAvailable
  std::string message;  // for kFailed: what the user is told (cp1251)
};

// What the user is told about a request to the update servers that failed.
std::string DescribeFailure(const HttpReply& reply, const std::string& url);

// Fetches and verifies the information file and compares the versions. Blocks
// until the request ends; safe on any thread with a client of its own.
UpdateCheckResult CheckForUpdate(HttpClient& http, const UpdateSource& source);

// Fetches every file of the update and checks its size and digest; then
// writes each beside its target under a temporary name and renames it over the
// target. The running program's file is kept as "kalvoro.old" until the new
// program removes it (RemoveOldProgram). Nothing is written unless every file
// verified. kInstalled or kFailed.
UpdateResult InstallUpdate(HttpClient& http, const UpdateSource& source, const UpdateInfo& info,
                           const std::string& app_folder);

// Called by a program that has started: the previous program is no longer needed.
void RemoveOldProgram(const std::string& app_folder);

}  // namespace kalvoro
