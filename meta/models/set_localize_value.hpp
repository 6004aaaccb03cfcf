#pragma once
// Shows an int property as a named parameter of a localised text, from the
// moment it is enabled and on every change.

#include <cstdint>
#include <string>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "meta/common/member_subscription.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime {

class SetLocalizeValue : public Engine::Component {
  ENGINE_OBJECT(SetLocalizeValue, Engine::Component)
 public:
  SetLocalizeValue() = default;
  // An unbound _paramValue is logged and shows nothing.
  void OnEnable() override;
  void OnDisable() override { subscription_.Unsubscribe(); }

  // Authored.
  Engine::Ref<Platform::Localization::LocalizationParamsManager> _localizationParamsManager;
  std::string _paramName;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _paramValue;

 private:
  void Push();
  MemberSubscription subscription_;
};

}  // namespace Game::Scripts::Runtime
