/*
 * Formats the progress of a transfer for the command line and measures UTF-8 text in terminal
 * columns. FormatProgressLine builds the redrawn line from StageLabel, a bar, PercentDone,
 * FormatRate and FormatTimeLeft, while FormatPlainLine gives the short form. PercentDone is shared
 * by the bar line, the plain line and PlainLinePacer, so all three agree on the percentage.
 * DisplayWidth and CutToColumns walk the text with DecodeAt and count two columns for each code
 * point that Wide accepts.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace kvl::cli {
namespace {

// Each of the 20 columns stands for 5 % of the transfer.
constexpr std::size_t kBarWidth = 20;
// Rate and time left are guesses until this much time has passed.
constexpr double kFirstEstimateSeconds = 0.2;

// The code point starting at text[i] and its length in bytes; a malformed byte counts as
// one column-wide character of one byte.
std::pair<char32_t, std::size_t> DecodeAt(const std::string& text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  // The length comes from the lead byte; a lone continuation byte (0x80..0xBF) gives 0 and is
  // taken as malformed. For example, 0xE4 gives 3.
  std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return {byte, 1};
  // The mask keeps the lead byte's payload bits: for length 3 it is 0x7F >> 3 = 0x0F.
  char32_t cp = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return {byte, 1};
    cp = (cp << 6) | (next & 0x3F);
  }
  return {cp, length};
}

bool Wide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

}  // namespace

std::string StageLabel(const std::string& stage) {
  static const std::map<std::string, std::string> labels{
      {"download", "下载"},   {"program", "编程"},   {"verify", "校验"},
      {"blank", "空检查"},    {"checksum", "检查和"}, {"copy", "拷贝"},
      {"save-hex", "保存HEX"}, {"view", "读取"},     {"lock-file", "加密文件"},
  };
  const auto it = labels.find(stage);
  return it == labels.end() ? stage : it->second;
}

std::string FormatRate(std::optional<double> bytesPerSecond) {
  // An unknown, NaN, infinite or negative rate shows the placeholder.
  if (!bytesPerSecond || !std::isfinite(*bytesPerSecond) || *bytesPerSecond < 0) return "-- B/s";
  char text[32];
  const double rate = *bytesPerSecond;
  // For example, 3500 B/s is 3500 / 1024 = 3.4 KiB/s.
  if (rate < 1024) {
    std::snprintf(text, sizeof text, "%.0f B/s", rate);
  } else if (rate < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KiB/s", rate / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB/s", rate / (1024 * 1024));
  }
  return text;
}

std::string FormatTimeLeft(std::optional<double> seconds) {
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0) return "--:--";
  // Rounding up keeps 0.2 s left showing 0:01 rather than 0:00; 3723 s gives 1:02:03.
  const auto total = static_cast<long long>(std::ceil(*seconds));
  const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
  char text[32];
  if (h > 0) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", m, s);
  }
  return text;
}

int PercentDone(const Progress& progress) {
  if (progress.total == 0) return 0;
  // A done count past total is clamped, so an overshoot reports 100 and not more.
  const std::size_t done = std::min(progress.done, progress.total);
  // Whole percent, rounded down, so that 100 % means finished.
  return static_cast<int>(static_cast<unsigned long long>(done) * 100 / progress.total);
}

std::string FormatProgressLine(const Progress& progress, double elapsedSeconds) {
  const std::size_t done = std::min(progress.done, progress.total);
  // For example, 32768 of 65536 bytes gives 32768 * 20 / 65536 = 10 '#'.
  const std::size_t filled =
      progress.total == 0 ? 0 : static_cast<std::size_t>(
                                    static_cast<unsigned long long>(done) * kBarWidth / progress.total);
  std::optional<double> rate;
  std::optional<double> left;
  // Requiring done > 0 keeps the rate above zero, so the division for the time left cannot be by
  // zero.
  if (done > 0 && elapsedSeconds >= kFirstEstimateSeconds) {
    rate = static_cast<double>(done) / elapsedSeconds;
    left = static_cast<double>(progress.total - done) / *rate;
  }
  char percent[8];
  // The width of 3 keeps the line from shifting as the number grows: " 50%".
  std::snprintf(percent, sizeof percent, "%3d%%", PercentDone(progress));
  return StageLabel(progress.stage) + " [" + std::string(filled, '#') +
         std::string(kBarWidth - filled, ' ') + "] " + percent + "  " + FormatRate(rate) +
         "  剩余 " + FormatTimeLeft(left);
}

std::string FormatPlainLine(const Progress& progress) {
  return StageLabel(progress.stage) + ": " + std::to_string(PercentDone(progress)) + "% (" +
         std::to_string(std::min(progress.done, progress.total)) + "/" +
         std::to_string(progress.total) + " 字节)";
}

bool PlainLinePacer::Due(const Progress& progress) {
  // A transfer with a zero total never gets a plain line.
  if (progress.total == 0) return false;
  // A new stage starts again at -1, so its first report (tenth 0) prints.
  if (progress.stage != stage_) {
    stage_ = progress.stage;
    lastTenth_ = -1;
  }
  const int tenth = PercentDone(progress) / 10;
  // At 30 % and then 35 %, both are tenth 3, so the second is skipped; a percentage that goes back
  // prints nothing.
  if (tenth <= lastTenth_) return false;
  lastTenth_ = tenth;
  return true;
}

std::size_t DisplayWidth(const std::string& text) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto [cp, length] = DecodeAt(text, i);
    // Malformed bytes count as one column each.
    columns += Wide(cp) ? 2 : 1;
    i += length;
  }
  return columns;
}

std::string CutToColumns(const std::string& text, std::size_t columns) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto [cp, length] = DecodeAt(text, i);
    const std::size_t width = Wide(cp) ? 2 : 1;
    // A character that does not fit whole is dropped; cutting "下载" to 3 columns gives "下".
    if (used + width > columns) break;
    used += width;
    i += length;
  }
  return text.substr(0, i);
}

}  // namespace kvl::cli
