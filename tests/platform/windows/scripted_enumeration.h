#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/windows/setupapi_search.h"

namespace zq::test {

// One interface of the console driver's class as a scripted SetupAPI lists
// it: how its enumeration ends, its device path (nullopt: the detail is
// refused) and whether it opens.
struct ScriptedInterface {
  InterfaceEnumeration::Step step = InterfaceEnumeration::Step::kFound;
  std::optional<std::string> path;
  bool opens = false;
};

// The driver's interfaces as the script lists them; the paths probed are
// noted in `probed`.
class ScriptedEnumeration final : public InterfaceEnumeration {
 public:
  ScriptedEnumeration(std::vector<ScriptedInterface> script, std::vector<std::string>& probed)
      : script_(std::move(script)), probed_(probed) {}
  Step Enumerate(unsigned index) override {
    if (index >= script_.size()) {
      return Step::kNoMoreItems;
    }
    current_ = index;
    return script_[index].step;
  }
  std::optional<std::string> DevicePath() override { return script_[current_].path; }
  bool Probe(const std::string& path) override {
    probed_.push_back(path);
    return script_[current_].opens;
  }

 private:
  std::vector<ScriptedInterface> script_;
  std::vector<std::string>& probed_;
  unsigned current_ = 0;
};

}  // namespace zq::test
