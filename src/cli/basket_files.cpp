/*
 * Adds PC files to an MP3 basket one at a time, pointing the basket's folder browser at each
 * file's folder before adding its bare name. It returns the basket row of each newly added file. A
 * file already listed is skipped, and a file the basket would not take ends the whole call with no
 * rows.
 */
#include "cli/basket_files.h"

#include <filesystem>

#include "cli/pc_path.h"
#include "mp3/basket_names.h"
#include "platform/utf8_path.h"

namespace zq::cli {

std::optional<std::vector<std::size_t>> AddToBasket(Mp3Basket& basket,
                                                    const std::vector<std::string>& files) {
  std::vector<std::size_t> rows;
  for (const std::string& file : files) {
    std::error_code error;
    const std::filesystem::path path =
        std::filesystem::absolute(PathFromUtf8(file), error).lexically_normal();
    basket.Browser().SetFolder(PcFolderBrowser::WithSeparator(PcPathText(path.parent_path())));
    const std::string name = Utf8OfPath(path.filename());
    const std::size_t before = basket.Rows().size();
    basket.AddFiles({name});
    // An unchanged row count means AddFiles took nothing, so the loop must tell a duplicate from a
    // file the basket would not take.
    if (basket.Rows().size() == before) {
      // Already in the basket: the same file named twice goes once.
      bool listed = false;
      for (std::size_t i = 0; i < basket.Rows().size(); ++i) {
        const BasketRow& row = basket.Rows()[i];
        if (row.pcFileName == name && row.entry.folder == basket.Browser().Folder()) {
          listed = true;
        }
      }
      if (!listed) {
        return std::nullopt;
      }
      continue;
    }
    // The row recorded is the old count, the index of a row appended at the end: with 3 rows
    // before, it is row 3.
    rows.push_back(before);
  }
  return rows;
}

}  // namespace zq::cli
