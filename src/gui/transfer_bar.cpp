#include "gui/transfer_bar.h"

#include <QPainter>
#include <algorithm>

namespace kvl {
namespace {

constexpr int kFull = 1000;
// The status line's own blue, so the bar reads as part of it.
const QColor kBarColour(0, 0, 255);

}  // namespace

TransferBar::TransferBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("transferBar"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(kTransferBarLeft, kTransferBarTop, kTransferBarRight - kTransferBarLeft,
              kTransferBarHeight);
  hide();
}

void TransferBar::Show(const Progress& progress) {
  stage_ = progress.stage;
  if (progress.total == 0) {
    permille_ = -1;
  } else {
    const std::size_t done = std::min(progress.done, progress.total);
    // In 64 bits: a megabyte times a thousand does not fit an int.
    permille_ = static_cast<int>(static_cast<unsigned long long>(done) * kFull / progress.total);
  }
  setToolTip(QString::fromStdString(stage_));
  if (isHidden()) show();
  update();
}

void TransferBar::Finish() {
  permille_ = 0;
  stage_.clear();
  hide();
}

void TransferBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Mid));
  // An unknown total shows a full but lighter bar: something is under way.
  if (permille_ < 0) {
    painter.fillRect(rect(), kBarColour.lighter(170));
    return;
  }
  const int filled = width() * permille_ / kFull;
  painter.fillRect(QRect(0, 0, filled, height()), kBarColour);
}

}  // namespace kvl
