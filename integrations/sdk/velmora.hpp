#pragma once
// The SDK root: a lazily created singleton owning the persistent object
// "Velmora", the container, the settings, the logger and the start-up state.
//
// Before the first scene, module hooks add their installers to
// Velmora::ServiceLocator(); VelmoraBootstrap (in the first scene) starts the
// SDK when it starts; the game waits for OnInitialized (raised once, after
// the end of the frame in which the modules finished).

#include <functional>
#include <memory>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "integrations/sdk/logger.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::Core {

// Options a game may set before start-up; none are defined yet.
class Configuration {};

class Velmora {
 public:
  static constexpr std::string_view SDK_VERSION = "2.1.0";
  static constexpr std::string_view RootObjectName = "Velmora";

  static Velmora& Instance();
  static Core::ServiceLocator& ServiceLocator();
  static Core::Settings* Settings() { return Core::Settings::Instance(); }
  static Core::Configuration& Configuration();
  static ILogger& Logger();
  static Core::Ptr<IWebPresenter> WebPresenter();
  static Core::Ptr<IModulesInitializer> ModulesInitializer();

  static bool IsInitialized();
  static Engine::Event<>& OnInstanceCreated();
  static Engine::Event<>& OnInitializationStarted();
  static Engine::Event<>& OnInitialized();

  static void Initialize();
  static Engine::Routine InitializeEnumerator();
  // At once when started up, else once after OnInitialized.
  static void InvokeAfterInitialize(std::function<void()> action);

  Engine::SceneObject* RootObject() const { return _root.Get(); }

  static void Reset();

 private:
  Velmora();
  Engine::Routine InitializeRoutine();

  Engine::Ref<Engine::SceneObject> _root;
  bool _isInitializationInvoked = false;
};

// Starts the SDK when the first scene starts.
class VelmoraBootstrap final : public Engine::Component {
  ENGINE_OBJECT(VelmoraBootstrap, Engine::Component)
 public:
  void Start() override;
};

}  // namespace VelmoraSDK::Module::Core

namespace VelmoraSDK {
using Module::Core::Velmora;
}  // namespace VelmoraSDK
