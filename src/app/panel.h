#pragma once
// The Panel: every control of the main window by id, as data (the control table, written
// once) and as live state (text, checked, enabled, visible). Window logic, operations and
// the command line read and write it from any thread; the Qt view builds one widget per
// table entry and mirrors the live state through the change observer.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "station/controls.h"

namespace kvl {

enum class ControlKind { kGroupBox, kPushButton, kRadioButton, kCheckBox, kEdit, kLabel, kLinkLabel, kListView };
// The window classes of the controls (their run-time class names).
enum class ControlClass { kCMybtn, kCMyedit, kCMygrp, kCMystatic, kListControl };
enum class FontRole { kBase, kValue, kLink, kList };
// Which face of the window a control belongs to.
enum class Face { kOperation, kMemoryView, kBoth };

namespace style {
inline constexpr unsigned kStartsGroup = 1u << 0;
inline constexpr unsigned kUpperCase = 1u << 1;
inline constexpr unsigned kDigitsOnly = 1u << 2;
inline constexpr unsigned kReadOnly = 1u << 3;
inline constexpr unsigned kCentred = 1u << 4;
inline constexpr unsigned kAutoScroll = 1u << 5;
inline constexpr unsigned kBorder = 1u << 6;
inline constexpr unsigned kLeftAligned = 1u << 7;
}  // namespace style

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Pixel rectangle (left, top, right, bottom) in the client coordinates of the parent.
struct PixelRect {
  int left, top, right, bottom;
};

struct ControlSpec {
  int id;
  std::string caption;     // initial caption or text
  ControlKind kind;
  ControlClass cls;
  int parent;              // 0 = the window itself, else the id of the group box
  PixelRect rect;
  unsigned styles;         // style:: bits
  FontRole font;
  std::optional<Rgb> colour;  // fixed text colour, for the controls that have one
  Face face;
};

// A font of the window, in pixels. defaultFace: the toolkit's default face instead of the
// dialog face (a CJK-capable sans face on Linux).
struct FontSpec {
  int height;
  int width;
  int weight;  // 400 normal, 700 bold
  bool italic;
  bool underline;
  bool defaultFace;
};
// The font of each role, applied right after creation.
const FontSpec& FontOf(FontRole role);

// One column of a list view: heading, width in pixels, centred or left-aligned.
struct ListColumn {
  std::string heading;
  int width = 0;
  bool centred = false;
  friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

// How a list view is set up: its columns, how many rows it holds, and its extended styles.
// Empty (no columns, no rows) until the window prepares it.
struct ListViewSetup {
  std::vector<ListColumn> columns;
  int rows = 0;
  bool gridLines = false;
  bool trackSelect = false;
  bool fullRowSelect = false;
};

// The control table in creation order.
const std::vector<ControlSpec>& ControlTable();
// The entry for id, or null.
const ControlSpec* FindControl(int id);

class Panel : public Controls {
 public:
  // Builds the live state from the control table: every control visible, enabled,
  // unchecked, with its initial caption or text.
  Panel();

  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;
  bool Checked(int id) const override;
  void SetChecked(int id, bool checked) override;
  bool Enabled(int id) const override;
  void SetEnabled(int id, bool enabled) override;
  bool Visible(int id) const override;
  void SetVisible(int id, bool visible) override;

  // Called after any change of a control's state, with its id, on the changing thread.
  // The Qt view uses it to schedule a refresh of that widget on the GUI thread.
  using Observer = std::function<void(int id)>;
  void SetObserver(Observer observer);

  // List views (the memory view's grid 159): set-up and cell texts. Setting up clears the
  // cells. Cells outside the rows and columns are ignored on write and read as empty.
  void SetListView(int id, const ListViewSetup& setup);
  ListViewSetup ListView(int id) const;
  void SetListCell(int id, int row, int column, const std::string& text);
  // Several rows at once, from row 0, with one call of the observer.
  void SetListRows(int id, const std::vector<std::vector<std::string>>& rows);
  std::string ListCell(int id, int row, int column) const;

 private:
  struct State {
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    ListViewSetup list;                         // list views only
    std::vector<std::vector<std::string>> cells;  // [row][column], list views only
  };
  template <typename F>
  void Change(int id, F&& apply);

  mutable std::mutex mutex_;
  std::map<int, State> states_;
  Observer observer_;
};

}  // namespace kvl
