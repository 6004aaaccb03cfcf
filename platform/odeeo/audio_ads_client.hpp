#pragma once
// The audio-ad client (Odeeo): a small icon ad drawn at an anchor of the user
// interface that plays an audio advertisement. Shaped as the game's audio-ad
// integrator calls it: start-up with an app key, consent, pause forwarding,
// and per placement id an icon ad with its position, size, anchor and show.
// Every notification is raised on the main thread (posted, so it arrives in
// the next frame).
//
// Stand-in answers: platform/odeeo.json
//   { "initialization": "success",   // "failure", or "none": never answers
//     "failureCode": 3, "failureMessage": "...",
//     "available": true, "eCPM": 1.5,          // after an icon ad is created
//     "autoPlay": true,                         // a shown ad plays out by itself
//     "closeReason": "Completed", "payableAmount": 0.004, "country": "US" }
// With autoPlay a shown ad is shown (with its impression) in the next frame
// and closed with closeReason in the frame after. Tests drive each step
// through AudioAdsControl().

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Odeeo {

inline constexpr std::string_view ClientName = "Odeeo";

enum class LogLevel { None, Info, Debug };
ENGINE_ENUM_TYPE(LogLevel)
std::string_view ToString(LogLevel level);

enum class PlacementType { AudioIconAd };
std::string_view ToString(PlacementType type);

enum class IconPosition { TopLeft, TopRight, BottomLeft, BottomRight };
std::string_view ToString(IconPosition position);

enum class CloseReason { Completed, UserClose, Interrupted };
std::string_view ToString(CloseReason reason);

enum class ShowErrorReason { NotAvailable, NoInternet, GeneralError };
std::string_view ToString(ShowErrorReason reason);

struct AdData {
  double eCPM = 0.0;
};

struct ImpressionData {
  double PayableAmount = 0.0;
  std::string Country;
};

// A user-interface spot an icon ad can be drawn at.
class IconAnchor final : public Engine::Component {
  ENGINE_OBJECT(IconAnchor, Engine::Component)
};

// One placement's notifications.
struct PlacementEvents {
  Engine::Event<> OnShow;
  Engine::Event<CloseReason> OnClose;
  Engine::Event<bool, const AdData&> OnAvailabilityChanged;
  Engine::Event<const std::string&, ShowErrorReason, const std::string&> OnShowFailed;
  Engine::Event<const ImpressionData&> OnImpression;
  Engine::Event<> OnClick;
};

class IAudioAdsClient {
 public:
  virtual ~IAudioAdsClient() = default;

  virtual bool IsInitialized() = 0;
  virtual void Initialize(std::string_view appKey) = 0;
  virtual void SetLogLevel(LogLevel level) = 0;
  virtual void SetGdprConsent(bool consent, std::string_view consentString) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsChildDirected(bool childDirected) = 0;
  virtual void OnApplicationPause(bool paused) = 0;

  virtual void CreateAudioIconAd(std::string_view placementId) = 0;
  virtual void SetIconPosition(std::string_view placementId, IconPosition position, int offsetX, int offsetY) = 0;
  virtual void SetIconSize(std::string_view placementId, int size) = 0;
  virtual void LinkIconToAnchor(std::string_view placementId, IconAnchor* anchor) = 0;
  // The client is initialised and an ad was created for the id.
  virtual bool IsPlacementExist(std::string_view placementId) = 0;
  virtual void ShowAd(std::string_view placementId) = 0;

  // The same events for the life of the client, made on first use.
  PlacementEvents& Callbacks(std::string_view placementId);

  Engine::Event<> OnInitializationSuccess;
  Engine::Event<int, const std::string&> OnInitializationFailed;

 private:
  std::map<std::string, std::unique_ptr<PlacementEvents>, std::less<>> callbacks_;
};

class AudioAdsStandIn final : public IAudioAdsClient, Services::StandIn {
 public:
  AudioAdsStandIn();

  bool IsInitialized() override { return initialized_; }
  void Initialize(std::string_view appKey) override;
  void SetLogLevel(LogLevel level) override;
  void SetGdprConsent(bool consent, std::string_view consentString) override;
  void SetDoNotSell(bool doNotSell) override;
  void SetIsChildDirected(bool childDirected) override;
  void OnApplicationPause(bool paused) override;
  void CreateAudioIconAd(std::string_view placementId) override;
  void SetIconPosition(std::string_view placementId, IconPosition position, int offsetX, int offsetY) override;
  void SetIconSize(std::string_view placementId, int size) override;
  void LinkIconToAnchor(std::string_view placementId, IconAnchor* anchor) override;
  bool IsPlacementExist(std::string_view placementId) override;
  void ShowAd(std::string_view placementId) override;

  // Controls; each raises its notification at once on the calling thread.
  void SetInitialization(std::string_view answer) { initialization_ = std::string(answer); }
  void SetAutoPlay(bool autoPlay) { autoPlay_ = autoPlay; }
  void Succeed();
  void Fail(int code, const std::string& message);
  void SetAvailable(std::string_view placementId, bool available, double eCPM);
  void Show(std::string_view placementId);
  void Close(std::string_view placementId, CloseReason reason);
  void FailShow(std::string_view placementId, ShowErrorReason reason, const std::string& message);
  void Impression(std::string_view placementId, double payableAmount, const std::string& country);
  void Click(std::string_view placementId);

 private:
  void PlayOut(const std::string& placementId);
  // Runs on the main thread in the next frame, unless the stand-in is gone.
  void Later(std::function<void()> action);

  std::string initialization_ = "success";
  int failureCode_ = 0;
  std::string failureMessage_;
  bool available_ = true;
  double eCPM_ = 0.0;
  bool autoPlay_ = true;
  CloseReason closeReason_ = CloseReason::Completed;
  double payableAmount_ = 0.0;
  std::string country_;
  bool initialized_ = false;
  std::map<std::string, bool, std::less<>> created_;  // id -> available
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The stand-in in use; none when a test put another client in its place.
std::shared_ptr<AudioAdsStandIn> AudioAdsControl();

}  // namespace Platform::Odeeo
