/*
 * Reads the command line in one pass from left to right into an action, an optional folder and an
 * error text. The first --help or --version ends the reading at once, and so does the first
 * mistake, so whatever stands behind it is not looked at. The usage text takes the database's path
 * from the constant of the store.
 */
#include "shell/program_arguments.h"

#include "store/database_file.h"

namespace kalvoro {

namespace {

ProgramArguments Wrong(std::string error) {
  ProgramArguments wrong;
  wrong.action = ProgramArguments::Action::kWrong;
  wrong.error = std::move(error);
  return wrong;
}

}  // namespace

ProgramArguments ReadProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments read;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A fresh value is returned, so a folder read before --help or --version is dropped.
    if (arg == "--help" || arg == "-h") return {ProgramArguments::Action::kHelp, {}, {}};
    if (arg == "--version") return {ProgramArguments::Action::kVersion, {}, {}};
    std::optional<std::string> folder;
    if (arg == "--folder") {
      if (i + 1 == args.size()) return Wrong("после --folder нужна папка");
      // Stepping i consumes the value, whatever it looks like: "--folder --help" names a folder
      // "--help".
      folder = args[++i];
    } else if (arg.starts_with("--folder=")) {
      // 9 is the length of "--folder=", so "--folder=/a" leaves "/a".
      folder = arg.substr(9);
    } else {
      return Wrong("неизвестный параметр " + arg);
    }
    // Both spellings meet here, so "--folder=" and an empty word after --folder are refused alike.
    if (folder->empty()) return Wrong("после --folder нужна папка");
    if (read.folder) return Wrong("папка указана дважды");
    read.folder = std::move(folder);
  }
  return read;
}

std::string ProgramUsage() {
  return std::string("Использование: kalvoro [--folder ПАПКА]\n"
         "Энциклопедия \"Kalvoro\" для чтения без Интернета.\n"
         "\n"
         "  --folder ПАПКА  открыть энциклопедию в этой папке (ПАПКА/") +
         std::string(kDatabaseFileInFolder) +
         ", ПАПКА/Images/);\n"
         "                  без него программа открывает папку, в которой лежит сама, если в ней\n"
         "                  есть DB/ и она доступна для записи, иначе папку, выбранную на странице\n"
         "                  приветствия, или папку пользователя $XDG_DATA_HOME/kalvoro/\n"
         "                  (обычно ~/.local/share/kalvoro/; страницы статей - в\n"
         "                  $XDG_CACHE_HOME/kalvoro/)\n"
         "  --help          показать эту справку\n"
         "  --version       показать версию программы\n";
}

}  // namespace kalvoro
