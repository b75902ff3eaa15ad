/*
 * Ties each command name to its usage text and to the function that runs it. The functions are
 * only declared here and defined in the commands' own files, so the table needs no header per
 * command. Commands() hands out one shared list, in which a caller finds the entry by name and
 * calls its function with the arguments after that name.
 */
#include "cli/command.h"

namespace kalvoro::cli {

// One declaration and one table line per command.
int RunImport(const Args& args);
// The definitions must stand in kalvoro::cli itself, not in an unnamed namespace, and take exactly
// const Args&. Anything else still compiles here but leaves the table's reference unresolved at
// link time.
int RunGenerate(const Args& args);
int RunInfo(const Args& args);
int RunDrawPictures(const Args& args);
int RunRender(const Args& args);
int RunRenderAll(const Args& args);
int RunSync(const Args& args);
int RunExportHtml(const Args& args);
int RunExportVq(const Args& args);
int RunExportZim(const Args& args);
int RunSearch(const Args& args);
int RunReindex(const Args& args);
int RunChanges(const Args& args);
int RunSuggest(const Args& args);

// The list is built on the first call and lives until the program ends, so references to it and
// pointers to its entries stay valid.
const std::vector<Command>& Commands() {
  // Each row follows the member order of Command: name, usage, function. Usage text gives the
  // arguments, two spaces, then the description. Adjacent literals are joined without a separator,
  // so a piece that continues on the next line has to end with its own space.
  static const std::vector<Command> commands = {
      {"import", "SOURCES DIR  build DIR/DB/kalvoro.db from an encyclopedia's source folder", RunImport},
      {"generate", "--articles N DIR  build a synthetic encyclopedia of N articles in DIR", RunGenerate},
      {"info", "DIR  print the edition, counts and folders of the program folder DIR", RunInfo},
      {"draw-pictures", "SOURCES DIR  draw the pictures of SOURCES/pictures.txt and the logo into DIR",
       RunDrawPictures},
      {"render", "DIR TITLE [--lexicon]  write the page of TITLE (cp1251) to standard output", RunRender},
      {"render-all", "DIR [--lexicon]  render every article of DIR and report the failures", RunRenderAll},
      {"sync",
       "DIR --site URL [--texts full|new|none] [--pictures all|reduced|none] [--new-database] "
       "[--search-index keep|off] [--quiet]  synchronize DIR with the server (--new-database: start a damaged "
       "database anew, the damaged file kept beside it; --search-index off: without the full-text index, which is "
       "built anew later; --quiet: no progress of the index build)",
       RunSync},
      {"export-html", "DIR [--json]  write the encyclopedia of DIR as linked HTML files into DIR/HTML", RunExportHtml},
      {"export-vq", "DIR [--keep-text] [--json]  pack the encyclopedia of DIR into DIR/kalvoro.vq with vqpack",
       RunExportVq},
      {"export-zim",
       "DIR OUT.zim [--site URL] [--json]  write the encyclopedia of DIR as a ZIM archive for offline readers (Kiwix); "
       "--json: progress and outcome as one JSON object a line on standard output, for a program that runs the export",
       RunExportZim},
      {"search", "DIR QUERY [--limit N]  print rank, title and snippet of the articles found (exit 1: none, 2: unreadable query)",
       RunSearch},
      {"suggest",
       "DIR QUERY [--limit N]  print the titles meant by QUERY as typed into the title finder, best first: the title "
       "to open, and a tab and the redirect's title where one led to it (exit 1: none, 2: wrong arguments)",
       RunSuggest},
      {"reindex",
       "DIR [--quiet]  make what the indexes of DIR lack (those of titles, the full-text index), with its progress "
       "(a line redrawn on a terminal, a line every tenth elsewhere, none with --quiet)",
       RunReindex},
      {"changes",
       "DIR [--run N] | --diff TITLE | --runs  the articles a synchronization run added, changed, renamed and deleted "
       "(N = 1 the last run; exit 1: no such run), the last recorded edit of TITLE as a word diff, or the runs with "
       "their dates and counts",
       RunChanges},
  };
  return commands;
}

}  // namespace kalvoro::cli
