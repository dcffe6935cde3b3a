#pragma once
// CSetSnc: the service access code (hidden) and the writer's eight-character SNC product
// code, both typed in upper case.
#include <QDialog>
#include <QLineEdit>
#include <string>

namespace kvl {

class CSetSnc : public QDialog {
 public:
  explicit CSetSnc(QWidget* parent = nullptr);

  QLineEdit* AccessCodeEntry() const { return accessCode_; }
  QLineEdit* CodeEntry() const { return code_; }
  // Each cut to 8 bytes.
  std::string AccessCode() const;
  std::string Code() const;

 private:
  QLineEdit* accessCode_;
  QLineEdit* code_;
};

}  // namespace kvl
