#include "gui/text_cut.h"

#include "platform/writer_text.h"

namespace kvl {

std::string CutEntry(const QString& text, std::size_t maxBytes) {
  // Cut as the writer will store it (GBK), the same for every front end.
  return ToWriterText(text.toStdString(), maxBytes).typed;
}

}  // namespace kvl
