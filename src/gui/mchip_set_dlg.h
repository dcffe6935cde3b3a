#pragma once
// CMchipSet: the offline settings a master chip is about to receive, shown for the
// operator to confirm before anything is written. Each value sits in a static of its own
// control id beside its label.
#include <QDialog>
#include <QLabel>

#include "station/operator.h"

namespace kvl {

class CMchipSet : public QDialog {
 public:
  explicit CMchipSet(const Operator::MasterChipSettings& settings, QWidget* parent = nullptr);

  // The value shown in field id ("" for an unknown id).
  QString Value(int id) const;
};

}  // namespace kvl
