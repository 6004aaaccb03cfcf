/*
 * Obtains the user's consent through the consent client and reports each closed form to analytics.
 * Initialize refreshes the consent status, ShowInitialConsentForm shows the form while consent is
 * still required, and TryShowUpdateConsentForm lets the user change the choice later. The client
 * answers by callback, so each routine sets a flag, makes its request and waits until the handler
 * changes the flag. Form details are held back until the analytics module is ready.
 */
#include "integrations/consent/admob_consent_manager.hpp"

#include <fmt/format.h>

#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/time.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

// The clock starts at construction, so the object is built right before its form is shown.
CmpInfo::CmpInfo(int num) : _realtimeSinceStartup(Engine::Time::realtimeSinceStartup()), _num(num) {}

void CmpInfo::Update(AppUtility& appUtility) {
  _tcfString = appUtility.GetCachedStringValue(TcfStringKey);
  _additionalConsents = appUtility.GetCachedStringValue(AdditionalConsentsKey);
  // Seconds since construction: built at 12.0 and updated at 15.5 gives 3.5.
  _time = Engine::Time::realtimeSinceStartup() - _realtimeSinceStartup;
}

}  // namespace VelmoraSDK::Module::Core

namespace VelmoraSDK::Module::AdMob {

using Platform::Consent::FormError;
using Platform::Consent::ToString;

namespace {
constexpr std::string_view Prefix = "AdMobConsentManager: ";

std::string ErrorParts(const FormError& error) {
  return fmt::format("Code: {0} ", error.ErrorCode) + "Message: " + error.Message + " ";
}
}  // namespace

// The client may be null; the code below checks for it before each use, either directly or through
// ClientHasForm.
AdMobConsentManager::AdMobConsentManager() : _client(Platform::Services::Clients::Get<Platform::Consent::IConsentClient>()) {}

// The module-initialised entry is guarded by _alive; it is left for the
// initialiser to drop, since the initialiser may be gone before this.
AdMobConsentManager::~AdMobConsentManager() = default;

// A client callback that reaches this manager only while it lives.
template <typename Handler>
auto AdMobConsentManager::Guarded(Handler handler) {
  // The weak pointer expires with the manager, so a callback that arrives later is dropped before
  // the raw this is used.
  return [this, alive = std::weak_ptr<bool>(_alive), handler](auto&&... args) {
    if (alive.lock()) (this->*handler)(std::forward<decltype(args)>(args)...);
  };
}

// Without a client the status is Unknown, which makes both form routines end without showing
// anything.
ConsentStatus AdMobConsentManager::Status() { return _client ? _client->GetConsentStatus() : ConsentStatus::Unknown; }

bool AdMobConsentManager::ClientHasForm() { return _client && _client->IsConsentFormAvailable(); }

bool AdMobConsentManager::IsUserConsentMutable() {
  const ConsentStatus status = Status();
  return status == ConsentStatus::Obtained || status == ConsentStatus::Required;
}

Core::Ptr<Core::ICmpAnalytics> AdMobConsentManager::AnalyticsManager() {
  if (!_analyticsManager) _analyticsManager = Velmora::ServiceLocator().ResolveInterface<Core::ICmpAnalytics>();
  return _analyticsManager;
}

// Looked up each time, not kept: the initialiser holds the modules, whose
// services hold this manager.
Core::Ptr<Core::IModulesInitializer> AdMobConsentManager::ModulesInitializer() {
  return Velmora::ServiceLocator().Resolve<Core::IModulesInitializer>();
}

Core::Ptr<Core::IInitObserver> AdMobConsentManager::InitObserver() {
  if (!_initObserver) _initObserver = Velmora::ServiceLocator().Resolve<Core::IInitObserver>();
  return _initObserver;
}

void AdMobConsentManager::ReportTime(std::string_view unit, std::optional<float> start, bool isUserDependent) {
  // An empty start means that nothing was timed, for example because there was no observer.
  if (!start) return;
  if (Core::Ptr<Core::IInitObserver> observer = InitObserver())
    observer->SetModuleUnitInitTime(Core::ModuleType::PrivacyPolicy, std::string(unit), *start, isUserDependent);
}

// Numbering starts at 1, and the stored value is the number of the next form to close.
int AdMobConsentManager::FormNumber() const { return Engine::PlayerPrefs::GetInt(FormNumberKey, 1); }

Engine::Routine AdMobConsentManager::Initialize() {
  if (_isInitialized) co_return;
  // Set before the first wait, so a second call returns at once, even while the first is still
  // waiting for the status.
  _isInitialized = true;
  std::optional<float> start;
  if (Core::Ptr<Core::IInitObserver> observer = InitObserver()) start = observer->CurrentTime();
  Velmora::Logger().LogInfo("Start initializing AdMobConsentManager");
  // Subscribed before the wait below, so that analytics becoming ready during the wait is not
  // missed.
  if (Core::Ptr<Core::IModulesInitializer> modules = ModulesInitializer())
    _moduleInitializedToken = modules->OnModuleInitialized().Add(Guarded(&AdMobConsentManager::OnModuleInitialized));
  if (_client) _client->RaiseAdEventsOnMainThread(true);
  co_await UpdateConsentStatus();
  ReportTime("admob_consent_init_time", start, false);
}

Engine::Routine AdMobConsentManager::UpdateConsentStatus() {
  if (!_isConsentInfoLoading && _client) {
    // Raised before the request: if the client answered inside Update, setting it afterwards would
    // leave the wait below without an end. A second caller sends no request and waits for the
    // first one's answer.
    _isConsentInfoLoading = true;
    Platform::Consent::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    _client->Update(request, Guarded(&AdMobConsentManager::OnInitializeConsentInfo));
  }
  co_await Engine::While([this] { return _isConsentInfoLoading; });
}

void AdMobConsentManager::OnInitializeConsentInfo(std::optional<FormError> error) {
  // Cleared on failure too, otherwise the waiting routines would hang.
  _isConsentInfoLoading = false;
  const std::string head = std::string(Prefix) + "OnInitializeConsentInfo: ";
  if (error)
    Velmora::Logger().LogInfo(head + "Failed with " +
                              fmt::format("ErrorCode: {0} and Message: {1}", error->ErrorCode, error->Message));
  else
    Velmora::Logger().LogInfo(head + fmt::format("Success with Status: {0}", ToString(Status())));
  _isInitialConsentFormPassed = Status() == ConsentStatus::Obtained;
}

Engine::Routine AdMobConsentManager::LoadConsentForm() {
  // Filled only for the first load, so the load time is reported at most once; later loads and
  // callers that join a running one leave it empty.
  std::optional<float> start;
  if (!_isConsentFormLoading && _client) {
    if (_isFirstFormLoading) {
      _isFirstFormLoading = false;
      if (Core::Ptr<Core::IInitObserver> observer = InitObserver()) start = observer->CurrentTime();
    }
    Velmora::Logger().LogInfo(std::string(Prefix) + "Start loading consent form");
    _isConsentFormLoading = true;
    _client->LoadForm(Guarded(&AdMobConsentManager::OnConsentFormLoaded));
  }
  co_await Engine::While([this] { return _isConsentFormLoading; });
  ReportTime("admob_consent_form_load_time", start, false);
}

void AdMobConsentManager::OnConsentFormLoaded(std::shared_ptr<Platform::Consent::ConsentForm> form,
                                              std::optional<FormError> error) {
  // Whatever arrives replaces the earlier form, even null, which is why callers test _consentForm
  // after loading.
  _consentForm = std::move(form);
  _isConsentFormLoading = false;
  const std::string head = std::string(Prefix) + "OnConsentFormLoaded: ";
  const std::string status = fmt::format("ConsentStatus: {0}", ToString(Status()));
  if (error)
    Velmora::Logger().LogInfo(head + "Form failed to load: " + ErrorParts(*error) + status);
  else
    Velmora::Logger().LogInfo(head + "Success with " + status);
}

Engine::Routine AdMobConsentManager::ShowInitialConsentForm() {
  if (Status() != ConsentStatus::Required || _isInitialConsentFormPassed) co_return;
  if (!_consentForm || !ClientHasForm()) co_await LoadConsentForm();
  // Loading may have failed. The passed flag stays false, so a later call can try again.
  if (!_consentForm || !ClientHasForm()) co_return;
  // Taken after loading, so the reported time covers the user's decision and not the download.
  std::optional<float> start;
  if (Core::Ptr<Core::IInitObserver> observer = InitObserver()) start = observer->CurrentTime();
  _currentCmpFormInfo = std::make_unique<Core::CmpInfo>(FormNumber());
  _client->ShowPrivacyOptionsForm(Guarded(&AdMobConsentManager::OnCloseInitialConsentForm));
  co_await Engine::Until([this] { return _isInitialConsentFormPassed; });
  ReportTime("user_consent_time", start, true);
}

void AdMobConsentManager::OnCloseInitialConsentForm(std::optional<FormError> error) {
  // Set even on error, since ShowInitialConsentForm waits for it.
  _isInitialConsentFormPassed = true;
  OnFormClosed("OnCloseInitialConsentForm: ", error);
}

void AdMobConsentManager::OnFormClosed(std::string_view handler, const std::optional<FormError>& error) {
  _onConsentFormClosed.Raise();
  _onConsentStatusUpdate.Raise();
  std::string line = std::string(Prefix) + std::string(handler);
  if (error) line += ErrorParts(*error);
  Velmora::Logger().LogInfo(line + fmt::format("ConsentStatus: {0}", ToString(Status())));
  SendFormInfo();
}

void AdMobConsentManager::TryShowUpdateConsentForm() {
  Core::Ptr<Core::IRoutineRunner> runner = Velmora::ServiceLocator().Resolve<Core::IRoutineRunner>();
  if (!runner) return;
  // Runs on its own; the caller does not wait for the form.
  runner->Run(ShowUpdateConsentForm());
}

Engine::Routine AdMobConsentManager::ShowUpdateConsentForm() {
  // One update form at a time: a repeated request ends here, and every early exit below must clear
  // the flag or no later request would get through.
  if (_isUpdateConsentFormShowing) co_return;
  _isUpdateConsentFormShowing = true;
  if (Status() == ConsentStatus::Unknown) co_await UpdateConsentStatus();
  if (Status() != ConsentStatus::Obtained && Status() != ConsentStatus::Required) {
    _isUpdateConsentFormShowing = false;
    co_return;
  }
  // Loads a fresh form each time, unlike the initial path, which reuses one already at hand.
  co_await LoadConsentForm();
  if (!_consentForm || !ClientHasForm()) {
    // Nothing is shown: a later request may try again.
    _isUpdateConsentFormShowing = false;
    co_return;
  }
  _onConsentFormShowed.Raise();
  if (Core::Ptr<Core::ICmpAnalytics> analytics = AnalyticsManager()) analytics->SendTryShowUpdateCmp(FormNumber());
  // Gets the same number as the event just sent, because the counter moves only when a form
  // closes.
  _currentCmpFormInfo = std::make_unique<Core::CmpInfo>(FormNumber());
  _client->ShowPrivacyOptionsForm(Guarded(&AdMobConsentManager::OnCloseUpdateConsentForm));
  co_await Engine::While([this] { return _isUpdateConsentFormShowing; });
}

void AdMobConsentManager::OnCloseUpdateConsentForm(std::optional<FormError> error) {
  // Cleared before the close events are raised, so their handlers already find no form showing.
  _isUpdateConsentFormShowing = false;
  OnFormClosed("OnCloseUpdateConsentForm: ", error);
}

void AdMobConsentManager::SendFormInfo() {
  if (!_currentCmpFormInfo) return;
  // Moving the info out empties the slot, so one form is reported once.
  std::unique_ptr<Core::CmpInfo> info = std::move(_currentCmpFormInfo);
  if (Core::Ptr<Core::AppUtility> appUtility = Velmora::ServiceLocator().Resolve<Core::AppUtility>())
    info->Update(*appUtility);
  // Advances whether or not analytics is ready: closing form 1 stores 2, which the next form
  // takes.
  Engine::PlayerPrefs::SetInt(FormNumberKey, info->Num() + 1);
  Engine::PlayerPrefs::Save();
  Core::Ptr<Core::IModulesInitializer> modules = ModulesInitializer();
  if (modules && modules->IsModuleInitialized(Core::ModuleType::Analytics)) {
    if (Core::Ptr<Core::ICmpAnalytics> analytics = AnalyticsManager()) analytics->SendCmpClosed(*info);
  } else {
    // One slot: another form closed before analytics is ready replaces this info.
    _cachedCmpFormInfo = std::move(info);
  }
}

void AdMobConsentManager::OnModuleInitialized(Core::ModuleType type) {
  if (type != Core::ModuleType::Analytics) return;
  // Needed only once, so the subscription is dropped before the held info is sent.
  if (Core::Ptr<Core::IModulesInitializer> modules = ModulesInitializer())
    modules->OnModuleInitialized().Remove(_moduleInitializedToken);
  _moduleInitializedToken = {};
  SendCached();
}

void AdMobConsentManager::SendCached() {
  if (!_cachedCmpFormInfo) return;
  std::unique_ptr<Core::CmpInfo> info = std::move(_cachedCmpFormInfo);
  if (Core::Ptr<Core::ICmpAnalytics> analytics = AnalyticsManager()) analytics->SendCmpClosed(*info);
}

void AdMobConfiguration::Configure() {
  Velmora::ServiceLocator().Bind<Core::IConsentManager>().AsSingleton<AdMobConsentManager>(true);
}

// Binds the manager before the first scene, so code running in scenes can resolve it.
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &AdMobConfiguration::Configure)

}  // namespace VelmoraSDK::Module::AdMob
