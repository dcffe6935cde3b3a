#pragma once
// The narrow view of the main window's controls that the core needs: each control's text,
// checked, enabled and visible state by numeric id. The Panel implements it for the window
// and the command line; tests may use the Panel or a small fake.
#include <string>

namespace kvl {

class Controls {
 public:
  virtual ~Controls() = default;
  virtual std::string Text(int id) const = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual bool Checked(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;
  virtual bool Enabled(int id) const = 0;
  virtual void SetEnabled(int id, bool enabled) = 0;
  virtual bool Visible(int id) const = 0;
  virtual void SetVisible(int id, bool visible) = 0;

  // A radio button or check box counts as set when it is enabled and checked.
  bool Counts(int id) const { return Enabled(id) && Checked(id); }
};

}  // namespace kvl
