/*
 * Shows the Panel's list view as a QTableWidget with no editing, sorting, scroll bars or row
 * header. ShowPanelState takes this id's setup from the Panel and rebuilds columns and rows
 * through ApplySetup only when that setup differs from shown_. It then copies every cell's text.
 * ApplySetup calls FitRows, so the header and all rows share the frame's height.
 */
#include "gui/code_view_list.h"

#include <QHeaderView>
#include <algorithm>

#include "gui/control_host.h"

namespace kvl {
namespace {

// The memory view draws its cells in blue.
const QColor kCellColour(0, 0, 255);

// Compares only the fields ApplySetup applies, so a change to any of them causes a rebuild; the
// columns compare through ListColumn's own equality.
bool SameSetup(const ListViewSetup& a, const ListViewSetup& b) {
  return a.columns == b.columns && a.rows == b.rows && a.gridLines == b.gridLines &&
         a.trackSelect == b.trackSelect && a.fullRowSelect == b.fullRowSelect;
}

}  // namespace

CodeViewList::CodeViewList(int id, QWidget* parent) : QTableWidget(parent), id_(id) {
  // Tags the list with the same id and class properties the other controls carry.
  setProperty(kControlIdProperty, id);
  setProperty(kControlClassProperty, "SysListView32");
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSortingEnabled(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  setShowGrid(false);
  QPalette p = palette();
  p.setColor(QPalette::Text, kCellColour);
  setPalette(p);
}

void CodeViewList::FitRows(int rows) {
  if (rows <= 0) return;
  // The header and every row share the height inside the frame, the header taking what
  // is left over, so all rows show at once: the list has no scroll bar.
  const int inside = height() - 2 * frameWidth();
  // Example: a list 100 pixels high with a 1-pixel frame and 4 rows has 98 inside, so each row
  // gets 98 / 5 = 19 and the header 98 - 76 = 22. std::max keeps a row at least 1 pixel high when
  // the list is shorter than rows + 1.
  const int rowHeight = std::max(1, inside / (rows + 1));
  // Without a minimum of 1, the header's own minimum section size could stop small row heights
  // from taking effect.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  horizontalHeader()->setFixedHeight(inside - rows * rowHeight);
}

void CodeViewList::ApplySetup(const ListViewSetup& setup) {
  setShowGrid(setup.gridLines);
  setSelectionBehavior(setup.fullRowSelect ? QAbstractItemView::SelectRows
                                           : QAbstractItemView::SelectItems);
  setMouseTracking(setup.trackSelect);
  setColumnCount(static_cast<int>(setup.columns.size()));
  QStringList headings;
  for (const ListColumn& column : setup.columns) headings << QString::fromStdString(column.heading);
  setHorizontalHeaderLabels(headings);
  for (int c = 0; c < columnCount(); ++c) {
    const ListColumn& column = setup.columns[static_cast<std::size_t>(c)];
    setColumnWidth(c, column.width);
    if (QTableWidgetItem* header = horizontalHeaderItem(c)) {
      header->setTextAlignment(column.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  // Rows are set before FitRows sizes them, and shown_ is stored last so that later comparisons
  // are made against what was applied.
  setRowCount(setup.rows);
  FitRows(setup.rows);
  shown_ = setup;
}

void CodeViewList::ShowPanelState(const kvl::Panel& panel) {
  ListViewSetup setup = panel.ListView(id_);
  // When the setup is unchanged, the column and row counts are left alone and the existing items
  // are kept.
  if (!SameSetup(setup, shown_)) ApplySetup(setup);
  for (int r = 0; r < rowCount(); ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      QString text = QString::fromStdString(panel.ListCell(id_, r, c));
      QTableWidgetItem* cell = item(r, c);
      // Each item is created the first time its cell is filled, taking its column's alignment
      // then; items that already exist are not re-aligned.
      if (!cell) {
        cell = new QTableWidgetItem;
        bool centred = shown_.columns[static_cast<std::size_t>(c)].centred;
        cell->setTextAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        setItem(r, c, cell);
      }
      // Setting only changed text leaves unchanged cells without a change notification.
      if (cell->text() != text) cell->setText(text);
    }
  }
}

}  // namespace kvl
