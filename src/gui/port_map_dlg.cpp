/*
 * Builds the port-mapping dialog from its rows: one label and drop-down per row stacked downward,
 * then a wrapping hint label, a note and OK/Cancel, with the dialog's height derived from the row
 * count. Each change of a drop-down rebuilds the hint from the rows and the current indexes, and
 * Chosen reads the indexes back once the dialog is accepted.
 */
#include "gui/port_map_dlg.h"

#include <QAbstractItemView>

#include "app/port_map_texts.h"
#include "gui/dialog_parts.h"

namespace kvl {
namespace {

constexpr int kWidth = 560;
constexpr int kRowTop = 36;
constexpr int kRowHeight = 32;
constexpr int kHintHeight = 72;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CPortMapDlg::CPortMapDlg(std::vector<PortMapRow> rows, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)) {
  setObjectName(QStringLiteral("CPortMapDlg"));
  // With four rows: rowsBottom = 36 + 4·32 = 164, noteTop = 164 + 4 + 72 = 240, buttonsTop = 266,
  // and the dialog is 304 pixels high.
  const int rowsBottom = kRowTop + kRowHeight * static_cast<int>(rows_.size());
  const int noteTop = rowsBottom + 4 + kHintHeight;
  const int buttonsTop = noteTop + 26;
  SetUpDialog(this, Q(text::kPortMapTitle), kWidth, buttonsTop + 38);
  PlaceText(this, Q(text::kPortMapHeading), {14, 8, kWidth - 14, 28});

  int top = kRowTop;
  for (const PortMapRow& row : rows_) {
    PlaceText(this, Q(row.port) + QStringLiteral(":"), {20, top, 70, top + 24});
    auto* choice = new QComboBox(this);
    choice->setObjectName(Q(row.port).toLower());
    choice->setGeometry(76, top, kWidth - 96, 24);
    for (const PortChoice& c : row.choices) choice->addItem(Q(c.label));
    choice->setCurrentIndex(row.current);
    // The list may be wider than the box: long by-id names show whole.
    choice->view()->setMinimumWidth(choice->view()->sizeHintForColumn(0) + 24);
    // Rows set by the environment are shown but cannot be changed; the focus loop below skips them
    // for the first enabled drop-down.
    choice->setEnabled(row.environmentVariable.empty());
    // Connected after the initial setCurrentIndex, so no hint is built while choices_ still lacks
    // later rows; ShowHint indexes choices_ by row.
    connect(choice, &QComboBox::currentIndexChanged, this, [this] { ShowHint(); });
    choices_.push_back(choice);
    top += kRowHeight;
  }

  hint_ = PlaceText(this, QString(), {20, rowsBottom + 4, kWidth - 14, rowsBottom + 4 + kHintHeight});
  hint_->setObjectName(QStringLiteral("hint"));
  hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint_->setWordWrap(true);
  PlaceText(this, Q(text::kPortMapNote), {20, noteTop, kWidth - 14, noteTop + 20});

  const int mid = kWidth / 2;
  DialogButtons buttons =
      PlaceOkCancel(this, {mid - 110, buttonsTop, mid - 20, buttonsTop + 28},
                    {mid + 20, buttonsTop, mid + 110, buttonsTop + 28});
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  ShowHint();
  for (QComboBox* choice : choices_) {
    if (choice->isEnabled()) {
      choice->setFocus();
      break;
    }
  }
}

std::vector<int> CPortMapDlg::Chosen() const {
  std::vector<int> chosen;
  for (const QComboBox* choice : choices_) chosen.push_back(choice->currentIndex());
  return chosen;
}

// One line per row that needs a word: set by the environment, or a device the user may
// not open.
void CPortMapDlg::ShowHint() {
  QStringList lines;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const PortMapRow& row = rows_[i];
    if (!row.environmentVariable.empty()) {
      lines << Q(row.port + ": " + text::kPortMapByEnvironment + row.environmentVariable + ": " +
                 row.environmentDevice);
      continue;
    }
    const int index = choices_[i]->currentIndex();
    // An index of -1 (an empty drop-down) or one beyond the row's choices adds no line.
    if (index < 0 || index >= static_cast<int>(row.choices.size())) continue;
    const std::string& problem = row.choices[static_cast<std::size_t>(index)].problem;
    if (!problem.empty()) lines << Q(row.port + ": " + problem);
  }
  hint_->setText(lines.join(QLatin1Char('\n')));
}

}  // namespace kvl
