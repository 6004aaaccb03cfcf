#pragma once
// The shop's pointer-callback types and visual-state records: what its item
// views and tabs show when active or not. The shop raises and handles them.

#include <functional>

#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "framework/packages/sdf_image.hpp"

namespace Game::Scripts::Runtime::UI {

struct ShopPointerCallbacks {
  ShopPointerCallbacks() = delete;
  using PointerCallback = std::function<void(Engine::UI::PointerEventData& eventData)>;
  // With the tab, or the shop item view, the pointer acted on.
  using TabPointerCallback = std::function<void(Engine::Component* tab, Engine::UI::PointerEventData& eventData)>;
  using ShopItemUIPointerCallback =
      std::function<void(Engine::Component* shopItemView, Engine::UI::PointerEventData& eventData)>;
};

struct ShopVisualStates {
  ShopVisualStates() = delete;

  struct ShopItemState {
    ENGINE_TYPE(ShopItemState)
   public:
    Engine::Ref<Engine::SceneObject> RootObject;
    Engine::Ref<Pellory::SDF::Runtime::SDFImage> Icon;
  };

  struct TabColors {
    ENGINE_TYPE(TabColors)
   public:
    Engine::Color Get(bool isActive) const { return isActive ? Active : Inactive; }
    // The target's colour for the state; nothing without a target.
    void Apply(bool isActive) const;

    Engine::Ref<Engine::UI::Graphic> Target;
    Engine::Color Active = Engine::Color::white();
    Engine::Color Inactive = Engine::Color::white();
  };

  struct TweenState {
    ENGINE_TYPE(TweenState)
   public:
    // Runs the state's runner, then stops the other one.
    void Apply(bool isActive) const;

    Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> Active;
    Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> Inactive;
  };
};

}  // namespace Game::Scripts::Runtime::UI
