/*
 * Declares one component that implements both the presenter and the web-view interface, so Show
 * and OpenURL act on the same object with its single view reference. The installer asks for
 * installation only when the core settings select the in-app presenter, and the static
 * configuration step stands apart from both.
 */
#pragma once
// The web-presenter module: replaces the SDK's native web presenter with an
// in-app web view that shows one page at a time.

#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/root_components.hpp"
#include "platform/webview/web_view.hpp"

namespace VelmoraSDK::Module::WebPresenter {

class InAppWebPresenter final : public Engine::Component, public Core::IWebPresenter, public Core::IWebView {
  ENGINE_OBJECT(InAppWebPresenter, Engine::Component)
 public:
  static constexpr std::string_view DoneButtonText = "CLOSE";

  void Show(std::string_view url) override;
  // Refused (logged) while a view is open.
  void OpenURL(std::string_view url) override;
  // Both events are handed out by reference, so listeners attach to this component's own instances
  // and must not use the references after it is gone.
  Engine::Event<>& OnShowed() override { return _onShowed; }
  Engine::Event<>& OnClosed() override { return _onClosed; }

  bool IsWebViewActive() const { return _isWebViewActive; }
  // May be null. The active flag is stored separately from the view, so test this pointer itself
  // before using it.
  Platform::WebView::WebView* View() const { return _presenter.Get(); }

  void Start() override;
  void OnDestroy() override;

 private:
  bool OnViewClosed(Platform::WebView::WebView* view);
  void OnPageLoadFailed(Platform::WebView::WebView* view, int status, const std::string& error);
  void OnScreenSizeChanged(int width, int height);
  void ResetFrame();
  void Unsubscribe();

  Engine::Ref<Platform::WebView::WebView> _presenter;
  Core::Ptr<Core::IScreenOrientationService> _screenOrientationService;
  bool _isWebViewActive = false;
  std::string _url;
  Engine::Event<> _onShowed;
  Engine::Event<> _onClosed;
  // Tokens for the load-failure and size handlers, kept as members so that a later call can name
  // the registrations.
  Engine::EventToken _loadFailedToken;
  Engine::EventToken _sizeToken;
};

class WebPresenterModuleInstaller final : public Core::AbstractModuleInstaller {
 public:
  Core::ModuleType Module() const override { return Core::ModuleType::WebPresenter; }
  Engine::Routine Initialize() override;

 protected:
  void InstallModule() override;
  bool IsModuleNeedToBeInstalled() override { return CoreSettings().UseInAppWebPresenter; }
};

class WebPresenterConfiguration {
 public:
  // Runs after the first scene has loaded.
  static void Configure();
};

}  // namespace VelmoraSDK::Module::WebPresenter
