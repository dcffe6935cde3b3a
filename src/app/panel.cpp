/*
 * Keeps one State per control-table id in a map guarded by one mutex. Readers lock, look the id up
 * and return empty text or false for an id outside the table. Every write goes through Change,
 * which edits the state under the lock and then calls a copy of the observer after unlocking, so
 * the observer may read the Panel again without deadlocking. A list view holds its setup and a
 * rows-by-columns grid of cell texts; SetListView sizes and clears that grid, and cell writes
 * outside it are dropped.
 */
#include "app/panel.h"

#include <algorithm>
#include <utility>

namespace kvl {

Panel::Panel() {
  for (const ControlSpec& spec : ControlTable()) {
    State state;
    state.text = spec.caption;
    states_.emplace(spec.id, std::move(state));
  }
}

// Applies a change to one control under the lock, then tells the observer outside it, so an
// observer may read the Panel again. Ids outside the table are ignored.
template <typename F>
void Panel::Change(int id, F&& apply) {
  // The observer is copied while the lock is held, so a concurrent SetObserver cannot change it
  // between the edit and the call.
  Observer observer;
  {
    std::lock_guard lock(mutex_);
    auto it = states_.find(id);
    // An unknown id returns before the observer is read, so no notification is sent for it.
    if (it == states_.end()) return;
    apply(it->second);
    observer = observer_;
  }
  // The observer runs after every known-id change, even when the value did not change or a cell
  // write fell outside the grid.
  if (observer) observer(id);
}

std::string Panel::Text(int id) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  return it == states_.end() ? std::string() : it->second.text;
}

void Panel::SetText(int id, const std::string& text) {
  Change(id, [&](State& s) { s.text = text; });
}

bool Panel::Checked(int id) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  return it != states_.end() && it->second.checked;
}

void Panel::SetChecked(int id, bool checked) {
  Change(id, [&](State& s) { s.checked = checked; });
}

bool Panel::Enabled(int id) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  return it != states_.end() && it->second.enabled;
}

void Panel::SetEnabled(int id, bool enabled) {
  Change(id, [&](State& s) { s.enabled = enabled; });
}

bool Panel::Visible(int id) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  return it != states_.end() && it->second.visible;
}

void Panel::SetVisible(int id, bool visible) {
  Change(id, [&](State& s) { s.visible = visible; });
}

void Panel::SetObserver(Observer observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

void Panel::SetListView(int id, const ListViewSetup& setup) {
  Change(id, [&](State& s) {
    s.list = setup;
    // Negative row counts give an empty grid; each row gets one empty cell per column, so 16 rows
    // and 17 columns give 272 empty cells.
    s.cells.assign(static_cast<std::size_t>(std::max(setup.rows, 0)),
                   std::vector<std::string>(setup.columns.size()));
  });
}

ListViewSetup Panel::ListView(int id) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  return it == states_.end() ? ListViewSetup{} : it->second.list;
}

void Panel::SetListCell(int id, int row, int column, const std::string& text) {
  Change(id, [&](State& s) {
    if (row < 0 || column < 0) return;
    auto r = static_cast<std::size_t>(row);
    auto c = static_cast<std::size_t>(column);
    if (r < s.cells.size() && c < s.cells[r].size()) s.cells[r][c] = text;
  });
}

void Panel::SetListRows(int id, const std::vector<std::vector<std::string>>& rows) {
  Change(id, [&](State& s) {
    // Extra rows or columns in the input are cut to the grid's size, and a short row leaves the
    // rest of its cells as they were.
    for (std::size_t r = 0; r < rows.size() && r < s.cells.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size() && c < s.cells[r].size(); ++c) {
        s.cells[r][c] = rows[r][c];
      }
    }
  });
}

std::string Panel::ListCell(int id, int row, int column) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(id);
  if (it == states_.end() || row < 0 || column < 0) return {};
  const auto& cells = it->second.cells;
  auto r = static_cast<std::size_t>(row);
  auto c = static_cast<std::size_t>(column);
  return r < cells.size() && c < cells[r].size() ? cells[r][c] : std::string();
}

}  // namespace kvl
