/*
 * Plays audio icon ads through the Odeeo client. The start needs the hub's initialise call and
 * parsed parameters with a minimum level of zero or more; either may come last, so both paths end
 * in TryStart. Once the client reports success, consent is passed on and each entry registers its
 * placement, after which the entry mirrors the client's events in its observable values.
 * TryPlayInterstitial then applies the level, placement and cooldown rules before an entry plays.
 */
#include "integrations/game/odeeo_audio_integrator.hpp"

#include <fmt/format.h>

#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/game/banner_offseter.hpp"
#include "integrations/sdk/velmora.hpp"

namespace Game::Scripts::Integrations {

using Platform::Odeeo::IconPosition;
using Entry = OdeeoAudioIntegrator::PlacementEntry;
using Interstitial = OdeeoAudioIntegrator::InterstitialPlacementEntry;
namespace SL = Tarnwick::Core::Runtime::ServiceLocatorPattern;

ENGINE_REGISTER(OdeeoAudioIntegrator, "Game.Scripts.Integrations.OdeeoAudioIntegrator", "Game.Scripts.Integrations",
                .Field("_appKey", &OdeeoAudioIntegrator::_appKey)
                .Field("_rawInterParams", &OdeeoAudioIntegrator::_rawInterParams)
                .Field("_interstitialID", &OdeeoAudioIntegrator::_interstitialID)
                .Field("_interAnchorRef", &OdeeoAudioIntegrator::_interAnchorRef)
                .Field("_logLevel", &OdeeoAudioIntegrator::_logLevel))
ENGINE_REGISTER(Entry, "Game.Scripts.Integrations.OdeeoAudioIntegrator+PlacementEntry", "Game.Scripts.Integrations")
ENGINE_REGISTER(Interstitial, "Game.Scripts.Integrations.OdeeoAudioIntegrator+InterstitialPlacementEntry",
                "Game.Scripts.Integrations", .Base<Entry>())

namespace {
// Maps an adapter ID to the placement name last recorded for it. The map is static, so integrators
// share it, and it lasts until Reset. The transparent comparator allows lookups by string view
// without building a string.
std::map<std::string, std::string, std::less<>>& Placements() {
  static std::map<std::string, std::string, std::less<>> placements;
  return placements;
}
}  // namespace

// Placement entries.

// Stops following the client without notifying anyone: listeners may be gone.
Entry::~PlacementEntry() { Unfollow(); }

void Entry::Unfollow() {
  // A held client marks the entry as following. Releasing it at the end makes a second call do
  // nothing, so the destructor can run safely after Unregister.
  if (!client_) return;
  Platform::Odeeo::PlacementEvents& events = client_->Callbacks(adapterID);
  events.OnShow.Remove(shown_);
  events.OnClose.Remove(closed_);
  events.OnAvailabilityChanged.Remove(availability_);
  client_.reset();
}

Engine::Event<OdeeoAudioIntegrator::PlacementType, const std::string&>& Entry::sBeforePlay() {
  static Engine::Event<PlacementType, const std::string&> event;
  return event;
}

bool Entry::PlacementExists() const { return client_ && !adapterID.empty() && client_->IsPlacementExist(adapterID); }

void Entry::Register(const std::shared_ptr<AudioClient>& client) {
  // An entry follows one client at a time. A repeated call is ignored, since new tokens would
  // overwrite those needed to remove the first listeners.
  if (!client || client_) return;
  client_ = client;
  CreateAd(*client_);
  Platform::Odeeo::PlacementEvents& events = client_->Callbacks(adapterID);
  shown_ = events.OnShow.Add([this] { isPlaying.SetValue(true); });
  closed_ = events.OnClose.Add([this](Platform::Odeeo::CloseReason) { isPlaying.SetValue(false); });
  availability_ = events.OnAvailabilityChanged.Add(
      [this](bool available, const Platform::Odeeo::AdData&) { isAvailability.SetValue(available); });
  UpdateAnchor(true);
}

void Entry::Unregister() {
  if (adapterID.empty()) return;
  // Unfollow finds the listeners by the adapter ID, so the ID is cleared last. Unlike the
  // destructor, this path tells listeners that the ad is no longer available. The empty ID then
  // marks the entry as withdrawn, and PlacementExists stays false.
  Unfollow();
  isAvailability.SetValue(false);
  adapterID.clear();
}

void Entry::UpdateAnchor(bool reportErrors) {
  // A missing anchor is logged on registration and before a play, but not on banner changes, which
  // can come often and would repeat the same line.
  if (!PlacementExists()) return;
  if (IconAnchor* anchor = iconAnchor.Reference()) client_->LinkIconToAnchor(adapterID, anchor);
  else if (reportErrors) Engine::Debug::LogError(fmt::format(fmt::runtime(MissingAnchorLine), adapterID));
}

void Entry::TryPlay() {
  // An ad that is already playing is not started again. The anchor is linked anew before each
  // play, because it may have changed since registration.
  if (!PlacementExists() || isPlaying.Value()) return;
  UpdateAnchor(true);
  sBeforePlay().Raise(PlacementType::AudioIconAd, adapterID);
  // A listener may have ended the client's session.
  if (client_) client_->ShowAd(adapterID);
}

void Interstitial::CreateAd(AudioClient& client) {
  client.CreateAudioIconAd(adapterID);
  client.SetIconPosition(adapterID, IconPosition::BottomRight, IconOffsetX, IconOffsetY);
  client.SetIconSize(adapterID, IconSize);
  // The time is taken when playing ends, so the cooldown runs from the close of the ad and not
  // from its start.
  isPlaying.ValueChanged().Add([this](const bool&, const bool& playing) {
    if (!playing) lastPlayTime = Engine::LocalClock::Now();
  });
}

// The integrator.

const std::map<std::string, std::string, std::less<>>& OdeeoAudioIntegrator::PlacementsByID() { return Placements(); }

void OdeeoAudioIntegrator::Reset() {
  // These statics outlive any component, so entries and listeners from an earlier run are dropped
  // here.
  Placements().clear();
  PlacementEntry::sBeforePlay().Clear();
}
ENGINE_STATIC_RESET(&OdeeoAudioIntegrator::Reset)

void OdeeoAudioIntegrator::OnEnable() {
  if (_rawInterParams.HasReference()) {
    _rawInterParams.ValueChanged().Add(this, &OdeeoAudioIntegrator::OnRawParamsChanged);
    // Remembers that the listener was really added, so OnDisable removes it only in that case.
    listening = true;
    // The hub may have initialised this integrator, and the A/B manager set
    // the parameters, before this component was enabled: the value in place
    // now is read, not only later changes.
    ParseParams(_rawInterParams.Value());
    if (isIntegratorInitialized) TryStart();
  }
  PlacementEntry::sBeforePlay().Add(this, &OdeeoAudioIntegrator::OnBeforePlay);
}

void OdeeoAudioIntegrator::OnDisable() {
  if (listening && _rawInterParams.HasReference())
    _rawInterParams.ValueChanged().Remove(this, &OdeeoAudioIntegrator::OnRawParamsChanged);
  listening = false;
  PlacementEntry::sBeforePlay().Remove(this, &OdeeoAudioIntegrator::OnBeforePlay);
}

// Passes the static event on through this instance's own event, whichever entry raised it.
void OdeeoAudioIntegrator::OnBeforePlay(PlacementType type, const std::string& adapterId) {
  onTryShowAd.Raise(type, adapterId);
}

void OdeeoAudioIntegrator::InitializeIntegrator(AdsManager&) {
  // Set before TryStart, which refuses to run without it. If no parameters have been read by then,
  // TryStart stops at its own check and a later change of the text can still start the client.
  isIntegratorInitialized = true;
  if (_rawInterParams.HasReference()) ParseParams(_rawInterParams.Value());
  else Engine::Debug::LogWarning(std::string(ParamsRejectedLine) + "no parameter property is set");
  TryStart();
}

void OdeeoAudioIntegrator::OnRawParamsChanged(const std::string&, const std::string& newValue) {
  ParseParams(newValue);
  // A change that arrives before the hub's call is only parsed; InitializeIntegrator makes the
  // start later.
  if (isIntegratorInitialized) TryStart();
}

void OdeeoAudioIntegrator::ParseParams(const std::string& raw) {
  // A malformed remote text must not end the change that carried it: the
  // parameters keep their last good values (none before the first).
  try {
    interstitialParams.Parse(raw);
  } catch (const ParamListError& error) {
    Engine::Debug::LogError(std::string(ParamsRejectedLine) + error.what());
  }
}

void OdeeoAudioIntegrator::TryStart() {
  // The second flag keeps a running attempt from being doubled. A failure clears it, so the next
  // parameter change can try again; success leaves it set, so later changes do not initialise the
  // client once more.
  if (!isIntegratorInitialized || isInitializing) return;
  // Parameters never read count as switched off, like a negative level.
  if (!interstitialParams.IsParsed() || interstitialParams.MinInterLevel() < 0) return;
  if (!client) client = Platform::Services::Clients::Get<AudioClient>();
  if (!client) {
    Engine::Debug::LogError(std::string(NoClientLine));
    return;
  }
  if (client->IsInitialized()) return;
  // Set before Initialize is called, so that a failure reported from inside that call still clears
  // it.
  isInitializing = true;
  // A retry after a failed start keeps the subscriptions and the entry of
  // the first attempt.
  if (!startSubscribed) {
    startSubscribed = true;
    successToken = client->OnInitializationSuccess.Add(this, [this] { OnInitializationSuccess(); });
    failureToken = client->OnInitializationFailed.Add(
        this, [this](int code, const std::string& message) { OnInitializationFailed(code, message); });
    BannerOffseter::sOnAnyChange().Add(this, &OdeeoAudioIntegrator::UpdateAllAnchors);
  }
  if (!entries.IsRegistered<InterstitialPlacementEntry>()) {
    // The entry is keyed by its own type but wrapped as a PlacementEntry, because AllEntries casts
    // the stored object back to that base. Another kind of entry has to be wrapped the same way.
    auto entry = std::make_shared<InterstitialPlacementEntry>(_interstitialID, _interAnchorRef);
    entries.Register(&Engine::TypeOf<InterstitialPlacementEntry>(),
                     SL::Service::Of<PlacementEntry>(std::shared_ptr<PlacementEntry>(entry)));
  }
  client->SetLogLevel(_logLevel);
  onStartInitialize.Raise();
  // Comes last: the success handler walks the entries, so they and the subscriptions must be in
  // place even if the client answers at once.
  client->Initialize(_appKey);
}

void OdeeoAudioIntegrator::OnInitializationSuccess() {
  Engine::Debug::Log(std::string(InitializedLine));
  // Consent reaches the client before any placement is registered with it.
  UpdateGDPRConsent();
  // The manager is resolved once and then kept, so the listener for the closed form is not added
  // twice.
  if (!consentManager) {
    consentManager = VelmoraSDK::Velmora::ServiceLocator().Resolve<VelmoraSDK::Module::Core::IConsentManager>();
    if (consentManager) consentToken = consentManager->OnConsentFormClosed().Add(this, [this] { UpdateGDPRConsent(); });
  }
  client->SetDoNotSell(false);
  client->SetIsChildDirected(false);
  for (PlacementEntry* entry : AllEntries()) {
    const std::string id = entry->AdapterID();
    // The default name is recorded before the entry registers, so a listener told about the ad
    // already finds its ID in the map.
    Placements()[id] = std::string(DefaultPlacement);
    entry->Register(client);
    onAdInitialized.Raise(id);
  }
}

void OdeeoAudioIntegrator::OnInitializationFailed(int code, const std::string& message) {
  Engine::Debug::LogError(fmt::format(fmt::runtime(InitFailedLine), code, message));
  isInitializing = false;
}

void OdeeoAudioIntegrator::UpdateGDPRConsent() {
  if (!client) return;
  // Runs on success and again each time the consent form closes, so the client follows a changed
  // choice. The value stands at no consent until the collected values say otherwise.
  bool value = false;
  std::string tcf;
  ColledGDPRConcentValues(value, tcf);
  client->SetGdprConsent(value, tcf);
}

void OdeeoAudioIntegrator::UpdateAllAnchors() {
  for (PlacementEntry* entry : AllEntries()) entry->UpdateAnchor(false);
}

std::vector<OdeeoAudioIntegrator::PlacementEntry*> OdeeoAudioIntegrator::AllEntries() const {
  std::vector<PlacementEntry*> out;
  for (const SL::Service& service : entries.GetEnumerator())
    if (service) out.push_back(static_cast<PlacementEntry*>(service.object.get()));
  return out;
}

void OdeeoAudioIntegrator::TryPlayInterstitial(std::string_view placement) {
  if (!isIntegratorInitialized) return;
  InterstitialPlacementEntry* entry = TryGetEntry<InterstitialPlacementEntry>();
  if (!entry || !interstitialParams.IsParsed()) return;
  const int minLevel = interstitialParams.MinInterLevel();
  if (minLevel < 0) return;
  using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  WorldGraphManager* levels = WorldGraphManager::CurrentManager();
  const auto completed = levels ? levels->Data().CompletedLevelsCount : nullptr;
  // With a minimum of 5, four completed levels are refused and five pass. Without a level manager
  // or a count, nothing plays.
  if (!completed || completed->Value() < minLevel) return;
  if (placement.empty() || !interstitialParams.HasPlacement(placement)) return;
  const auto last = entry->LastPlayTime();
  // The smallest time point stands for an ad that has not played yet, so the first play skips the
  // cooldown. Subtracting it from the present would also overflow the clock's count. With a
  // cooldown of 60, an ad closed 59.9 seconds ago is refused and one closed 60 seconds ago is
  // allowed.
  if (last != std::chrono::system_clock::time_point::min()) {
    const double elapsed = std::chrono::duration<double>(Engine::LocalClock::Now() - last).count();
    if (elapsed < static_cast<double>(interstitialParams.InterCooldown())) return;
  }
  // Recorded before TryPlay, which raises sBeforePlay: its listeners receive only the adapter ID
  // and can look the placement up by it.
  Placements()[entry->AdapterID()] = std::string(placement);
  entry->TryPlay();
}

void OdeeoAudioIntegrator::OnApplicationPause(bool paused) {
  if (client) client->OnApplicationPause(paused);
}

void OdeeoAudioIntegrator::OnDestroy() {
  // The entries let go of the client first, while it is still held here. The client is shared and
  // may outlive this component, so the handlers that capture it are removed as well;
  // startSubscribed tells whether their tokens were ever issued.
  for (PlacementEntry* entry : AllEntries()) entry->Unregister();
  if (client && startSubscribed) {
    client->OnInitializationSuccess.Remove(successToken);
    client->OnInitializationFailed.Remove(failureToken);
  }
  if (consentManager) consentManager->OnConsentFormClosed().Remove(consentToken);
  consentManager = {};
  BannerOffseter::sOnAnyChange().Remove(this, &OdeeoAudioIntegrator::UpdateAllAnchors);
}

}  // namespace Game::Scripts::Integrations
