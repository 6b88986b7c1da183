// The mount's file system against the in-process console, without a mount:
// the fixture its tests share.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/console.h"
#include "mount/card_file_system.h"
#include "support/emulated_console.h"
#include "support/temp_dir.h"

namespace zq::mount {

class CardFileSystemTest : public ::testing::Test {
 protected:
  CardFileSystemTest() { console.Console().SetRecording(true); }

  std::filesystem::path Card(const std::string& relative) const {
    return console.CardDir() / relative;
  }
  void PutOnCard(const std::string& relative, const std::string& bytes) {
    std::ofstream(Card(relative), std::ios::binary) << bytes;
  }
  std::string OnCard(const std::string& relative) const {
    std::ifstream in(Card(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Commands of this code the console was sent: a code packet is zero but
  // for its first byte.
  int Commands(std::uint8_t code) {
    int count = 0;
    for (const auto& packet : console.Console().Received()) {
      count += !packet.empty() && packet[0] == code &&
               std::all_of(packet.begin() + 1, packet.end(), [](auto b) { return b == 0; });
    }
    return count;
  }

  // Creates and writes a file in writes of `chunk` bytes; the result of its
  // close (flush, then release).
  int WriteFile(const std::string& path, const std::string& bytes, std::size_t chunk = 4096) {
    std::uint64_t h = 0;
    if (int r = fs.Create(path, h); r != 0) {
      return r;
    }
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - at);
      EXPECT_EQ(fs.Write(h, bytes.data() + at, n, static_cast<std::int64_t>(at)),
                static_cast<long>(n));
    }
    const int flushed = fs.Flush(h);
    EXPECT_EQ(fs.Release(h), 0);
    return flushed;
  }
  std::string ReadFile(const std::string& path, std::size_t limit = 1 << 24) {
    std::uint64_t h = 0;
    EXPECT_EQ(fs.Open(path, O_RDONLY, h), 0) << path;
    std::string bytes(limit, '\0');
    const long n = fs.Read(h, bytes.data(), bytes.size(), 0);
    EXPECT_GE(n, 0);
    fs.Flush(h);
    fs.Release(h);
    bytes.resize(static_cast<std::size_t>(std::max(0L, n)));
    return bytes;
  }
  // A file written and closed while the console is away: unsent.
  void LeaveUnsent(const std::string& path, const std::string& bytes) {
    std::uint64_t h = 0;
    ASSERT_EQ(fs.Create(path, h), 0);
    ASSERT_EQ(fs.Write(h, bytes.data(), bytes.size(), 0), static_cast<long>(bytes.size()));
    console.Unplug();
    EXPECT_EQ(fs.Flush(h), -EIO);
    fs.Release(h);
  }
  bool Listed(const std::string& folder, const std::string& name) {
    std::vector<DirEntry> entries;
    EXPECT_EQ(fs.ReadDir(folder, entries), 0);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const DirEntry& e) { return e.name == name; });
  }

  test::EmulatedConsole console;
  std::unique_ptr<LinkSession> link = console.Connected();
  test::TempDir cacheRoot;
  FileCache cache{cacheRoot.Path(), "mount-test", 64 << 20};
  std::ostringstream err;
  std::chrono::steady_clock::time_point now{};
  CardFileSystem fs{*link, cache, err, [this] { return now; }};
};

}  // namespace zq::mount
