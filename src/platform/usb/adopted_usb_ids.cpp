/*
 * Keeps the adopted USB IDs in a settings file, one formatted ID per line. Adopting or forgetting
 * an ID reads the whole file, changes the list and rewrites the file whole through ReplaceFile.
 * When the list would not change, the file is left as it is and the call succeeds.
 */
#include "platform/usb/adopted_usb_ids.h"

#include <algorithm>
#include <fstream>

#include "platform/replace_file.h"
#include "platform/user_folders.h"

namespace zq {
namespace {

bool WriteIds(const std::filesystem::path& file, const std::vector<UsbId>& ids,
              std::string& error) {
  std::string text;
  for (const UsbId id : ids) {
    text += FormatUsbId(id) + "\n";
  }
  std::error_code ec;
  // The error of create_directories is ignored; a folder that cannot be made shows up as the
  // ReplaceFile failure below.
  std::filesystem::create_directories(file.parent_path(), ec);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  if (ReplaceFile(file, {bytes, text.size()}) != ReplaceResult::kOk) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path AdoptedUsbIdsFile() {
  return SettingsFolder() / "usb-ids";
}

std::vector<UsbId> ReadAdoptedUsbIds(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  for (std::string line; std::getline(in, line);) {
    // Lines are joined with commas so ParseUsbIds sees one list; a missing or unreadable file
    // gives empty text.
    text += line + ",";
  }
  return ParseUsbIds(text);
}

bool AdoptUsbId(UsbId id, std::string& error, const std::filesystem::path& file) {
  std::vector<UsbId> ids = ReadAdoptedUsbIds(file);
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
    return true;
  }
  ids.push_back(id);
  return WriteIds(file, ids, error);
}

bool ForgetUsbId(UsbId id, std::string& error, const std::filesystem::path& file) {
  std::vector<UsbId> ids = ReadAdoptedUsbIds(file);
  const auto kept = std::remove(ids.begin(), ids.end(), id);
  if (kept == ids.end()) {
    return true;
  }
  ids.erase(kept, ids.end());
  return WriteIds(file, ids, error);
}

}  // namespace zq
