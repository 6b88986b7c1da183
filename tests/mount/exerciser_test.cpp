// The card as a folder tried as a disk is: a seeded random run of reads,
// writes, truncations, syncs, reopens, remounts and mapped access on one
// file of a real mount, each step checked against the bytes the file must
// hold and, after every close and sync, against the console's own copy.
//
// ZQ61_EXERCISER_SEED and ZQ61_EXERCISER_OPS replay a run (a failure prints
// both); ZQ61_EXERCISER_SIZE sets the largest file; ZQ61_EXERCISER_TRACE=1
// prints every step as it is done.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "mount/file_exerciser.h"
#include "mount/listing_cache.h"
#include "mount/mounted_card.h"

namespace zq::test {
namespace {

using namespace std::chrono_literals;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

class Exerciser : public MountedCard {
 protected:
  // A run on GAME/`name` with the defaults given, which the
  // environment overrides; the seed, the count and the time are printed.
  void Exercise(std::uint64_t seed, int operations, std::size_t maxFileSize,
                const std::string& name = "EXERCISE.BIN") {
    ExerciserSetup setup;
    setup.file = Mnt() / "GAME" / name;
    setup.cardCopy = Card() / "GAME" / name;
    setup.localOnly = name.front() == '.';
    setup.keptRoot = Data() / "zq61";
    setup.seed = FromEnvironment("ZQ61_EXERCISER_SEED", seed);
    setup.operations = static_cast<int>(FromEnvironment("ZQ61_EXERCISER_OPS", operations));
    setup.maxFileSize = FromEnvironment("ZQ61_EXERCISER_SIZE", maxFileSize);
    setup.maxTransfer = std::min(setup.maxTransfer, setup.maxFileSize);
    setup.surelyFits = surelyFits_;
    setup.listingLife = mount::ListingCache::kLife + 200ms;
    setup.remount = [this] {
      Unmount();
      Mount();
      return IsMountPoint(Mnt());
    };
    setup.consoleAway = [this] { StopConsole(); };
    setup.consoleBack = [this] {
      StartConsole();
      return !HasFatalFailure();
    };
    if (FromEnvironment("ZQ61_EXERCISER_TRACE", 0) != 0) {
      setup.trace = [](const std::string& line) { std::cout << line << '\n'; };
    }
    std::cout << "exerciser: seed " << setup.seed << ", " << setup.operations
              << " operations, files up to " << setup.maxFileSize << " bytes" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    const ExerciserOutcome outcome = RunExerciser(setup);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    std::cout << "exerciser: " << outcome.steps << " operations in " << took.count() << " ms"
              << std::endl;
    EXPECT_TRUE(outcome.passed) << outcome.report << "mount's standard error:\n" << MountLog();
  }

  std::size_t surelyFits_ = SIZE_MAX;
};

TEST_F(Exerciser, OneFileMatchesItsModelAfterEveryStep) {
  Exercise(20261213, 3000, 128 * 1024);
}

// A name the card cannot hold (an editor's swap file) lives in the mount
// only, and a new mount finds its content kept.
TEST_F(Exerciser, ALocalOnlyFileMatchesItsModelAfterEveryStep) {
  Exercise(3, 1000, 128 * 1024, ".EXERCISE.swp");
}

// About 3.9 MiB free for files of up to 6 MiB: sends and truncations past
// the room left are refused, and nothing else is; a refused truncation by
// name leaves the file as it was.
TEST_F(Exerciser, OnANearlyFullCardOnlyWhatDoesNotFitIsRefused) {
  Unmount();
  StopConsole();
  std::ofstream(Card() / "ZQETC" / "FILL.BIN", std::ios::binary) << std::string(12u << 20, '\xf1');
  StartConsole();
  Mount();
  surelyFits_ = 3u << 20;
  Exercise(7, 400, 6u << 20);
}

}  // namespace
}  // namespace zq::test
