/*
 * Tests how a command line session turns the status texts of an operation into an exit code.
 * StatusMark records how many texts came before the operation, so texts shown earlier cannot
 * count. In the cases, exit code 0 comes only with a success text after the mark and LinkFailed
 * clear, and a "did not complete" error goes into the JSON result just when no success text
 * follows the mark. StatusAfter returns the rest of the last text after the mark that starts with
 * the prefix.
 */
#include "cli/operation_outcome.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kvl::cli {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> before;  // shown before the operation began
  std::vector<std::string> during;
  bool linkFailed;
  int exitCode;
  bool reasonAdded;  // the "did not complete" reason goes into the result
  // CTest lists each case by its name rather than by its bytes.
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class OperationOutcomeTest : public ::testing::TestWithParam<Case> {};

// JSON mode keeps the texts for the result, which the second check searches for an "error" key.
TEST_P(OperationOutcomeTest, SucceedsOnlyOnTheSuccessTextWithLinkFailedClear) {
  const Case& c = GetParam();
  CliSettings settings;
  settings.json = true;  // collect only
  CliSession session(settings);
  for (const auto& text : c.before) session.op().SetStatusText(text);
  // The mark is taken between the two lists, so only the during texts follow it.
  const std::size_t mark = StatusMark(session);
  for (const auto& text : c.during) session.op().SetStatusText(text);
  session.station().LinkFailed = c.linkFailed;

  EXPECT_EQ(OperationOutcome(session, mark, "saved in: "), c.exitCode);
  EXPECT_EQ(session.Result().Str().find("\"error\"") != std::string::npos, c.reasonAdded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperationOutcomeTest,
    ::testing::Values(
        Case{"SuccessTextLast", {}, {"working", "saved in: /tmp/a"}, false, 0, false},
        Case{"FailureAfterSuccessText", {}, {"saved in: /tmp/a", "refused"}, true, 1, false},
        Case{"LinkFailedDespiteText", {}, {"saved in: /tmp/a"}, true, 1, false},
        Case{"StoppedSilently", {"found the writer"}, {}, false, 1, true},
        Case{"FailedWithoutText", {"found the writer"}, {}, true, 1, true},
        Case{"SuccessOnlyBeforeTheOperation", {"saved in: /tmp/a"}, {"working"}, false, 1,
             true}),
    [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

// "/old" came before the mark and is ignored; of the two later matches the last wins. A mark three
// further on lies past all three later texts, so nothing is found.
TEST(StatusAfterTest, GivesTheRestOfTheLastMatchingTextSinceTheMark) {
  CliSettings settings;
  settings.json = true;
  CliSession session(settings);
  session.op().SetStatusText("saved in: /old");
  const std::size_t mark = StatusMark(session);
  session.op().SetStatusText("saved in: /first");
  session.op().SetStatusText("saved in: /second");
  session.op().SetStatusText("done");
  EXPECT_EQ(StatusAfter(session, mark, "saved in: "), "/second");
  EXPECT_EQ(StatusAfter(session, mark + 3, "saved in: "), std::nullopt);
}

}  // namespace
}  // namespace kvl::cli
