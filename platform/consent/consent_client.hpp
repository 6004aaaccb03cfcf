#pragma once
// The consent-management client (the user-messaging part of the mobile-ads
// client): the consent status, the consent-information update, the form's
// load and the privacy-options form.
//
// Stand-in answers: platform/consent.json
//   { "status": "Required",            status after an update: Unknown, NotRequired, Required, Obtained
//     "statusAfterForm": "Obtained",   status once the user closed a form
//     "formAvailable": true,
//     "updateError": {"code": 1, "message": "..."},   each error optional
//     "loadError": {...}, "showError": {...},
//     "closeFormAfterFrames": 0,       > 0: the user closes a shown form after that many frames
//     "deviceValues": {"IABTCF_TCString": "...", "IABTCF_AddtlConsent": "...", "IABTCF_gdprApplies": 1} }
// The device values are written to the native preferences when a form closes.
//
// Callbacks are delivered on the main thread (the frame after the call) once
// the client was told to raise its events there, and on a thread of the
// client's own before that.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/stand_in.hpp"

namespace Platform::Consent {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view ToString(ConsentStatus status);
std::optional<ConsentStatus> ParseConsentStatus(std::string_view text);

struct FormError {
  int ErrorCode = 0;
  std::string Message;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

// A loaded consent form.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
};

class IConsentClient {
 public:
  using ErrorCallback = std::function<void(std::optional<FormError>)>;
  using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

  virtual ~IConsentClient() = default;
  // Of the mobile-ads client: its callbacks come on the main thread from now on.
  virtual void RaiseAdEventsOnMainThread(bool value) = 0;
  virtual void Update(const ConsentRequestParameters& request, ErrorCallback onUpdated) = 0;
  virtual ConsentStatus GetConsentStatus() = 0;
  virtual bool IsConsentFormAvailable() = 0;
  virtual void LoadForm(LoadCallback onLoaded) = 0;
  virtual void ShowPrivacyOptionsForm(ErrorCallback onClosed) = 0;
};

class ConsentClientStandIn final : public IConsentClient, Services::StandIn {
 public:
  ConsentClientStandIn();
  void RaiseAdEventsOnMainThread(bool value) override;
  void Update(const ConsentRequestParameters& request, ErrorCallback onUpdated) override;
  ConsentStatus GetConsentStatus() override;
  bool IsConsentFormAvailable() override;
  void LoadForm(LoadCallback onLoaded) override;
  void ShowPrivacyOptionsForm(ErrorCallback onClosed) override;

  // --- the user and the service, for tests and tools ---
  bool IsFormShowing() const;
  // The user makes a choice and closes the shown form; false when none is shown.
  bool CloseForm();
  // The status the next update reports.
  void SetStatus(ConsentStatus status);
  void SetFormAvailable(bool available);
  void SetLoadError(std::optional<FormError> error);

 private:
  void Deliver(std::function<void()> callback);
  void CountDownClose(int frames, std::uint64_t formId);
  std::optional<FormError> ConfiguredError(std::string_view name) const;

  mutable std::mutex mutex_;
  bool mainThread_ = false;
  bool updated_ = false;
  ConsentStatus status_ = ConsentStatus::Unknown;
  ConsentStatus answerStatus_;
  bool formAvailable_;
  std::optional<FormError> loadError_;
  ErrorCallback onFormClosed_;
  std::uint64_t shownForm_ = 0;  // 0: none shown
  std::uint64_t nextForm_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The stand-in in use, none when a test put another client in its place.
std::shared_ptr<ConsentClientStandIn> ConsentControl();

// The status a fresh stand-in answers instead of its content's (the game's
// command line); none goes back to the content.
void OverrideStatus(std::optional<ConsentStatus> status);

}  // namespace Platform::Consent
