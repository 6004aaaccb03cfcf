#pragma once
// Hints that switch a set of objects on while a condition holds, until the
// player has done the thing once; the completion is kept in a
// TutorialSaveState.

#include <cstdint>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/tutorials/tutorial_save_state.hpp"

namespace Game::Scripts::Runtime::Tutorials {

class SimpleTutorial : public Engine::Component {
  ENGINE_OBJECT(SimpleTutorial, Engine::Component)
 public:
  enum class State : std::int32_t { NotSet = 0, Shown = 1, Hidden = 2 };

  // Its object is active exactly when the switched state differs from _invert.
  struct SwitchableElement {
    ENGINE_TYPE(SwitchableElement)
   public:
    void Switch(bool state) const;
    Engine::Ref<Engine::SceneObject> _element;
    bool _invert = false;
  };

  void OnEnable() override;
  void OnDisable() override;
  virtual bool IsValidTutorial() const = 0;
  virtual void OnCompleted() {}

  bool IsCompleted() const { return _save.State(); }
  // Shows the hint when not completed, enabled and valid; otherwise hides it.
  void UpdateTutorialState();
  // Once shown, the hint no longer follows _isEnable.
  void EnableTutorial();
  void DisableTutorial();
  void CompleteTutorial();

  // Authored. An enabling property that is not bound reads as false.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _isEnable{true};
  TutorialSaveState _save;
  std::vector<SwitchableElement> _tutorialTargets;

  State EnableState = State::NotSet;

 protected:
  SimpleTutorial() = default;
  // An unbound property reads as the fallback.
  template <typename T>
  static T Read(const Tarnwick::MVVM::Runtime::Property<T>& property, T fallback) {
    return property.HasReference() ? property.Value() : fallback;
  }

 private:
  bool Enabled() const;
  void SwitchTargets(bool state);

  MemberSubscription isEnableSubscription_;
};

// On the building button: completes once the currency is spent, or once two
// houses are completed.
class BuildingButtonCurrencyTutorial final : public SimpleTutorial {
  ENGINE_OBJECT(BuildingButtonCurrencyTutorial, SimpleTutorial)
 public:
  BuildingButtonCurrencyTutorial() = default;

  void OnEnable() override;
  void OnDisable() override;
  bool IsValidTutorial() const override { return true; }

  // Authored.
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _currency;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _completedHouses;

 private:
  void Complete();
  void StopListening();

  ChangeSubscription<std::int32_t> currencySubscription_;
  ChangeSubscription<std::int32_t> housesSubscription_;
};

// On a building's storage: shows once the storage is filled to the threshold
// (after the building tutorial), completes when it is collected.
class BuildingStorageTutorial final : public SimpleTutorial {
  ENGINE_OBJECT(BuildingStorageTutorial, SimpleTutorial)
 public:
  BuildingStorageTutorial() = default;

  void OnEnable() override;
  void OnDisable() override;
  bool IsValidTutorial() const override;
  void OnCompleted() override { fillSubscription_.Unsubscribe(); }

  // Authored.
  Tarnwick::MVVM::Runtime::Property<bool> _completedBuildingTutorial;
  Tarnwick::MVVM::Runtime::Property<float> _storageFill;
  float _tutorialStorageFill = 0.5f;
  Tarnwick::MVVM::Runtime::Event<> _collectStorage;

 private:
  void OnCollected();

  float previousFill_ = 0.f;
  ChangeSubscription<float> fillSubscription_;
  MemberSubscription collectSubscription_;
};

}  // namespace Game::Scripts::Runtime::Tutorials
