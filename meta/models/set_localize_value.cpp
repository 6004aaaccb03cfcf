/*
 * Feeds a model property's value into a localized text's parameter, once on enabling and again on
 * each notice from the subscription.
 */
#include "meta/models/set_localize_value.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(SetLocalizeValue, "Game.Scripts.Runtime.SetLocalizeValue", "Game.Scripts.Runtime",
                .Field("_localizationParamsManager", &SetLocalizeValue::_localizationParamsManager)
                .Field("_paramName", &SetLocalizeValue::_paramName)
                .Field("_paramValue", &SetLocalizeValue::_paramValue))

void SetLocalizeValue::OnEnable() {
  if (!subscription_.Subscribe(_paramValue, this, [this] { Push(); })) {
    Engine::Debug::LogError("SetLocalizeValue: the value points at no property; nothing is shown", this);
    return;
  }
  // Shows the current value at once instead of waiting for the first change.
  Push();
}

void SetLocalizeValue::Push() {
  Platform::Localization::LocalizationParamsManager* manager = _localizationParamsManager.Get();
  // Checked on every push, since the manager or the binding may be gone by the time a notice
  // arrives.
  if (!manager || !_paramValue.HasReference()) return;
  manager->SetParameterValue(_paramName, std::to_string(_paramValue.Value()), true);
}

}  // namespace Game::Scripts::Runtime
