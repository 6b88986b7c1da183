/*
 * Prints the console's identification bytes as hex, its firmware version and block size, then its
 * total, used and free space in bytes and kilobytes.
 */
#include <cstdio>
#include <ostream>

#include "cli/command_context.h"
#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "texts/translate.h"

namespace zq::cli {

namespace {

// Each byte becomes two lowercase hex digits separated by single spaces: bytes 0x0a, 0xff give "0a
// ff"; cell holds two digits and the terminator.
std::string Hex(const std::array<std::uint8_t, 24>& bytes) {
  std::string text;
  char cell[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%02x", bytes[i]);
    text += (i == 0 ? "" : " ") + std::string(cell);
  }
  return text;
}

void PrintSize(std::ostream& out, const char* label, std::uint32_t bytes) {
  // Kilobytes are rounded down by integer division: 1536 bytes show as 1 KB.
  out << label << bytes << " bytes (" << bytes / 1024 << " KB)\n";
}

}  // namespace

int RunInfo(CommandContext& context, const Command& self, const std::vector<std::string>& words) {
  if (!words.empty()) {
    return context.UsageError(self, Tr("no arguments expected"));
  }
  DeviceOperations* device = context.Device();
  if (device == nullptr) {
    return kExitFailed;
  }
  const LinkSession& link = device->Link();
  std::ostream& out = context.Out();
  out << "identification: " << Hex(link.Identification()) << '\n';
  // unsigned{} makes the version values print as numbers, not as characters.
  out << "firmware:       " << unsigned{link.FirmwareMajor()} << '.'
      << unsigned{link.FirmwareMinor()} << '\n';
  out << "block size:     " << link.BlockSize() << " bytes\n";
  // Flushed so the lines above are written even when the disk query below fails.
  out.flush();
  std::uint32_t total = 0;
  std::uint32_t used = 0;
  std::uint32_t free = 0;
  if (!device->ShowDiskInfo(total, used, free)) {
    return kExitFailed;
  }
  PrintSize(out, "total:          ", total);
  PrintSize(out, "used:           ", used);
  PrintSize(out, "free:           ", free);
  return kExitSuccess;
}

}  // namespace zq::cli
