// The window's X11 pieces on a real X server (the test runs under xvfb-run):
// the program's own QApplication on Qt's xcb platform. Without a display the
// run says so and is skipped (77).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "support/environment.h"

int main(int argc, char** argv) {
  const bool listing = zq::test::OnlyListsTests(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) {
    return RUN_ALL_TESTS();
  }
  if (std::getenv("DISPLAY") == nullptr) {
    std::fputs("no X display: skipped\n", stderr);
    return 77;
  }
  zq::test::SetEnvironment("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
