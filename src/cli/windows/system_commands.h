#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"

namespace zq::cli {

// The commands of the Windows build only.
int RunUsb(CommandContext& context, const Command& self, const std::vector<std::string>& words);

}  // namespace zq::cli
