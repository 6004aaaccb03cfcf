#pragma once
// The base of the "Options" tab: it owns the open-panel widget and a header
// button that puts it on screen and takes it off.

#include <memory>

#include "debug/content_provider.hpp"
#include "debug/widgets.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

class OptionsProvider : public ContentProvider, public IInternalContentProvider {
  ENGINE_OBJECT(OptionsProvider, ContentProvider)
 public:
  std::int32_t GetTabPriority() const override { return 100; }
  std::string GetTabName() const override { return "Options"; }
  void PopulateInternalContent() override;

  Widgets::OpenDebugPanelWidget* openPanelWidget() const { return _openPanelWidget.get(); }
  UI::Button* openWidgetHeaderButton() const { return _headerButton.get(); }

 private:
  std::shared_ptr<Widgets::OpenDebugPanelWidget> _openPanelWidget;
  std::shared_ptr<UI::Button> _headerButton;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
