/*
 * Fades a shared overlay in and out and lifts one target above it by giving that target a
 * temporary canvas, raycaster and decorations. A button tutorial evaluates its rules on enabling
 * and listens for their reports; both end in UpdateTutorialState, which shows or hides unless the
 * stored flag says completed. Showing fades the overlay in and starts the lift coroutine, while
 * hiding fades it out and undoes the lift. The overlay is reached through a static reference set
 * in its Awake, so it must have woken before a tutorial can show.
 */
#include "meta/tutorials/tutorial_placeholder.hpp"

#include "binding/tweening/color_module.hpp"
#include "binding/tweening/tween.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/tutorials/tutorial_save_state.hpp"

namespace Game::Scripts::Runtime::Tutorials {

namespace Tweening = Tarnwick::Tweening::Runtime;

using Element = TutorialPlaceholderElement;
ENGINE_REGISTER(TutorialPlaceholder, "Game.Scripts.Runtime.Tutorials.TutorialPlaceholder", "Game.Scripts.Runtime",
                .Field("_canvas", &TutorialPlaceholder::_canvas)
                .Field("_canvasGroup", &TutorialPlaceholder::_canvasGroup)
                .Field("_fadeDuration", &TutorialPlaceholder::_fadeDuration)
                .Field("_fadeEase", &TutorialPlaceholder::_fadeEase))
ENGINE_REGISTER(Element::SpawnableElement,
                "Game.Scripts.Runtime.Tutorials.TutorialPlaceholderElement+SpawnableElement", "Game.Scripts.Runtime",
                .Field("_spawnObject", &Element::SpawnableElement::_spawnObject)
                .Field("_localPosition", &Element::SpawnableElement::_localPosition))
ENGINE_REGISTER(TutorialPlaceholderElement, "Game.Scripts.Runtime.Tutorials.TutorialPlaceholderElement",
                "Game.Scripts.Runtime", .Field("_spawnableElements", &Element::_spawnableElements))
ENGINE_REGISTER(TutorialPlaceholderButton, "Game.Scripts.Runtime.Tutorials.TutorialPlaceholderButton",
                "Game.Scripts.Runtime",
                .Field("_saveID", &TutorialPlaceholderButton::_saveID)
                .Field("_button", &TutorialPlaceholderButton::_button)
                .Field("_targetObject", &TutorialPlaceholderButton::_targetObject)
                .Field("_rules", &TutorialPlaceholderButton::_rules))

namespace {

// A function-local static is built on first use, so it does not depend on the initialization order
// of other statics. It holds a reference and does not own the overlay.
Engine::Ref<TutorialPlaceholder>& InstanceRef() {
  static Engine::Ref<TutorialPlaceholder> instance;
  return instance;
}

ENGINE_STATIC_RESET([] { InstanceRef().Reset(); })

}  // namespace

// --- the overlay ---

TutorialPlaceholder* TutorialPlaceholder::Instance() { return InstanceRef().Get(); }

void TutorialPlaceholder::Awake() {
  if (!_canvas.Get()) _canvas = GetComponent<Engine::UI::Canvas>();
  if (!_canvasGroup.Get()) _canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
  InstanceRef() = this;
  SetDisable();
}

int TutorialPlaceholder::CanvasSortingLayerID() const {
  const Engine::UI::Canvas* canvas = _canvas.Get();
  return canvas ? canvas->sortingLayerID : 0;
}

void TutorialPlaceholder::SetActiveElements(bool active) {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->blocksRaycasts = active;
  if (Engine::UI::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(active);
}

void TutorialPlaceholder::SetEnable() {
  // The canvas and ray blocking come on before the fade starts, so pointer input is caught from
  // the first moment and not just at full alpha.
  SetActiveElements(true);
  // Each show starts from clear, even when it interrupts a fade-out that had only come down to
  // 0.6.
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->alpha = 0.f;
  StartTween(_fadeDuration, 1.f, _fadeEase, nullptr);
}

// With a positive duration the overlay goes on drawing and blocking rays until the fade ends,
// because only the completion callback switches it off. A SetEnable in the meantime cancels that
// callback, which would otherwise turn off the overlay just shown.
void TutorialPlaceholder::SetDisable() {
  Engine::Ref<TutorialPlaceholder> self = this;
  StartTween(_fadeDuration, 0.f, _fadeEase, [self] {
    if (TutorialPlaceholder* overlay = self.Get()) overlay->SetActiveElements(false);
  });
}

void TutorialPlaceholder::StartTween(float duration, float alpha, const Tweening::EaseAggregator& ease,
                                     std::function<void()> onComplete) {
  // Stopped before the immediate path as well, or an older fade would go on changing the alpha set
  // below.
  tween_.StopIfAlive(false);
  Engine::UI::CanvasGroup* group = _canvasGroup.Get();
  // A tween of no length never ends, and there is nothing to fade without a
  // group: the end state at once.
  if (!group || !(duration > 0.f)) {
    // The test is written as !(duration > 0) so that a NaN duration also lands here, along with
    // zero and negative ones.
    if (group) group->alpha = alpha;
    else Engine::Debug::LogError("TutorialPlaceholder: no canvas group to fade", this);
    // Called even without a group, so SetDisable still gets to switch off the canvas.
    if (onComplete) onComplete();
    return;
  }
  tween_ = Tweening::Tween::Create(duration).AddModule(Tweening::ColorModule::Get(group, alpha)).SetEase(ease);
  if (onComplete) tween_.AddOnComplete(std::move(onComplete));
  tween_.Push(Tweening::UpdateType::Update);
}

// --- lifting a target ---

void TutorialPlaceholderElement::SetupTutorialElements(Engine::SceneObject* target) {
  // A newer request replaces a lift that is still waiting, so two coroutines never compete for the
  // same added components.
  if (setupRoutine_.IsRunning()) StopCoroutine(setupRoutine_);
  setupRoutine_ = StartCoroutine(Setup(target));
}

// The target is held as a reference in the coroutine's own frame and resolved only after the wait,
// since it may be destroyed in between.
Engine::Routine TutorialPlaceholderElement::Setup(Engine::Ref<Engine::SceneObject> target) {
  co_await Engine::Until([this] { return !removing_; });
  // The references to added components are not cleared on removal. One that still resolves means
  // the earlier component exists, and overwriting it would lose the means to take it off.
  if (Engine::UI::Canvas* earlier = addedCanvas_.Get()) {
    Engine::Debug::LogError("TutorialPlaceholderElement: " + earlier->gameObject()->name() +
                                " still carries the canvas of an earlier lift; it is left unchanged",
                            this);
    co_return;
  }
  if (addedRaycaster_.Get()) {
    Engine::Debug::LogError("TutorialPlaceholderElement: " + addedRaycaster_.Get()->gameObject()->name() +
                                " still carries the raycaster of an earlier lift; it is left unchanged",
                            this);
    co_return;
  }
  Engine::SceneObject* object = target.Get();
  if (!object) {
    Engine::Debug::LogError("TutorialPlaceholderElement: no target to lift", this);
    co_return;
  }
  auto* canvas = object->AddComponent<Engine::UI::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kLiftedSortingOrder;
  // Without an overlay the new canvas keeps its default layer, and the lift goes ahead.
  if (const TutorialPlaceholder* overlay = TutorialPlaceholder::Instance())
    canvas->sortingLayerID = overlay->CanvasSortingLayerID();
  addedCanvas_ = canvas;
  addedRaycaster_ = object->AddComponent<Engine::UI::GraphicRaycaster>();
  for (const SpawnableElement& element : _spawnableElements) {
    const Engine::Prefab* prefab = element._spawnObject.Get();
    if (!prefab) continue;
    // Copies become children of the target, so they move with it and _localPosition is relative to
    // it. They are recorded below because RemoveTutorialElements destroys just what is listed in
    // spawned_.
    Engine::SceneObject* copy = Engine::Instantiate(prefab, object->transform());
    if (!copy) continue;
    copy->transform()->SetLocalPosition(element._localPosition);
    spawned_.emplace_back(copy);
  }
}

void TutorialPlaceholderElement::RemoveTutorialElements() {
  // The pending lift is stopped first; left running, it would add its canvas after this cleanup
  // had finished.
  if (setupRoutine_.IsRunning()) StopCoroutine(setupRoutine_);
  setupRoutine_.Reset();
  for (const Engine::Ref<Engine::SceneObject>& decoration : spawned_)
    if (Engine::SceneObject* object = decoration.Get()) Engine::Destroy(object);
  spawned_.clear();
  if (!Lifted()) return;
  // While this is set, the wait in Setup holds back a lift requested during the destruction. The
  // raycaster goes before the canvas, the reverse of the order in which they were added.
  removing_ = true;
  if (Engine::UI::GraphicRaycaster* raycaster = addedRaycaster_.Get()) Engine::Destroy(raycaster);
  if (Engine::UI::Canvas* canvas = addedCanvas_.Get()) Engine::Destroy(canvas);
  removing_ = false;
}

// --- the button tutorial ---

void TutorialPlaceholderButton::Awake() {
  // Cloned before OnEnable subscribes, so the listeners and tokens belong to this component's own
  // rules. Null entries stay in place.
  for (std::shared_ptr<TutorialRule>& rule : _rules)
    if (rule) rule = rule->Clone();
  if (Engine::UI::Button* button = _button.Get()) {
    // Remembers the button actually subscribed to, so OnDestroy removes the token from it even if
    // _button has been changed since.
    listened_ = button;
    clickToken_ = button->onClick.Add(this, [this] { CompleteTutorial(); });
  } else {
    Engine::Debug::LogError("TutorialPlaceholderButton: no button; the tutorial cannot be completed", this);
  }
}

void TutorialPlaceholderButton::OnDestroy() {
  if (Engine::UI::Button* button = listened_.Get()) button->onClick.Remove(clickToken_);
}

void TutorialPlaceholderButton::OnEnable() {
  // Tokens share their index with _rules; a null rule keeps an empty token so that the later ones
  // still line up.
  ruleTokens_.assign(_rules.size(), Engine::EventToken{});
  for (std::size_t i = 0; i < _rules.size(); ++i) {
    TutorialRule* rule = _rules[i].get();
    if (!rule) continue;
    ruleTokens_[i] = rule->onUpdateState.Add(this, [this](bool state) { UpdateTutorialState(state); });
    rule->Track();
  }
  // HideIfValueRef::Track only listens for changes, so the present verdict has to be read once
  // here.
  UpdateTutorialStateFromRules();
}

void TutorialPlaceholderButton::OnDisable() {
  DisableTutorial();
  for (std::size_t i = 0; i < _rules.size(); ++i) {
    TutorialRule* rule = _rules[i].get();
    if (!rule) continue;
    rule->Untrack();
    // Rules appended since OnEnable have no token to remove.
    if (i < ruleTokens_.size()) rule->onUpdateState.Remove(ruleTokens_[i]);
  }
  ruleTokens_.clear();
}

bool TutorialPlaceholderButton::Completed() const { return ReadStoredFlag(_saveID.ToString()); }

// An empty list, or one with only null entries, gives false and hides the tutorial.
void TutorialPlaceholderButton::UpdateTutorialStateFromRules() {
  bool state = false;
  for (const std::shared_ptr<TutorialRule>& rule : _rules)
    if (rule && rule->Pass()) {
      state = true;
      break;
    }
  UpdateTutorialState(state);
}

void TutorialPlaceholderButton::UpdateTutorialState(bool state) {
  if (Completed()) return;
  if (state) EnableTutorial();
  else DisableTutorial();
}

void TutorialPlaceholderButton::EnableTutorial() {
  if (shown_ == true) return;
  TutorialPlaceholder* overlay = TutorialPlaceholder::Instance();
  // shown_ is left untouched here, so a later update can try again once an overlay exists.
  if (!overlay) return;
  shown_ = true;
  overlay->SetEnable();
  SetupTutorialElements(_targetObject.Get());
}

void TutorialPlaceholderButton::DisableTutorial() {
  if (shown_ == false) return;
  // An empty shown_ means nothing has been decided yet. That first hide leaves the shared overlay
  // alone, as another tutorial may be using it, and only records the state and cleans up.
  if (shown_ == true)
    if (TutorialPlaceholder* overlay = TutorialPlaceholder::Instance()) overlay->SetDisable();
  shown_ = false;
  RemoveTutorialElements();
}

void TutorialPlaceholderButton::CompleteTutorial() {
  // The click listener lives from Awake to OnDestroy, so a press completes the tutorial even while
  // it is hidden. With the flag stored first, later rule reports stop at the Completed check.
  WriteStoredFlag(_saveID.ToString(), true);
  DisableTutorial();
}

}  // namespace Game::Scripts::Runtime::Tutorials
