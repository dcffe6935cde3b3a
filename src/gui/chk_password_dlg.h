#pragma once
// CChkPassWord: asks for the operation password before an operation that needs it.
#include <QDialog>
#include <QLineEdit>

namespace kvl {

class CChkPassWord : public QDialog {
 public:
  explicit CChkPassWord(QWidget* parent = nullptr);

  QLineEdit* Entry() const { return entry_; }
  // The password as typed, cut to 8 bytes.
  std::string Password() const;

 private:
  QLineEdit* entry_;
};

}  // namespace kvl
