#include "mp3/id3v2_reader.h"

namespace zq {

// The Windows build carries no ID3v2 reader: the version-1 tag, which is
// what the console shows, is read and written without it.
std::optional<Id3v2Texts> ReadId3v2Texts(const std::string& /*path*/) {
  return std::nullopt;
}

bool Id3v2ReaderBuilt() {
  return false;
}

}  // namespace zq
