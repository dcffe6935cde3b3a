#include "gui/text_cut.h"

namespace kvl {

std::string CutEntry(const QString& text, std::size_t maxBytes) {
  std::string cut;
  // Whole code points only: a surrogate pair stays together.
  for (qsizetype i = 0; i < text.size();) {
    qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    std::string piece = text.mid(i, n).toStdString();
    if (cut.size() + piece.size() > maxBytes) break;
    cut += piece;
    i += n;
  }
  return cut;
}

}  // namespace kvl
