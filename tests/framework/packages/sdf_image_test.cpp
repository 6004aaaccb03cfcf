// Distance-field images: setters that store, clamp and ask for rebuilds only
// on a change, and sprite references through their metadata asset.
#include <gtest/gtest.h>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/rendering/sprite.hpp"
#include "framework/packages/sdf_image.hpp"

using namespace Pellory::SDF::Runtime;

namespace {

// A fresh image on its own object lets the tests below give the dirty counters as exact totals,
// starting from zero.
SDFImage* NewImage() { return Engine::SceneObject::Create("Icon")->AddComponent<SDFImage>(); }

// The sprite covers the whole 64 by 64 texture. The tests compare against sourceSprite.Get(), so
// what counts is that the same sprite comes back, not how it looks.
SDFSpriteMetadataAsset* Metadata() {
  auto* metadata = Engine::Asset::CreateInstance<SDFSpriteMetadataAsset>();
  metadata->sourceSprite =
      Engine::Sprite::Create(Engine::Texture2D::Create(64, 64), Engine::Rect{0.f, 0.f, 64.f, 64.f},
                             Engine::Vector2(0.5f, 0.5f));
  return metadata;
}

TEST(SDFImage, FillAmountIsClampedAndRebuildsOnlyOnAChange) {
  SDFImage* image = NewImage();
  EXPECT_EQ(image->FillAmount(), 1.f);
  struct Step {
    float set;
    float stored;
    int rebuilds;
  };
  // The steps share one image, so the rebuild counts add up. 1.5 is stored as 1, which differs
  // from 0.25 and makes the second rebuild; setting 1 then equals the stored value and adds none.
  // -3 becomes 0 for the third, and the final 0 changes nothing.
  const Step steps[] = {{0.25f, 0.25f, 1}, {1.5f, 1.f, 2}, {1.f, 1.f, 2}, {-3.f, 0.f, 3}, {0.f, 0.f, 3}};
  for (const Step& s : steps) {
    image->SetFillAmount(s.set);
    EXPECT_EQ(image->FillAmount(), s.stored) << s.set;
    EXPECT_EQ(image->verticesDirtyCount(), s.rebuilds) << s.set;
  }
}

TEST(SDFImage, OutlineAndShadowSwitchesRebuildOnlyOnAChange) {
  SDFImage* image = NewImage();
  image->SetRenderOutline(false);
  image->SetRenderShadow(false);
  // Both switches are off on a new image, so writing false is no change.
  EXPECT_EQ(image->verticesDirtyCount(), 0);
  image->SetRenderOutline(true);
  image->SetRenderShadow(true);
  image->SetRenderShadow(true);
  EXPECT_TRUE(image->RenderOutline());
  EXPECT_TRUE(image->RenderShadow());
  // Three writes of true make two changes, because the repeated shadow write is ignored.
  EXPECT_EQ(image->verticesDirtyCount(), 2);
}

TEST(SDFImage, ANewSpriteRebuildsEverythingResetsTheHitThresholdAndIsTracked) {
  SDFImage* image = NewImage();
  SDFSpriteMetadataAsset* metadata = Metadata();
  image->alphaHitTestMinimumThreshold = 0.5f;
  // The material count is read first and compared as a difference, so the test does not depend on
  // what creating the image did to it.
  const int materialBefore = image->materialDirtyCount();

  image->SetSDFSpriteReference(SDFSpriteReference(metadata));
  EXPECT_EQ(image->SDFSpriteReference().SourceSprite(), metadata->sourceSprite.Get());
  EXPECT_EQ(image->allDirtyCount(), 1);
  EXPECT_EQ(image->materialDirtyCount(), materialBefore + 1);
  EXPECT_EQ(image->alphaHitTestMinimumThreshold, 0.f);
  EXPECT_EQ(image->trackedSprite(), metadata->sourceSprite.Get());

  // The threshold is raised again so that a second, unwanted reset to 0 would show.
  image->alphaHitTestMinimumThreshold = 0.5f;
  image->SetSDFSpriteReference(SDFSpriteReference(metadata));
  EXPECT_EQ(image->allDirtyCount(), 1) << "the same reference changes nothing";
  EXPECT_EQ(image->alphaHitTestMinimumThreshold, 0.5f);

  // A reference without metadata still differs from the stored one, so it rebuilds like any other
  // change and also ends the tracking.
  image->SetSDFSpriteReference(SDFSpriteReference());
  EXPECT_EQ(image->allDirtyCount(), 2);
  EXPECT_EQ(image->trackedSprite(), nullptr);
}

TEST(SDFSpriteReference, TheSourceSpriteComesFromTheMetadata) {
  EXPECT_EQ(SDFSpriteReference().SourceSprite(), nullptr);
  SDFSpriteMetadataAsset* metadata = Metadata();
  const SDFSpriteReference reference(metadata);
  EXPECT_EQ(reference.SourceSprite(), metadata->sourceSprite.Get());
  // The reference object itself is not touched here. Its answer changes because the sprite is
  // looked up through the asset on each call instead of being kept from construction.
  Engine::DestroyImmediate(metadata);
  EXPECT_EQ(reference.SourceSprite(), nullptr) << "a destroyed metadata asset reads as none";
}

}  // namespace
