// kalvoro-sign-update: the release tool of program updates. It makes the
// release key pair and writes the signed information file of an update folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp1251.h"
#include "text/error.h"
#include "update/signature.h"
#include "update/update_info.h"

namespace {

namespace fs = std::filesystem;
using namespace kalvoro;

constexpr const char kUsage[] =
    "usage: kalvoro-sign-update keygen KEYFILE\n"
    "         writes a new private release key to KEYFILE (readable by you only) and prints its public key\n"
    "       kalvoro-sign-update public-key KEYFILE\n"
    "         prints the public key of the private key in KEYFILE\n"
    "       kalvoro-sign-update sign KEYFILE VERSION DIR\n"
    "         writes DIR/kalvoro.inf for the update files in DIR (kalvoro, style.css.tpl, style-night.css.tpl,\n"
    "         WhatsNew.txt)\n";

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Error("cannot read " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Trailing line ends and spaces have to go: Keygen ends the file with a newline, and HexDecode
// refuses whatever is not a hexadecimal digit.
std::string ReadKey(const std::string& path) {
  std::string key = ReadWhole(path);
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
  return key;
}

int Keygen(const std::string& path) {
  const SigningKeys keys = GenerateSigningKeys();
  // O_EXCL makes the open fail when the path already exists, and mode 0600 holds from the moment
  // of creation, so there is no interval in which others could read the key.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw Error("cannot create " + path + " (an existing key is never overwritten)");
  const std::string line = keys.private_hex + "\n";
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // The close comes first in the condition so that the descriptor is released after a short write
  // too. The public key is printed only once the private one has been written.
  if (::close(fd) != 0 || !ok) throw Error("cannot write " + path);
  std::printf("%s\n", keys.public_hex.c_str());
  return 0;
}

int Sign(const std::string& key_path, const std::string& version, const std::string& folder) {
  // Called only for its exception: a version such as "1.x" or an empty one stops the run before a
  // file is read.
  CompareVersions(version, "0");
  UpdateInfo info{version, {}};
  for (const std::string_view name : kUpdateFileNames) {
    const std::string path = (fs::path(folder) / name).string();
    // An update may bring just some of the files. Those absent are left out, and the rest keep the
    // order of kUpdateFileNames.
    if (!fs::exists(path)) continue;
    const std::string content = ReadWhole(path);
    // Size and digest come from the same bytes in memory, so they agree with each other even if
    // the file changes meanwhile.
    info.files.push_back({std::string(name), content.size(), Sha256Hex(content)});
  }
  if (info.files.empty()) throw Error("no update files in " + folder);
  const std::string signed_file = SignUpdateInfo(info, ReadKey(key_path));
  std::ofstream out(fs::path(folder) / kInfoFileName, std::ios::binary);
  out << signed_file;
  // Closing flushes the buffer, so the check after it also catches a write that fails only then,
  // for example on a full disk.
  out.close();
  if (!out) throw Error("cannot write " + folder + "/kalvoro.inf");
  std::fputs(signed_file.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "keygen") return Keygen(args[1]);
    if (args.size() == 2 && args[0] == "public-key") {
      std::printf("%s\n", PublicKeyOf(ReadKey(args[1])).c_str());
      return 0;
    }
    if (args.size() == 4 && args[0] == "sign") return Sign(args[1], args[2], args[3]);
  } catch (const std::exception& error) {
    // Messages such as those of CompareVersions are in cp1251 and are converted for the terminal.
    std::fprintf(stderr, "kalvoro-sign-update: %s\n", Cp1251ToUtf8(error.what()).c_str());
    return 1;
  }
  // Reached when no command matches the words and their number; status 2 tells this from a command
  // that failed with 1.
  std::fputs(kUsage, stderr);
  return 2;
}
