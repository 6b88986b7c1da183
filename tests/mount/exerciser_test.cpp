// The card as a folder tried as a disk is: a seeded random run of reads,
// writes, truncations, syncs, reopens and mapped access on one file of a
// real mount, each step checked against the bytes the file must hold and,
// after every close and sync, against the console's own copy.
//
// ZQ61_EXERCISER_SEED and ZQ61_EXERCISER_OPS replay a run (a failure prints
// both); ZQ61_EXERCISER_SIZE sets the largest file (128 KiB by default);
// ZQ61_EXERCISER_TRACE=1 prints every step as it is done.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "mount/file_exerciser.h"
#include "mount/mounted_card.h"

namespace zq::test {
namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

class Exerciser : public MountedCard {};

TEST_F(Exerciser, OneFileMatchesItsModelAfterEveryStep) {
  ExerciserSetup setup;
  setup.file = Mnt() / "GAME" / "EXERCISE.BIN";
  setup.cardCopy = Card() / "GAME" / "EXERCISE.BIN";
  setup.seed = FromEnvironment("ZQ61_EXERCISER_SEED", 20261213);
  setup.operations = static_cast<int>(FromEnvironment("ZQ61_EXERCISER_OPS", 3000));
  setup.maxFileSize = FromEnvironment("ZQ61_EXERCISER_SIZE", setup.maxFileSize);
  setup.maxTransfer = std::min(setup.maxTransfer, setup.maxFileSize);
  setup.remount = [this] {
    Unmount();
    Mount();
    return IsMountPoint(Mnt());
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

}  // namespace
}  // namespace zq::test
