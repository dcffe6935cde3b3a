/*
 * Checks how the window sends clicks, Enter presses and hot keys to operation codes, port probes,
 * message boxes and control texts. Each test drives a WindowFixture through Click or window.Send,
 * then reads what the fixture recorded: operation codes and probed ports in starter, boxes shown
 * and scripted answers in op, and texts in panel. The Dispatch fixture selects the kSam format and
 * marks code as downloaded first. The table-driven tests instead build a plain WindowFixture per
 * row, so every flag a row depends on is set by the row itself and nothing carries over between
 * rows.
 */
#include <gtest/gtest.h>

#include "station/control_ids.h"
#include "window_fixture.h"

namespace kvl {
namespace {

using test::WindowFixture;

class Dispatch : public ::testing::Test, public WindowFixture {
 protected:
  void SetUp() override {
    // Selecting kSam by click leaves the default format in force, so the later clicks meet no
    // format warning.
    Click(id::kSam);
    station.CodeDownloaded = true;
  }
  // Captions of the message boxes shown so far, in the order they appeared.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& box : op.boxes) out.push_back(box.caption);
    return out;
  }
};

TEST_F(Dispatch, OperationRowsWithoutChecksStartTheirCode) {
  // Pairs of control id and the single operation code its click starts with no question or warning
  // in between.
  const std::pair<int, int> rows[] = {
      {id::kBlankCheck, 6},   {id::kChipChecksum, 4},  {id::kReadProtect, 11},
      {id::kEraseMtp, 7},     {id::kLdcProtect, 12},   {id::kHardwareProtect, 13},
      {id::kOpenFile, 19},    {id::kDownload, 2},      {id::kCopyChip, 14},
      {id::kSaveHex, 15},     {id::kCopyMaster, 26},   {id::kPreviousPage, 53},
      {id::kNextPage, 54},    {id::kSetViewAddress, 51}, {id::kViewAscii, 52},
      {id::kClearCount, 35},  {id::kSetCounter, 32},   {id::kPauseCount, 36},
      {id::kBuzzer, 34},      {id::kSetPassword, 28},  {id::kWriterLock, 33},
      {id::kIdSet, 31},
  };
  for (const auto& [id, code] : rows) {
    // Cleared per row so each expectation sees only the codes from its own click.
    starter.codes.clear();
    Click(id);
    EXPECT_EQ(starter.codes, (std::vector<int>{code})) << id;
  }
  // No row asked or warned, since SetUp marked code as downloaded and memory was never rewritten.
  EXPECT_TRUE(op.boxes.empty());
}

TEST_F(Dispatch, MemoryViewSourcesSetTheGroupCaption) {
  // Each source starts its own view code and retitles the code view group, which keeps the new
  // caption after the click.
  const std::tuple<int, int, const char*> rows[] = {
      {id::kViewChip, 56, "芯片代码视图"},
      {id::kViewMaster, 57, "母片代码视图"},
      {id::kViewMemory, 55, "编程内存代码视图"},
  };
  for (const auto& [id, code, caption] : rows) {
    starter.codes.clear();
    Click(id);
    EXPECT_EQ(starter.codes, (std::vector<int>{code})) << id;
    EXPECT_EQ(panel.Text(id::kCodeViewGroup), caption);
  }
}

TEST_F(Dispatch, WindowOnlyRowsStartNothing) {
  // Voltage buttons only write their value into the matching voltage text box.
  const std::pair<int, const char*> voltage[] = {
      {id::kVdd33, "3.3"}, {id::kVdd50, "5.0"}, {id::kVppVcc, "VCC"}, {id::kVpp12, "12.0"}};
  for (const auto& [id, text] : voltage) {
    Click(id);
    // The two Vdd buttons feed kVddText; the Vpp buttons feed kVppText.
    const int box = (id == id::kVdd33 || id == id::kVdd50) ? id::kVddText : id::kVppText;
    EXPECT_EQ(panel.Text(box), text) << id;
  }
  // These controls change only panel state, so after all of them neither codes nor boxes are
  // recorded.
  for (int id : {id::kSam, id::kAutoVerify, id::kDebugMode, id::kStartAddress, id::kStartLabel,
                 id::kChipOtp, id::kIdEnable}) {
    Click(id);
  }
  EXPECT_TRUE(starter.codes.empty());
  EXPECT_TRUE(op.boxes.empty());
}

TEST_F(Dispatch, CalmShowsTheWordAddressWarning) {
  Click(id::kCalm);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].caption, "提  示");
  EXPECT_EQ(op.boxes[0].icon, Icon::kWarning);
  // rfind with position 0 equals 0 only when the text begins with that prefix; the rest of the
  // warning is not pinned down.
  EXPECT_EQ(op.boxes[0].text.rfind("你已选择Risc数据格式,\n", 0), 0u);
  EXPECT_TRUE(starter.codes.empty());
}

TEST_F(Dispatch, PortButtonsProbeTheirPort) {
  for (int id : {id::kCom3, id::kCom1, id::kCom4, id::kCom2}) Click(id);
  // Probes follow the click order, not the port numbers.
  EXPECT_EQ(starter.ports, (std::vector<std::string>{"COM3", "COM1", "COM4", "COM2"}));
}

TEST_F(Dispatch, BusyGateIgnoresPortOperationFileAndViewGroups) {
  // With BusyFlag set, the port, operation, file and view groups must ignore clicks.
  station.BusyFlag = true;
  for (int id : {id::kCom1, id::kBlankCheck, id::kOpenFile, id::kNextPage, id::kViewChip}) {
    Click(id);
  }
  // A click reported from kOpenFile inside the files group is the path box route into opening a
  // file, and it is blocked too.
  window.Send(WindowMessage::kButtonClick, id::kOpenFile, id::kFilesGroup);  // path box
  EXPECT_TRUE(starter.ports.empty());
  EXPECT_TRUE(starter.codes.empty());
  // The caption is still the panel's starting one, so the blocked view click did not retitle the
  // group.
  EXPECT_EQ(panel.Text(id::kCodeViewGroup), "编程内存代码视图");

  // Counters, ID code and the auxiliary switches pass; the starter decides what runs.
  Click(id::kClearCount);
  Click(id::kIdSet);
  Click(id::kBuzzer);
  // Codes arrive in click order, showing these groups bypass the busy gate here.
  EXPECT_EQ(starter.codes, (std::vector<int>{35, 31, 34}));
}

// Auto-programming's checks, in order: M1, range read, M2, M3, Q1.
TEST_F(Dispatch, AutoProgramChecks) {
  struct Case {
    const char* name;
    bool rewritten, downloaded;
    int format;             // the data-format button
    const char* start;
    const char* end;
    std::uint32_t checkedEnd;
    Answer answer;          // to Q1, if asked
    std::vector<std::string> captions;
    std::vector<int> codes;
  };
  // Worked rows: "range changed" reads end 0FFF against a checked end of 1FFF and stops with "提
  // 示". With Calm, an odd end 1FFE asks Q1; Yes starts code 8 and No starts nothing. A Calm word
  // range ending 1FFF and a Sam range ending 1FFE both start 8 without asking.
  const Case cases[] = {
      {"rewritten", true, true, id::kSam, "0000", "1FFF", 0x1FFF, Answer::kYes, {"提示"}, {}},
      {"range changed", false, true, id::kSam, "0000", "0FFF", 0x1FFF, Answer::kYes, {"提 示"}, {}},
      {"no code", false, false, id::kSam, "0000", "1FFF", 0x1FFF, Answer::kYes, {"警 告"}, {}},
      {"calm odd end, yes", false, true, id::kCalm, "0000", "1FFE", 0x1FFE, Answer::kYes, {"警 告"}, {8}},
      {"calm odd end, no", false, true, id::kCalm, "0000", "1FFE", 0x1FFE, Answer::kNo, {"警 告"}, {}},
      {"calm word range", false, true, id::kCalm, "0000", "1FFF", 0x1FFF, Answer::kNo, {}, {8}},
      {"sam odd end", false, true, id::kSam, "0000", "1FFE", 0x1FFE, Answer::kNo, {}, {8}},
  };
  for (const Case& c : cases) {
    WindowFixture f;
    // The format is checked directly rather than clicked, so the Calm click warning does not add a
    // box to the captions.
    f.panel.SetChecked(c.format, true);
    f.station.MemoryRewritten = c.rewritten;
    f.station.CodeDownloaded = c.downloaded;
    // CheckedRange stands for the range last confirmed against the writer, compared with the range
    // read from the boxes.
    f.station.CheckedRange = {0, c.checkedEnd};
    f.panel.SetText(id::kStartAddress, c.start);
    f.panel.SetText(id::kEndAddress, c.end);
    // One scripted answer, used only by the rows that reach Q1.
    f.op.answers.push_back(c.answer);
    f.Click(id::kAutoProgram);

    std::vector<std::string> captions;
    for (const auto& box : f.op.boxes) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions) << c.name;
    EXPECT_EQ(f.starter.codes, c.codes) << c.name;
    // Unless M1 stopped the run first, the range boxes are read even when a later check stops it,
    // so Range.end matches the end box.
    if (!c.rewritten) {
      EXPECT_EQ(f.station.Range.end, std::stoul(c.end, nullptr, 16)) << c.name << ": range read first";
    }
  }
}

TEST_F(Dispatch, AutoProgramQuestionAndMessageTexts) {
  Click(id::kCalm);
  station.CheckedRange = {0, 0x1FFE};
  panel.SetText(id::kEndAddress, "1FFE");
  // Clearing drops the Calm click warning, leaving only the auto-program question to count.
  op.boxes.clear();
  op.answers.push_back(Answer::kNo);
  Click(id::kAutoProgram);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].text, "编程起始地址或终止地址格式设置无效!是否继续?");
  EXPECT_EQ(op.boxes[0].buttons, Buttons::kYesNo);
  EXPECT_EQ(op.boxes[0].icon, Icon::kWarning);
  // The block's data type already shows Calm after the No, so it was updated from the panel before
  // the format check ran.
  EXPECT_EQ(station.Block.DataType(), kFormatCalm);  // refreshed before the format check

  station.CodeDownloaded = false;
  // CheckedRange is set again so the range check passes and the no-code check is what stops this
  // run.
  station.CheckedRange = {0, 0x1FFE};
  Click(id::kAutoProgram);
  EXPECT_EQ(op.boxes.back().text, "编程内存中无代码调入,请打开相关的\n代码文件以调入编程代码!");
}

TEST_F(Dispatch, OtherOperationsCheckRewrittenMemoryAndCode) {
  struct Case {
    int id;
    bool rewritten, downloaded;
    std::vector<std::string> captions;
    std::vector<int> codes;
  };
  // The rows fix the order of checks. Verify runs with memory rewritten as long as code is
  // downloaded. The buffer checksum stops on rewritten memory with "提示" before anything else.
  // Making a master with memory rewritten and no code shows "提示", not "警 告", so the rewritten
  // check comes first.
  const Case cases[] = {
      {id::kVerifyChip, false, false, {"警 告"}, {}},
      {id::kVerifyChip, true, true, {}, {9}},
      {id::kBufferChecksum, true, true, {"提示"}, {}},
      {id::kBufferChecksum, false, false, {"警 告"}, {}},
      {id::kBufferChecksum, false, true, {}, {5}},
      {id::kMakeMaster, true, false, {"提示"}, {}},
      {id::kMakeMaster, false, false, {"警 告"}, {}},
      {id::kMakeMaster, false, true, {}, {24}},
  };
  for (const Case& c : cases) {
    WindowFixture f;
    f.station.MemoryRewritten = c.rewritten;
    f.station.CodeDownloaded = c.downloaded;
    // An end differing from the default 0x1FFF lets the test see whether the boxes were read.
    f.panel.SetText(id::kEndAddress, "0800");
    f.Click(c.id);
    std::vector<std::string> captions;
    for (const auto& box : f.op.boxes) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions) << c.id;
    EXPECT_EQ(f.starter.codes, c.codes) << c.id;
    // The range is read only after the checks have passed.
    EXPECT_EQ(f.station.Range.end, c.codes.empty() ? 0x1FFFu : 0x0800u) << c.id;
  }
}

TEST_F(Dispatch, EnterActsOnlyOnOperationButtons) {
  window.Send(WindowMessage::kEnterKey, id::kBlankCheck, id::kOperationsGroup);
  window.Send(WindowMessage::kEnterKey, id::kClearCount, id::kCounterGroup);
  window.Send(WindowMessage::kEnterKey, id::kOpenFile, id::kFilesGroup);
  window.Send(WindowMessage::kEnterKey, id::kEraseMtp, 0);  // parent from the table
  // The operations group starts 6, the counter and files groups are ignored, and kEraseMtp sent
  // with parent 0 still starts 7 because its group comes from the control table.
  EXPECT_EQ(starter.codes, (std::vector<int>{6, 7}));
}

TEST_F(Dispatch, DoubleClickOnThePathBoxOpensAFile) {
  window.Send(WindowMessage::kButtonClick, id::kOpenFile, id::kFilesGroup);
  EXPECT_EQ(starter.codes, (std::vector<int>{19}));
}

TEST_F(Dispatch, F6SetsTheProductCodeOnlyWithTheAccessCode) {
  struct Case {
    std::optional<Operator::ProductCodeEntry> entry;
    std::vector<int> codes;
    std::vector<std::string> boxes;
    std::array<std::uint8_t, 8> productCode;
  };
  // Rows: a cancelled dialog, three wrong access codes that are refused, and correct codes whose
  // SNC is stored zero-padded to 8 bytes. In the GBK row, A, B and C take 3 bytes and 一 and 二 two
  // each, giving 7; 三 would need 9, so it is left out and the last byte stays 0.
  const Case cases[] = {
      {std::nullopt, {}, {}, {}},
      {Operator::ProductCodeEntry{"51738265", "ABCD1234"}, {}, {"非法操作!!"}, {}},
      {Operator::ProductCodeEntry{"517382640", "ABCD1234"}, {}, {"非法操作!!"}, {}},
      {Operator::ProductCodeEntry{"", "ABCD1234"}, {}, {"非法操作!!"}, {}},
      {Operator::ProductCodeEntry{"51738264", "ABCD1234"}, {30}, {},
       {'A', 'B', 'C', 'D', '1', '2', '3', '4'}},
      {Operator::ProductCodeEntry{"51738264", "XY"}, {30}, {}, {'X', 'Y', 0, 0, 0, 0, 0, 0}},
      // In GBK, as a password goes out; 三 would not fit whole into the 8 bytes.
      {Operator::ProductCodeEntry{"51738264", "ABC一二三"}, {30}, {},
       {'A', 'B', 'C', 0xD2, 0xBB, 0xB6, 0xFE, 0}},
  };
  for (const Case& c : cases) {
    WindowFixture f;
    f.op.productCode = c.entry;
    f.window.Send(WindowMessage::kHotKey, kVkF6, 0);
    std::vector<std::string> texts;
    for (const auto& box : f.op.boxes) {
      texts.push_back(box.text);
      // Every F6 box uses the empty caption, meaning the system default.
      EXPECT_EQ(box.caption, "");
    }
    EXPECT_EQ(f.starter.codes, c.codes);
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(f.station.ProductCode, c.productCode);
  }
}

TEST_F(Dispatch, HotKeysAskBeforeStarting) {
  struct Case {
    int key;
    Answer answer;
    std::vector<int> codes;
    const char* caption;
    const char* status;
  };
  // F7's Yes starts 41, and its No sets the exit status. F8 asks the same question whatever the
  // answer, and only Yes starts 44. F5 is a greeting box and starts nothing.
  const Case cases[] = {
      {kVkF7, Answer::kYes, {41}, "初始化存储器", ""},
      {kVkF7, Answer::kNo, {}, "初始化存储器", "操作已退出"},
      {kVkF8, Answer::kYes, {44}, "特别提示: ", ""},
      {kVkF8, Answer::kNo, {}, "特别提示: ", ""},
      {kVkF5, Answer::kOk, {}, "尊敬的用户", ""},
  };
  for (const Case& c : cases) {
    WindowFixture f;
    f.op.answers.push_back(c.answer);
    f.window.Send(WindowMessage::kHotKey, c.key, 0);
    ASSERT_EQ(f.op.boxes.size(), 1u) << c.key;
    EXPECT_EQ(f.op.boxes[0].caption, c.caption);
    EXPECT_EQ(f.starter.codes, c.codes) << c.key;
    EXPECT_EQ(f.op.LastStatus(), c.status) << c.key;
  }
  // These keys, sent to the Dispatch fixture's own window, open no box and start nothing.
  for (int key : {kVkF2, 0x73, 0x78, kVkF12}) window.Send(WindowMessage::kHotKey, key, 0);
  EXPECT_TRUE(op.boxes.empty());
  EXPECT_TRUE(starter.codes.empty());
}

// While an operation runs, F6-F8 are refused before their dialog or question appears (a Yes
// would only be refused afterwards); the greeting F5 still shows.
TEST_F(Dispatch, OperationHotKeysAreRefusedWhileBusyWithoutAsking) {
  station.BusyFlag = true;
  // A valid entry is scripted so that a refusal can only come from the busy gate, not from a
  // cancelled dialog.
  op.productCode = Operator::ProductCodeEntry{"51738264", "ABCDEFGH"};
  for (int key : {kVkF6, kVkF7, kVkF8}) {
    window.Send(WindowMessage::kHotKey, key, 0);
    EXPECT_TRUE(op.boxes.empty()) << key;
    EXPECT_EQ(op.LastStatus(), "编程器正忙,当前操作尚未完成,请等待其结束后再试!") << key;
  }
  EXPECT_TRUE(starter.codes.empty());
  // The greeting still appears while busy, as the only box shown.
  window.Send(WindowMessage::kHotKey, kVkF5, 0);
  ASSERT_EQ(op.boxes.size(), 1u);
  EXPECT_EQ(op.boxes[0].caption, "尊敬的用户");
}

}  // namespace
}  // namespace kvl
