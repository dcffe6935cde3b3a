#pragma once
// Entries read from the dialogs are cut to the 8 bytes the command block holds for them,
// never in the middle of a character.
#include <QString>
#include <string>

namespace kvl {

inline constexpr std::size_t kEntryBytes = 8;

std::string CutEntry(const QString& text, std::size_t maxBytes = kEntryBytes);

}  // namespace kvl
