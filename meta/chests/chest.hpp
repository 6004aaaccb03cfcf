#pragma once
// One chest cell of the chests room's user interface: shows its content once
// opened, through an open tween, and reports clicks to the room.

#include <functional>
#include <memory>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/text.hpp"
#include "framework/packages/sdf_image.hpp"
#include "meta/chests/chest_content.hpp"

namespace Game::Scripts::Runtime::Chests {

class Chest final : public Engine::Component, public Engine::UI::IPointerClickHandler {
  ENGINE_OBJECT(Chest, Engine::Component)
 public:
  static constexpr float kContentDelay = 0.2f;  // seconds of game time before the content shows
  static constexpr const char* kEmptyAmountText = "-";

  Chest() = default;

  bool Opened() const { return opened_; }
  int Index() const { return index_; }
  const std::shared_ptr<ChestContent>& Content() const { return content_; }
  void SetContent(std::shared_ptr<ChestContent> content);

  // Raised with this chest and its index on every click.
  Engine::Event<Chest*, int> Clicked;

  void Init(int index);
  void ResetState();
  // False when already opened. Otherwise the content shows kContentDelay
  // later through the open tween, whose end plays the content's sound and
  // runs onComplete. Disabled before that end, the chest finishes at once:
  // the content it was opened for is never lost.
  bool Open(std::function<void()> onComplete);
  // An open started and not yet finished.
  bool Opening() const { return static_cast<bool>(pending_); }

  void OnPointerClick(Engine::UI::PointerEventData&) override { Clicked.Raise(this, index_); }
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Engine::SceneObject> _contentPanel;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _openTween;
  Pellory::SDF::Runtime::SDFSpriteReference _emptySpriteIcon;
  Engine::Ref<Engine::SceneObject> _itemPanel;
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _itemIcon;
  Engine::Ref<Engine::SceneObject> _currencyPanel;
  Engine::Ref<Engine::UI::Text> _currencyAmountText;
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _currencyIcon;

 private:
  Engine::Routine ShowContentLater();
  void ShowContent();
  void Finish();

  bool opened_ = false;
  int index_ = 0;
  std::shared_ptr<ChestContent> content_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> tween_;
  Engine::RoutineHandle delay_;
  std::function<void()> pending_;
};

}  // namespace Game::Scripts::Runtime::Chests
