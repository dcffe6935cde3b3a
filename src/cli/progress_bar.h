#pragma once
// How the command line shows the progress of a long transfer: on a terminal one line that
// is redrawn in place (stage, bar, percentage, rate, time left), elsewhere at most one plain
// line per tenth of the transfer. The formatting is pure, so that it can be tested apart
// from any terminal.
#include <cstddef>
#include <optional>
#include <string>

#include "station/operator.h"

namespace kvl::cli {

// The stage's name for people ("download" -> "下载"); unknown stages keep their name.
std::string StageLabel(const std::string& stage);

// "512 B/s", "3.4 KiB/s", "1.2 MiB/s"; "-- B/s" while nothing can be said yet.
std::string FormatRate(std::optional<double> bytesPerSecond);

// "0:07", "12:30", "1:02:03"; "--:--" while nothing can be said yet.
std::string FormatTimeLeft(std::optional<double> seconds);

// The redrawn line: "下载 [##########          ]  50%  3.4 KiB/s  剩余 0:09". elapsed is the
// time since the transfer's first report; rate and time left stay unknown until some bytes
// have gone and some time has passed.
std::string FormatProgressLine(const Progress& progress, double elapsedSeconds);

// The plain line: "下载: 30% (19661/65536 字节)".
std::string FormatPlainLine(const Progress& progress);

// The whole percentage done, 0..100 (100 only when done reaches total).
int PercentDone(const Progress& progress);

// Decides when a pipe or file gets its next plain line: once per tenth reached, the first
// report of a stage included, and never twice for the same tenth.
class PlainLinePacer {
 public:
  bool Due(const Progress& progress);
  void Reset() { lastTenth_ = -1; stage_.clear(); }

 private:
  int lastTenth_ = -1;
  std::string stage_;
};

// The number of terminal columns text takes: CJK and full-width characters take two.
std::size_t DisplayWidth(const std::string& text);
// text cut to at most columns terminal columns, never inside a character.
std::string CutToColumns(const std::string& text, std::size_t columns);

}  // namespace kvl::cli
