/*
 * Checks how a data model finds members by GUID hash, how it is cloned, and how references are
 * moved from one model's members to another's. Lookups go through a cache that maps hashes to
 * members and is rebuilt after being marked dirty. Clone keeps the member GUIDs, and Bind relies
 * on that: it takes the GUID of the member a reference points at and repoints the reference to the
 * member with that GUID in its own model. Bind works in list order and throws at the first bad
 * reference, leaving earlier ones already moved.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/mvvm_extensions.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/log.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::DataModel;
using Tarnwick::Core::Runtime::GUIDField;

namespace {

// Two GUID texts with the same 32-bit hash (even and odd code units hash
// apart, and "ak"/"g-" collide at the even positions).
constexpr const char* kCollidingA = "coins-axky";
// Differs from the first text at indexes 6 and 8 only, both even, so the odd positions hash alike.
constexpr const char* kCollidingB = "coins-gx-y";
// If the hash function changes and these texts no longer collide, the build stops here.
static_assert(GUIDField::StringToHashConstexpr("coins-axky") == GUIDField::StringToHashConstexpr("coins-gx-y"));

// Gives an empty text when nothing is thrown, so a missing exception shows up as a mismatch with
// the expected message.
std::string MessageOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(DataModel, NewModelHasFreshGuidAndNoMembers) {
  auto* model = Engine::Asset::CreateInstance<DataModel>();
  EXPECT_EQ(model->GUID().size(), 36u);
  // A generated GUID leaves the user-defined id at this placeholder; after SetGUID, GUID() returns
  // the given text instead.
  EXPECT_EQ(model->_guid.userDefinedId(), "NO_ID");
  EXPECT_EQ(model->begin(), model->end());
  EXPECT_FALSE(model->Cloned());
  model->SetGUID("player");
  EXPECT_EQ(model->GUID(), "player");
}

TEST(DataModel, HashCollisionKeepsFirstMemberAndLogsTheLoser) {
  auto first = Member<Members::IntProperty>(kCollidingA);
  auto second = Member<Members::IntProperty>(kCollidingB);
  auto other = Member<Members::IntProperty>("other");
  DataModel* model = Model("Wallet", {first, second, other});
  // Capture has to start before the first lookup, since that is when the map is built and the
  // collision logged.
  Engine::LogCapture log;
  std::shared_ptr<Runtime::DataModelMember> found;
  // Asking for the second GUID returns the first member: the lookup goes by hash and does not
  // compare the texts.
  ASSERT_TRUE(model->MembersCache().TryGetMember(kCollidingB, found));
  EXPECT_EQ(found, first) << "the first in list order wins the hash";
  ASSERT_TRUE(model->MembersCache().TryGetMember(GUIDField::StringToHash(kCollidingA), found));
  EXPECT_EQ(found, first);
  EXPECT_TRUE(model->MembersCache().HasHashCollision(first.get()));
  EXPECT_TRUE(model->MembersCache().HasHashCollision(second.get()));
  EXPECT_FALSE(model->MembersCache().HasHashCollision(other.get()));
  // Counts the members involved, winner and loser alike, not the number of clashing hashes.
  EXPECT_EQ(model->MembersCache().HashCollisionsCount(), 2);
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u) << "the map is built once and reused";
  EXPECT_EQ(log.entries()[0].message,
            "Multiple members with HASH " + std::to_string(GUIDField::StringToHash(kCollidingA)) +
                " (GUID: coins-gx-y )in model Wallet (Tarnwick.MVVM.Runtime.DataModel)");
  // Marking the cache dirty does not rebuild it; the next lookup does, and logs the collision
  // again.
  model->MembersCache().SetIsDirty(true);
  model->MembersCache().TryGetMember("other", found);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u) << "one line per rebuild";
}

TEST(DataModel, LookupUsesTheCurrentValueOfTheGuidField) {
  auto member = Member<Members::IntProperty>("1b0c8a4e-6d7f-4a51-9c3e-2f6a8b1d0e99");
  member->_guid.SetUserDefinedID("coins");
  // The null entry stands for a missing member; lookups pass over it, whereas Clone throws on one.
  DataModel* model = Model("M", {member, nullptr});
  std::shared_ptr<Runtime::DataModelMember> found;
  EXPECT_TRUE(model->MembersCache().TryGetMember("coins", found));
  // A failed lookup also resets the output, which still held the member from the line above.
  EXPECT_FALSE(model->MembersCache().TryGetMember("1b0c8a4e-6d7f-4a51-9c3e-2f6a8b1d0e99", found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(Runtime::MVVMExtensions::TryGetMember(*model, GUIDField::StringToHashConstexpr("coins"), found));
}

TEST(DataModel, CloneCopiesPersistedFieldsOnly) {
  auto coins = Saved<Members::IntProperty>("coins", 5, 1);
  coins->SetName("Coins");
  auto names = Member<Members::StringCollectionProperty>("names");
  names->SetValueWithoutNotify({"a", "b"});
  auto died = Member<Runtime::VoidEvent>("died");
  DataModel* model = Model("Player", {coins, names, died});
  model->SetGUID("player");
  int heard = 0;
  coins->VoidValueChanged().Add([&] { ++heard; });

  // The clone gets its own name but keeps the model's GUID, so the GUID alone does not tell the
  // two apart.
  DataModel* clone = model->Clone();
  EXPECT_NE(clone, model);
  EXPECT_EQ(clone->name(), "Player(Clone)");
  EXPECT_EQ(clone->GUID(), "player");
  EXPECT_TRUE(clone->Cloned());
  EXPECT_EQ(clone->clonedFrom(), model);
  ASSERT_EQ(clone->_members.size(), 3u);
  // The copy has the same concrete type as its source, not just the member base type.
  auto* copy = dynamic_cast<Members::IntProperty*>(clone->_members[0].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, coins.get());
  EXPECT_EQ(copy->GUID(), "coins");
  EXPECT_EQ(copy->name(), "Coins");
  EXPECT_EQ(copy->Value(), 5);
  EXPECT_EQ(copy->_defaultValue, 1);
  EXPECT_TRUE(copy->_saveState);
  // Each member must point back at the model that holds it, so cloning sets the owner anew and
  // leaves the source's owner alone.
  EXPECT_EQ(copy->Model(), clone);
  EXPECT_EQ(coins->Model(), model);
  // Were the value or the subscriber list shared, this write would show up in `heard` or in the
  // source's value.
  copy->SetValue(9);
  EXPECT_EQ(heard, 0) << "subscribers are not copied";
  EXPECT_EQ(coins->Value(), 5);
  auto* namesCopy = dynamic_cast<Members::StringCollectionProperty*>(clone->_members[1].get());
  ASSERT_NE(namesCopy, nullptr);
  EXPECT_EQ(namesCopy->Value(), (std::vector<std::string>{"a", "b"}));
  EXPECT_NE(dynamic_cast<Runtime::VoidEvent*>(clone->_members[2].get()), nullptr);
}

TEST(DataModel, CloningAModelWithAMissingMemberFails) {
  DataModel* model = Model("Broken", {Member<Members::IntProperty>("a"), nullptr});
  EXPECT_THROW(model->Clone(), Engine::ArgumentError);
}

// ClonedFrom starts at the model itself and follows clonedFrom() upward: cloneOfClone, then clone,
// then definition. It never looks down, so a definition does not count as made from its clone.
TEST(DataModel, ClonedFromWalksTheChainOfOrigins) {
  DataModel* definition = Model("D", {Member<Members::IntProperty>("a")});
  DataModel* clone = definition->Clone();
  DataModel* cloneOfClone = clone->Clone();
  DataModel* unrelated = Model("U", {});
  EXPECT_TRUE(cloneOfClone->ClonedFrom(cloneOfClone));
  EXPECT_TRUE(cloneOfClone->ClonedFrom(clone));
  EXPECT_TRUE(cloneOfClone->ClonedFrom(definition));
  EXPECT_FALSE(cloneOfClone->ClonedFrom(unrelated));
  EXPECT_FALSE(definition->ClonedFrom(clone));
  EXPECT_EQ(cloneOfClone->clonedFrom(), clone);
  // Destroying the middle model cuts the chain. The definition still exists but can no longer be
  // reached from cloneOfClone.
  Engine::DestroyImmediate(clone);
  EXPECT_FALSE(cloneOfClone->Cloned()) << "a destroyed origin counts as none";
  EXPECT_FALSE(cloneOfClone->ClonedFrom(definition));
}

TEST(DataModel, BindRepointsReferencesAtTheMembersOfTheSameGuid) {
  DataModel* definition = Model("D", {Member<Members::IntProperty>("coins"), Member<Runtime::IntEvent>("hit")});
  Runtime::Property<int> coins;
  coins.SetReference(definition->_members[0]);
  Runtime::Event<int> hit;
  hit.SetReference(definition->_members[1]);
  // A provider holding a constant has no member to repoint; it may be in the list and comes
  // through the bind unchanged.
  auto constant = Runtime::ValueProvider<int>(4);
  auto follows = Runtime::ValueProvider<int>(std::make_shared<Runtime::Property<int>>());
  follows.TypedProperty()->SetReference(definition->_members[0]);
  // Copied before the bind, so it shows that the new member is reached through the shared Property
  // and not stored in each provider.
  const auto copyOfFollows = follows;

  // Bind changes the four locals through these wrappers, which is why the checks below read the
  // locals and not this list.
  const std::vector<std::shared_ptr<DataModel::IMemberReference>> references = {
      Runtime::MVVMExtensions::GetReference(coins), Runtime::MVVMExtensions::GetReference(hit),
      Runtime::MVVMExtensions::GetReference(constant), Runtime::MVVMExtensions::GetReference(follows)};
  DataModel* clone = definition->CloneAndBind(references);
  EXPECT_EQ(coins.Reference(), clone->_members[0]);
  EXPECT_EQ(hit.Reference(), clone->_members[1]);
  EXPECT_EQ(follows.Property()->Reference(), clone->_members[0]);
  EXPECT_EQ(copyOfFollows.Property()->Reference(), clone->_members[0]) << "copies share the reference object";
  EXPECT_FALSE(constant.InPropertyMode());
  EXPECT_EQ(constant.Value(), 4);
}

TEST(DataModel, BindFailuresStopAtTheFirstBadReference) {
  DataModel* definition = Model("D", {Member<Members::IntProperty>("coins")});
  DataModel* other = Model("Other", {Member<Members::IntProperty>("lives")});
  DataModel* clone = definition->Clone();

  Runtime::Property<int> first, missing, last, unbound;
  first.SetReference(definition->_members[0]);
  // "lives" exists only in the other model, so the clone has nothing to match it with.
  missing.SetReference(other->_members[0]);
  last.SetReference(definition->_members[0]);
  const std::vector<std::shared_ptr<DataModel::IMemberReference>> references = {
      Runtime::MVVMExtensions::GetReference(first), Runtime::MVVMExtensions::GetReference(missing),
      Runtime::MVVMExtensions::GetReference(last)};
  EXPECT_EQ(MessageOf([&] { clone->Bind(references); }),
            "Member with guid lives not presented in D(Clone) (Tarnwick.MVVM.Runtime.DataModel)");
  // There is no rollback: `first` was moved before the exception and stays moved.
  EXPECT_EQ(first.Reference(), clone->_members[0]);
  EXPECT_EQ(last.Reference(), definition->_members[0]) << "later references keep their old members";

  // With no member set there is no GUID to look up, so an unbound reference is an error and is not
  // skipped.
  const std::vector<std::shared_ptr<DataModel::IMemberReference>> withUnbound = {
      Runtime::MVVMExtensions::GetReference(unbound)};
  EXPECT_EQ(MessageOf([&] { clone->Bind(withUnbound); }), "Member reference can't be null");
  const std::vector<std::shared_ptr<DataModel::IMemberReference>> withNull = {nullptr};
  EXPECT_EQ(MessageOf([&] { clone->Bind(withNull); }), "Member refernece can't be null");
  // A default-built provider is in property mode, so unlike a constant it must have a member and
  // fails the same way as an unbound property.
  Runtime::ValueProvider<int> zero;  // property mode, no reference object
  const std::vector<std::shared_ptr<DataModel::IMemberReference>> withZero = {
      Runtime::MVVMExtensions::GetReference(zero)};
  EXPECT_EQ(MessageOf([&] { clone->Bind(withZero); }), "Member reference can't be null");
}

TEST(DataModel, MemberReferenceViews) {
  DataModel* model = Model("M", {Member<Members::IntProperty>("coins"), Member<Runtime::VoidEvent>("e")});
  // Getting, setting and asking about null all throw, so an invalid reference cannot be mistaken
  // for an empty one.
  DataModel::InvalidReference invalid;
  EXPECT_EQ(MessageOf([&] { invalid.AllowNull(); }), "Invalid data model member reference exception");
  EXPECT_EQ(MessageOf([&] { invalid.Get(); }), "Invalid data model member reference exception");
  EXPECT_EQ(MessageOf([&] { invalid.Set(nullptr); }), "Invalid data model member reference exception");

  auto provider = Runtime::ValueProvider<float>(std::make_shared<Runtime::Property<float>>());
  DataModel::ValueProviderReference view(provider);
  EXPECT_FALSE(view.AllowNull());
  view.Set(model->_members[0]);
  EXPECT_EQ(provider.Property()->Reference(), model->_members[0])
      << "stored as it is, even for another value type";
  // The int member was accepted by a float provider; the type clash only comes out when the value
  // is read.
  EXPECT_THROW(provider.Value(), Engine::InvalidCastError);
  // Set checks the kind of member but not its value type: any property passes, an event does not.
  EXPECT_THROW(view.Set(model->_members[1]), Engine::InvalidCastError) << "an event is not a property";
}

TEST(DataModel, ContainsMembersWithGuids) {
  DataModel* definition = Model("D", {Member<Members::IntProperty>("a"), Member<Members::IntProperty>("b")});
  DataModel* clone = definition->Clone();
  DataModel* other = Model("O", {Member<Members::IntProperty>("a")});
  EXPECT_TRUE(clone->ContainsMembersWithGUIDs({}));
  // Members are compared by GUID, not by identity, so the clone's own copies match the
  // definition's members.
  EXPECT_TRUE(clone->ContainsMembersWithGUIDs(definition->_members));
  // One missing GUID is enough to fail: "a" is there, "b" is not.
  EXPECT_FALSE(other->ContainsMembersWithGUIDs(definition->_members));
}

}  // namespace
