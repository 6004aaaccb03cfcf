/*
 * Shows web pages in a view inside the app and installs itself as the SDK's web presenter. OpenURL
 * adds a view, connects its callbacks, fits it to the screen and marks it active; while that mark
 * is set, further requests are refused. OnViewClosed clears the mark and raises the closed event.
 * The installer swaps the IWebPresenter binding on the SDK's root object, and a load hook hands
 * that installer to the locator.
 */
#include "integrations/webpresenter/in_app_web_presenter.hpp"

#include <fmt/format.h>

#include "engine/player.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::WebPresenter {

ENGINE_REGISTER(InAppWebPresenter, "VelmoraSDK.Module.WebPresenter.InAppWebPresenter",
                "VelmoraSDK.Module.WebPresenter")

using Core::MaskUrl;

void InAppWebPresenter::Show(std::string_view url) {
  _url = std::string(url);
  OpenURL(url);
}

void InAppWebPresenter::OpenURL(std::string_view url) {
  if (_isWebViewActive) {
    Velmora::Logger().LogInfo("Can't open url '" + MaskUrl(url) + "', cause web view already displayed!");
    return;
  }
  Platform::WebView::WebView* view = Platform::WebView::AddWebView(gameObject());
  // The active flag is still false here and no shown event is raised, so a later call can try
  // again.
  if (!view) return;
  _url = std::string(url);
  _presenter = view;
  // Holds a Ref and not a bare this, because the view may close after the presenter is gone; the
  // callback then just returns true.
  view->OnShouldClose = [self = Engine::Ref<InAppWebPresenter>(this)](Platform::WebView::WebView* closing) {
    InAppWebPresenter* presenter = self.Get();
    return presenter ? presenter->OnViewClosed(closing) : true;
  };
  _loadFailedToken = view->OnPageLoadFailed.Add(
      this, [this](Platform::WebView::WebView* v, int status, std::string error) { OnPageLoadFailed(v, status, error); });
  view->SetShowEmbeddedToolbar(true);
  view->SetEmbeddedToolbarNavigationButtonsShow(true);
  view->SetEmbeddedToolbarDoneButtonText(DoneButtonText);
  view->SetEmbeddedToolbarBackgroundColor(Engine::Color(1.f, 1.f, 1.f, 1.f));
  view->SetEmbeddedToolbarTextColor(Engine::Color(0.f, 0.f, 0.f, 1.f));
  view->SetZoomEnabled(true);
  // Needs _presenter, assigned above; without it the call would do nothing.
  ResetFrame();
  view->Load(url);
  view->Show(false);
  // Set before the raise, so a listener that opens another page is refused while this one shows.
  _isWebViewActive = true;
  _onShowed.Raise();
}

void InAppWebPresenter::ResetFrame() {
  if (Platform::WebView::WebView* view = _presenter.Get())
    view->SetFrame(Engine::Rect{0.f, 0.f, static_cast<float>(Engine::Screen::width()),
                                static_cast<float>(Engine::Screen::height())});
}

// Only logs, with the address masked; the view and the active flag stay as they are.
void InAppWebPresenter::OnPageLoadFailed(Platform::WebView::WebView*, int status, const std::string& error) {
  Velmora::Logger().LogInfo(
      fmt::format("URL '{0}' load failed with status '{1}', error: '{2}'", MaskUrl(_url), status, error));
}

// Runs on close and again on destroy. After a close _presenter is empty, so the second run touches
// no view.
void InAppWebPresenter::Unsubscribe() {
  if (Platform::WebView::WebView* view = _presenter.Get()) {
    view->OnShouldClose = nullptr;
    view->OnPageLoadFailed.Remove(_loadFailedToken);
  }
  _loadFailedToken = {};
}

// Unsubscribe comes first because it reaches the view through _presenter. The state is cleared
// before the raise, so a listener may open the next page from the closed event.
bool InAppWebPresenter::OnViewClosed(Platform::WebView::WebView*) {
  Unsubscribe();
  _presenter.Reset();
  _isWebViewActive = false;
  _url.clear();
  _onClosed.Raise();
  return true;
}

void InAppWebPresenter::OnScreenSizeChanged(int, int) {
  if (_isWebViewActive) ResetFrame();
}

void InAppWebPresenter::Start() {
  _screenOrientationService = Velmora::ServiceLocator().Resolve<Core::IScreenOrientationService>();
  // Without the service, an open view keeps the frame it got in OpenURL.
  if (_screenOrientationService)
    _sizeToken = _screenOrientationService->OnScreenSizeChanged().Add(
        this, [this](int width, int height) { OnScreenSizeChanged(width, height); });
}

void InAppWebPresenter::OnDestroy() {
  if (_screenOrientationService) _screenOrientationService->OnScreenSizeChanged().Remove(_sizeToken);
  Unsubscribe();
}

void WebPresenterModuleInstaller::InstallModule() {
  Core::IServiceLocator& locator = ServiceLocator();
  if (Core::Ptr<Core::IWebPresenter> current = locator.Resolve<Core::IWebPresenter>()) {
    locator.UnBind<Core::IWebPresenter>();
    // The interface is not a component type, hence the cast; a presenter that is no component is
    // only unbound. Velmora::WebPresenter() resolves again once its cached presenter is destroyed.
    if (auto* component = dynamic_cast<Engine::Component*>(current.get())) Engine::Destroy(component);
  }
  Engine::SceneObject* root = Velmora::Instance().RootObject();
  if (!root) return;
  auto* presenter = root->AddComponent<InAppWebPresenter>();
  locator.Bind<Core::IWebPresenter>().FromInstance(static_cast<Core::IWebPresenter*>(presenter));
}

// InstallModule has done all the work, so the module reports itself initialized without waiting.
Engine::Routine WebPresenterModuleInstaller::Initialize() {
  SetInitialized(true);
  co_return;
}

void WebPresenterConfiguration::Configure() {
  // Creates the locator if this is its first use.
  Velmora::ServiceLocator().AddInstaller(std::make_shared<WebPresenterModuleInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterFirstScene, &WebPresenterConfiguration::Configure)

}  // namespace VelmoraSDK::Module::WebPresenter
