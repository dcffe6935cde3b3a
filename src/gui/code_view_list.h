#pragma once
// The list view 159 of the memory face: report view, selection always shown, no scroll
// bars, a header that does not sort, cells in blue. Its columns, rows and cells come from
// the Panel; the rows are sized so that the header and all of them fit the list.
#include <QTableWidget>

#include "app/panel.h"

namespace kvl {

class CodeViewList : public QTableWidget {
 public:
  CodeViewList(int id, QWidget* parent);

  // Takes the list's setup (columns, rows, grid lines, full-row selection) and every cell
  // from the Panel.
  void ShowPanelState(const kvl::Panel& panel);

 private:
  void ApplySetup(const ListViewSetup& setup);
  void FitRows(int rows);

  int id_;
  ListViewSetup shown_;
};

}  // namespace kvl
