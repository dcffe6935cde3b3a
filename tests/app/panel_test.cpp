/*
 * Checks the static control table and the Panel built from it. Ids must be unique, each group box
 * must come before its children and share their face, and named controls must carry the expected
 * class, font and face. The Panel starts from the table's texts and states, drops unknown ids, and
 * notifies its observer after each accepted change. It keeps list cells within the set-up rows and
 * columns and keeps the final values of writes from two threads.
 */
#include "app/panel.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "station/control_ids.h"

namespace kvl {
namespace {

TEST(ControlTable, IdsAreUniqueAndEveryParentIsAnEarlierGroupBox) {
  std::set<int> seen;
  std::set<int> groups;
  for (const ControlSpec& spec : ControlTable()) {
    EXPECT_TRUE(seen.insert(spec.id).second) << "duplicate id " << spec.id;
    // groups fills as the loop advances, so a child listed before its group box fails this check.
    if (spec.parent != 0) {
      EXPECT_TRUE(groups.count(spec.parent)) << spec.id << " has no group " << spec.parent;
      const ControlSpec* parent = FindControl(spec.parent);
      ASSERT_NE(parent, nullptr);
      // A child must be shown on the same face as its group box.
      EXPECT_EQ(spec.face, parent->face) << spec.id;
    }
    if (spec.kind == ControlKind::kGroupBox) {
      EXPECT_EQ(spec.parent, 0) << spec.id;
      groups.insert(spec.id);
    }
    // Every rectangle must have positive width and height.
    EXPECT_LT(spec.rect.left, spec.rect.right) << spec.id;
    EXPECT_LT(spec.rect.top, spec.rect.bottom) << spec.id;
  }
  EXPECT_EQ(FindControl(4242), nullptr);
}

TEST(ControlTable, NamedControlsHaveTheirClassFontAndFace) {
  struct Case {
    int id;
    ControlKind kind;
    ControlClass cls;
    FontRole font;
    Face face;
  };
  const Case cases[] = {
      {id::kVppGroup, ControlKind::kGroupBox, ControlClass::kCMybtn, FontRole::kBase, Face::kOperation},
      {id::kPortGroup, ControlKind::kGroupBox, ControlClass::kCMygrp, FontRole::kBase, Face::kOperation},
      {id::kCodeViewList, ControlKind::kListView, ControlClass::kListControl, FontRole::kList, Face::kMemoryView},
      {id::kLinkLabel, ControlKind::kLinkLabel, ControlClass::kCMystatic, FontRole::kLink, Face::kOperation},
      {id::kChecksum, ControlKind::kEdit, ControlClass::kCMyedit, FontRole::kValue, Face::kOperation},
      {id::kStatusLine, ControlKind::kEdit, ControlClass::kCMyedit, FontRole::kBase, Face::kBoth},
      {id::kViewAddress, ControlKind::kEdit, ControlClass::kCMyedit, FontRole::kValue, Face::kMemoryView},
      {id::kIdStep, ControlKind::kEdit, ControlClass::kCMyedit, FontRole::kValue, Face::kBoth},
      {id::kIdEnable, ControlKind::kCheckBox, ControlClass::kCMybtn, FontRole::kBase, Face::kBoth},
      {id::kBack, ControlKind::kPushButton, ControlClass::kCMybtn, FontRole::kBase, Face::kMemoryView},
  };
  for (const Case& c : cases) {
    const ControlSpec* spec = FindControl(c.id);
    ASSERT_NE(spec, nullptr) << c.id;
    EXPECT_EQ(spec->kind, c.kind) << c.id;
    EXPECT_EQ(spec->cls, c.cls) << c.id;
    EXPECT_EQ(spec->font, c.font) << c.id;
    EXPECT_EQ(spec->face, c.face) << c.id;
  }
}

TEST(Panel, StartsFromTheTableAndIgnoresUnknownIds) {
  Panel panel;
  EXPECT_EQ(panel.Text(id::kStartAddress), "0000");
  EXPECT_EQ(panel.Text(id::kEndAddress), "1FFF");
  EXPECT_EQ(panel.Text(id::kSuccessCount), "00000");
  EXPECT_EQ(panel.Text(id::kIdSet), "设   置");
  EXPECT_TRUE(panel.Enabled(id::kVdd33));
  EXPECT_TRUE(panel.Visible(id::kCodeViewGroup));
  EXPECT_FALSE(panel.Checked(id::kCom1));

  // Writes to an unknown id are dropped, and reads of one give an empty text and false.
  panel.SetText(4242, "x");
  panel.SetChecked(4242, true);
  EXPECT_EQ(panel.Text(4242), "");
  EXPECT_FALSE(panel.Checked(4242));
}

TEST(Panel, ObserverRunsAfterEachChangeAndMayReadThePanel) {
  Panel panel;
  std::vector<std::pair<int, std::string>> seen;
  // The observer reads the panel from inside its notification, so the change must already be
  // readable when it runs.
  panel.SetObserver([&](int id) { seen.emplace_back(id, panel.Text(id)); });
  panel.SetText(id::kStatusLine, "abc");
  panel.SetChecked(id::kCom2, true);
  panel.SetText(4242, "ignored");
  // Only two notifications arrive, because the unknown id in the third write produced none.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(id::kStatusLine, std::string("abc")));
  EXPECT_EQ(seen[1].first, id::kCom2);
}

TEST(Panel, ListCellsStayInsideTheSetUp) {
  Panel panel;
  // Two columns and two rows, so row 2 and column -1 lie outside and are ignored.
  panel.SetListView(id::kCodeViewList, {{{"ADDR", 45, true}, {"0", 26, true}}, 2});
  panel.SetListCell(id::kCodeViewList, 1, 1, "FF");
  panel.SetListCell(id::kCodeViewList, 2, 0, "out");
  panel.SetListCell(id::kCodeViewList, 0, -1, "out");
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 1, 1), "FF");
  EXPECT_EQ(panel.ListCell(id::kCodeViewList, 2, 0), "");
  EXPECT_EQ(panel.ListView(id::kCodeViewList).columns.size(), 2u);
}

TEST(Panel, ConcurrentWritersAndReadersKeepEveryChange) {
  Panel panel;
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) panel.SetText(id::kStatusLine, std::to_string(i));
  });
  // Both threads write different controls at once; the last values must survive: "1999" from the
  // writer, and false for kCom1 because i = 1999 is odd.
  for (int i = 0; i < 2000; ++i) panel.SetChecked(id::kCom1, i % 2 == 0);
  writer.join();
  EXPECT_EQ(panel.Text(id::kStatusLine), "1999");
  EXPECT_FALSE(panel.Checked(id::kCom1));
}

}  // namespace
}  // namespace kvl
