/*
 * Moves remote texts into the typed properties of a data model. At start the model is reset, the
 * presets and then the force-disabled presets are written, and after that the manager subscribes
 * to remote updates, handling one at once if values are already there. An update walks the
 * supported properties, asks for a text per remote key, parses it by the property's type and
 * writes the result. The values read pass the white list on their way to analytics, and the ready
 * flag is set last.
 */
#include "integrations/game/ab_tests_manager.hpp"

#include <fmt/format.h>

#include "binding/models/collection_property.hpp"
#include "engine/player.hpp"
#include "integrations/game/analytics_manager.hpp"

namespace Game::Scripts::Integrations {

using Tarnwick::MVVM::Runtime::DataModel;
using Tarnwick::MVVM::Runtime::DataModelProperty;
using VelmoraSDK::Module::Analytics::EventValue;

ENGINE_REGISTER(IModelValue, "Game.Scripts.Integrations.IModelValue", "Game.Scripts.Integrations")
ENGINE_REGISTER(IntValue, "Game.Scripts.Integrations.IntValue", "Game.Scripts.Integrations",
                .Base<AbGroupEntry<std::int32_t>>())
ENGINE_REGISTER(FloatValue, "Game.Scripts.Integrations.FloatValue", "Game.Scripts.Integrations",
                .Base<AbGroupEntry<float>>())
ENGINE_REGISTER(BoolValue, "Game.Scripts.Integrations.BoolValue", "Game.Scripts.Integrations",
                .Base<AbGroupEntry<bool>>())
ENGINE_REGISTER(StringValue, "Game.Scripts.Integrations.StringValue", "Game.Scripts.Integrations",
                .Base<AbGroupEntry<std::string>>())
ENGINE_REGISTER(CurveValue, "Game.Scripts.Integrations.CurveValue", "Game.Scripts.Integrations",
                .Base<AbGroupEntry<Engine::AnimationCurve>>())
ENGINE_REGISTER(DefaultValueEntry, "Game.Scripts.Integrations.DefaultValueEntry", "Game.Scripts.Integrations",
                .Field("_value", &DefaultValueEntry::_value))
ENGINE_REGISTER(OndrixFilter, "Game.Scripts.Integrations.OndrixFilter", "Game.Scripts.Integrations",
                .Field("GUID", &OndrixFilter::GUID))
ENGINE_REGISTER(ABTestsManager, "Game.Scripts.Integrations.ABTestsManager", "Game.Scripts.Integrations",
                .Field("_model", &ABTestsManager::_model)
                .Field("_defaultValuesSetter", &ABTestsManager::_defaultValuesSetter)
                .Field("_androidForceDisable", &ABTestsManager::_androidForceDisable)
                .Field("_iosForceDisable", &ABTestsManager::_iosForceDisable)
                .Field("_ondrixWhiteList", &ABTestsManager::_ondrixWhiteList))

std::string MemberGUID(const Tarnwick::MVVM::Runtime::DataModelMemberReference& reference) {
  auto member = reference.Reference();
  // An unbound reference and a member with an empty GUID give the same marker, so callers get a
  // non-empty text but cannot tell the two cases apart.
  if (!member || member->GUID().empty()) return std::string(IModelValue::NoGUID);
  return member->GUID();
}

namespace {

// Remote texts are outside input: a log line shows only their start.
constexpr std::size_t kLoggedTextLength = 200;
// The limit counts bytes, and a shorter text comes back whole. The result is a view into the
// caller's text and must not outlive it.
std::string_view Shown(std::string_view text) { return text.substr(0, kLoggedTextLength); }

std::string ValueText(const Engine::Value& value) {
  if (value.Is<std::int32_t>()) return std::to_string(value.As<std::int32_t>());
  if (value.Is<float>()) return fmt::format("{}", value.As<float>());
  if (value.Is<bool>()) return value.As<bool>() ? "True" : "False";
  if (value.Is<std::string>()) return std::string(Shown(value.As<std::string>()));
  // Reached by an empty value and by types without a text form here, such as a curve.
  return "none";
}

Engine::Value ToEngineValue(const ParamValue& value) {
  // The visitor runs with the alternative's own static type, so an int is wrapped as an int and a
  // float as a float.
  return std::visit([](const auto& v) { return Engine::ToValue(v); }, value);
}

EventValue ToEventValue(const ParamValue& value) {
  switch (TypeOf(value)) {
    case ParamType::Int: return EventValue(std::get<std::int32_t>(value));
    case ParamType::Bool: return EventValue(std::get<bool>(value));
    case ParamType::Float: return EventValue(std::get<float>(value));
    case ParamType::String: return EventValue(std::get<std::string>(value));
    // A curve ends up here: it is written to its property like the other types, but its entry
    // among the received values is an empty EventValue.
    default: return EventValue();
  }
}

}  // namespace

ParamType ABTestsManager::SupportedType(const DataModelProperty<>& property) {
  // Types are compared by the address of their TypeInfo, which relies on TypeOf giving the same
  // object for a type on every call.
  const Engine::TypeInfo& type = property.GetGenericType();
  if (&type == &Engine::TypeOf<std::int32_t>()) return ParamType::Int;
  if (&type == &Engine::TypeOf<float>()) return ParamType::Float;
  if (&type == &Engine::TypeOf<bool>()) return ParamType::Bool;
  if (&type == &Engine::TypeOf<std::string>()) return ParamType::String;
  if (&type == &Engine::TypeOf<Engine::AnimationCurve>()) return ParamType::Curve;
  return ParamType::None;
}

std::vector<DataModelProperty<>*> ABTestsManager::EnumerateValidModelProperties(DataModel& model, bool logErrors) {
  std::vector<DataModelProperty<>*> out;
  for (const auto& member : model) {
    auto* property = dynamic_cast<DataModelProperty<>*>(member.get());
    // Members that are not properties, and collections, are passed over silently even with
    // logErrors; the error is kept for single values of an unsupported type.
    if (!property || dynamic_cast<Tarnwick::MVVM::Runtime::IDataModelCollectionProperty<>*>(member.get())) continue;
    if (SupportedType(*property) == ParamType::None) {
      if (logErrors)
        Engine::Debug::LogError(fmt::format(fmt::runtime(UnsupportedTypeLine), property->ToString(),
                                            property->GetGenericType().fullName,
                                            ParamValueReader::SupportedTypesString()));
      continue;
    }
    out.push_back(property);
  }
  return out;
}

std::vector<std::string> ABTestsManager::SplitGuids(std::string_view guid) {
  std::vector<std::string> keys;
  while (!guid.empty()) {
    const std::size_t bar = guid.find(KeySeparator);
    const std::string_view piece = guid.substr(0, bar);
    if (!piece.empty()) keys.emplace_back(piece);
    // Must come before the prefix is removed: npos + 1 wraps to 0, so the last piece would be read
    // forever. "a||b" gives the pieces "a", "" and "b", of which "a" and "b" are kept.
    if (bar == std::string_view::npos) break;
    guid.remove_prefix(bar + 1);
  }
  return keys;
}

void ABTestsManager::LoadFromGA(DataModel& model, const std::set<std::string>& forceDisabledGUIDs,
                                EventProperties& receivedValues) {
  Engine::Debug::Log(std::string(LoadLine));
  auto client = Platform::Services::Clients::Get<Platform::GameAnalytics::IGameAnalyticsClient>();
  if (!client) return;
  for (DataModelProperty<>* property : EnumerateValidModelProperties(model, true)) {
    // Blocking goes by the whole GUID, so a force-disabled "inter_a|inter_b" keeps both keys from
    // being requested.
    if (!property->SaveState() || forceDisabledGUIDs.count(property->GUID())) continue;
    const ParamType type = SupportedType(*property);
    // The keys of one property are read in order and write to the same place. If inter_a gives 3
    // and inter_b gives 5, the property ends at 5 while receivedValues holds both.
    for (const std::string& key : SplitGuids(property->GUID())) {
      const std::string text = client->GetRemoteConfigsValueAsString(key, "");
      // The empty fallback stands for a missing value, so a remote text that is really empty is
      // treated the same way and the property keeps what it has.
      if (text.empty()) {
        Engine::Debug::Log(fmt::format(fmt::runtime(MissingValueLine), key, property->ToString(),
                                       ValueText(property->ObjectValue())));
        continue;
      }
      Engine::Debug::Log(fmt::format(fmt::runtime(ReceivedLine), key, Shown(text)));
      std::optional<ParamValue> value;
      if (!TryParse(type, text, value, true)) continue;
      // A listener's failure must not stop the other keys: the value is in place.
      try {
        property->SetObjectValue(ToEngineValue(*value));
      } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
      }
      // Placed after the catch so that a value is still reported when a listener threw. A text
      // that failed to parse does not get this far.
      receivedValues.Set(key, ToEventValue(*value));
    }
  }
}

void ABTestsManager::Init(IntegrationManager&) {
  if (DataModel* model = _model.Get()) model->SetDefaultState();
  else Engine::Debug::LogWarning(std::string(NoModelLine));
  // The order decides who wins: a preset of 3 followed by a force-disabled preset of 0 leaves 0,
  // and the later remote values skip that property.
  for (const DefaultValueEntry& entry : _defaultValuesSetter) entry.Apply();
  for (const DefaultValueEntry& entry : GetPlatformForceDisable()) entry.Apply();
  gameAnalytics = Platform::Services::Clients::Get<Platform::GameAnalytics::IGameAnalyticsClient>();
  // Without a client the presets stay in force and IsRemoteConfigsReady remains false.
  if (!gameAnalytics) return;
  remoteConfigsToken = gameAnalytics->OnRemoteConfigsUpdated.Add(this, [this] { OnRemoteConfigsUpdated(); });
  // The SDK may start before this scene loads (from the preloading scene):
  // values that arrived already are read now.
  if (gameAnalytics->IsRemoteConfigsReady()) OnRemoteConfigsUpdated();
}

void ABTestsManager::OnDestroy() {
  // The handler captures this, so it has to be removed before the manager goes. The pointer kept
  // since Init is used, not a new lookup, so that the removal reaches the client that was
  // subscribed to.
  if (gameAnalytics) gameAnalytics->OnRemoteConfigsUpdated.Remove(remoteConfigsToken);
  gameAnalytics.reset();
}

void ABTestsManager::OnRemoteConfigsUpdated() {
  std::set<std::string> forceDisabled;
  for (const DefaultValueEntry& entry : GetPlatformForceDisable()) forceDisabled.insert(entry.GUID());
  EventProperties received;
  if (DataModel* model = _model.Get()) LoadFromGA(*model, forceDisabled, received);
  EventProperties kept;
  for (const auto& [key, value] : received) {
    for (const OndrixFilter& filter : _ondrixWhiteList) {
      // The filter names a single remote key, not a whole GUID: listing inter_a keeps that value
      // of "inter_a|inter_b" and drops the one for inter_b.
      if (filter.GUID != key || forceDisabled.count(filter.GUID)) continue;
      kept.Set(key, value);
      break;
    }
  }
  if (!kept.empty()) {
    AnalyticsManager* analytics = nullptr;
    // The registry and the analytics service may both be absent; the values are then in the model
    // but go unreported.
    if (ComponentRegistry* registry = IntegrationManager::ServiceLocator(); registry && registry->TryGet(analytics))
      analytics->SendABValues(kept);
  }
  // Set even when there is no model or no key had a value, so code waiting for the configurations
  // is not held up by an empty answer. Coming last, it also tells that the properties have been
  // written.
  isRemoteConfigsReady = true;
}

}  // namespace Game::Scripts::Integrations
