/*
 * Implements the web view as a component that shows no page but records each call and keeps the
 * address, frame and shown state for reading back. Load failures and the user's close are posted
 * to the main-thread queue, so handlers run after the calling method has returned. Posted work
 * holds an Engine::Ref and looks the view up again, since it may be gone by then.
 */
#include "platform/webview/web_view.hpp"

#include "engine/main_thread.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::WebView {

ENGINE_REGISTER(WebView, "Platform.WebView.WebView", "Platform")
ENGINE_REGISTER(StandInWebView, "Platform.WebView.StandInWebView", "Platform")

namespace {
// Four plain numbers in braces become a JSON array, so opaque red is written as [1, 0, 0, 1].
nlohmann::ordered_json ColorJson(const Engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

// A null object gives null and records nothing. Otherwise the component is added first, then the
// call is recorded with the object's name.
WebView* AddWebView(Engine::SceneObject* object) {
  if (!object) return nullptr;
  WebView* view = object->AddComponent<StandInWebView>();
  Services::ServiceCall call;
  call.client = std::string(ClientName);
  call.method = "AddComponent";
  call.args = {{"object", object->name()}};
  Services::CallRecord::Add(std::move(call));
  return view;
}

void StandInWebView::Record(std::string_view method, nlohmann::ordered_json args) const {
  Services::ServiceCall call;
  call.client = std::string(ClientName);
  call.method = std::string(method);
  call.args = std::move(args);
  Services::CallRecord::Add(std::move(call));
}

void StandInWebView::SetShowEmbeddedToolbar(bool show) { Record("SetShowEmbeddedToolbar", {{"show", show}}); }
void StandInWebView::SetEmbeddedToolbarNavigationButtonsShow(bool show) {
  Record("SetEmbeddedToolbarNavigationButtonsShow", {{"show", show}});
}
void StandInWebView::SetEmbeddedToolbarDoneButtonText(std::string_view text) {
  Record("SetEmbeddedToolbarDoneButtonText", {{"text", text}});
}
void StandInWebView::SetEmbeddedToolbarBackgroundColor(const Engine::Color& color) {
  Record("SetEmbeddedToolbarBackgroundColor", {{"color", ColorJson(color)}});
}
void StandInWebView::SetEmbeddedToolbarTextColor(const Engine::Color& color) {
  Record("SetEmbeddedToolbarTextColor", {{"color", ColorJson(color)}});
}
void StandInWebView::SetZoomEnabled(bool enabled) { Record("SetZoomEnabled", {{"enabled", enabled}}); }
void StandInWebView::SetFrame(const Engine::Rect& frame) {
  frame_ = frame;
  Record("SetFrame", {{"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}});
}

void StandInWebView::Load(std::string_view url) {
  url_ = std::string(url);
  Record("Load", {{"url", url}});
  // Read again on each Load, so a changed answers file takes effect at the next call. Addresses
  // are compared exactly as passed, without normalising.
  const nlohmann::json answers = Services::StandIn::LoadConfig("web_view");
  auto failures = answers.find("loadFailures");
  if (failures == answers.end() || !failures->is_object()) return;
  auto failure = failures->find(url_);
  if (failure == failures->end() || !failure->is_object()) return;
  // A missing status is reported as 0 and a missing error as an empty text.
  const int status = failure->value("status", 0);
  const std::string error = failure->value("error", std::string());
  Engine::Ref<StandInWebView> self(this);
  Engine::MainThread::Post([self, status, error] {
    if (StandInWebView* view = self.Get()) view->OnPageLoadFailed.Raise(view, status, error);
  });
}

void StandInWebView::Show(bool fade) {
  shown_ = true;
  Record("Show", {{"fade", fade}});
}

// Runs the whole close in one posted step: record the question, ask the handler, then hide and
// destroy. A refusal leaves the view shown and attached, with "ShouldClose" recorded but no
// "Closed".
void StandInWebView::UserClose() {
  Engine::Ref<StandInWebView> self(this);
  Engine::MainThread::Post([self] {
    StandInWebView* view = self.Get();
    if (!view) return;
    view->Record("ShouldClose");
    // The handler is tested first because calling an empty std::function throws.
    const bool allowed = !view->OnShouldClose || view->OnShouldClose(view);
    if (!allowed) return;
    // State and record are updated before Destroy, while the view is certain to be usable.
    view->shown_ = false;
    view->Record("Closed");
    Engine::Destroy(view);
  });
}

}  // namespace Platform::WebView
