/*
 * Checks how the settings and home folders are derived from XDG_CONFIG_HOME and HOME, and that the
 * executable's folder holds the test binary. SavedVariable records each variable in its
 * constructor and restores or unsets it in its destructor, so the test may overwrite both freely.
 */
#include "platform/user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zq {
namespace {

// The variables the folders come from, put back when the test ends.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) {
      value_ = value;
    }
  }
  ~SavedVariable() {
    if (value_) {
      ::setenv(name_, value_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(UserFoldersTest, SettingsFollowXdgThenHomeThenTmp) {
  SavedVariable xdg("XDG_CONFIG_HOME");
  SavedVariable home("HOME");
  ::setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  ::setenv("HOME", "/home/\xED\x95\x9C", 1);  // a Korean user name
  EXPECT_EQ(SettingsFolder(), "/x/conf/ZQ61 Program");
  EXPECT_EQ(HomeFolder(), "/home/\xED\x95\x9C");
  ::setenv("XDG_CONFIG_HOME", "", 1);  // empty counts as unset
  EXPECT_EQ(SettingsFolder(), "/home/\xED\x95\x9C/.config/ZQ61 Program");
  ::unsetenv("HOME");
  // With HOME unset and XDG_CONFIG_HOME empty, settings fall back to /tmp and the home folder to
  // the root.
  EXPECT_EQ(SettingsFolder(), "/tmp/ZQ61 Program");
  EXPECT_EQ(HomeFolder(), "/");
}

TEST(UserFoldersTest, TheExecutablesFolderHoldsThisProgram) {
  EXPECT_TRUE(std::filesystem::exists(ExecutableFolder() / "platform_tests"));
}

}  // namespace
}  // namespace zq
