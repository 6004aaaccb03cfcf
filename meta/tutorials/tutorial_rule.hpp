#pragma once
// Conditions a tutorial tracks while it is enabled: each says whether the
// tutorial should show now, and reports a changed verdict on its own.

#include <memory>

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "engine/type_builder.hpp"
#include "meta/ui/hide_if_constructor.hpp"

namespace Game::Scripts::Runtime::Tutorials {

class TutorialRule {
  ENGINE_TYPE(TutorialRule)
 public:
  virtual ~TutorialRule() = default;
  virtual const Engine::TypeInfo& GetType() const = 0;

  virtual bool Pass() const = 0;
  virtual void Track() = 0;
  virtual void Untrack() = 0;
  // A new rule with the same authored fields and nothing tracked: copies of
  // one authored object would otherwise share their rules' subscriptions.
  virtual std::shared_ptr<TutorialRule> Clone() const = 0;

  void UpdateRequest(bool state) { onUpdateState.Raise(state); }
  Engine::Event<bool> onUpdateState;
};

// Follows a visibility rule of the interface: passes while it hides (with
// _invert, while it shows).
class HideIfValueRef final : public TutorialRule {
  ENGINE_TYPE(HideIfValueRef)
 public:
  HideIfValueRef() = default;
  HideIfValueRef(const HideIfValueRef&) = delete;
  HideIfValueRef& operator=(const HideIfValueRef&) = delete;
  ~HideIfValueRef() override { Untrack(); }

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  // A rule without its visibility component never passes.
  bool Pass() const override;
  void Track() override;
  void Untrack() override;
  std::shared_ptr<TutorialRule> Clone() const override;

  // Authored.
  bool _invert = false;
  Engine::Ref<UI::HideIfConstructor> _component;

 private:
  Engine::Ref<UI::HideIfConstructor> tracked_;
  Engine::EventToken token_{};
};

}  // namespace Game::Scripts::Runtime::Tutorials
