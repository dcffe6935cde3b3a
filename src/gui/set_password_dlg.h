#pragma once
// CSetPassWord: the new operation password, typed twice. Two different entries show the
// mismatch message, empty both fields and keep the dialog open.
#include <QDialog>
#include <QLineEdit>
#include <string>

namespace kvl {

class CSetPassWord : public QDialog {
 public:
  explicit CSetPassWord(QWidget* parent = nullptr);

  QLineEdit* FirstEntry() const { return first_; }
  QLineEdit* SecondEntry() const { return second_; }
  // The new password, cut to 8 bytes.
  std::string Password() const;

 private:
  void OnOk();

  QLineEdit* first_;
  QLineEdit* second_;
};

}  // namespace kvl
