#pragma once
// A/B values: ordinary properties of one data model, the A/B model. The
// manager gives them their presets at start, then overwrites them with the
// values the GameAnalytics remote configurations deliver and reports the
// white-listed ones to Ondrix through the analytics manager.
//
// A property's GUID holds its remote keys, separated by '|' ("inter_a|inter_b");
// each key belongs to one property. Only properties marked to be saved take
// remote values, and the platform's force-disabled presets never do. A remote
// text that does not read as the property's type is logged and ignored.
//
// Content form of a preset (IntValue, FloatValue, BoolValue, StringValue, CurveValue):
//   {"_value": {"type": "Game.Scripts.Integrations.IntValue",
//               "fields": {"Property": {"_property": {...}}, "Value": 3}}}

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/animation_curve.hpp"
#include "engine/log.hpp"
#include "integrations/analytics/event_value.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/game/startup/remote_configs_state.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "platform/gameanalytics/gameanalytics_client.hpp"

namespace Game::Scripts::Integrations {

// A preset for one property.
class IModelValue {
  ENGINE_TYPE(IModelValue)
 public:
  // The GUID of a member reference that is unbound or has none.
  static constexpr std::string_view NoGUID = "NO_GUID";

  virtual ~IModelValue() = default;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
  // The GUID of the targeted member.
  virtual std::string GUID() const = 0;
  // Writes the preset into the property (which notifies only on a change).
  virtual void Apply() = 0;
};

std::string MemberGUID(const Tarnwick::MVVM::Runtime::DataModelMemberReference& reference);

template <typename T>
class AbGroupEntry : public IModelValue {
 public:
  Tarnwick::MVVM::Runtime::Property<T> Property;
  T Value{};

  std::string GUID() const override { return MemberGUID(Property); }
  void Apply() override {
    if (!Property.HasReference()) {
      Engine::Debug::LogError("A/B preset for an unbound property skipped");
      return;
    }
    Property.SetValue(Value);
  }

  static const Engine::TypeInfo& StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<AbGroupEntry>(
            Tarnwick::MVVM::Runtime::GenericTypeName("Game.Scripts.Integrations.AbGroupEntry`1",
                                                     Tarnwick::MVVM::Runtime::MemberTypeOf<T>()),
            "Game.Scripts.Integrations")
            .template Base<IModelValue>()
            .Field("Property", &AbGroupEntry::Property)
            .Field("Value", &AbGroupEntry::Value)
            .Build();
    return info;
  }
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
};

#define GAME_AB_VALUE(Name, Type)                                                 \
  class Name final : public AbGroupEntry<Type> {                                  \
    ENGINE_TYPE(Name)                                                             \
   public:                                                                        \
    const Engine::TypeInfo& GetType() const override { return StaticType(); }     \
  };
GAME_AB_VALUE(IntValue, std::int32_t)
GAME_AB_VALUE(FloatValue, float)
GAME_AB_VALUE(BoolValue, bool)
GAME_AB_VALUE(StringValue, std::string)
GAME_AB_VALUE(CurveValue, Engine::AnimationCurve)
#undef GAME_AB_VALUE

// An authored preset.
struct DefaultValueEntry {
  ENGINE_TYPE(DefaultValueEntry)
 public:
  std::shared_ptr<IModelValue> _value;

  // NoGUID without a value.
  std::string GUID() const { return _value ? _value->GUID() : std::string(IModelValue::NoGUID); }
  void Apply() const {
    if (_value) _value->Apply();
  }
};

// One remote key whose received values are reported.
struct OndrixFilter {
  ENGINE_TYPE(OndrixFilter)
 public:
  std::string GUID;
};

class ABTestsManager final : public IntegrationService, public ::Game::Scripts::Runtime::Preloading::IRemoteConfigsState {
  ENGINE_OBJECT(ABTestsManager, IntegrationService)
 public:
  using EventProperties = VelmoraSDK::Module::Analytics::EventProperties;

  static constexpr char KeySeparator = '|';
  static constexpr std::string_view LoadLine = "A/B: reading the remote configurations";
  static constexpr std::string_view MissingValueLine = "A/B: no remote value for {}; {} keeps {}";
  static constexpr std::string_view ReceivedLine = "A/B: remote value for {}: {}";
  static constexpr std::string_view UnsupportedTypeLine = "A/B: property {} of type {} is skipped; supported types: {}";
  static constexpr std::string_view NoModelLine = "A/B: no A/B model is set";

  // Authored.
  Engine::Ref<Tarnwick::MVVM::Runtime::DataModel> _model;
  std::vector<DefaultValueEntry> _defaultValuesSetter;
  std::vector<DefaultValueEntry> _androidForceDisable;
  std::vector<DefaultValueEntry> _iosForceDisable;
  std::vector<OndrixFilter> _ondrixWhiteList;

  bool IsRemoteConfigsReady() const override { return isRemoteConfigsReady; }
  // The force-disabled presets of the platform the game runs on.
  const std::vector<DefaultValueEntry>& GetPlatformForceDisable() const { return _androidForceDisable; }

  // The value type of a property as a parameter type; None when unsupported.
  static ParamType SupportedType(const Tarnwick::MVVM::Runtime::DataModelProperty<>& property);
  // Single-value properties of a supported type, in member order.
  static std::vector<Tarnwick::MVVM::Runtime::DataModelProperty<>*> EnumerateValidModelProperties(
      Tarnwick::MVVM::Runtime::DataModel& model, bool logErrors);
  // Sets each remote-enabled property from its remote keys; every value read
  // goes into receivedValues under its key.
  static void LoadFromGA(Tarnwick::MVVM::Runtime::DataModel& model, const std::set<std::string>& forceDisabledGUIDs,
                         EventProperties& receivedValues);
  // The remote keys of a GUID, empty pieces dropped.
  static std::vector<std::string> SplitGuids(std::string_view guid);
  static bool TryParse(ParamType type, std::string_view text, std::optional<ParamValue>& result, bool logError) {
    return ParamValueReader::TryParse(type, text, result, logError);
  }

  void Init(IntegrationManager& root) override;
  void OnDestroy() override;

 private:
  void OnRemoteConfigsUpdated();

  bool isRemoteConfigsReady = false;
  std::shared_ptr<Platform::GameAnalytics::IGameAnalyticsClient> gameAnalytics;
  Engine::EventToken remoteConfigsToken;
};

}  // namespace Game::Scripts::Integrations
