/*
 * Plays a consent service from configured answers. The status stays Unknown until an update
 * succeeds or a form is closed, and no form is available before a successful update; SetStatus
 * only changes what the next update will publish. One mutex guards this state. Callbacks go out
 * through Deliver, which locks that mutex itself and so must be called with it released. Tasks
 * that use the object hold a weak reference to alive_ and give up once it has expired.
 */
#include "platform/consent/consent_client.hpp"

#include <thread>

#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "platform/native/app_utility_plugin.hpp"

namespace Platform::Consent {

namespace {

std::optional<ConsentStatus>& Override() {
  static std::optional<ConsentStatus> status;
  return status;
}

}  // namespace

std::string_view ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

// Matches exactly, including case: "required" gives none. A new status must be added to this list
// as well as to ToString.
std::optional<ConsentStatus> ParseConsentStatus(std::string_view text) {
  for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                          ConsentStatus::Obtained})
    if (ToString(s) == text) return s;
  return std::nullopt;
}

void OverrideStatus(std::optional<ConsentStatus> status) { Override() = status; }

namespace {
ConsentStatus StatusAnswer(const std::string& text, ConsentStatus fallback) {
  return ParseConsentStatus(text).value_or(fallback);
}
}  // namespace

ConsentClientStandIn::ConsentClientStandIn()
    : StandIn("ConsentInformation", "consent"),
      answerStatus_(Override().value_or(StatusAnswer(Answer<std::string>({"status"}, "NotRequired"),
                                                     ConsentStatus::NotRequired))),
      formAvailable_(Answer<bool>({"formAvailable"}, true)),
      loadError_(ConfiguredError("loadError")) {}

// An empty object is still an error, with code 0 and no message; only an absent or non-object
// entry means none.
std::optional<FormError> ConsentClientStandIn::ConfiguredError(std::string_view name) const {
  const nlohmann::json* error = Find({name});
  if (!error || !error->is_object()) return std::nullopt;
  return FormError{Answer<int>({name, "code"}, 0), Answer<std::string>({name, "message"}, "")};
}

void ConsentClientStandIn::Deliver(std::function<void()> callback) {
  bool main;
  {
    // The flag is copied and the lock released before delivery. In the second branch this thread
    // waits in join while the callback runs, and callbacks lock the same mutex, so holding it
    // would deadlock. There the callback has finished before Deliver returns.
    std::lock_guard lock(mutex_);
    main = mainThread_;
  }
  if (main) {
    Engine::MainThread::Post(std::move(callback));
  } else {
    std::thread other(std::move(callback));
    other.join();
  }
}

void ConsentClientStandIn::RaiseAdEventsOnMainThread(bool value) {
  Record("RaiseAdEventsOnUnityMainThread", {{"value", value}});
  std::lock_guard lock(mutex_);
  mainThread_ = value;
}

void ConsentClientStandIn::Update(const ConsentRequestParameters& request, ErrorCallback onUpdated) {
  Record("Update", {{"TagForUnderAgeOfConsent", request.TagForUnderAgeOfConsent}});
  std::optional<FormError> error = ConfiguredError("updateError");
  std::weak_ptr<bool> alive = alive_;
  Deliver([this, alive, error, onUpdated = std::move(onUpdated)] {
    if (!alive.lock()) return;
    // A failed update leaves the earlier status and form availability as they were. The lock ends
    // before onUpdated, which may therefore ask for the new status.
    if (!error) {
      std::lock_guard lock(mutex_);
      updated_ = true;
      status_ = answerStatus_;
    }
    if (onUpdated) onUpdated(error);
  });
}

ConsentStatus ConsentClientStandIn::GetConsentStatus() {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ConsentClientStandIn::IsConsentFormAvailable() {
  std::lock_guard lock(mutex_);
  return updated_ && formAvailable_;
}

void ConsentClientStandIn::LoadForm(LoadCallback onLoaded) {
  Record("ConsentForm.Load");
  std::weak_ptr<bool> alive = alive_;
  Deliver([this, alive, onLoaded = std::move(onLoaded)] {
    if (!alive.lock()) return;
    std::optional<FormError> error;
    bool available;
    {
      // State is read at delivery, not at the call, so an update delivered in between counts.
      std::lock_guard lock(mutex_);
      error = loadError_;
      available = updated_ && formAvailable_;
    }
    // A configured load error takes precedence over this one. The callback gets either a form or
    // an error, never both.
    if (!error && !available) error = FormError{1, "No form available"};
    std::shared_ptr<ConsentForm> form = error ? nullptr : std::make_shared<ConsentForm>();
    if (onLoaded) onLoaded(std::move(form), error);
  });
}

void ConsentClientStandIn::ShowPrivacyOptionsForm(ErrorCallback onClosed) {
  Record("ShowPrivacyOptionsForm");
  if (std::optional<FormError> error = ConfiguredError("showError")) {
    Deliver([onClosed = std::move(onClosed), error] {
      if (onClosed) onClosed(error);
    });
    return;
  }
  // Form numbers start at 1, so 0 still means that another form is showing. onClosed is moved only
  // when the form is claimed and remains usable for the refusal below.
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    if (shownForm_ == 0) {
      id = shownForm_ = nextForm_++;
      onFormClosed_ = std::move(onClosed);
    }
  }
  if (id == 0) {  // answered outside the lock: Deliver takes it too
    Deliver([onClosed = std::move(onClosed)] {
      if (onClosed) onClosed(FormError{2, "A form is already shown"});
    });
    return;
  }
  // With 0 or less the form stays up until CloseForm is called.
  const int frames = Answer<int>({"closeFormAfterFrames"}, 0);
  if (frames > 0) CountDownClose(frames, id);
}

// Each task posts the next one: 3 runs as 3, 2, 1 and the third task closes the form. The number
// ties the countdown to its form, so one begun for form 1 cannot close form 2.
void ConsentClientStandIn::CountDownClose(int frames, std::uint64_t formId) {
  std::weak_ptr<bool> alive = alive_;
  Engine::MainThread::Post([this, alive, frames, formId] {
    if (!alive.lock()) return;
    {
      std::lock_guard lock(mutex_);
      if (shownForm_ != formId) return;  // closed meanwhile
    }
    if (frames <= 1) CloseForm();
    else CountDownClose(frames - 1, formId);
  });
}

bool ConsentClientStandIn::IsFormShowing() const {
  std::lock_guard lock(mutex_);
  return shownForm_ != 0;
}

bool ConsentClientStandIn::CloseForm() {
  ErrorCallback callback;
  {
    std::lock_guard lock(mutex_);
    if (shownForm_ == 0) return false;
    shownForm_ = 0;
    // Text that names no status counts as Obtained.
    status_ = StatusAnswer(Answer<std::string>({"statusAfterForm"}, "Obtained"), ConsentStatus::Obtained);
    callback = std::move(onFormClosed_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onFormClosed_ = nullptr;
  }
  // Done after the lock is released, since GetConsentStatus takes it.
  Record("UserClosedForm", {{"status", ToString(GetConsentStatus())}});
  // Written before the callback is delivered, so onClosed already finds the new values in the
  // preferences.
  if (const nlohmann::json* values = Find({"deviceValues"}); values && values->is_object())
    for (const auto& [key, value] : values->items()) Native::NativePreferences::Set(key, value);
  Deliver([callback = std::move(callback)] {
    if (callback) callback(std::nullopt);
  });
  return true;
}

void ConsentClientStandIn::SetStatus(ConsentStatus status) {
  std::lock_guard lock(mutex_);
  answerStatus_ = status;
}

void ConsentClientStandIn::SetFormAvailable(bool available) {
  std::lock_guard lock(mutex_);
  formAvailable_ = available;
}

void ConsentClientStandIn::SetLoadError(std::optional<FormError> error) {
  std::lock_guard lock(mutex_);
  loadError_ = std::move(error);
}

std::shared_ptr<ConsentClientStandIn> ConsentControl() {
  return std::dynamic_pointer_cast<ConsentClientStandIn>(Services::Clients::Get<IConsentClient>());
}

PLATFORM_STAND_IN(IConsentClient, ConsentClientStandIn)

}  // namespace Platform::Consent

namespace Platform::Consent {
ENGINE_STATIC_RESET([] { Override().reset(); })
}  // namespace Platform::Consent
