#pragma once
// The memory view's page as data: the 16 rows of the grid (the "ADDR" label and the 16
// cells "0" .. "F"); the display address itself is station.ViewAddress. The memory-view
// operations (50 .. 57) write it on the worker thread; the window's list and the command
// line read it.
//
// Readers: take Snapshot() (a consistent copy, under the lock) and show rows[r].label in
// column "ADDR" and rows[r].cells[c] in column c, in the grid's blue text. The window may
// set an observer that is called on the worker thread after each change (post a refresh
// to the GUI thread from it); the command line reads the snapshot after the operation
// ended. Empty strings are empty cells.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <utility>

namespace kvl {

struct CodeViewRow {
  std::string label;                 // the row's address, five hex digits
  std::array<std::string, 16> cells;  // two hex digits, one character, or empty
};

struct CodeViewSnapshot {
  std::array<CodeViewRow, 16> rows;
  std::uint64_t revision = 0;  // grows with every change
};

class CodeViewPage {
 public:
  CodeViewSnapshot Snapshot() const {
    std::lock_guard lock(mutex_);
    return page_;
  }
  void SetLabels(const std::array<std::string, 16>& labels) {
    Change([&] {
      for (std::size_t r = 0; r < labels.size(); ++r) page_.rows[r].label = labels[r];
    });
  }
  void SetCells(const std::array<std::array<std::string, 16>, 16>& cells) {
    Change([&] {
      for (std::size_t r = 0; r < cells.size(); ++r) page_.rows[r].cells = cells[r];
    });
  }
  // Called after every change, on the changing thread. Set it before operations run.
  void SetObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
  }

 private:
  template <typename F>
  void Change(F&& change) {
    std::function<void()> observer;
    {
      std::lock_guard lock(mutex_);
      change();
      ++page_.revision;
      observer = observer_;
    }
    if (observer) observer();
  }

  mutable std::mutex mutex_;
  CodeViewSnapshot page_;
  std::function<void()> observer_;
};

}  // namespace kvl
