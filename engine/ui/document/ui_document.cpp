/*
 * Builds a flat list of element descriptions into a live tree and drives its panel from the screen
 * size and the engine's input. The registrations below fill the factory during static
 * initialisation, and CloneTree later asks it for elements by type name. The tree is built on
 * first need, by whichever of rootVisualElement, Layout or Update comes first. Update turns the
 * polled pointer into down, move and up calls against the previous layout, and LateUpdate then
 * lays out anew.
 */
#include "engine/ui/document/ui_document.hpp"

#include <map>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui/screen.hpp"

namespace Engine::UIElements {

ENGINE_REGISTER(ElementDesc, "Engine.UIElements.ElementDesc", "Engine.UIElements",
                .Field("type", &ElementDesc::type)
                .Field("name", &ElementDesc::name)
                .Field("parent", &ElementDesc::parent)
                .Field("classes", &ElementDesc::classes)
                .Field("text", &ElementDesc::text))
ENGINE_REGISTER(VisualTreeAsset, "Engine.UIElements.VisualTreeAsset", "Engine.UIElements",
                .Field("elements", &VisualTreeAsset::elements))
ENGINE_REGISTER(UIDocument, "Engine.UIElements.UIDocument", "Engine.UIElements",
                .Field("sourceAsset", &UIDocument::sourceAsset)
                .Field("readsInput", &UIDocument::readsInput))

ENGINE_UI_ELEMENT("VisualElement", VisualElement)
ENGINE_UI_ELEMENT("Label", Label)
ENGINE_UI_ELEMENT("Button", Button)
ENGINE_UI_ELEMENT("Image", Image)
ENGINE_UI_ELEMENT("ScrollView", ScrollView)

namespace {
std::map<std::string, ElementFactory::Make, std::less<>>& Factories() {
  // Created on the first call, so registrations run by static initialisers elsewhere find a
  // constructed map whatever their order.
  static std::map<std::string, ElementFactory::Make, std::less<>> factories;
  return factories;
}
}  // namespace

bool ElementFactory::Register(std::string type, Make make) {
  // Registering a type again replaces its maker. The result exists so that the macro can
  // initialise a static variable with the call.
  Factories()[std::move(type)] = std::move(make);
  return true;
}

std::shared_ptr<VisualElement> ElementFactory::Create(std::string_view type) {
  auto it = Factories().find(type);
  return it == Factories().end() ? nullptr : it->second();
}

void VisualTreeAsset::CloneTree(VisualElement& root) const {
  std::map<std::string, VisualElement*, std::less<>> byName;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ElementDesc& d = elements[i];
    auto element = ElementFactory::Create(d.type);
    if (!element) {
      Debug::LogError("UI tree " + name() + ": element " + std::to_string(i) + " has the unknown type \"" + d.type + "\"");
      continue;
    }
    VisualElement* parent = &root;
    if (!d.parent.empty()) {
      auto it = byName.find(d.parent);
      // Parents must be listed before their children. An element skipped for any error is not
      // recorded here, so those naming it as parent are skipped too.
      if (it == byName.end()) {
        Debug::LogError("UI tree " + name() + ": element " + std::to_string(i) + " names the unknown parent \"" +
                        d.parent + "\"");
        continue;
      }
      parent = it->second;
    }
    element->SetName(d.name);
    for (auto& c : d.classes) element->AddToClassList(c);
    if (auto* text = dynamic_cast<TextElement*>(element.get()); text && !d.text.empty()) text->SetText(d.text);
    // The first element with a name keeps it; later children naming it go there. This must precede
    // the move below, which empties the pointer.
    if (!d.name.empty()) byName.emplace(d.name, element.get());
    parent->Add(std::move(element));
  }
}

UIDocument::UIDocument() : panel_(std::make_unique<Panel>()) {}
UIDocument::~UIDocument() = default;

VisualElement& UIDocument::rootVisualElement() {
  Build();
  return *root_;
}

void UIDocument::Build() {
  if (built_) return;
  // The asset is read once: a sourceAsset assigned after the first build has no effect.
  built_ = true;
  root_ = std::make_shared<VisualElement>();
  root_->SetName(name() + "-container");
  root_->style().flexGrow = 1.f;
  if (auto* tree = sourceAsset.Get()) tree->CloneTree(*root_);
  // Attached once complete, so attachedToPanel handlers find the authored tree already in place.
  panel_->visualTree().Add(root_);
}

void UIDocument::Layout() {
  Build();
  panel_->SetSize(Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  panel_->Layout();
}

void UIDocument::Update() {
  if (!readsInput) return;
  Build();
  // The first touch, else the mouse's primary button; panel pixels from the top.
  bool held = false;
  Vector2 p{0.f, 0.f};
  if (Input::touchCount() > 0) {
    held = true;
    p = Input::GetTouch(0).position;
  } else {
    held = Input::GetMouseButton(0);
    const Vector3 m = Input::mousePosition();
    p = Vector2(m.x, m.y);
  }
  // Input counts y from the bottom and the panel from the top: on a screen 1920 high, 1900 becomes
  // 20.
  p.y = static_cast<float>(Screen::height()) - p.y;
  if (held && !pointerHeld_) panel_->PointerDown(p);
  else if (held && p != lastPointer_) panel_->PointerMove(p);
  else if (!held && pointerHeld_) panel_->PointerUp(lastPointer_);
  pointerHeld_ = held;
  lastPointer_ = p;
}

void UIDocument::LateUpdate() { Layout(); }

}  // namespace Engine::UIElements
