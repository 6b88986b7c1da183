/*
 * Sets up each command-line test's temporary card, PC and device folders and starts zq61-emu and
 * zq61-cli on them through the process helpers. It also provides the file helpers the tests use to
 * build inputs and to compare results byte for byte. The constructor must run before any child is
 * started, because the transport variable it sets is inherited only by children started
 * afterwards.
 */
#include "cli/cli_fixture.h"

#include <fstream>
#include <iterator>

namespace zq::test {

CliTest::CliTest() {
  // Only the emulator of the test: a console plugged into this machine is
  // never touched by the tests.
  SetTestEnvironment("ZQ61_TRANSPORT", "dir");
  // The card folder exists from the start, so a test can write card files before it calls
  // StartConsole.
  std::filesystem::create_directories(Card());
  std::filesystem::create_directories(Pc());
  std::filesystem::create_directories(Devices());
}

void CliTest::StartConsole(const std::vector<std::string>& extraArguments) {
  console_ = std::make_unique<EmulatorProcess>(Card(), Devices(), extraArguments);
  // A fatal assertion in a void helper returns only from this function. A test body that calls it
  // directly goes on, while a SetUp that fails here has its test body skipped.
  ASSERT_TRUE(console_->Ready()) << "zq61-emu did not come up";
}

CliRun CliTest::Cli(const std::vector<std::string>& arguments, const std::string& input) const {
  return RunCli(arguments, Devices(), input);
}

std::map<std::string, std::string> Tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  // With the error_code overloads, a missing or unreadable folder does not throw: iteration just
  // ends, so a missing folder gives an empty map.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::u8string name = std::filesystem::relative(it->path(), folder).generic_u8string();
    // Copying the UTF-8 bytes keeps names byte-exact and '/'-separated on every platform, for
    // example "X/S.BIN".
    const std::string relative(name.begin(), name.end());
    if (it->is_directory()) {
      tree[relative + "/"] = "";
    } else {
      tree[relative] = ReadText(it->path());
    }
  }
  return tree;
}

std::string PcText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

void WriteText(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file.good()) << path;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads the whole file in binary, so line endings are kept as they are; a file that cannot be
  // opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace zq::test
