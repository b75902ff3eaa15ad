// A program update run as the user starts it: the check, the question, the
// installation, ended by one result.
#pragma once

#include <functional>
#include <string>

#include "update/update_check.h"

namespace kalvoro {

// Asked before a newer version is installed: true to install it.
using UpdateConfirmation = std::function<bool(const std::string& question)>;

// The run after its check: nothing newer, a failed check, or the question
// and, on yes, the installation.
UpdateResult FinishUpdate(const UpdateCheckResult& check, HttpClient& http, const UpdateSource& source,
                          const std::string& app_folder, const UpdateConfirmation& confirm);

// The run of a program the system's package manager installed: the
// program's files are the package's, so it tells how the package is updated
// instead of replacing them.
UpdateResult PackagedProgramUpdate();

// A whole run: the check, then FinishUpdate.
UpdateResult UpdateProgram(HttpClient& http, const UpdateSource& source, const std::string& app_folder,
                           const UpdateConfirmation& confirm);

}  // namespace kalvoro
