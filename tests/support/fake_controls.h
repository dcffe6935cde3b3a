#pragma once
// Controls held in maps, for tests of layers below the Panel. Unknown ids read as empty,
// unchecked, enabled and visible.
#include <map>
#include <set>
#include <string>

#include "station/controls.h"

namespace kvl::test {

class FakeControls : public Controls {
 public:
  std::string Text(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetText(int id, const std::string& text) override { texts[id] = text; }
  bool Checked(int id) const override { return checked.count(id) != 0; }
  void SetChecked(int id, bool on) override { on ? (void)checked.insert(id) : (void)checked.erase(id); }
  bool Enabled(int id) const override { return disabled.count(id) == 0; }
  void SetEnabled(int id, bool on) override { on ? (void)disabled.erase(id) : (void)disabled.insert(id); }
  bool Visible(int id) const override { return hidden.count(id) == 0; }
  void SetVisible(int id, bool on) override { on ? (void)hidden.erase(id) : (void)hidden.insert(id); }

  std::map<int, std::string> texts;
  std::set<int> checked;
  std::set<int> disabled;
  std::set<int> hidden;
};

}  // namespace kvl::test
