/*
 * Copies a small hierarchy with Instantiate and checks where the copied component's transform
 * references lead. One reference points at a child inside the hierarchy and has to move to the
 * copy's child; the other points at a separate object and has to stay.
 */
#include <gtest/gtest.h>

#include "engine/content.hpp"

namespace Engine {
namespace {

// A component that points at a transform of its own hierarchy.
class Holder final : public Component {
  ENGINE_OBJECT(Holder, Component)
 public:
  Ref<Transform> target;
  Ref<Transform> outside;
};

ENGINE_REGISTER(Holder, "Tests.CaptureHolder", "Tests",
                .Field("target", &Holder::target)
                .Field("outside", &Holder::outside))

TEST(Capture, AReferenceToATransformInsideTheCopyPointsAtTheCopysTransform) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* child = SceneObject::Create("Child");
  child->transform()->SetParent(root->transform(), false);
  SceneObject* elsewhere = SceneObject::Create("Elsewhere");
  auto* holder = root->AddComponent<Holder>();
  holder->target = child->transform();
  holder->outside = elsewhere->transform();

  SceneObject* copy = Instantiate(root);
  auto* copied = copy->GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->target.Get(), copy->transform()->Find("Child"));
  EXPECT_NE(copied->target.Get(), child->transform());
  EXPECT_EQ(copied->outside.Get(), elsewhere->transform()) << "references out of the copy stay";

  // A reference to the copied root itself is redirected too. The name tells the two apart, since
  // the original is still called "Root".
  holder->target = root->transform();
  EXPECT_EQ(Instantiate(root)->GetComponent<Holder>()->target->gameObject()->name(), "Root(Clone)");
}

}  // namespace
}  // namespace Engine
