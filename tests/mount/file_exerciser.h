#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zq::test {

// A seeded random run of reads, writes, truncations, syncs, close and
// reopen, mapped reads and writes, a second reader, appends through a second
// writer and remounts on one file, checked after every step against the
// bytes the file must hold: what a disk exerciser does to a file system,
// here to the card as a folder.
struct ExerciserSetup {
  std::filesystem::path file;      // the file in the mount
  std::filesystem::path cardCopy;  // the same file in the console's card folder
  // A name the card cannot hold: never sent, kept below `keptRoot` by the
  // end of a mount when it holds anything.
  bool localOnly = false;
  std::uint64_t seed = 1;
  int operations = 3000;
  std::size_t maxFileSize = 128 * 1024;
  std::size_t maxTransfer = 32 * 1024;
  int historyShown = 25;  // operations listed when a check fails
  // Sizes up to this always fit on the card. A send or a truncation of a
  // larger file may be refused with ENOSPC: the card then keeps what it
  // had, and the mount the unsent content until a new mount keeps it below
  // `keptRoot`.
  std::size_t surelyFits = SIZE_MAX;
  std::filesystem::path keptRoot;
  // How long the mount keeps a listing of the card: now and then the run
  // waits that long with the file closed (zero: never).
  std::chrono::milliseconds listingLife{0};
  // Called with each operation's line before it runs (empty: none).
  std::function<void(const std::string&)> trace;
  // Unmounts and mounts the card again, the file closed meanwhile; false
  // when the new mount did not come (empty: the run never remounts).
  std::function<bool()> remount;
  // Stops the console and starts it again (empty: the run never does): the
  // file is closed while it is away, which fails with EIO when the close
  // has something to send; the mount keeps that unsent and sends it later.
  std::function<void()> consoleAway;
  std::function<bool()> consoleBack;
};

struct ExerciserOutcome {
  bool passed = false;
  int steps = 0;       // operations done, the failing one included
  std::string report;  // on failure: the seed, the step, what differed, the last operations
};

ExerciserOutcome RunExerciser(const ExerciserSetup& setup);

}  // namespace zq::test
