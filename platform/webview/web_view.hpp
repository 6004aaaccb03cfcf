#pragma once
// The web-view package: a component that shows a web page inside the app,
// with an embedded toolbar, zoom, a should-close request and load-error
// reports. Both notifications arrive on the main thread.
//
// Stand-in answers: platform/web_view.json
//   { "loadFailures": { "<url>": {"status": 404, "error": "Not Found"} } }
// A listed address reports its failure in the frame after Load. The user's
// close (the done button) is UserClose; the view then asks its should-close
// handler and, when allowed, removes itself.

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/math_types.hpp"
#include "platform/services/call_record.hpp"

namespace Platform::WebView {

inline constexpr std::string_view ClientName = "WebView";

class WebView : public Engine::Component {
  ENGINE_OBJECT(WebView, Engine::Component)
 public:
  virtual void SetShowEmbeddedToolbar(bool show) = 0;
  virtual void SetEmbeddedToolbarNavigationButtonsShow(bool show) = 0;
  virtual void SetEmbeddedToolbarDoneButtonText(std::string_view text) = 0;
  virtual void SetEmbeddedToolbarBackgroundColor(const Engine::Color& color) = 0;
  virtual void SetEmbeddedToolbarTextColor(const Engine::Color& color) = 0;
  virtual void SetZoomEnabled(bool enabled) = 0;
  virtual void SetFrame(const Engine::Rect& frame) = 0;
  virtual void Load(std::string_view url) = 0;
  virtual void Show(bool fade) = 0;

  // Asked when the user closes the view; true lets it close. Absent: it closes.
  std::function<bool(WebView*)> OnShouldClose;
  // (view, status code, error text)
  Engine::Event<WebView*, int, std::string> OnPageLoadFailed;
};

// Adds the platform's web view to an object.
WebView* AddWebView(Engine::SceneObject* object);

class StandInWebView final : public WebView {
  ENGINE_OBJECT(StandInWebView, WebView)
 public:
  void SetShowEmbeddedToolbar(bool show) override;
  void SetEmbeddedToolbarNavigationButtonsShow(bool show) override;
  void SetEmbeddedToolbarDoneButtonText(std::string_view text) override;
  void SetEmbeddedToolbarBackgroundColor(const Engine::Color& color) override;
  void SetEmbeddedToolbarTextColor(const Engine::Color& color) override;
  void SetZoomEnabled(bool enabled) override;
  void SetFrame(const Engine::Rect& frame) override;
  void Load(std::string_view url) override;
  void Show(bool fade) override;

  // The user taps the done button; handled on the main thread in the next frame.
  void UserClose();

  bool shown() const { return shown_; }
  const std::string& url() const { return url_; }
  const Engine::Rect& frame() const { return frame_; }

 private:
  void Record(std::string_view method, nlohmann::ordered_json args = nlohmann::ordered_json::object()) const;

  bool shown_ = false;
  std::string url_;
  Engine::Rect frame_;
};

}  // namespace Platform::WebView
