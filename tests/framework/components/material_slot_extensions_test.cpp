/*
 * Exercises the helpers that work on a material slot, which is a renderer together with an index
 * into its materials. The slot ranges are lazy: Collect() walks one and turns it into pairs, so a
 * null renderer or a changed list shows during the walk and not when the range is made. The other
 * tests read a slot's materials, property blocks, flagged property ids and cached originals.
 * Several lookups come in two forms, one that throws and a Try form that returns false when there
 * is nothing to give.
 */
#include "framework/components/material_slot_extensions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/sprite_renderer.hpp"
#include "tests/framework/components/material_fixture.hpp"

namespace Tarnwick::Common::Runtime {
namespace {

using Engine::ArgumentOutOfRangeError;
using Engine::Color;
using Engine::KeyNotFoundError;
using Engine::NullReferenceError;
using Ext = MaterialSlotExtensions;

class MaterialSlotExtensionsTest : public Testing::MaterialFixture {
 protected:
  // A template, so that it accepts the ranges of one renderer and of a whole hierarchy alike. It
  // walks a const range, which lets the same range be collected again.
  template <typename Range>
  static std::vector<std::pair<Engine::Renderer*, int>> Collect(const Range& range) {
    std::vector<std::pair<Engine::Renderer*, int>> out;
    for (const auto& slot : range) out.emplace_back(slot.Renderer(), slot.SlotIndex());
    return out;
  }
};

TEST_F(MaterialSlotExtensionsTest, RendererSlotsAreLazyAndReadTheLengthAtEveryStep) {
  auto slots = Ext::GetRendererMaterialSlots(renderer);
  using Pairs = std::vector<std::pair<Engine::Renderer*, int>>;
  EXPECT_EQ(Collect(slots), (Pairs{{renderer, 0}, {renderer, 1}}));
  EXPECT_EQ(Collect(slots), (Pairs{{renderer, 0}, {renderer, 1}})) << "each enumeration starts over";

  int seen = 0;
  for (const auto& slot : slots) {
    // The list grows from two materials to three during the first step. The walk then also yields
    // index 2 and ends with three steps, which it could not do with a length read at the start.
    if (seen++ == 0) renderer->SetSharedMaterials({first, second, first});
    EXPECT_LT(slot.SlotIndex(), 3);
  }
  EXPECT_EQ(seen, 3);

  auto missing = Ext::GetRendererMaterialSlots(static_cast<Engine::MeshRenderer*>(nullptr));  // reads nothing
  EXPECT_THROW(Collect(missing), NullReferenceError);
}

TEST_F(MaterialSlotExtensionsTest, ChildSlotsWalkActiveRenderersInChildOrder) {
  Engine::SceneObject* child = Engine::SceneObject::Create("child");
  child->transform()->SetParent(object->transform());
  auto* childRenderer = child->AddComponent<Engine::MeshRenderer>();
  childRenderer->SetSharedMaterials({first});
  Engine::SceneObject* hidden = Engine::SceneObject::Create("hidden");
  hidden->transform()->SetParent(object->transform());
  hidden->AddComponent<Engine::MeshRenderer>()->SetSharedMaterials({first});
  // This renderer has a material but its object is inactive, so it adds no slot to any count
  // below.
  hidden->SetActive(false);
  Engine::SceneObject* empty = Engine::SceneObject::Create("empty");
  empty->transform()->SetParent(object->transform());
  empty->AddComponent<Engine::MeshRenderer>();  // no materials, no slots
  // A sprite renderer is not a MeshRenderer, so its slot is left out until the walk asks for the
  // base type.
  child->AddComponent<Engine::SpriteRenderer>()->SetSharedMaterials({second});

  using Pairs = std::vector<std::pair<Engine::Renderer*, int>>;
  auto slots = Ext::GetChildMaterialSlots<Engine::MeshRenderer>(renderer);
  EXPECT_EQ(Collect(slots), (Pairs{{renderer, 0}, {renderer, 1}, {childRenderer, 0}}));

  // The renderer list is taken when the enumeration starts.
  int seen = 0;
  for (const auto& slot : slots) {
    (void)slot;
    // The late renderer is added during the first step and not visited: the walk still makes three
    // steps, two for the body and one for the child. Materials are counted anew at each step, but
    // renderers are not.
    if (seen++ == 0) {
      Engine::SceneObject* late = Engine::SceneObject::Create("late");
      late->transform()->SetParent(object->transform());
      late->AddComponent<Engine::MeshRenderer>()->SetSharedMaterials({first});
    }
  }
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(Collect(slots).size(), 4u) << "a new enumeration sees the new renderer";

  // Five slots: two on the body, one on the child's mesh renderer, one on its sprite renderer and
  // one on the late object.
  EXPECT_EQ(Collect(Ext::GetChildMaterialSlots<Engine::Renderer>(renderer)).size(), 5u)
      << "the base type includes the sprite renderer";
  EXPECT_THROW(Collect(Ext::GetChildMaterialSlots<Engine::MeshRenderer>(nullptr)), NullReferenceError);
}

TEST_F(MaterialSlotExtensionsTest, SharedAndOwnMaterials) {
  MaterialSlot<Engine::MeshRenderer> slot(renderer, 1);
  EXPECT_EQ(Ext::GetSharedMaterial(slot), second);

  // GetMaterial puts a copy into the slot, so the shared material has to be compared with "second"
  // before this call.
  Engine::Material* own = Ext::GetMaterial(slot);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, second);
  EXPECT_EQ(own->name(), "second (Instance)");
  EXPECT_EQ(own->GetColor(color_), Color::blue());
  EXPECT_EQ(Ext::GetMaterial(slot), own) << "the copy is made once";
  EXPECT_EQ(Ext::GetSharedMaterial(slot), own) << "the renderer now draws with its copy";
  // Writing to the copy must not reach the material it was made from, which other renderers may
  // use.
  own->SetColor(color_, Color::green());
  EXPECT_EQ(second->GetColor(color_), Color::blue());

  // Starts as a real material, so the null check below proves that a failed call resets it.
  Engine::Material* out = first;
  // The renderer has two materials, so 0 and 1 are valid. Index 2 is past the end, which the Try
  // forms answer with false, while a negative index throws even from TryGetSharedMaterial.
  MaterialSlot<Engine::MeshRenderer> past(renderer, 2), negative(renderer, -1);
  EXPECT_FALSE(Ext::TryGetSharedMaterial(past, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_FALSE(Ext::TryGetMaterial(past, out));
  EXPECT_TRUE(Ext::TryGetSharedMaterial(slot, out));
  EXPECT_EQ(out, own);
  EXPECT_THROW(Ext::GetSharedMaterial(past), ArgumentOutOfRangeError);
  EXPECT_THROW(Ext::GetMaterial(negative), ArgumentOutOfRangeError);
  EXPECT_THROW(Ext::TryGetSharedMaterial(negative, out), ArgumentOutOfRangeError);

  const std::vector<Engine::Ref<Engine::Material>> list{first};
  EXPECT_TRUE(Ext::TryGetMaterial(list, 0, out));
  EXPECT_EQ(out, first);
  EXPECT_FALSE(Ext::TryGetMaterial(list, 1, out));
}

TEST_F(MaterialSlotExtensionsTest, PropertyBlocks) {
  MaterialSlot<Engine::MeshRenderer> slot0(renderer, 0), slot1(renderer, 1);
  EXPECT_FALSE(Ext::HasPropertyBlock(slot0));
  // The colour is set on slot 1 alone. HasPropertyBlock then also answers true for slot 0,
  // although the block of slot 0 is still empty, so true does not mean that this slot overrides
  // anything.
  slot1.SetColor(color_, Color::green());
  EXPECT_TRUE(Ext::HasPropertyBlock(slot0)) << "any block of the renderer counts";

  Engine::MaterialPropertyBlock block = Ext::GetPropertyBlock(slot1);
  EXPECT_EQ(block.GetColor(color_), Color::green());
  block.SetColor(color_, Color::white());
  EXPECT_EQ(slot1.GetPropertyColor(color_), Color::green()) << "the block is a copy";
  EXPECT_TRUE(Ext::GetPropertyBlock(slot0).isEmpty());
}

TEST_F(MaterialSlotExtensionsTest, PropertyIdByFlag) {
  MaterialSlot<Engine::MeshRenderer> slot(renderer, 0);
  EXPECT_EQ(Ext::GetMainColorNameId(slot), color_);
  EXPECT_EQ(Ext::GetMainTextureNameId(slot), mainTex_);
  EXPECT_EQ(Ext::GetPropertyIdByFlag(slot, Engine::ShaderPropertyFlags::None), gloss_) << "no bits: the first";
  // One property would need both flags. "_Color" has MainColor and "_MainTex" has MainTexture, so
  // neither matches and the result is -1.
  EXPECT_EQ(Ext::GetPropertyIdByFlag(slot, Engine::ShaderPropertyFlags::MainColor |
                                               Engine::ShaderPropertyFlags::MainTexture),
            -1)
      << "every bit must be present";

  Engine::Shader* plain = Engine::Asset::CreateInstance<Engine::Shader>();
  // A colour property without the MainColor flag: the search goes by flag, so its type does not
  // make it the main colour.
  plain->AddProperty("_Tint", Engine::ShaderPropertyType::Color);
  first->SetShader(plain);
  EXPECT_EQ(Ext::GetMainColorNameId(slot), -1);
  // A material without a shader is an error, unlike a shader without a match, which gives -1.
  first->SetShader(nullptr);
  EXPECT_THROW(Ext::GetMainColorNameId(slot), NullReferenceError);
}

TEST_F(MaterialSlotExtensionsTest, CachedOriginalsByType) {
  MaterialSlot<Engine::MeshRenderer> slot(renderer, 0);
  slot.TryCacheOriginalColor(color_);
  slot.AddOriginalProperty("count", 3);
  // A cached colour is stored under its property id written as decimal text, while
  // AddOriginalProperty uses the name it is given.
  const std::string key = std::to_string(color_);

  EXPECT_EQ(Ext::GetCachedOriginalProperty<Color>(slot, key), Color::red());
  // The key exists but holds a Color, so asking for a float gives 0; a key that does not exist
  // throws instead.
  EXPECT_EQ(Ext::GetCachedOriginalProperty<float>(slot, key), 0.f) << "another type gives the default";
  EXPECT_EQ(Ext::GetCachedOriginalProperty<int>(slot, "count"), 3);
  EXPECT_THROW(Ext::GetCachedOriginalProperty<Color>(slot, "missing"), KeyNotFoundError);

  // White is neither the cached red nor the default, so each check below shows that the call wrote
  // to it.
  Color c = Color::white();
  EXPECT_TRUE(Ext::TryGetCachedOriginalProperty(slot, key, c));
  EXPECT_EQ(c, Color::red());
  // "count" holds an int, so the call fails and resets the colour to its default instead of
  // leaving the red from before.
  EXPECT_FALSE(Ext::TryGetCachedOriginalProperty(slot, "count", c));
  EXPECT_EQ(c, Color());
  EXPECT_FALSE(Ext::TryGetCachedOriginalProperty(slot, "missing", c));
  // Starts non-null for the same reason: a mismatch of type must set the pointer to null.
  Engine::Texture* t = texture;
  EXPECT_FALSE(Ext::TryGetCachedOriginalProperty(slot, key, t));
  EXPECT_EQ(t, nullptr);
}

}  // namespace
}  // namespace Tarnwick::Common::Runtime
