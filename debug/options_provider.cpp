/*
 * Builds the open-panel widget and the header button that toggles it. The button sits in the panel
 * header while this tab is selected and is taken out on deselect. A click adds the widget to the
 * panel's widget content or removes it, and the widget's parent is what tells the two cases apart.
 */
#include "debug/options_provider.hpp"

#include "engine/routine.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER(OptionsProvider, "Tarnwick.Core.Runtime.Debugging.OptionsProvider", "Tarnwick.Core.Runtime")

namespace {
// After the frame's layout has sized the widget: the top-right corner of the container.
Engine::Routine PlaceTopRight(std::weak_ptr<Widgets::OpenDebugPanelWidget> weak) {
  co_await Engine::EndOfFrame{};
  auto widget = weak.lock();
  // The weak pointer and this check cover a widget destroyed or taken off screen before the frame
  // ended.
  if (!widget || !widget->parent()) co_return;
  const float width = widget->parent()->resolvedStyle().width;
  // A container 1920 px wide and a widget 300 px wide give 1920 - 300 - 20 = 1600.
  widget->style().left = UI::Length::Px(width - widget->resolvedStyle().width - 20.f);
  widget->style().top = UI::Length::Px(20.f);
}
}  // namespace

void OptionsProvider::PopulateInternalContent() {
  DebugPanel* panel = LinkedDebugPanel();
  if (!panel) return;
  _openPanelWidget = std::make_shared<Widgets::OpenDebugPanelWidget>(*panel);
  _headerButton = std::make_shared<UI::Button>();
  _headerButton->SetName("OptionsHeader-OpenPanelWidget");
  _headerButton->AddToClassList(StyleClasses::headerButton);
  TryAddAdditionalGroup(*_headerButton);
  _headerButton->clicked.Add(this, [this] {
    DebugPanel* p = LinkedDebugPanel();
    if (!p || !p->WidgetsContent()) return;
    if (!_openPanelWidget->parent()) {
      _headerButton->AddToClassList(StyleClasses::selected);
      p->WidgetsContent()->Add(_openPanelWidget);
      // Started after Add, because the placement needs a parent to measure.
      StartCoroutine(PlaceTopRight(_openPanelWidget));
    } else {
      _headerButton->RemoveFromClassList(StyleClasses::selected);
      _openPanelWidget->RemoveFromHierarchy();
    }
  });
  if (auto tab = panel->TabElements().find(this); tab != panel->TabElements().end()) {
    tab->second->onSelect.Add(this, [this] {
      if (auto* header = LinkedDebugPanel() ? LinkedDebugPanel()->GetContentsHeader() : nullptr)
        header->RightContainer().Add(_headerButton);
    });
    tab->second->onDeselect.Add(this, [this] { _headerButton->RemoveFromHierarchy(); });
  }
}

}  // namespace Tarnwick::Core::Runtime::Debugging
