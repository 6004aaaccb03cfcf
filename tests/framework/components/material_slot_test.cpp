/*
 * Exercises a handle that pairs a renderer with one material index. Writes through the handle
 * become overrides on that index, and reads return the override or a zero value, so the shared
 * materials keep their own colours. Separately, each handle holds a table of original values:
 * caching fills it from the shared material, and resetting writes the cached value back as an
 * override. Caching therefore has to come before resetting, and the tests follow that order.
 */
#include "framework/components/material_slot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/rendering/mesh_renderer.hpp"
#include "tests/framework/components/material_fixture.hpp"

namespace Tarnwick::Common::Runtime {
namespace {

using Engine::ArgumentError;
using Engine::ArgumentOutOfRangeError;
using Engine::Color;
using Engine::KeyNotFoundError;
using Engine::NullReferenceError;
using Engine::Vector4;
using Slot = MaterialSlot<Engine::MeshRenderer>;

// The fixture supplies a renderer with two shared materials, `first` (red) at index 0 and `second`
// (blue) at index 1, plus a texture and the property ids.
class MaterialSlotTest : public Testing::MaterialFixture {};

TEST_F(MaterialSlotTest, SettersOverrideOneIndexAndKeepEverythingElse) {
  Slot slot0(renderer, 0), slot1(renderer, 1);
  slot0.SetColor(color_, Color::green());
  slot1.SetColor(color_, Color::white());
  // Float, int and vector are all written under the same id and all three read back below, so a
  // value of one kind must not replace a value of another.
  slot1.SetFloat(gloss_, 0.25f);
  slot1.SetInt(gloss_, 3);
  slot1.SetVector(gloss_, Vector4(1, 2, 3, 4));
  slot1.SetTexture(mainTex_, texture);

  EXPECT_EQ(slot0.GetPropertyColor(color_), Color::green()) << "index 0 keeps its override";
  EXPECT_EQ(slot1.GetPropertyColor(color_), Color::white());
  EXPECT_EQ(slot1.GetPropertyFloat(gloss_), 0.25f);
  EXPECT_EQ(slot1.GetPropertyInt(gloss_), 3);
  EXPECT_EQ(slot1.GetPropertyVector(gloss_), Vector4(1, 2, 3, 4));
  EXPECT_EQ(slot1.GetPropertyTexture(mainTex_), texture);
  EXPECT_EQ(first->GetColor(color_), Color::red()) << "the shared materials stay untouched";
  EXPECT_EQ(second->GetColor(color_), Color::blue());

  // Unset properties read as the kind's zero.
  EXPECT_EQ(slot0.GetPropertyColor(gloss_), Color::clear());
  EXPECT_EQ(slot0.GetPropertyFloat(gloss_), 0.f);
  EXPECT_EQ(slot0.GetPropertyTexture(mainTex_), nullptr);
}

TEST_F(MaterialSlotTest, TryGettersNeedABlockAndAValueOfTheKind) {
  Slot slot0(renderer, 0), slot1(renderer, 1);
  // The outputs start at non-zero values, so the zero seen after a failed call proves that the
  // call itself cleared them.
  Color color = Color::white();
  Engine::Texture* tex = texture;
  float f = 9.f;
  int i = 9;
  Vector4 v(9.f);

  EXPECT_FALSE(slot0.TryGetPropertyColor(color_, color)) << "no block at all";
  EXPECT_EQ(color, Color::clear());

  slot0.SetColor(color_, Color::green());
  EXPECT_TRUE(slot0.TryGetPropertyColor(color_, color));
  EXPECT_EQ(color, Color::green());
  EXPECT_FALSE(slot0.TryGetPropertyTexture(color_, tex)) << "a colour is not a texture";
  EXPECT_EQ(tex, nullptr);
  EXPECT_FALSE(slot1.TryGetPropertyColor(color_, color)) << "the renderer has a block, index 1 has no value";
  EXPECT_EQ(color, Color::clear());

  slot1.SetTexture(mainTex_, texture);
  slot1.SetFloat(gloss_, 0.5f);
  EXPECT_TRUE(slot1.TryGetPropertyTexture(mainTex_, tex));
  EXPECT_EQ(tex, texture);
  EXPECT_TRUE(slot1.TryGetPropertyFloat(gloss_, f));
  EXPECT_EQ(f, 0.5f);
  // The id holds a float at this index, yet the int and vector lookups fail: a stored value is not
  // converted to another kind.
  EXPECT_FALSE(slot1.TryGetPropertyInt(gloss_, i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(slot1.TryGetPropertyVector(gloss_, v));
  EXPECT_EQ(v, Vector4(0.f));

  // With two materials, index 2 is the first one past the end. The try getter answers false there,
  // while a negative index still raises.
  Slot past(renderer, 2);
  EXPECT_FALSE(past.TryGetPropertyColor(color_, color)) << "past the material list";
  Slot negative(renderer, -1);
  EXPECT_THROW(negative.TryGetPropertyColor(color_, color), ArgumentOutOfRangeError);
}

TEST_F(MaterialSlotTest, IndexOutsideTheListAndMissingRendererRaise) {
  // The plain getter, the setter and caching reject both sides of the valid range 0 to 1, unlike
  // the try getter, which tolerates 2.
  for (int index : {-1, 2}) {
    Slot slot(renderer, index);
    EXPECT_THROW(slot.SetColor(color_, Color::green()), ArgumentOutOfRangeError) << index;
    EXPECT_THROW(slot.GetPropertyColor(color_), ArgumentOutOfRangeError) << index;
    EXPECT_THROW(slot.TryCacheOriginalColor(color_), ArgumentOutOfRangeError) << index;
  }
  // A default slot can be built and inspected without a renderer; the error comes when a property
  // is accessed, even through a try getter.
  Slot none;
  EXPECT_EQ(none.Renderer(), nullptr);
  EXPECT_EQ(none.SlotIndex(), 0);
  EXPECT_THROW(none.SetFloat(gloss_, 1.f), NullReferenceError);
  Color c;
  EXPECT_THROW(none.TryGetPropertyColor(color_, c), NullReferenceError);

  // The slot outlives its renderer here, and a destroyed renderer raises the same error as a null
  // one.
  Slot dead(renderer, 0);
  Engine::DestroyImmediate(renderer);
  EXPECT_THROW(dead.GetPropertyFloat(gloss_), NullReferenceError);
}

TEST_F(MaterialSlotTest, OriginalsAreCachedOnceFromTheSharedMaterial) {
  Slot slot(renderer, 1);
  slot.SetColor(color_, Color::green());  // an override is not the original
  EXPECT_TRUE(slot.TryCacheOriginalColor(color_));
  // Changing the material after caching shows that the second call keeps the first value: the
  // reset below yields blue, not this white or the green override.
  second->SetColor(color_, Color::white());
  EXPECT_FALSE(slot.TryCacheOriginalColor(color_));

  // Originals are stored under the decimal text of the property id.
  const std::string key = std::to_string(color_);
  ASSERT_EQ(slot.OriginalProperties().size(), 1u);
  ASSERT_TRUE(slot.OriginalProperties().contains(key));
  slot.ResetColor(color_);
  EXPECT_EQ(slot.GetPropertyColor(color_), Color::blue());

  // A taken key raises in the plain form and returns false in the try form. Keys need not be
  // property ids, as "other" shows.
  EXPECT_THROW(slot.AddOriginalProperty(key, Color::black()), ArgumentError);
  EXPECT_FALSE(slot.TryAddOriginalProperty(key, Color::black()));
  slot.AddOriginalProperty("other", 5);
  EXPECT_EQ(slot.OriginalProperties().size(), 2u);
}

TEST_F(MaterialSlotTest, ResetNeedsACachedValueOfTheKind) {
  Slot slot(renderer, 0);
  EXPECT_THROW(slot.ResetColor(gloss_), KeyNotFoundError);
  EXPECT_THROW(slot.ResetTexture(mainTex_), KeyNotFoundError);
  EXPECT_FALSE(slot.TryResetColor(gloss_));

  // A cached value of another kind: the plain form sets the kind's zero, the
  // try form nothing.
  slot.AddOriginalProperty(std::to_string(gloss_), 0.5f);
  // The green override tells the two reset forms apart: it survives the try form and becomes clear
  // under the plain one.
  slot.SetColor(gloss_, Color::green());
  EXPECT_FALSE(slot.TryResetColor(gloss_));
  EXPECT_EQ(slot.GetPropertyColor(gloss_), Color::green());
  slot.ResetColor(gloss_);
  EXPECT_EQ(slot.GetPropertyColor(gloss_), Color::clear());

  // Textures: none cached from a material without one is not a texture.
  EXPECT_TRUE(slot.TryCacheOriginalTexture(mainTex_));
  // Caching succeeded although the material had no texture, so a null entry exists. The try form
  // refuses it and keeps this override, while the plain form writes null.
  slot.SetTexture(mainTex_, texture);
  EXPECT_FALSE(slot.TryResetTexture(mainTex_));
  EXPECT_EQ(slot.GetPropertyTexture(mainTex_), texture);
  slot.ResetTexture(mainTex_);
  EXPECT_EQ(slot.GetPropertyTexture(mainTex_), nullptr);

  // The same calls with a real texture and colour cached, where the try forms do write the value
  // back.
  Slot other(renderer, 1);
  second->SetTexture(mainTex_, texture);
  EXPECT_TRUE(other.TryCacheOriginalTexture(mainTex_));
  EXPECT_TRUE(other.TryResetTexture(mainTex_));
  EXPECT_EQ(other.GetPropertyTexture(mainTex_), texture);
  EXPECT_TRUE(other.TryCacheOriginalColor(color_));
  EXPECT_TRUE(other.TryResetColor(color_));
  EXPECT_EQ(other.GetPropertyColor(color_), Color::blue());
}

}  // namespace
}  // namespace Tarnwick::Common::Runtime
