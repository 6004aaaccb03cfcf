/*
 * Takes one chest cell from closed to opened: the content is set while the panel is hidden, then
 * an open waits out a delay, shows the panel, plays the tween and runs the caller's callback. The
 * stored callback doubles as the sign that an open is under way. However the open ends, it ends in
 * Finish, which uses the callback up so that it runs once.
 */
#include "meta/chests/chest.hpp"

#include <string>
#include <utility>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/errors.hpp"

namespace Game::Scripts::Runtime::Chests {

namespace Tweening = Tarnwick::Tweening::Runtime;

ENGINE_REGISTER(Chest, "Game.Scripts.Runtime.Chests.Chest", "Game.Scripts.Runtime",
                .Field("_contentPanel", &Chest::_contentPanel)
                .Field("_openTween", &Chest::_openTween)
                .Field("_emptySpriteIcon", &Chest::_emptySpriteIcon)
                .Field("_itemPanel", &Chest::_itemPanel)
                .Field("_itemIcon", &Chest::_itemIcon)
                .Field("_currencyPanel", &Chest::_currencyPanel)
                .Field("_currencyAmountText", &Chest::_currencyAmountText)
                .Field("_currencyIcon", &Chest::_currencyIcon))

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}
void SetIcon(const Engine::Ref<Pellory::SDF::Runtime::SDFImage>& image,
             const Pellory::SDF::Runtime::SDFSpriteReference& icon) {
  if (auto* i = image.Get()) i->SetSDFSpriteReference(icon);
}
}  // namespace

void Chest::Init(int index) {
  SetActive(_contentPanel, false);
  index_ = index;
}

void Chest::SetContent(std::shared_ptr<ChestContent> content) {
  content_ = std::move(content);
  SetActive(_itemPanel, false);
  SetActive(_currencyPanel, false);
  if (!content_) return;
  switch (content_->ContentMode()) {
    case ChestContent::Mode::Empty:
      // Empty borrows the currency panel, with its own icon and a dash where the amount would be.
      SetActive(_currencyPanel, true);
      SetIcon(_currencyIcon, _emptySpriteIcon);
      Engine::UI::SetText(_currencyAmountText, kEmptyAmountText);
      return;
    case ChestContent::Mode::Currency:
      SetActive(_currencyPanel, true);
      SetIcon(_currencyIcon, content_->Icon());
      Engine::UI::SetText(_currencyAmountText, std::to_string(content_->CurrencyAmount()));
      return;
    case ChestContent::Mode::Item:
      SetActive(_itemPanel, true);
      SetIcon(_itemIcon, content_->Icon());
      return;
  }
  // Each case above returns, so only a value outside the enum gets here.
  throw Engine::ArgumentOutOfRangeError("Chest: unknown content mode");
}

void Chest::ResetState() {
  SetContent(std::make_shared<ChestContent>());
  SetActive(_contentPanel, false);
  opened_ = false;
}

bool Chest::Open(std::function<void()> onComplete) {
  if (opened_) return false;
  opened_ = true;
  // A missing callback becomes one that does nothing: Opening() and Finish() both take an empty
  // pending_ to mean that no open is under way, and the sound would be skipped.
  pending_ = onComplete ? std::move(onComplete) : [] {};
  delay_ = StartCoroutine(ShowContentLater());
  return true;
}

Engine::Routine Chest::ShowContentLater() {
  co_await Engine::Seconds(kContentDelay);
  // Cleared before the content shows, so that OnDisable no longer sees a wait to stop and deals
  // with the tween instead.
  delay_ = {};
  ShowContent();
}

void Chest::ShowContent() {
  SetActive(_contentPanel, true);
  Tweening::TweenRunnerBase* runner = _openTween.Get();
  if (!runner) {
    Finish();
    return;
  }
  Tweening::TweeningExtentions::ConstructTween(*runner, tween_, true);
  if (!tween_ || !tween_->IsAlive()) {
    Finish();
    return;
  }
  // The tween holds a reference and not a bare this, so an end reported after the chest is gone
  // does nothing.
  tween_->AddOnCompleteIfAlive([self = Engine::Ref<Chest>(this)](Tweening::ITween&) {
    if (Chest* chest = self.Get()) chest->Finish();
  });
  tween_->Push();
}

void Chest::Finish() {
  if (!pending_) return;
  std::function<void()> onComplete = std::move(pending_);
  // A moved-from function has no guaranteed state, so it is emptied by hand. This comes before the
  // sound and the callback, so a nested Finish returns at once.
  pending_ = nullptr;
  if (content_ && content_->OpenAudioEvent()) content_->OpenAudioEvent()->Invoke();
  onComplete();
}

void Chest::OnEnable() { SetActive(_contentPanel, false); }

void Chest::OnDisable() {
  // A spent key must not lose its content: an open under way ends now.
  if (delay_) {
    StopCoroutine(delay_);
    delay_ = {};
    if (pending_) {
      // The wait was cut short before ShowContent ran, so the panel has to be shown here.
      SetActive(_contentPanel, true);
      Finish();
    }
  }
  if (tween_) {
    if (pending_) tween_->CompleteIfAlive();
    else tween_->StopIfAlive();
  }
  // Covers a tween that was completed without reporting its end; if it did report, pending_ is
  // already empty and this does nothing.
  Finish();
}

}  // namespace Game::Scripts::Runtime::Chests
