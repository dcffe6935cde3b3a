#pragma once
// Entries read from the dialogs are cut to the 8 bytes the command block holds for them,
// counted in the writer's code page (GBK), never in the middle of a character. The
// result is the kept characters as typed (UTF-8).
#include <QString>
#include <string>

namespace kvl {

inline constexpr std::size_t kEntryBytes = 8;

std::string CutEntry(const QString& text, std::size_t maxBytes = kEntryBytes);

}  // namespace kvl
