#pragma once

#include <string>
#include <vector>

#include "cli/command_table.h"

namespace zq::cli {

// The commands of the Linux build only, each in a file of its own.
int RunUsb(CommandContext& context, const Command& self, const std::vector<std::string>& words);
int RunMount(CommandContext& context, const Command& self, const std::vector<std::string>& words);
int RunUmount(CommandContext& context, const Command& self, const std::vector<std::string>& words);

}  // namespace zq::cli
