#pragma once
// Income pop-ups: the observer queues one pop-up per paid source (a term and
// an amount); the pop-up UI shows the queued ones a few at a time, each
// entry returning to its pool when its animation ends. The queue is shared
// by every UI and outlives scene changes.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/ui/text.hpp"
#include "framework/pooling/component_pool.hpp"
#include "framework/pooling/pool_element_behaviour.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Observers::KillProcessors::Other {
class GenericIncomeProcessor;
}

namespace Game::Scripts::Runtime::Observers::KillProcessors::UI {

class IncomeEntryUI;

class IncomeProcessorsUI final : public Engine::Component {
  ENGINE_OBJECT(IncomeProcessorsUI, Engine::Component)
 public:
  struct PopupData {
    // A localisation term.
    std::string Prefix;
    std::int32_t Income = 0;

    PopupData() = default;
    PopupData(std::string prefix, std::int32_t income) : Prefix(std::move(prefix)), Income(income) {}
    // From a processor: its term and its income.
    explicit PopupData(const Other::GenericIncomeProcessor& processor);
    friend bool operator==(const PopupData&, const PopupData&) = default;
  };

  static void EnqueuePopup(const PopupData& data);
  // The pop-ups waiting to be shown, first in first out.
  static const std::deque<PopupData>& Queue();

  void Awake() override;
  // Shows queued pop-ups while fewer than _maxActiveElements are shown.
  void Update() override;
  // Every shown entry goes back to the pool; the queue stays.
  void OnDisable() override;

  // The pop-ups shown now.
  std::size_t ActiveCount() const;

  IncomeProcessorsUI();
  ~IncomeProcessorsUI() override;

  // Authored.
  Engine::Ref<IncomeEntryUI> _entryTemplate;
  Engine::Ref<Engine::Transform> _entriesParent;
  std::int32_t _maxActiveElements = 4;

 private:
  std::unique_ptr<Tarnwick::Pooling::Runtime::ComponentRecordPool<IncomeEntryUI>> pool_;
};

// One pop-up: its text is the translated term followed by the amount.
class IncomeEntryUI final : public Tarnwick::Pooling::Runtime::PoolElementBehaviour {
  ENGINE_OBJECT(IncomeEntryUI, Tarnwick::Pooling::Runtime::PoolElementBehaviour)
 public:
  void SetPopup(const IncomeProcessorsUI::PopupData& data);

  // Starts the animation; at its end the entry resets and returns to its pool.
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Engine::UI::Text> _text;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _tweenSource;
  Engine::Ref<Platform::Localization::Localize> _localize;

 private:
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> tween_;
  std::string textBuffer_;
};

// Makes the number of a text applicator on the same object run from an
// authored start up to a property's value, each time it is enabled.
class TextApplicatorManualValueSetter final : public Engine::Component {
  ENGINE_OBJECT(TextApplicatorManualValueSetter, Engine::Component)
 public:
  void OnEnable() override;

  // Authored.
  std::int32_t _initialValue = 0;
  Tarnwick::MVVM::Runtime::Property<> _targetValue;
};

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::UI
