/*
 * Decides whether the bonus carousel is on and whether a reward can be claimed, and drives its
 * badge and its menu from that. UpdateAvailable is the centre: model changes, level loads,
 * regained focus, claims and its own timer lead back to it, and it recomputes the state from the
 * stored dates and the clock. The dates live in members and are mirrored into the model's JData
 * text, which must be read before the first evaluation. The notifier listens to the resulting
 * RewardAvailable flag, while the menu uses its own toggles and level numbers.
 */
#include "meta/rewards/bonus_carousel.hpp"

#include <memory>

#include "binding/models/data_model_member.hpp"
#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/observers/game_observers_manager.hpp"
#include "meta/ui/no_thanks_button.hpp"

namespace Game::Scripts::Runtime::Rewards {

using Tarnwick::Core::Runtime::CoroutineExt;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Json = JsonDateTimeExtensions;

ENGINE_REGISTER(BonusCarouselResolver, "Game.Scripts.Runtime.Rewards.BonusCarouselResolver", "Game.Scripts.Runtime",
                .Field("_bonusCarouselModel", &BonusCarouselResolver::_bonusCarouselModel)
                .Field("_startFromLevel", &BonusCarouselResolver::_startFromLevel)
                .Field("_levelCounter", &BonusCarouselResolver::_levelCounter)
                .Field("_nextRewardTime", &BonusCarouselResolver::_nextRewardTime)
                .Field("_refreshRewardsTime", &BonusCarouselResolver::_refreshRewardsTime))
ENGINE_REGISTER(BonusCarouselNotifier, "Game.Scripts.Runtime.Rewards.BonusCarouselNotifier", "Game.Scripts.Runtime",
                .Field("_bonusCarouselModel", &BonusCarouselNotifier::_bonusCarouselModel))
ENGINE_REGISTER(BonusCarouselMenu, "Game.Scripts.Runtime.Rewards.BonusCarouselMenu", "Game.Scripts.Runtime",
                .Field("_availableToggles", &BonusCarouselMenu::_availableToggles)
                .Field("_openRequest", &BonusCarouselMenu::_openRequest)
                .Field("_level", &BonusCarouselMenu::_level)
                .Field("_lastShowLevelNumber", &BonusCarouselMenu::_lastShowLevelNumber))

namespace {
template <typename T>
bool Bound(const Tarnwick::MVVM::Runtime::Property<T>& property) {
  return property.HasReference();
}
}  // namespace

// BonusCarouselResolver

void BonusCarouselResolver::Awake() {
  // Starts switched off, so a value left in the model does not show before UpdateAvailable has
  // judged it.
  if (Bound(_bonusCarouselModel.BonusCarouselAvailable())) _bonusCarouselModel.BonusCarouselAvailable().SetValue(false);
}

void BonusCarouselResolver::OnEnable() {
  _clearedSubscription.Subscribe(_bonusCarouselModel.ClearedRewards(), this, [this] { UpdateAvailable(); });
  // A start level given as a plain value has no change event to listen to, so the subscription is
  // made in property mode alone.
  if (_startFromLevel.InPropertyMode() && _startFromLevel.Property() && _startFromLevel.Property()->HasReference())
    _startLevelSubscription.Subscribe(*_startFromLevel.Property(), this, [this] { UpdateAvailable(); });
  _levelLoadedToken = WorldGraphManager::Level().AfterLoad.Add(
      this, [this](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
        UpdateAvailable();
      });
  // Back from a disable: the wait it stopped starts again.
  if (_jdataRead) UpdateAvailable();
}

void BonusCarouselResolver::OnDisable() {
  _clearedSubscription.Unsubscribe();
  _startLevelSubscription.Unsubscribe();
  WorldGraphManager::Level().AfterLoad.Remove(_levelLoadedToken);
  _wait = {};
}

void BonusCarouselResolver::Start() {
  ReadJData();
  UpdateAvailable();
}

// Time may have passed while the application was in the background, so the state is worked out
// again from the clock instead of relying on the pending wait.
void BonusCarouselResolver::OnApplicationFocus(bool hasFocus) {
  if (hasFocus && _jdataRead) UpdateAvailable();
}

void BonusCarouselResolver::ReadJData() {
  _jdataRead = true;
  // Begins as an empty object, not as null, so that dump() yields "{}".
  _jdata = nlohmann::json::object();
  Tarnwick::MVVM::Runtime::Property<std::string>& text = _bonusCarouselModel.JData();
  if (Bound(text) && !text.Value().empty()) {
    // With exceptions turned off, a failed parse gives a discarded value, which is no object.
    // Valid JSON of another kind, such as "[1]", takes the same path.
    nlohmann::json parsed = nlohmann::json::parse(text.Value(), nullptr, false);
    if (parsed.is_object()) {
      _jdata = std::move(parsed);
    } else {
      // A damaged text starts the carousel's dates afresh.
      text.SetValue(_jdata.dump());
    }
  }
  _rewardDate = Json::SafeGetDateFromJData(&_jdata, kRewardDateKey);
  _clearedDate = Json::SafeGetDateFromJData(&_jdata, kClearedDateKey);
  _bonusSpan = Json::SafeGetSpanFromJData(&_jdata, kBonusSpanKey);
}

void BonusCarouselResolver::WriteJData() {
  if (Bound(_bonusCarouselModel.JData())) _bonusCarouselModel.JData().SetValue(_jdata.dump());
}

// A zero _clearedDate means that no clearing has been recorded. With a refresh time of 3600 and a
// clearing at 12:00:00, the refresh is due from 13:00:00 on, that second included.
bool BonusCarouselResolver::RefreshDue(DateTime now) const {
  return _clearedDate != kZeroDate && _clearedDate + std::chrono::seconds(_refreshRewardsTime) <= now;
}

// The order matters. The multiplier test needs _rewardDate before it is zeroed, and ClearedRewards
// goes last because its change re-enters UpdateAvailable, which must find the old dates gone. The
// multiplier rises only if a reward date was set since the previous refresh.
void BonusCarouselResolver::Refresh() {
  auto& model = _bonusCarouselModel;
  if (_rewardDate != kZeroDate && Bound(model.CorrectionMultiplierNumber()))
    model.CorrectionMultiplierNumber().SetValue(model.CorrectionMultiplierNumber().Value() + 1);
  _rewardDate = kZeroDate;
  _clearedDate = kZeroDate;
  _bonusSpan = TimeSpan::zero();
  _jdata.erase(kRewardDateKey);
  _jdata.erase(kClearedDateKey);
  _jdata.erase(kBonusSpanKey);
  WriteJData();
  // Only a claim number backed directly by a data model property has a default to return to; with
  // any other kind of reference it keeps its value.
  if (auto claim = std::dynamic_pointer_cast<Tarnwick::MVVM::Runtime::DataModelProperty<std::int32_t>>(
          model.ClaimNumber().Reference()))
    claim->SetValue(claim->_defaultValue);
  if (Bound(model.ClearedRewards())) model.ClearedRewards().SetValue(false);
}

void BonusCarouselResolver::UpdateAvailable() {
  // Stopping the old wait first leaves at most one pending, however many triggers arrive, and none
  // when a return below is taken.
  CoroutineExt::StopCoroutine(*this, _wait);
  auto& model = _bonusCarouselModel;
  if (!Bound(model.BonusCarouselAvailable()) || !Bound(model.ClearedRewards()) || !Bound(model.RewardAvailable())) {
    Engine::Debug::LogError("BonusCarouselResolver: the carousel model is not bound; the carousel stays off", this);
    return;
  }
  int startLevel = 0;
  try {
    startLevel = _startFromLevel.Value();
  } catch (const std::exception&) {
    startLevel = 0;  // an unbound start level switches the carousel off
  }
  const int level = Bound(_levelCounter) ? _levelCounter.Value() : 0;
  // With a start level of 5, level 4 keeps the carousel off and level 5 turns it on.
  // RewardAvailable is left as it was on this path.
  if (startLevel <= 0 || level < startLevel) {
    model.BonusCarouselAvailable().SetValue(false);
    return;
  }
  const DateTime now = LocalNow();
  // Stamps the first pass that sees the rewards cleared. Later passes find the date set and leave
  // it, so the refresh period does not begin again with every update.
  if (model.ClearedRewards().Value() && _clearedDate == kZeroDate) {
    _clearedDate = now;
    Json::SetToJData(_jdata, kClearedDateKey, _clearedDate);
    WriteJData();
  }
  // Refresh sets ClearedRewards false, whose change runs this again: the
  // rest of this pass then only repeats what that run did.
  if (model.ClearedRewards().Value() && RefreshDue(now)) Refresh();
  model.BonusCarouselAvailable().SetValue(!model.ClearedRewards().Value());
  TimeSpan left;
  const bool waiting = TryGetNextRewardSpan(left);
  model.RewardAvailable().SetValue(!waiting);
  if (waiting && isActiveAndEnabled()) {
    // The extra half second makes the timer end after the span has run out: 10 seconds left means
    // a wait of 10.5. Ending early, or at exactly zero, would still count as waiting. A disabled
    // component starts no wait; OnEnable evaluates again.
    _wait = CoroutineExt::WaitForSecondsRealtime(*this, static_cast<float>(TotalSeconds(left) + 0.5),
                                                 [this] { UpdateAvailable(); });
  }
}

// Returns true while the next reward is still locked. Claimed at 12:00 with a wait of 600 seconds
// and a bonus of 120, at 12:05 there are 600 - 300 - 120 = 180 seconds left. Once the time has
// passed, span is negative and the result false.
bool BonusCarouselResolver::TryGetNextRewardSpan(TimeSpan& span) const {
  if (_rewardDate == kZeroDate) {
    span = TimeSpan::zero();
    return false;
  }
  span = std::chrono::duration_cast<TimeSpan>(_rewardDate + std::chrono::seconds(_nextRewardTime) - LocalNow()) -
         _bonusSpan;
  return span >= TimeSpan::zero();
}

// Without withResetTimer the claim is counted but a running countdown goes on unchanged. A reset
// also drops the bonus, so time gained for the previous wait does not shorten the new one. The
// save request comes last, after the counters and dates are written.
void BonusCarouselResolver::AnyRewardClaimed(bool withUpdateAvailable, bool withResetTimer) {
  if (withResetTimer) {
    _rewardDate = LocalNow();
    _bonusSpan = TimeSpan::zero();
    Json::SetToJData(_jdata, kRewardDateKey, _rewardDate);
    Json::SetToJData(_jdata, kBonusSpanKey, _bonusSpan);
    WriteJData();
  }
  auto& claim = _bonusCarouselModel.ClaimNumber();
  if (Bound(claim)) claim.SetValue(claim.Value() + 1);
  if (withUpdateAvailable) UpdateAvailable();
  GameObservers::GameObserversManager::SaveAll();
}

// Bonuses add up: two calls with 300 bring the next reward 600 seconds closer. With no reward date
// set there is no countdown to shorten, and a later claim that resets the timer discards the sum.
void BonusCarouselResolver::AddBonusSpan(int seconds) {
  _bonusSpan += std::chrono::seconds(seconds);
  Json::SetToJData(_jdata, kBonusSpanKey, _bonusSpan);
  WriteJData();
  UpdateAvailable();
  GameObservers::GameObserversManager::SaveAll();
}

// BonusCarouselNotifier

void BonusCarouselNotifier::OnEnable() {
  _subscription.Subscribe(_bonusCarouselModel.RewardAvailable(), this, [this] { Apply(); });
  // Applies the present state at once instead of waiting for the next change. An unbound flag
  // hides the badge.
  Apply();
}

void BonusCarouselNotifier::Apply() {
  UI::CanvasGroupSwitch* badge = GetComponent<UI::CanvasGroupSwitch>();
  if (!badge) return;
  auto& available = _bonusCarouselModel.RewardAvailable();
  badge->SetActive(available.HasReference() && available.Value());
}

// BonusCarouselMenu

bool BonusCarouselMenu::ValidAutoOpenSubMenu() {
  // Every toggle has to be bound and true; an empty list passes.
  for (const auto& toggle : _availableToggles)
    if (!toggle.HasReference() || !toggle.Value()) return false;
  if (!_level.HasReference() || !_lastShowLevelNumber.HasReference()) return false;
  // Allows one automatic opening per level number: after an opening at level 7 the stored number
  // is 7, and this is false until level 8.
  return _lastShowLevelNumber.Value() < _level.Value();
}

void BonusCarouselMenu::OnInited() {
  // Held until OnDestroy. The menu is looked up when the request arrives, so it need not exist at
  // this point.
  _openSubscription.Subscribe(_openRequest, this, [this] {
    if (Tarnwick::Components::Runtime::Menu* menu = Menu()) menu->Open();
  });
}

void BonusCarouselMenu::OnOpenedMenu() {
  // Recorded on every opening, including one made by request, so that also uses up the automatic
  // opening for this level.
  if (_level.HasReference() && _lastShowLevelNumber.HasReference()) _lastShowLevelNumber.SetValue(_level.Value());
}

void BonusCarouselMenu::OnDestroy() {
  _openSubscription.Unsubscribe();
  MenuSequencePoint::OnDestroy();
}

}  // namespace Game::Scripts::Runtime::Rewards
