/*
 * Acts out the audio-ad service from prepared answers: calls are recorded and replies go out
 * through Later. A placement starts in CreateAudioIconAd as a false entry in created_;
 * SetAvailable can turn it true, ShowAd demands true, and Show turns it false again. ShowAd also
 * needs Succeed to have run, which Initialize arranges. Listeners attach through Callbacks, whose
 * events are kept apart from created_, so they can attach before the ad is created.
 */
#include "platform/odeeo/audio_ads_client.hpp"

#include "engine/main_thread.hpp"

namespace Platform::Odeeo {

ENGINE_REGISTER(IconAnchor, "Platform.Odeeo.IconAnchor", "Platform")
ENGINE_REGISTER_ENUM(LogLevel, "Platform.Odeeo.LogLevel", "Platform", {"None", 0}, {"Info", 1}, {"Debug", 2})

std::string_view ToString(LogLevel level) {
  // No default case, so a compiler can warn about a missing enumerator; the return after the
  // switch serves values outside the enum. The other ToString functions do the same.
  switch (level) {
    case LogLevel::None: return "None";
    case LogLevel::Info: return "Info";
    case LogLevel::Debug: return "Debug";
  }
  return "None";
}

std::string_view ToString(PlacementType type) {
  switch (type) {
    case PlacementType::AudioIconAd: return "AudioIconAd";
  }
  return "AudioIconAd";
}

std::string_view ToString(IconPosition position) {
  switch (position) {
    case IconPosition::TopLeft: return "TopLeft";
    case IconPosition::TopRight: return "TopRight";
    case IconPosition::BottomLeft: return "BottomLeft";
    case IconPosition::BottomRight: return "BottomRight";
  }
  return "BottomRight";
}

std::string_view ToString(CloseReason reason) {
  switch (reason) {
    case CloseReason::Completed: return "Completed";
    case CloseReason::UserClose: return "UserClose";
    case CloseReason::Interrupted: return "Interrupted";
  }
  return "Completed";
}

std::string_view ToString(ShowErrorReason reason) {
  switch (reason) {
    case ShowErrorReason::NotAvailable: return "NotAvailable";
    case ShowErrorReason::NoInternet: return "NoInternet";
    case ShowErrorReason::GeneralError: return "GeneralError";
  }
  return "GeneralError";
}

// Looks up by view and builds a string only on a miss. The events sit behind a unique_ptr and are
// not erased, so a returned reference stays valid while other placements are added.
PlacementEvents& IAudioAdsClient::Callbacks(std::string_view placementId) {
  auto it = callbacks_.find(placementId);
  if (it == callbacks_.end())
    it = callbacks_.emplace(std::string(placementId), std::make_unique<PlacementEvents>()).first;
  return *it->second;
}

namespace {
CloseReason CloseReasonFromName(std::string_view name) {
  // Compares with ToString, so both directions share one spelling; a new reason must join this
  // list to be found. Case counts: "UserClose" matches, "userclose" falls through to Completed.
  for (CloseReason reason : {CloseReason::Completed, CloseReason::UserClose, CloseReason::Interrupted})
    if (ToString(reason) == name) return reason;
  return CloseReason::Completed;
}
}  // namespace

// The answers are read once, here. Afterwards SetInitialization and SetAutoPlay can change theirs;
// SetAvailable changes one placement's flag and leaves available_ alone.
AudioAdsStandIn::AudioAdsStandIn() : StandIn(std::string(ClientName), "odeeo") {
  initialization_ = Answer<std::string>({"initialization"}, "success");
  failureCode_ = Answer<int>({"failureCode"}, 3);
  failureMessage_ = Answer<std::string>({"failureMessage"}, "Stand-in start-up failure");
  available_ = Answer<bool>({"available"}, true);
  eCPM_ = Answer<double>({"eCPM"}, 1.5);
  autoPlay_ = Answer<bool>({"autoPlay"}, true);
  closeReason_ = CloseReasonFromName(Answer<std::string>({"closeReason"}, "Completed"));
  payableAmount_ = Answer<double>({"payableAmount"}, 0.004);
  country_ = Answer<std::string>({"country"}, "US");
}

void AudioAdsStandIn::Later(std::function<void()> action) {
  std::weak_ptr<bool> alive = alive_;
  Engine::MainThread::Post([alive, action = std::move(action)] {
    if (!alive.expired()) action();
  });
}

void AudioAdsStandIn::Initialize(std::string_view appKey) {
  Record("initialize", {{"appKey", appKey}}, {"appKey"});
  // The answer is chosen now, so SetInitialization has to come before Initialize. Text other than
  // these two values leaves the caller without a reply.
  if (initialization_ == "success") Later([this] { Succeed(); });
  else if (initialization_ == "failure") Later([this] { Fail(failureCode_, failureMessage_); });
}

void AudioAdsStandIn::Succeed() {
  initialized_ = true;
  OnInitializationSuccess.Raise();
}

void AudioAdsStandIn::Fail(int code, const std::string& message) { OnInitializationFailed.Raise(code, message); }

void AudioAdsStandIn::SetLogLevel(LogLevel level) { Record("setLogLevel", {{"level", ToString(level)}}); }

void AudioAdsStandIn::SetGdprConsent(bool consent, std::string_view consentString) {
  // The consent string identifies the user's choices: recorded, not written out.
  Record("setGdprConsent", {{"consent", consent}, {"consentString", consentString}}, {"consentString"});
}

void AudioAdsStandIn::SetDoNotSell(bool doNotSell) { Record("setDoNotSell", {{"doNotSell", doNotSell}}); }

void AudioAdsStandIn::SetIsChildDirected(bool childDirected) {
  Record("setIsChildDirected", {{"childDirected", childDirected}});
}

void AudioAdsStandIn::OnApplicationPause(bool paused) { Record("onApplicationPause", {{"paused", paused}}); }

void AudioAdsStandIn::CreateAudioIconAd(std::string_view placementId) {
  Record("createAudioIconAd", {{"placementId", placementId}});
  // Creating the same id again makes it unavailable but keeps its listeners.
  created_[std::string(placementId)] = false;
  if (!available_) return;
  // An owned copy, because the caller's view may be gone when the action runs.
  const std::string id(placementId);
  Later([this, id] { SetAvailable(id, true, eCPM_); });
}

void AudioAdsStandIn::SetIconPosition(std::string_view placementId, IconPosition position, int offsetX, int offsetY) {
  Record("setIconPosition",
         {{"placementId", placementId}, {"position", ToString(position)}, {"offsetX", offsetX}, {"offsetY", offsetY}});
}

void AudioAdsStandIn::SetIconSize(std::string_view placementId, int size) {
  Record("setIconSize", {{"placementId", placementId}, {"size", size}});
}

void AudioAdsStandIn::LinkIconToAnchor(std::string_view placementId, IconAnchor* anchor) {
  // A null anchor is recorded with an empty name; the pointer itself is not kept.
  Record("linkIconToAnchor",
         {{"placementId", placementId}, {"anchor", anchor ? anchor->gameObject()->name() : std::string()}});
}

bool AudioAdsStandIn::IsPlacementExist(std::string_view placementId) {
  // Looks for the entry, not its flag: an ad that is playing or not yet available still exists.
  return initialized_ && created_.find(placementId) != created_.end();
}

void AudioAdsStandIn::ShowAd(std::string_view placementId) {
  Record("showAd", {{"placementId", placementId}});
  const std::string id(placementId);
  auto it = created_.find(id);
  // One reason covers three cases: not initialized, never created, or not available now.
  if (!initialized_ || it == created_.end() || !it->second) {
    Later([this, id] { FailShow(id, ShowErrorReason::NotAvailable, "No ad to show"); });
    return;
  }
  if (autoPlay_) PlayOut(id);
}

// With the default answers listeners get, in order: availability false with eCPM 0, OnShow, an
// impression of 0.004 for US; then, from the inner action, OnClose with Completed and availability
// true with eCPM 1.5. With available_ false that last step is left out and the placement stays
// unavailable.
void AudioAdsStandIn::PlayOut(const std::string& placementId) {
  Later([this, placementId] {
    Show(placementId);
    Impression(placementId, payableAmount_, country_);
    Later([this, placementId] {
      Close(placementId, closeReason_);
      if (available_) SetAvailable(placementId, true, eCPM_);
    });
  });
}

void AudioAdsStandIn::SetAvailable(std::string_view placementId, bool available, double eCPM) {
  // The flag is set before the event, so a listener may call ShowAd from its handler. An id that
  // was never created gets the event but no entry.
  if (auto it = created_.find(placementId); it != created_.end()) it->second = available;
  Callbacks(placementId).OnAvailabilityChanged.Raise(available, AdData{eCPM});
}

void AudioAdsStandIn::Show(std::string_view placementId) {
  // Cleared before the events, so a listener calling ShowAd from inside them is refused.
  if (auto it = created_.find(placementId); it != created_.end()) it->second = false;
  PlacementEvents& events = Callbacks(placementId);
  events.OnAvailabilityChanged.Raise(false, AdData{0.0});
  events.OnShow.Raise();
}

void AudioAdsStandIn::Close(std::string_view placementId, CloseReason reason) {
  Callbacks(placementId).OnClose.Raise(reason);
}

void AudioAdsStandIn::FailShow(std::string_view placementId, ShowErrorReason reason, const std::string& message) {
  Callbacks(placementId).OnShowFailed.Raise(std::string(placementId), reason, message);
}

void AudioAdsStandIn::Impression(std::string_view placementId, double payableAmount, const std::string& country) {
  Callbacks(placementId).OnImpression.Raise(ImpressionData{payableAmount, country});
}

void AudioAdsStandIn::Click(std::string_view placementId) { Callbacks(placementId).OnClick.Raise(); }

std::shared_ptr<AudioAdsStandIn> AudioAdsControl() {
  return std::dynamic_pointer_cast<AudioAdsStandIn>(Services::Clients::Get<IAudioAdsClient>());
}

PLATFORM_STAND_IN(IAudioAdsClient, AudioAdsStandIn)

}  // namespace Platform::Odeeo
