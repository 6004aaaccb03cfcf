/*
 * Acceptance lives in two integer settings, and these link the coroutine that waits for the user
 * to the window that collects the answer: the window's controller writes them through the service,
 * and ShowGdpr polls them until nothing is due. The installer binds the settings section in its
 * constructor, binds the service when it is installed, and then awaits InitializeGDPR, which looks
 * up the consent manager that decides whether a TCF choice is due. The facade at the end keeps its
 * own cached pointers and its own event, so game code can subscribe before a consent manager is
 * resolved.
 */
#include "integrations/privacy/privacy_policy.hpp"

#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/privacy/privacy_window.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::PrivacyPolicy {

// The set is built once, on the first call, and lives until the program ends. The window
// controller relies on that, because it keeps a plain pointer to the set when no other one is
// registered.
const Core::PrivacyPolicyTexts& PrivacyPolicyConstants::DefaultTexts() {
  static const Core::PrivacyPolicyTexts texts = [] {
    Core::PrivacyPolicyTexts t;
    t.Header = "Thanks for choosing this game";
    t.DefaultDescription =
        "Please read our Terms of Use, which sets out the terms of use of this game, and our Privacy Policy, which "
        "explains what information of yours we process, how we process your information, the privacy rights "
        "available to you, and instructions on exercising such privacy rights.\n\nBy tapping the \u201CContinue\u201D "
        "button, you confirm that you acknowledge and accept our Terms of Use and Privacy Policy.";
    t.TcfDescription =
        "Please read our Terms of Use, which sets out the terms of use of this game, and our Privacy Policy, which "
        "explains what information of yours we process, how we process your information, the privacy rights "
        "available to you, and instructions on exercising such privacy rights.\n\nTap the \u201CContinue\u201D "
        "button to select your privacy choices before you start the game. You can change your selection later in "
        "the Privacy Settings section in the game settings menu.\n\nBy tapping the \u201CContinue\u201D button and "
        "setting up your privacy choices, you confirm that you acknowledge and accept our Terms of Use and Privacy "
        "Policy.";
    // Shown to a user whose ordinary acceptance is already stored but for whom a TCF choice is now
    // due; TcfDescription serves the user who has accepted neither.
    t.DefaultToTcfDescription =
        "To be consistent with data protection laws in the EU, we are asking you to take a moment to review our "
        "Terms of Use, which sets out the terms of use of this game, and our Privacy Policy, which explains what "
        "information of yours we process, how we process your information, the privacy rights available to you, "
        "and instructions on exercising such privacy rights.\n\nTap the \u201CContinue\u201D button to select your "
        "privacy choices before you start the game. You can change your selection later in the Privacy Settings "
        "section in the game settings menu.\n\nBy tapping the \u201CContinue\u201D button and setting up your "
        "privacy choices, you confirm that you acknowledge and accept our Terms of Use and Privacy Policy.";
    t.PrivacyPolicyLinkText = "Privacy Policy";
    t.TermsOfUseLinkText = "Terms of Use";
    t.AcceptButton = "Continue";
    return t;
  }();
  return texts;
}

// Only the settings section is fetched here. The consent manager, web presenter and init observer
// stay null until InitializeGDPR looks them up, and until then IsTcfGdprNeeded returns false.
void PrivacyPolicyService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  _privacyPolicySettings = serviceLocator.Resolve<Core::PrivacyPolicySettings>();
}

namespace {
// The link getters return references, so the fallback needs a string that outlives the call; a
// temporary would leave the caller with a dangling reference.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}
}  // namespace

const std::string& PrivacyPolicyService::PrivacyPolicyLink() const {
  return _privacyPolicySettings ? _privacyPolicySettings->_androidPrivacyPolicyLink : Empty();
}

const std::string& PrivacyPolicyService::TermsOfUseLink() const {
  return _privacyPolicySettings ? _privacyPolicySettings->_androidTermsLink : Empty();
}

// A key that was never written reads as 0, so a fresh install counts as not accepted. Any non-zero
// value counts as accepted.
bool PrivacyPolicyService::IsGdprAccepted() const {
  return Engine::PlayerPrefs::GetInt(PrivacyPolicyConstants::GdprKey, 0) != 0;
}

bool PrivacyPolicyService::IsTcfGdprAccepted() const {
  return Engine::PlayerPrefs::GetInt(PrivacyPolicyConstants::TcfGdprKey, 0) != 0;
}

// A TCF choice is due while its flag is unset and the consent manager reports the consent as
// mutable. Once the flag is stored the manager is no longer asked, and without a manager the
// answer is false, so ShowGdpr then waits for the ordinary acceptance alone.
bool PrivacyPolicyService::IsTcfGdprNeeded() {
  if (IsTcfGdprAccepted() || !_consentManager) return false;
  return _consentManager->IsUserConsentMutable();
}

// Saved at once, so the answer does not depend on a later save. Setting this flag also lets the
// wait in ShowGdpr end, provided no TCF choice is still due.
void PrivacyPolicyService::AcceptPrivacyPolicy() {
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::GdprKey, 1);
  Engine::PlayerPrefs::Save();
}

void PrivacyPolicyService::AcceptTcfPrivacyPolicy() {
  Engine::PlayerPrefs::SetInt(PrivacyPolicyConstants::TcfGdprKey, 1);
  Engine::PlayerPrefs::Save();
}

// The presenter found by InitializeGDPR is preferred. Before that has run, or when the container
// has none, the SDK's own presenter is tried, and with neither the call does nothing.
void PrivacyPolicyService::Open(const std::string& link) {
  Core::Ptr<Core::IWebPresenter> presenter = _webPresenter ? _webPresenter : Velmora::WebPresenter();
  if (presenter) presenter->Show(link);
}

void PrivacyPolicyService::OpenPrivacyPolicyLink() { Open(PrivacyPolicyLink()); }
void PrivacyPolicyService::OpenTermsOfUseLink() { Open(TermsOfUseLink()); }

// The services are looked up first, because ShowGdpr and the TCF check read these members. Without
// a consent manager the sequence is just the privacy window.
Engine::Routine PrivacyPolicyService::InitializeGDPR() {
  Core::ServiceLocator& locator = Velmora::ServiceLocator();
  _consentManager = locator.Resolve<Core::IConsentManager>();
  _webPresenter = locator.Resolve<Core::IWebPresenter>();
  _initObserver = locator.Resolve<Core::IInitObserver>();
  if (!_consentManager) {
    co_await ShowGdpr();
    co_return;
  }
  // The manager is initialised before its consent state is read, both here and through
  // IsTcfGdprNeeded inside ShowGdpr.
  co_await _consentManager->Initialize();
  // The form load is handed to the runner and not awaited, so it can proceed while the user is
  // still reading the privacy window. The manager's own form is requested only after ShowGdpr has
  // finished.
  if (_consentManager->IsUserConsentMutable())
    if (Core::Ptr<Core::IRoutineRunner> runner = locator.Resolve<Core::IRoutineRunner>())
      runner->Run(_consentManager->LoadConsentForm());
  co_await ShowGdpr();
  co_await _consentManager->ShowInitialConsentForm();
}

// The window only writes flags; this routine owns its lifetime, creating it, waiting on the flags
// and destroying it.
Engine::Routine PrivacyPolicyService::ShowGdpr() {
  // With the ordinary flag at 1, the TCF flag at 0 and a mutable consent, the second test fails
  // and the window is shown again to a user who had already accepted. With both flags at 1 the
  // routine ends here and no time is recorded.
  if (IsGdprAccepted() && !IsTcfGdprNeeded()) co_return;
  Velmora::Logger().LogInfo("Request GDPR");
  const float start = _initObserver ? _initObserver->CurrentTime() : 0.f;
  Engine::Prefab* windowTemplate = _privacyPolicySettings ? _privacyPolicySettings->_privacyPolicyTemplate.Get() : nullptr;
  Engine::SceneObject* window = windowTemplate ? Engine::Instantiate(windowTemplate) : nullptr;
  // The controller is what turns a tap into stored flags. Without one the wait below could not be
  // ended by this window, so the instance is destroyed and the routine returns, letting start-up
  // go on with nothing accepted.
  if (!window || !window->GetComponentInChildren<PrivacyPolicyController>(true)) {
    if (window) Engine::Destroy(window);
    Velmora::Logger().LogError("The privacy window template is missing or has no PrivacyPolicyController");
    co_return;
  }
  // Scene loads meanwhile must not take the window the user still has to answer.
  Engine::DontDestroyOnLoad(window);
  // The wait can span many frames, so the window is held through a Ref and looked up again
  // afterwards instead of trusting the raw pointer.
  Engine::Ref<Engine::SceneObject> shown = window;
  // The condition is the exact opposite of the one that lets the routine go on at the top.
  // Acceptance through any caller of the service ends the wait, not just a tap in this window.
  co_await Engine::Until([this] { return IsGdprAccepted() && !IsTcfGdprNeeded(); });
  if (Engine::SceneObject* w = shown.Get()) Engine::Destroy(w);
  if (_initObserver)
    _initObserver->SetModuleUnitInitTime(Core::ModuleType::PrivacyPolicy, "user_gdpr_time", start, true);
}

// Into makes a pointer to the section inside the settings object, so no copy is made. Without
// settings a default-constructed section is bound instead, so the service still has something to
// resolve.
PrivacyPolicyModuleInstaller::PrivacyPolicyModuleInstaller() {
  Core::Settings* settings = Velmora::Settings();
  privacyPolicySettings = settings ? Core::Ptr<Core::PrivacyPolicySettings>::Into(settings, &settings->PrivacyPolicySettings)
                                   : Core::Ptr<Core::PrivacyPolicySettings>(std::make_shared<Core::PrivacyPolicySettings>());
  Velmora::ServiceLocator().Bind<Core::PrivacyPolicySettings>().FromInstance(privacyPolicySettings);
}

void PrivacyPolicyModuleInstaller::InstallModule() {
  ServiceLocator().Bind<IPrivacyPolicyService>().AsSingleton<PrivacyPolicyService>(true);
}

// The service is resolved on the first run and kept. If none is bound, the routine finishes
// without showing anything.
Engine::Routine PrivacyPolicyModuleInstaller::Initialize() {
  if (!privacyPolicyService) privacyPolicyService = ServiceLocator().Resolve<IPrivacyPolicyService>();
  if (privacyPolicyService) co_await privacyPolicyService->InitializeGDPR();
}

void PrivacyPolicyConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<PrivacyPolicyModuleInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterFirstScene, &PrivacyPolicyConfiguration::Configure)

void PrivacyPolicyExtensions::SetPrivacyPolicyTexts(Core::Configuration&,
                                                    std::shared_ptr<Core::PrivacyPolicyTexts> texts) {
  // A null set is ignored, leaving whatever is registered in place. An existing set is filled in
  // place rather than replaced, so a pointer already taken to it stays valid.
  if (!texts) return;
  Core::ServiceLocator& locator = Velmora::ServiceLocator();
  if (Core::Ptr<Core::PrivacyPolicyTexts> registered = locator.Resolve<Core::PrivacyPolicyTexts>())
    registered->FillTexts(*texts);
  else
    locator.Bind<Core::PrivacyPolicyTexts>().FromInstance(std::move(texts));
}

}  // namespace VelmoraSDK::Module::PrivacyPolicy

namespace VelmoraSDK {

using Module::PrivacyPolicy::IPrivacyPolicyService;

namespace {

// The state behind the static facade. The event belongs to the facade and not to the consent
// manager, so its subscribers need no manager to exist when they subscribe.
struct FacadeState {
  Module::Core::Ptr<Module::Core::IConsentManager> consentManager;
  Module::Core::Ptr<IPrivacyPolicyService> service;
  Engine::Event<> onConsentFormClosed;
};

FacadeState& F() {
  static FacadeState s;
  return s;
}

// Only a successful lookup is cached: while the container has no manager each call asks again, so
// an early call does not fix the result at null. Service() works the same way.
Module::Core::IConsentManager* ConsentManager() {
  FacadeState& s = F();
  if (!s.consentManager) s.consentManager = Velmora::ServiceLocator().Resolve<Module::Core::IConsentManager>();
  return s.consentManager.get();
}

IPrivacyPolicyService* Service() {
  FacadeState& s = F();
  if (!s.service) s.service = Velmora::ServiceLocator().Resolve<IPrivacyPolicyService>();
  return s.service.get();
}

}  // namespace

Engine::Event<>& VelmoraPrivacyPolicy::OnConsentFormClosed() { return F().onConsentFormClosed; }

bool VelmoraPrivacyPolicy::IsConsentFormAvailable() {
  Module::Core::IConsentManager* manager = ConsentManager();
  return manager && manager->IsConsentFormAvailable();
}

void VelmoraPrivacyPolicy::ShowUpdateConsentForm() {
  if (Module::Core::IConsentManager* manager = ConsentManager()) manager->TryShowUpdateConsentForm();
}

void VelmoraPrivacyPolicy::ResetConsentFormStatus() {
  if (Module::Core::IConsentManager* manager = ConsentManager()) manager->ResetConsentStatus();
}

void VelmoraPrivacyPolicy::ShowPrivacyPolicy() {
  if (IPrivacyPolicyService* service = Service()) service->OpenPrivacyPolicyLink();
}

void VelmoraPrivacyPolicy::ShowTermsOfUse() {
  if (IPrivacyPolicyService* service = Service()) service->OpenTermsOfUseLink();
}

// The manager is looked up only when initialisation starts, not when this hook runs before the
// first scene. From then on its closing event is passed on to the facade's event, which is fetched
// through F() at the time of each notice.
void VelmoraPrivacyPolicy::Subscribe() {
  Velmora::OnInitializationStarted().Add([] {
    Module::Core::IConsentManager* manager = ConsentManager();
    if (!manager) return;
    manager->OnConsentFormClosed().Add([] {
      Velmora::Logger().LogInfo("CMP form closed.");
      F().onConsentFormClosed.Raise();
    });
  });
}

// Dropping the cached pointers makes the next call resolve them again, so the facade does not hold
// on to services from an earlier run.
void VelmoraPrivacyPolicy::Reset() {
  FacadeState& s = F();
  s.consentManager = nullptr;
  s.service = nullptr;
  s.onConsentFormClosed.Clear();
}

ENGINE_STATIC_RESET(&VelmoraPrivacyPolicy::Reset)
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &VelmoraPrivacyPolicy::Subscribe)

}  // namespace VelmoraSDK
