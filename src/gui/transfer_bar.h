#pragma once
// The thin bar under the status line that shows how far a long transfer has come. Hidden
// until a transfer reports, hidden again when it ends. It belongs to no control id: the
// window's controls and their layout stay as they are.
#include <QWidget>

#include "station/operator.h"

namespace kvl {

class TransferBar : public QWidget {
  Q_OBJECT

 public:
  explicit TransferBar(QWidget* parent);

  // Shows the bar at the transfer's progress (GUI thread).
  void Show(const Progress& progress);
  // Hides it (GUI thread).
  void Finish();

  // The part done, in thousandths; -1 while the total is unknown.
  int Permille() const { return permille_; }
  const std::string& Stage() const { return stage_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int permille_ = 0;
  std::string stage_;
};

// Where the bar sits inside the 编程状态 group: under the status line, across its width.
inline constexpr int kTransferBarLeft = 10;
inline constexpr int kTransferBarTop = 42;
inline constexpr int kTransferBarRight = 595;
inline constexpr int kTransferBarHeight = 4;

}  // namespace kvl
