// Models spawned from items: placed under their parent and told their source
// exactly once.
#include <gtest/gtest.h>

#include "engine/content.hpp"
#include "meta/items/weapon_item.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace ItemModelsTest {

using namespace Game::Scripts::Runtime::Items;

// Checks what a weapon does when it spawns its model: a template prefab is built whose root
// carries one chosen component, the weapon spawns it under a parent, and the result is tested for
// its placement and its link back to the weapon. GunModel is the component the spawns ask for and
// Marker an unrelated one, so one template builder serves both the successful and the refused
// spawn.
class GunModel final : public ItemComponentBase {
  ENGINE_OBJECT(GunModel, ItemComponentBase)
};
ENGINE_REGISTER(GunModel, "ItemModelsTest.GunModel", "ItemModelsTest")

class Marker final : public Engine::Component {
  ENGINE_OBJECT(Marker, Engine::Component)
};
ENGINE_REGISTER(Marker, "ItemModelsTest.Marker", "ItemModelsTest")

Engine::Prefab* MakeTemplate(const Engine::TypeInfo& component) {
  auto* prefab = Engine::Asset::CreateInstance<Engine::Prefab>();
  prefab->SetName("gun");
  prefab->root.name = "gun";
  // Deliberately not zero: a spawn that kept the template's own offset would fail the check for a
  // local position of zero.
  prefab->root.position = Engine::Vector3(1.f, 2.f, 3.f);
  prefab->root.components.push_back({&component, 0, true, {}});
  return prefab;
}

TEST(ItemModels, ASpawnedModelSitsAtItsParentAndKnowsItsItem) {
  auto* weapon = ItemsTest::MakeItem<WeaponItem>("weapon-1");
  weapon->_weapon.Template = MakeTemplate(Engine::TypeOf<GunModel>());
  auto* hand = Engine::SceneObject::Create("hand");
  // The parent is off the origin too, so local zero under it cannot be confused with world zero.
  hand->transform()->SetPosition(Engine::Vector3(5.f, 0.f, 0.f));
  GunModel* model = weapon->Spawn<GunModel>(hand->transform());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform()->parent(), hand->transform());
  EXPECT_EQ(model->transform()->localPosition(), Engine::Vector3(0.f));
  EXPECT_EQ(model->transform()->localRotation(), Engine::Quaternion(1.f, 0.f, 0.f, 0.f));
  EXPECT_EQ(model->ItemSource(), weapon);

  EXPECT_THROW(model->SetItemSource(weapon), Engine::InvalidOperationError) << "a source is set once";
  EXPECT_EQ(model->ItemSource(), weapon);
}

TEST(ItemModels, TheSourceIsReadOnlyOnceSetAndNeverNone) {
  auto* object = Engine::SceneObject::Create("model");
  auto* model = object->AddComponent<GunModel>();
  EXPECT_THROW(model->ItemSource(), Engine::InvalidOperationError);
  EXPECT_THROW(model->SetItemSource(nullptr), Engine::ArgumentNullError);
  // Neither the failed read nor the refused null may leave the source marked as set.
  EXPECT_FALSE(model->ItemSourceSet());
}

TEST(ItemModels, ATemplateWithoutTheModelComponentSpawnsNothing) {
  auto* weapon = ItemsTest::MakeItem<WeaponItem>("weapon-1");
  weapon->_weapon.Template = MakeTemplate(Engine::TypeOf<Marker>());
  Engine::LogCapture log;
  EXPECT_EQ(weapon->Spawn<GunModel>(nullptr), nullptr);
  EXPECT_TRUE(log.Contains("has no ItemModelsTest.GunModel on its root", Engine::LogLevel::Error));
  weapon->_weapon.Template = nullptr;
  // A weapon with no template at all takes the same way out: null is returned and one more error
  // logged, which makes two for the two spawns.
  EXPECT_EQ(weapon->Spawn<GunModel>(nullptr), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

}  // namespace ItemModelsTest
