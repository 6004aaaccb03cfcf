/*
 * Builds small element trees in a 1000 x 2000 panel and checks what layout, style sheets, pointer
 * input and the stock controls make of them. A test adds elements to panel.visualTree(), and
 * Panel::Layout() then resolves their styles, computes their rectangles and raises
 * geometryChanged. Changes to styles, classes or visibility show in the layout only after another
 * pass, so tests call Layout() again before reading rectangles. Pointer calls find their target by
 * those rectangles and so follow a pass as well. Text measuring and tree cloning are tested
 * without a panel.
 */
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/ui/document/controls.hpp"
#include "engine/ui/document/panel.hpp"
#include "engine/ui/document/ui_document.hpp"

namespace {

using namespace Engine::UIElements;
using Engine::Rect;
using Engine::Vector2;

// A negative width or height leaves that style unset, for the layout or a sheet to decide; 0 is a
// real size.
std::shared_ptr<VisualElement> Box(const char* name, float w, float h) {
  auto e = std::make_shared<VisualElement>();
  e->SetName(name);
  if (w >= 0.f) e->style().width = Length::Px(w);
  if (h >= 0.f) e->style().height = Length::Px(h);
  return e;
}

class Document : public ::testing::Test {
 protected:
  void SetUp() override { panel.SetSize(Vector2(1000.f, 2000.f)); }
  Panel panel;
};

TEST(Text, Utf16UnitsAndMeasures) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("\xC3\x97"), 1u);          // U+00D7
  EXPECT_EQ(Utf16Length("\xE2\x9C\x93"), 1u);      // U+2713
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);  // a surrogate pair
  // 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that the string ends before
  // finishing.
  EXPECT_EQ(Utf16Length("\xFF\xC3"), 2u) << "ill-formed bytes count one each";
  // The text is 1 + 1 + 2 units long. A limit of 3 falls inside the pair, so the result stops
  // short at 2 units.
  EXPECT_EQ(Utf16Prefix("ab\xF0\x9F\x98\x80", 3), "ab") << "a pair is not cut";
  EXPECT_EQ(Utf16Prefix("ab\xF0\x9F\x98\x80", 4), "ab\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf16Prefix("abc", 10), "abc");
  // A character is half the font size wide and a line is one font size high: 5 x 10 by 20. Of
  // several lines the widest counts, so the last text below is 4 x 5 wide and 2 x 10 high.
  EXPECT_EQ(MeasureText("abcde", 20.f), Vector2(50.f, 20.f));
  EXPECT_EQ(MeasureText("<color=#BCBCBC>ab:</color>  x", 20.f), Vector2(60.f, 20.f)) << "tags take no room";
  EXPECT_EQ(MeasureText("ab\nabcd", 10.f), Vector2(20.f, 20.f));
}

TEST_F(Document, ColumnsRowsGrowAndAbsolute) {
  auto column = Box("column", -1.f, -1.f);
  column->style().flexGrow = 1.f;
  auto a = Box("a", -1.f, 100.f);
  auto grow = Box("grow", -1.f, -1.f);
  // Takes the height the fixed children leave: 2000 - 100 - 50 = 1850.
  grow->style().flexGrow = 1.f;
  auto row = Box("row", -1.f, 50.f);
  row->style().flexDirection = FlexDirection::Row;
  auto r1 = Box("r1", 100.f, -1.f);
  auto r2 = Box("r2", -1.f, -1.f);
  r2->style().flexGrow = 1.f;
  row->Add(r1);
  row->Add(r2);
  // An absolute element stands outside the flow, so it takes nothing from `grow`. Its top is a
  // share of the parent's height, 50% of 2000, and a negative left is kept.
  auto floating = Box("floating", 10.f, 10.f);
  floating->style().position = Position::Absolute;
  floating->style().left = Length::Px(-5.f);
  floating->style().top = Length::Percent(50.f);
  column->Add(a);
  column->Add(grow);
  column->Add(row);
  column->Add(floating);
  panel.visualTree().Add(column);
  panel.Layout();
  EXPECT_EQ(column->layout(), (Rect{0.f, 0.f, 1000.f, 2000.f}));
  EXPECT_EQ(a->layout(), (Rect{0.f, 0.f, 1000.f, 100.f}));
  EXPECT_EQ(grow->layout(), (Rect{0.f, 100.f, 1000.f, 1850.f}));
  EXPECT_EQ(row->layout(), (Rect{0.f, 1950.f, 1000.f, 50.f}));
  // layout() is relative to the parent, so r1 is at 0 though the row lies at 1950; worldBound() is
  // in panel coordinates. r1 has no height of its own and stretches to the row's 50.
  EXPECT_EQ(r1->layout(), (Rect{0.f, 0.f, 100.f, 50.f}));
  EXPECT_EQ(r2->worldBound(), (Rect{100.f, 1950.f, 900.f, 50.f}));
  EXPECT_EQ(floating->layout(), (Rect{-5.f, 1000.f, 10.f, 10.f}));
}

TEST_F(Document, SheetsResolveDisplayAndGeometryChangesAreRaised) {
  auto* sheet = Engine::Asset::CreateInstance<StyleSheet>();
  StyleRule hidden;
  hidden.className = "hidden";
  hidden.display = "none";
  StyleRule wide;
  wide.className = "wide";
  wide.width = 300.f;
  sheet->rules = {hidden, wide};
  auto holder = Box("holder", -1.f, -1.f);
  holder->AddStyleSheet(Engine::Ref<StyleSheet>(sheet));
  auto child = Box("child", -1.f, 40.f);
  child->AddToClassList("wide");
  holder->Add(child);
  auto outside = Box("outside", -1.f, 10.f);
  // Carries the class but stands beside the holder, not below it, so the `hidden` rule does not
  // reach it.
  outside->AddToClassList("hidden");
  panel.visualTree().Add(holder);
  panel.visualTree().Add(outside);
  int changes = 0;
  child->geometryChanged.Add([&](const GeometryChangedEvent&) { ++changes; });
  panel.Layout();
  EXPECT_EQ(changes, 1) << "the first layout";
  EXPECT_EQ(child->resolvedStyle().width, 300.f);
  EXPECT_EQ(outside->resolvedStyle().display, DisplayStyle::Flex) << "the sheet applies below its holder only";
  panel.Layout();
  EXPECT_EQ(changes, 1) << "nothing changed";
  child->AddToClassList("hidden");
  EXPECT_EQ(child->resolvedStyle().display, DisplayStyle::Flex) << "resolved at the next pass";
  panel.Layout();
  EXPECT_EQ(child->resolvedStyle().display, DisplayStyle::None);
  // Losing its room to display none counts as a geometry change, and so does getting it back
  // below.
  EXPECT_EQ(changes, 2);
  child->RemoveFromClassList("hidden");
  panel.Layout();
  EXPECT_EQ(changes, 3);
}

TEST_F(Document, AttachAndDetachFollowThePanel) {
  auto parent = Box("p", -1.f, -1.f);
  auto child = Box("c", -1.f, -1.f);
  parent->Add(child);
  int attached = 0, detached = 0;
  // The listeners sit on the child while only its parent is added and removed: both events pass
  // down to descendants.
  child->attachedToPanel.Add([&] { ++attached; });
  child->detachedFromPanel.Add([&] { ++detached; });
  panel.visualTree().Add(parent);
  EXPECT_EQ(attached, 1);
  EXPECT_EQ(child->panel(), &panel);
  parent->RemoveFromHierarchy();
  EXPECT_EQ(detached, 1);
  EXPECT_EQ(child->panel(), nullptr);
  panel.visualTree().Insert(0, parent);
  EXPECT_EQ(attached, 2);
  EXPECT_EQ(panel.visualTree().Q("c"), child);
  EXPECT_EQ(panel.visualTree().Q<Button>("c"), nullptr) << "typed queries check the type";
}

TEST_F(Document, PointerPicksBubblesAndCaptures) {
  auto back = std::make_shared<Button>("back");
  back->style().height = Length::Px(100.f);
  auto overlay = Box("overlay", -1.f, 100.f);
  overlay->style().position = Position::Absolute;
  overlay->style().width = Length::Px(1000.f);
  // The overlay is added last and covers the button, so without this the press would land on the
  // overlay.
  overlay->pickingMode = PickingMode::Ignore;  // touches pass through
  int clicks = 0;
  back->clicked.Add([&] { ++clicks; });
  panel.visualTree().Add(back);
  panel.visualTree().Add(overlay);
  panel.Layout();
  EXPECT_EQ(panel.Pick(Vector2(10.f, 10.f)), back.get());
  panel.PointerDown(Vector2(10.f, 10.f));
  panel.PointerUp(Vector2(10.f, 10.f));
  EXPECT_EQ(clicks, 1);
  panel.PointerDown(Vector2(10.f, 10.f));
  panel.PointerUp(Vector2(10.f, 500.f));
  EXPECT_EQ(clicks, 1) << "released elsewhere: no click";
  back->SetEnabled(false);
  // Both ways to click are tried, by call and by pointer, and the count must stay at 1 through
  // both.
  back->Click();
  panel.PointerDown(Vector2(10.f, 10.f));
  panel.PointerUp(Vector2(10.f, 10.f));
  EXPECT_EQ(clicks, 1) << "a disabled button does not click";
  back->SetEnabled(true);

  // A capturing element gets the moves and the release wherever they are.
  int moves = 0, ups = 0, parentDowns = 0;
  // Capturing in the press sends the later move and release here even at (900, 1900), far outside
  // the button's height of 100. The capture lasts until the pointerUp handler gives it back.
  // StopPropagation keeps the press from the root's listener.
  back->pointerDown.Add([&](PointerEvent& e) {
    panel.CapturePointer(back.get());
    e.StopPropagation();
  });
  panel.visualTree().pointerDown.Add([&](PointerEvent&) { ++parentDowns; });
  back->pointerMove.Add([&](PointerEvent&) { ++moves; });
  back->pointerUp.Add([&](PointerEvent&) {
    ++ups;
    panel.ReleasePointer(back.get());
  });
  panel.PointerDown(Vector2(10.f, 10.f));
  EXPECT_EQ(parentDowns, 0) << "stopped";
  panel.PointerMove(Vector2(900.f, 1900.f));
  panel.PointerUp(Vector2(900.f, 1900.f));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(panel.capturingElement(), nullptr);
  back->visible = false;
  EXPECT_EQ(panel.Pick(Vector2(10.f, 10.f)), &panel.visualTree()) << "invisible elements are not picked";
}

TEST_F(Document, ScrollViewsClampTheirOffset) {
  auto scroll = std::make_shared<ScrollView>();
  scroll->style().height = Length::Px(100.f);
  for (int i = 0; i < 5; ++i) scroll->Add(Box("item", -1.f, 50.f));
  panel.visualTree().Add(scroll);
  panel.Layout();
  // Five items of 50 make 250 units of content in a window of 100, so the offset stops at 250 -
  // 100 = 150.
  scroll->SetScrollOffset(Vector2(0.f, 1000.f));
  EXPECT_EQ(scroll->scrollOffset().y, 150.f);
  panel.Layout();
  EXPECT_EQ(scroll->contentContainer()->worldBound().y, -150.f);
  scroll->ScrollTo(scroll->contentContainer()->ElementAt(0));
  EXPECT_EQ(scroll->scrollOffset().y, 0.f);
}

TEST_F(Document, ListViewsBindOnlyTheRowsThatFit) {
  std::vector<std::string> items(100);
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = std::to_string(i);
  auto list = std::make_shared<ListView>();
  list->style().height = Length::Px(450.f);
  int made = 0;
  list->itemCount = [&] { return items.size(); };
  list->makeItem = [&] {
    ++made;
    return std::static_pointer_cast<VisualElement>(std::make_shared<Label>());
  };
  // The unchecked cast holds because makeItem makes nothing but Labels.
  list->bindItem = [&](VisualElement& e, std::size_t i) { static_cast<Label&>(e).SetText(items[i]); };
  panel.visualTree().Add(list);
  panel.Layout();
  panel.Layout();
  EXPECT_EQ(made, 6) << "450 / 90 rows, plus one";
  EXPECT_EQ(static_cast<Label&>(*list->rows()[0].element).text(), "0");
  list->ScrollToItem(99);
  panel.Layout();
  EXPECT_EQ(made, 6) << "rows are reused";
  EXPECT_FLOAT_EQ(list->scrollView().scrollOffset().y, 100 * 90.f - 450.f);
  bool lastShown = false;
  // Rows are reused for other items, so a row's place in rows() does not tell its item: look for
  // the bound row whose index is 99.
  for (auto& row : list->rows())
    if (row.bound && row.index == 99) lastShown = static_cast<Label&>(*row.element).text() == "99";
  EXPECT_TRUE(lastShown);
}

TEST(VisualTree, BadEntriesAreLoggedAndSkipped) {
  Engine::LogCapture log;
  VisualTreeAsset tree;
  tree.SetName("tree");
  tree.elements = {ElementDesc{"Nope", "a", "", {}, ""}, ElementDesc{"Label", "b", "missing", {}, ""},
                   ElementDesc{"Label", "c", "", {"x"}, "hello"}};
  VisualElement root;
  tree.CloneTree(root);
  EXPECT_TRUE(log.Contains("unknown type \"Nope\"", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("unknown parent \"missing\"", Engine::LogLevel::Error));
  ASSERT_EQ(root.childCount(), 1u);
  auto* c = dynamic_cast<Label*>(root.ElementAt(0));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->text(), "hello");
  EXPECT_TRUE(c->ClassListContains("x"));
}

}  // namespace

namespace {
// Counts its layout ticks. It has no size set and adds no height to its column, so in the test
// below `after` starts at the 50 of `inner` alone.
struct Ticking : VisualElement {
  int ticks = 0;
  void OnLayoutTick() override { ++ticks; }
};
}  // namespace

TEST_F(Document, AHiddenElementKeepsItsRoomAndItsSubtreeWaitsUntilItShows) {
  auto box = Box("box", -1.f, -1.f);
  auto inner = Box("inner", -1.f, 50.f);
  auto ticking = std::make_shared<Ticking>();
  auto after = Box("after", -1.f, 10.f);
  box->Add(inner);
  box->Add(ticking);
  panel.visualTree().Add(box);
  panel.visualTree().Add(after);
  panel.Layout();
  ASSERT_EQ(after->layout().y, 50.f);
  ASSERT_EQ(ticking->ticks, 1);
  int innerChanges = 0;
  inner->geometryChanged.Add([&](const GeometryChangedEvent&) { ++innerChanges; });

  box->visible = false;
  // Set while hidden, the new height waits: three passes leave 50, and the first pass after
  // showing brings 80 with a single change event.
  inner->style().height = Length::Px(80.f);
  for (int i = 0; i < 3; ++i) panel.Layout();
  EXPECT_EQ(inner->layout().height, 50.f) << "nothing below a hidden element is laid out";
  EXPECT_EQ(after->layout().y, 50.f) << "the hidden element keeps the room it took";
  EXPECT_EQ(ticking->ticks, 1) << "nor ticked";
  EXPECT_EQ(innerChanges, 0);

  box->visible = true;
  panel.Layout();
  EXPECT_EQ(inner->layout().height, 80.f);
  EXPECT_EQ(after->layout().y, 80.f);
  EXPECT_EQ(ticking->ticks, 2);
  EXPECT_EQ(innerChanges, 1) << "the change shows in the pass that shows it";
}

TEST_F(Document, AnElementHiddenBeforeItsFirstPassIsLaidOutOnce) {
  auto box = Box("box", -1.f, -1.f);
  box->Add(Box("inner", -1.f, 40.f));
  auto after = Box("after", -1.f, 10.f);
  // With no earlier size to keep, the box is measured once although it is hidden, and `after`
  // starts below its 40.
  box->visible = false;
  panel.visualTree().Add(box);
  panel.visualTree().Add(after);
  panel.Layout();
  EXPECT_EQ(box->layout().height, 40.f);
  EXPECT_EQ(after->layout().y, 40.f);
}

TEST_F(Document, ARepeatButtonHiddenWhileHeldEndsItsPress) {
  int fired = 0;
  auto repeat = std::make_shared<RepeatButton>([&] { ++fired; }, 0, 0);
  repeat->style().height = Length::Px(100.f);
  panel.visualTree().Add(repeat);
  panel.Layout();
  panel.PointerDown(Vector2(10.f, 10.f));
  ASSERT_TRUE(repeat->held());
  panel.Layout();
  EXPECT_TRUE(repeat->held()) << "a shown button keeps its press across passes";
  EXPECT_EQ(fired, 1);
  // No PointerUp is sent: being hidden during a pass ends the press, and showing the button again
  // neither resumes it nor fires.
  repeat->visible = false;
  panel.Layout();
  repeat->visible = true;
  panel.Layout();
  EXPECT_FALSE(repeat->held());
  EXPECT_EQ(fired, 1);
}
