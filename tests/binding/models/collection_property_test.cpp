/*
 * Checks the list behaviour of collection properties: which notifications a change sends and in
 * what order, what a bad index does, and how the contents are saved and loaded. The notification
 * tests use Recorded, which turns each callback into a text so that a whole sequence can be
 * compared at once. Starting contents go in through SetValueWithoutNotify, so the log holds just
 * what the tested operation sends.
 */
#include <gtest/gtest.h>

#include "binding/models/collection_property.hpp"
#include "binding/models/members.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;

namespace {

using List = std::vector<int>;

// Records every notification of an int collection in order.
struct Recorded {
  Members::IntCollectionProperty p;
  Calls calls;
  // The handlers capture `this`, so a Recorded has to stay where it was built; a copy's handlers
  // would still write to the first object's log.
  Recorded() {
    p.ItemAdded().Add([this](const int& i) { calls("added " + std::to_string(i)); });
    p.ItemRemoved().Add([this](const int& i) { calls("removed " + std::to_string(i)); });
    p.VoidValueChanged().Add([this] { calls("void"); });
    p.ValueChanged().Add([this](const List& o, const List& n) {
      calls("changed " + std::to_string(o.size()) + "->" + std::to_string(n.size()));
    });
  }
};

TEST(CollectionProperty, ValueWriteComparesItemsInOrderAndCopies) {
  Recorded r;
  r.p.SetValueWithoutNotify({1, 2, 3});
  r.p.SetValue({1, 2, 3});
  EXPECT_TRUE(r.calls.log.empty());
  List caller{3, 2, 1};
  // The same items in another order count as a different value, so this write notifies where the
  // one above stayed silent.
  r.p.SetValue(caller);
  EXPECT_EQ(r.calls.log, (std::vector<std::string>{"void", "changed 3->3"}));
  caller.push_back(9);
  EXPECT_EQ(r.p.Value(), (List{3, 2, 1})) << "the property never keeps the caller's list";
}

TEST(CollectionProperty, ChangingOperationsNotifyInOrder) {
  struct Case {
    const char* what;
    List start;
    std::function<void(Members::IntCollectionProperty&)> run;
    List after;
    std::vector<std::string> calls;
  };
  // An in-place change reports the new size on both sides: adding 2 to {1} logs "changed 2->2",
  // not "changed 1->2". Handlers that need to know what changed must use the item events, which
  // come first.
  auto with = [](std::vector<std::string> first, const List& now) {
    const std::string n = std::to_string(now.size());
    first.push_back("void");
    first.push_back("changed " + n + "->" + n);
    return first;
  };
  // Remove takes the first match only, so {4, 5, 4} becomes {5, 4}. Clear reports items from the
  // last to the first. Clearing an empty list and writing an equal item still notify, unlike
  // SetValue with an equal list; removing an absent item does not.
  const std::vector<Case> cases = {
      {"Add", {1}, [](auto& p) { p.Add(2); }, {1, 2}, with({"added 2"}, {1, 2})},
      {"Insert", {1, 3}, [](auto& p) { p.Insert(1, 2); }, {1, 2, 3}, with({"added 2"}, {1, 2, 3})},
      {"RemoveAt", {1, 2, 3}, [](auto& p) { p.RemoveAt(0); }, {2, 3}, with({"removed 1"}, {2, 3})},
      {"Remove present", {4, 5, 4}, [](auto& p) { EXPECT_TRUE(p.Remove(4)); }, {5, 4}, with({"removed 4"}, {5, 4})},
      {"Remove absent", {4}, [](auto& p) { EXPECT_FALSE(p.Remove(7)); }, {4}, {}},
      {"Clear", {1, 2, 3}, [](auto& p) { p.Clear(); }, {}, with({"removed 3", "removed 2", "removed 1"}, {})},
      {"Clear empty", {}, [](auto& p) { p.Clear(); }, {}, with({}, {})},
      {"item write of an equal value", {1, 2}, [](auto& p) { p.SetItem(1, 2); }, {1, 2}, with({}, {1, 2})},
      {"InvokeUpdate", {1}, [](auto& p) { p.InvokeUpdate(); }, {1}, with({}, {1})},
  };
  for (const auto& c : cases) {
    // A new recorder per case keeps earlier notifications out of the comparison.
    Recorded r;
    r.p.SetValueWithoutNotify(c.start);
    c.run(r.p);
    EXPECT_EQ(r.p.Value(), c.after) << c.what;
    EXPECT_EQ(r.calls.log, c.calls) << c.what;
  }
}

TEST(CollectionProperty, BadIndexesRaiseAndChangeNothing) {
  Recorded r;
  r.p.SetValueWithoutNotify({1, 2});
  EXPECT_THROW(r.p.RemoveAt(2), Engine::ArgumentOutOfRangeError);
  // With two items, index 2 is already too far for RemoveAt but is the last one Insert accepts, so
  // Insert is tried with 3.
  EXPECT_THROW(r.p.Insert(3, 0), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(r.p.SetItem(-1, 0), Engine::ArgumentOutOfRangeError);
  EXPECT_THROW(r.p[2], Engine::ArgumentOutOfRangeError);
  int out[1];
  // The target has room for one item and the list holds two.
  EXPECT_THROW(r.p.CopyTo(out, 1, 0), Engine::ArgumentOutOfRangeError);
  EXPECT_EQ(r.p.Value(), (List{1, 2}));
  EXPECT_TRUE(r.calls.log.empty());
  r.p.Insert(2, 3);
  EXPECT_EQ(r.p.Value(), (List{1, 2, 3})) << "inserting at the end is allowed";
}

TEST(CollectionProperty, ListQueries) {
  Members::StringCollectionProperty p;
  p.SetValueWithoutNotify({"a", "b", "a"});
  EXPECT_EQ(p.Count(), 3);
  EXPECT_FALSE(p.IsReadOnly());
  EXPECT_EQ(p.IndexOf("a"), 0);
  EXPECT_EQ(p.IndexOf("z"), -1);
  EXPECT_TRUE(p.Contains("b"));
  EXPECT_EQ(p[1], "b");
  std::string out[5];
  // Three items starting at index 2 fill slots 2 to 4, the exact end of the array.
  p.CopyTo(out, 5, 2);
  EXPECT_EQ(out[2], "a");
  EXPECT_EQ(out[4], "a");
  std::string joined;
  for (const auto& s : p) joined += s;
  EXPECT_EQ(joined, "aba");
}

// std::vector<bool> packs its items and cannot hand out a plain bool reference, so indexing and
// the const bool& passed to handlers need care with this type.
TEST(CollectionProperty, BooleanItems) {
  Members::BoolCollectionProperty p;
  std::vector<bool> removed;
  p.ItemRemoved().Add([&](const bool& b) { removed.push_back(b); });
  p.Add(true);
  p.Add(false);
  EXPECT_TRUE(p[0]);
  p.Clear();
  EXPECT_EQ(removed, (std::vector<bool>{false, true}));
}

TEST(CollectionProperty, StateIsListOfExactlyT) {
  Members::IntCollectionProperty p;
  p._saveState = true;
  p._defaultValue = {7, 8};
  EXPECT_TRUE(p.SaveState());
  int changes = 0;
  p.VoidValueChanged().Add([&] { ++changes; });
  // Loading a state notifies like a normal write, once for the whole list.
  p.SetState(p.DefaultState());
  EXPECT_EQ(p.Value(), (List{7, 8}));
  EXPECT_EQ(changes, 1);
  p.Add(9);
  EXPECT_EQ(p._defaultValue, (List{7, 8})) << "the loaded default is a copy";
  EXPECT_TRUE(p.State().array().list) << "the state is a List<T>, not a T[]";
  // States saved as arrays before read as well.
  p.SetState(Engine::Value::Array(&Engine::TypeOf<int>(), {Engine::Value(std::int32_t{5})}));
  EXPECT_EQ(p.Value(), (List{5}));
  p.SetState(Engine::Value::List(&Engine::TypeOf<int>(), {std::int32_t{7}, std::int32_t{8}, std::int32_t{9}}));

  // The array is declared for int but holds a 64-bit item; the load does not convert it.
  const Engine::Value wrongItems = Engine::Value::Array(&Engine::TypeOf<int>(), {Engine::Value(std::int64_t{1})});
  EXPECT_THROW(p.SetState(wrongItems), Engine::InvalidCastError);
  EXPECT_THROW(p.SetState(Engine::Value(std::int32_t{1})), Engine::InvalidCastError);
  EXPECT_THROW(p.SetState(Engine::Value()), Engine::NullReferenceError);
  // The three failed loads leave the last good contents in place.
  EXPECT_EQ(p.Value(), (List{7, 8, 9}));

  // The flag alone is not enough: the item type must be one that can be saved.
  Members::ObjectCollectionProperty objects;
  objects._saveState = true;
  EXPECT_FALSE(objects.SaveState()) << "engine objects are not saved";
}

}  // namespace
