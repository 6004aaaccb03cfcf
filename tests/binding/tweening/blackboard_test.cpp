// The tween blackboard: its field list, module bindings and their application.
#include <gtest/gtest.h>

#include <string>

#include "binding/tweening/blackboard.hpp"
#include "binding/tweening/blend_shape_module.hpp"
#include "binding/tweening/color_module.hpp"
#include "binding/tweening/path_module.hpp"
#include "binding/tweening/position_module.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "runner_test_support.hpp"

using namespace TweenTests;
using Engine::Vector3;

namespace BlackboardTests {

// A module whose binding names a field the blackboard does not have.
class MisboundModule final : public TweenModule<MisboundModule> {
  ENGINE_TYPE(MisboundModule)
 public:
  bool RelativeValues() const override { return false; }
  using TweenModule<MisboundModule>::Activate;
  void Activate() override {}
  void OnUpdate(float) override {}
  void CopyValuesTo(MisboundModule& to) const override {
    to._speed = _speed;
    to._target = _target;
  }
  // Bound below to the blackboard name "speed", which is not among the names that
  // Blackboard::Fields lists, so this is the binding that GetUsages has to report and drop.
  float _speed = 3.f;
  // Bound to transformTarget, a field that does exist. It shows that one bad binding does not take
  // the good ones with it.
  Engine::Ref<Engine::Transform> _target;
};

ENGINE_REGISTER(MisboundModule, "Tests.MisboundModule", "Tests",
                .Base<ITweenModule>()
                    .Field("_speed", &MisboundModule::_speed)
                    .Field("_target", &MisboundModule::_target))
[[maybe_unused]] const bool bound = Blackboard::BindFields(
    MisboundModule::StaticType(), {{"_speed", "speed", ""}, {"_target", "transformTarget", ""}});

}  // namespace BlackboardTests

namespace {

using BlackboardTests::MisboundModule;

// The order is part of the contract: usages refer to blackboard fields by position, and the next
// test expects transformTarget at 5 and positionSource at 21, counted from zero in this list. A
// field inserted in the middle shifts the later indices.
TEST(Blackboard, FieldsInTheirIndexOrderWithTheirDefaults) {
  const char* names[] = {"anyObject1",     "anyObject2",      "anyObject3",    "anyObject4",        "link",
                         "transformTarget", "rigidbodyTarget", "graphicTarget", "canvasGroupTarget", "rendererTarget",
                         "path",           "materialIndex",   "propertyPath",  "space",             "scale",
                         "alpha",          "position",        "color",         "gradient",          "useSlerp",
                         "eulerAngles",    "positionSource",  "rotationSource"};
  const auto& fields = Blackboard::Fields();
  // This has to stop the test on a mismatch, because the loop runs to fields.size() and would read
  // past the end of names if the blackboard had more fields.
  ASSERT_EQ(fields.size(), std::size(names));
  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i]->name, names[i]) << i;

  const Blackboard b;
  EXPECT_EQ(b.materialIndex, 0);
  EXPECT_EQ(b.propertyPath, "_Color");
  EXPECT_EQ(b.space, Space::Self);
  EXPECT_EQ(b.scale, Vector3(1.f));
  EXPECT_EQ(b.alpha, 1.f);
  EXPECT_EQ(b.color, Engine::Color::white());
  EXPECT_FALSE(b.useSlerp);
  EXPECT_FALSE(b.transformTarget.IsSet());
}

TEST(Blackboard, UsagesFollowTheModuleFieldsAndSkipUnknownNames) {
  const auto usages = Blackboard::GetUsages(PositionModule::StaticType());
  // Later lines index usages[0] to usages[2], so a wrong count must end the test here.
  ASSERT_EQ(usages.size(), 3u);
  EXPECT_EQ(usages[0].targetField->name, "_positionSource");
  EXPECT_EQ(usages[0].blackboardFieldIndex, 21);
  // The string is the registered key, spelled exactly so. FindField in the shared-asset test below
  // looks up the same spelling.
  EXPECT_EQ(usages[1].targetField->name, "_transfromTarget");
  EXPECT_EQ(usages[1].blackboardFieldIndex, 5);
  EXPECT_EQ(usages[1].attribute->DisplayIf, "transfrom_validator");
  EXPECT_EQ(usages[2].blackboardField->name, "rigidbodyTarget");

  // The capture starts before GetUsages is called, since the error is logged during that call.
  Engine::LogCapture log;
  const auto misbound = Blackboard::GetUsages(MisboundModule::StaticType());
  // Two bindings go in and one usage comes out: _speed is skipped with an error, while _target is
  // kept and moves up to index 0.
  ASSERT_EQ(misbound.size(), 1u);
  EXPECT_EQ(misbound[0].targetField->name, "_target");
  EXPECT_TRUE(log.Contains(
      "Field _speed in type Tests.MisboundModule refrencing non-existing blackboard field \"speed\"",
      Engine::LogLevel::Error));
}

using BlackboardRunnerTest = TweenEngineTest;

// The asset's module has no target of its own. Each runner supplies one through its blackboard,
// and the relative move of (0, 2, 0) is added to where that target starts: A goes from the origin
// to (0, 2, 0), B from (5, 0, 0) to (5, 2, 0).
TEST_F(BlackboardRunnerTest, RunnersSharingOneAssetMoveTheirOwnTargets) {
  CreateEngines();
  auto* asset = Engine::Asset::CreateInstance<TweenObject>();
  asset->_inlineTween.SetBaseData(Data(0.5f));
  asset->_inlineTween.Modules().push_back(Authored<PositionModule>(
      {{"_relativeValues", true}, {"_vector", Engine::ToValue(Vector3(0.f, 2.f, 0.f))}}));
  Engine::Transform* a = Engine::SceneObject::Create("A")->transform();
  Engine::Transform* b = Engine::SceneObject::Create("B")->transform();
  // Starting B away from the origin tells a relative move from an absolute one, which would end at
  // (0, 2, 0) for both.
  b->SetPosition(Vector3(5.f, 0.f, 0.f));
  // Both runners are started before a frame passes, so their tweens overlap in time and a target
  // written into the shared asset would show up as a wrong end position.
  for (Engine::Transform* target : {a, b})
    AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
      r.SetTweenObject(asset);
      r._blackboard.transformTarget = target;
    })->Run();
  Engine::Player::Current().RunFrames(40);
  EXPECT_EQ(a->position(), Vector3(0.f, 2.f, 0.f));
  EXPECT_EQ(b->position(), Vector3(5.f, 2.f, 0.f));
  // Reads the field on the asset's own module through the type registry. It must still be null
  // after both runs, or the next runner would inherit a target from an earlier one.
  EXPECT_EQ(PositionModule::StaticType().FindField("_transfromTarget")
                ->get(asset->_inlineTween.Modules()[0].get())
                .As<Engine::ObjectRefValue>()
                .target.Get(),
            nullptr)
      << "the template keeps no target";
}

TEST_F(BlackboardRunnerTest, BoundValuesAreReadEachTimeATweenIsBuilt) {
  CreateEngines();
  auto* renderer = Engine::SceneObject::Create("Renderer")->AddComponent<Engine::MeshRenderer>();
  // Two materials give the renderer slots 0 and 1, the two indices used in the loop below.
  renderer->SetSharedMaterials({Engine::Material::Create(static_cast<Engine::Shader*>(nullptr)),
                                Engine::Material::Create(static_cast<Engine::Shader*>(nullptr))});
  auto* runner = AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    r._inlineTween.SetBaseData(Data(0.1f));
    // The green expected at the end is the module's authored colour; the blackboard's own color is
    // left at its white default.
    r._inlineTween.Modules().push_back(
        Authored<ColorModule>({{"_targetType", Engine::ToValue(ColorModule::TargetType::PropertyBlock)},
                               {"_color", Engine::ToValue(Engine::Color::green())}}));
    r._blackboard.rendererTarget = renderer;
    r._blackboard.propertyPath = "_Tint";
  });
  const int tint = Engine::Shader::PropertyToID("_Tint");
  // Index 1 comes first because 0 is the blackboard's default: a runner that ignored the change
  // would already fail on the first round. The second round then shows that the value is read
  // again and not kept from the first Run.
  for (int index : {1, 0}) {
    runner->_blackboard.materialIndex = index;
    runner->Run();
    // Lets the 0.1 s tween reach its end colour before the index changes and the runner is started
    // again.
    Engine::Player::Current().RunFrames(10);
    Engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block, index);
    EXPECT_EQ(block.GetColor(tint), Engine::Color::green()) << index;
  }
}

TEST_F(BlackboardRunnerTest, AValueTheModuleFieldCannotTakeIsAnError) {
  CreateEngines();
  Engine::LogCapture log;
  // The blend-shape target takes only a skinned mesh renderer.
  auto* renderer = Engine::SceneObject::Create("Renderer")->AddComponent<Engine::MeshRenderer>();
  auto* runner = AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    // The module is added without a renderer, so the one it gets can come only from the
    // blackboard.
    r._inlineTween.Modules().push_back(std::make_shared<BlendShapeModule>());
    r._blackboard.rendererTarget = renderer;
  });
  // Setup merely stores the mismatched renderer. The cast fails when Run applies the bindings.
  EXPECT_THROW(runner->Run(), Engine::InvalidCastError);
  // The failed Run must not leave a half-built tween behind in the Update engine, which is the one
  // Running counts by default.
  EXPECT_EQ(Running(), 0);
}

}  // namespace
