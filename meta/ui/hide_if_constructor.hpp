#pragma once
// Showing, hiding or locking menu elements by data-model values, authored
// without code: any number of rules combined by one mode, the result pushed
// to any number of processors (scene objects, canvas groups, menus,
// interactable states) whenever it changes.
//
// Rules and processors are polymorphic entries of the content:
//   "_rules": [{"type": "Game.Scripts.Runtime.UI.HideIfConstructor+HideIfValue",
//               "fields": {"_operation": "LowerEquals", "_targetValue": {"_mode": "Value", "_value": 3},
//                          "_value": {"_property": {...}}}}],
//   "_processors": [{"type": "Game.Scripts.Runtime.UI.HideIfConstructor+SceneObjectProcessor",
//                    "fields": {"_target": {"asset": ...}}}]
// A processor without a target is reported when the constructor wakes and
// does nothing. Each constructor works on its own copies of its rules.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/canvas_group.hpp"
#include "meta/common/member_subscription.hpp"

namespace Game::Scripts::Runtime::UI {

// v is the watched value, t the comparison value.
enum class Operation : std::int32_t {
  Higher = 0,       // v > t
  Lower = 1,        // v < t
  Equals = 2,       // v = t
  HigherEquals = 3,  // v >= t
  LowerEquals = 4,  // v <= t
};
ENGINE_ENUM_TYPE(Operation)

// Whether the comparison holds; a value outside the enumeration never does.
bool Holds(Operation operation, std::int32_t value, std::int32_t target);

class HideIfConstructor : public Engine::Component {
  ENGINE_OBJECT(HideIfConstructor, Engine::Component)
 public:
  enum class ProcessorModifier : std::int32_t {
    All = 0,      // hide when every rule says hide (an empty list hides)
    Any = 1,      // hide when some rule says hide
    Nothing = 2,  // hide when not every rule says hide (an empty list shows)
  };

  class HideIfElement {
    ENGINE_TYPE(HideIfElement)
   public:
    virtual ~HideIfElement() = default;
    virtual const Engine::TypeInfo& GetType() const = 0;

    // Start and stop watching the rule's values; each change raises the
    // update request.
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual bool HideState() const = 0;
    // A new rule with the same authored fields and no subscriptions.
    virtual std::shared_ptr<HideIfElement> Clone() const = 0;

    void OnUpdateRequest() const { onUpdateRequest.Raise(); }
    Engine::Event<> onUpdateRequest;
  };

  // Hides while the bool property (inverted: while it is false) is true.
  class HideIfBool final : public HideIfElement {
    ENGINE_TYPE(HideIfBool)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void Subscribe() override;
    void Unsubscribe() override { subscription_.Unsubscribe(); }
    bool HideState() const override { return _value.Value() != _invert; }
    std::shared_ptr<HideIfElement> Clone() const override;

    // Authored.
    Tarnwick::MVVM::Runtime::Property<bool> _value;
    bool _invert = false;

   private:
    MemberSubscription subscription_;
  };

  // Hides while the comparison of the int property with the target (a
  // constant or a property) holds, or inverted, while it does not.
  class HideIfValue final : public HideIfElement {
    ENGINE_TYPE(HideIfValue)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void Subscribe() override;
    void Unsubscribe() override;
    bool HideState() const override { return Holds(_operation, _value.Value(), _targetValue.Value()) != _invert; }
    std::shared_ptr<HideIfElement> Clone() const override;

    // Authored.
    Operation _operation = Operation::LowerEquals;
    Tarnwick::MVVM::Runtime::ValueProvider<std::int32_t> _targetValue{0};
    Tarnwick::MVVM::Runtime::Property<std::int32_t> _value;
    bool _invert = false;

   private:
    MemberSubscription valueSubscription_;
    MemberSubscription targetSubscription_;
  };

  class Processor {
    ENGINE_TYPE(Processor)
   public:
    virtual ~Processor() = default;
    virtual const Engine::TypeInfo& GetType() const = 0;
    virtual void OnHideProcess(bool hide) = 0;
    // Whether the processor has what it acts on.
    virtual bool HasTarget() const = 0;
    void HideProcess(bool hide) { OnHideProcess(hide != _invert); }

    // Authored.
    bool _invert = false;
  };

  // Hidden: deactivated; shown: activated.
  class SceneObjectProcessor final : public Processor {
    ENGINE_TYPE(SceneObjectProcessor)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void OnHideProcess(bool hide) override;
    bool HasTarget() const override { return _target.Get() != nullptr; }
    Engine::Ref<Engine::SceneObject> _target;
  };
  // Hidden: alpha 0 and not interactable; shown: alpha 1 and interactable.
  class CanvasGroupProcessor final : public Processor {
    ENGINE_TYPE(CanvasGroupProcessor)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void OnHideProcess(bool hide) override;
    bool HasTarget() const override { return _canvasGroup.Get() != nullptr; }
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  };
  // Hidden: the menu closes (through its group); shown: it opens.
  class MenuProcessor final : public Processor {
    ENGINE_TYPE(MenuProcessor)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void OnHideProcess(bool hide) override;
    bool HasTarget() const override { return _menu.Get() != nullptr; }
    Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  };
  // Hidden: not interactable; shown: interactable. Alpha is left alone.
  class InteractableProcessor final : public Processor {
    ENGINE_TYPE(InteractableProcessor)
   public:
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    void OnHideProcess(bool hide) override;
    bool HasTarget() const override { return _canvasGroup.Get() != nullptr; }
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  };

  HideIfConstructor() = default;

  // Takes rules of its own: copies of one authored object (a prefab's)
  // would otherwise share their rules and subscriptions. Reports each
  // processor without a target.
  void Awake() override;
  // Subscribes the rules, then pushes the result once.
  void OnEnable() override;
  void OnDisable() override;

  // The rules combined now; a mode outside the enumeration raises
  // ArgumentOutOfRangeError.
  bool IsHide() const;
  // Pushes the result to the processors (and raises onUpdateHideState) when
  // it differs from the last one pushed, or nothing was pushed yet.
  void UpdateState();
  const std::optional<bool>& LastHide() const { return _lastHide; }

  // Raised with the result (never inverted) after each push.
  Engine::Event<bool> onUpdateHideState;

  // Authored.
  std::vector<std::shared_ptr<HideIfElement>> _rules;
  ProcessorModifier _processorModifier = ProcessorModifier::All;
  std::vector<std::shared_ptr<Processor>> _processors;

 private:
  std::optional<bool> _lastHide;  // kept through disable and enable
};
ENGINE_ENUM_TYPE(HideIfConstructor::ProcessorModifier)

}  // namespace Game::Scripts::Runtime::UI
