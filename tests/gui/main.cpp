// The window tests: the program's own QApplication on a platform without a
// display (ZQ61_TEST_QPA: offscreen on Linux; Qt for mingw has no offscreen
// platform, so its minimal one with the system's fonts), except when the
// build only asks for the list of tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <utility>

#include "app/guarded_application.h"
#include "support/environment.h"

int main(int argc, char** argv) {
  const bool listing = zq::test::OnlyListsTests(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) {
    return RUN_ALL_TESTS();
  }
  // The window's settings must never reach the person's own.
  for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", ZQ61_TEST_QPA},
                                    std::pair{"XDG_CONFIG_HOME", "/tmp/zq61-gui-tests-config"}}) {
    if (std::getenv(name) == nullptr) {
      zq::test::SetEnvironment(name, value);
    }
  }
  zq::GuardedApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
