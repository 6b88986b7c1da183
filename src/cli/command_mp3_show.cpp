#include <ostream>

#include "cli/basket_files.h"
#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "cli/pc_path.h"
#include "mp3/genre_table.h"
#include "operations/shown_names.h"
#include "platform/codepage.h"
#include "texts/translate.h"

namespace zq::cli {

// What the basket's fields show once the file is chosen: its console name
// and the ID3v1 tag as the basket read it. No console is needed. Tag texts
// come from the file and are shown with their control bytes as pictures, so
// a tag can neither drive the terminal nor forge a line.
int RunMp3Show(CommandContext& context, const Command& self,
               const std::vector<std::string>& words) {
  if (words.size() != 1) {
    return context.UsageError(self, Tr("one MP3 file expected"));
  }
  Mp3Basket basket(context.Ui(), context.Config(), PcPathText(context.ProgramFolder()) + "/", 0);
  const auto rows = AddToBasket(basket, words);
  if (!rows || rows->empty()) {
    return kExitFailed;
  }
  basket.Choose(rows->front());
  const FieldValues& fields = basket.Fields();
  const TagFields& initial = basket.Rows()[rows->front()].entry.initial;
  std::ostream& out = context.Out();
  out << "file:      " << ShownText(fields.pcFile) << '\n';
  out << "ZQ name:   ";
  if (fields.consoleName.empty()) {
    // Too long for the card: the basket waits for "copy PC file name".
    out << "none (copy PC file name gives " << ShownText(basket.CopyPcFileName()) << ".mp3)";
  } else {
    out << ShownText(fields.consoleName) << ".mp3";
  }
  out << '\n';
  out << "size:      " << fields.size << " bytes\n";
  out << "ID3v1 tag: " << ((initial.state & basketstate::kNoTag) != 0 ? "none" : "yes") << '\n';
  out << "title:     " << ShownText(fields.title) << '\n';
  out << "artist:    " << ShownText(fields.artist) << '\n';
  out << "album:     " << ShownText(fields.album) << '\n';
  out << "year:      " << ShownText(fields.year) << '\n';
  out << "genre:     ";
  if (GenreTable::Contains(fields.genreSelection)) {
    out << fields.genreSelection << ' ' << GenreTable::English(fields.genreSelection);
  } else {
    out << "none";
  }
  out << '\n';
  out << "comment:   " << ShownText(fields.comment) << '\n';
  return kExitSuccess;
}

}  // namespace zq::cli
