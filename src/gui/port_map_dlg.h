#pragma once
// CPortMapDlg: which device each of COM1..COM4 leads to, one drop-down per port. Opens on
// the current mapping; below the rows it says which chosen device the user may not open
// (with the dialout hint) and which ports the environment sets (those rows are disabled).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <vector>

#include "app/port_map.h"

namespace kvl {

class CPortMapDlg : public QDialog {
 public:
  explicit CPortMapDlg(std::vector<PortMapRow> rows, QWidget* parent = nullptr);

  // The drop-down of row i (0 = COM1).
  QComboBox* Choice(int i) const { return choices_.at(static_cast<std::size_t>(i)); }
  QLabel* Hint() const { return hint_; }
  // The index chosen in each row.
  std::vector<int> Chosen() const;

 private:
  void ShowHint();

  std::vector<PortMapRow> rows_;
  std::vector<QComboBox*> choices_;
  QLabel* hint_;
};

}  // namespace kvl
