#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include "cli/cli_operator.h"

namespace kvl::cli {
namespace {

TEST(ProgressLineTest, ShowsPercentageRateAndTimeLeft) {
  struct Case {
    Progress progress;
    double elapsed;
    const char* line;
  };
  for (const Case& c : {
           // Nothing gone yet: no rate, no estimate.
           Case{{"download", 0, 65536}, 0.0, "下载 [                    ]   0%  -- B/s  剩余 --:--"},
           // Half of 64 KiB in 16 s: 2 KiB/s, 16 s to go.
           Case{{"download", 32768, 65536}, 16.0, "下载 [##########          ]  50%  2.0 KiB/s  剩余 0:16"},
           // Too early to tell a rate.
           Case{{"verify", 100, 1000}, 0.1, "校验 [##                  ]  10%  -- B/s  剩余 --:--"},
           // Whole percent rounded down: 99.9 % is not yet 100 %.
           Case{{"copy", 999, 1000}, 999.0, "拷贝 [################### ]  99%  1 B/s  剩余 0:01"},
           Case{{"save-hex", 1000, 1000}, 2.0, "保存HEX [####################] 100%  500 B/s  剩余 0:00"},
           // Over an hour left; a stage without a label keeps its name.
           Case{{"other", 1, 10000}, 1.0, "other [                    ]   0%  1 B/s  剩余 2:46:39"},
           // More reported than the total is shown as finished.
           Case{{"blank", 70000, 65536}, 10.0, "空检查 [####################] 100%  6.4 KiB/s  剩余 0:00"},
       }) {
    EXPECT_EQ(FormatProgressLine(c.progress, c.elapsed), c.line);
  }
}

TEST(ProgressLineTest, RateUnitsAndTimeFormats) {
  EXPECT_EQ(FormatRate(1023.0), "1023 B/s");
  EXPECT_EQ(FormatRate(1024.0 * 3.46), "3.5 KiB/s");
  EXPECT_EQ(FormatRate(1024.0 * 1024 * 1.25), "1.2 MiB/s");
  EXPECT_EQ(FormatRate(std::nullopt), "-- B/s");
  EXPECT_EQ(FormatTimeLeft(0.2), "0:01");  // a part of a second still to go shows as one
  EXPECT_EQ(FormatTimeLeft(754.0), "12:34");
  EXPECT_EQ(FormatTimeLeft(-1.0), "--:--");
}

TEST(PlainLinePacerTest, OneLinePerTenthAndAgainForANewStage) {
  PlainLinePacer pacer;
  int lines = 0;
  for (std::size_t done = 0; done <= 1000; done += 7) lines += pacer.Due({"download", done, 1000});
  lines += pacer.Due({"download", 1000, 1000});
  EXPECT_EQ(lines, 11) << "0 %, 10 % ... 100 %";
  EXPECT_FALSE(pacer.Due({"download", 1000, 1000})) << "never twice for the same tenth";
  EXPECT_TRUE(pacer.Due({"verify", 0, 1000})) << "the next stage starts again";
  EXPECT_FALSE(pacer.Due({"verify", 5, 0})) << "an unknown total says nothing";
  EXPECT_EQ(FormatPlainLine({"download", 19661, 65536}), "下载: 30% (19661/65536 字节)");
}

TEST(TerminalTextTest, WidthsCutsAndTheInterruptHint) {
  EXPECT_EQ(DisplayWidth("abc"), 3u);
  EXPECT_EQ(DisplayWidth("下载 ab"), 7u);
  EXPECT_EQ(CutToColumns("下载代码", 5), "下载");  // never half a wide character
  EXPECT_EQ(CutToColumns("ab\xff下", 3), "ab\xff") << "a stray byte counts as one column";
  EXPECT_EQ(TerminalText("[双击这里中断下载] 下载代码到编程器内存,发送数据地址:  00080"),
            "(Ctrl-C 中断) 下载代码到编程器内存,发送数据地址:  00080");
  EXPECT_EQ(TerminalText("调入代码成功!"), "调入代码成功!");
}

}  // namespace
}  // namespace kvl::cli
