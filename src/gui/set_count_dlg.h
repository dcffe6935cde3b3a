#pragma once
// SetCount: the counter start values (success, failure), the counter maximum and the
// switch that makes the maximum stop programming. The three fields take digits only.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "station/operator.h"

namespace kvl {

class SetCount : public QDialog {
 public:
  explicit SetCount(const Operator::CounterEntry& initial, QWidget* parent = nullptr);

  QLineEdit* SuccessEntry() const { return success_; }
  QLineEdit* FailureEntry() const { return failure_; }
  QLineEdit* MaximumEntry() const { return maximum_; }
  QCheckBox* MaximumSwitch() const { return enable_; }
  // The three texts (at most 15 characters each) and the switch.
  Operator::CounterEntry Entry() const;

 private:
  QLineEdit* success_;
  QLineEdit* failure_;
  QLineEdit* maximum_;
  QCheckBox* enable_;
};

}  // namespace kvl
