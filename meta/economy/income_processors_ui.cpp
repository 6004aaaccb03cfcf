/*
 * Pop-ups pass from one static queue into pooled entries: EnqueuePopup appends, Update takes from
 * the front while there is room, and an entry goes back to the pool when its tween completes. The
 * pool is built in Awake, and the methods that use it later test for it first. The queue belongs
 * to no component, so pop-ups can be added while no UI exists. TextApplicatorManualValueSetter
 * stands apart and only feeds a text applicator.
 */
#include "meta/economy/income_processors_ui.hpp"

#include <fmt/format.h>

#include "binding/tweening/tweening_extentions.hpp"
#include "binding/ui/text_applicator.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/economy/income_processors.hpp"
#include "platform/localization/localization.hpp"

namespace Game::Scripts::Runtime::Observers::KillProcessors::UI {

ENGINE_REGISTER(IncomeProcessorsUI, "Game.Scripts.Runtime.Observers.KillProcessors.UI.IncomeProcessorsUI",
                "Game.Scripts.Runtime",
                .Field("_entryTemplate", &IncomeProcessorsUI::_entryTemplate)
                .Field("_entriesParent", &IncomeProcessorsUI::_entriesParent)
                .Field("_maxActiveElements", &IncomeProcessorsUI::_maxActiveElements))
ENGINE_REGISTER(IncomeEntryUI, "Game.Scripts.Runtime.Observers.KillProcessors.UI.IncomeEntryUI", "Game.Scripts.Runtime",
                .Field("_text", &IncomeEntryUI::_text)
                .Field("_tweenSource", &IncomeEntryUI::_tweenSource)
                .Field("_localize", &IncomeEntryUI::_localize))
ENGINE_REGISTER(TextApplicatorManualValueSetter,
                "Game.Scripts.Runtime.Observers.KillProcessors.UI.TextApplicatorManualValueSetter",
                "Game.Scripts.Runtime",
                .Field("_initialValue", &TextApplicatorManualValueSetter::_initialValue)
                .Property<Tarnwick::MVVM::Runtime::Property<>>(
                    "_targetValue", [](const TextApplicatorManualValueSetter& s) { return s._targetValue; },
                    [](TextApplicatorManualValueSetter& s, Tarnwick::MVVM::Runtime::Property<> p) {
                      s._targetValue = std::move(p);
                    }))

namespace {
std::deque<IncomeProcessorsUI::PopupData>& SharedQueue() {
  static std::deque<IncomeProcessorsUI::PopupData> queue;
  return queue;
}
ENGINE_STATIC_RESET([] { SharedQueue().clear(); })
}  // namespace

IncomeProcessorsUI::PopupData::PopupData(const Other::GenericIncomeProcessor& processor)
    : Prefix(processor.Term()), Income(processor.Income()) {}

// Defined here, where IncomeEntryUI is complete: the header only forward-declares it ahead of the
// class that owns a pool of it.
IncomeProcessorsUI::IncomeProcessorsUI() = default;
IncomeProcessorsUI::~IncomeProcessorsUI() = default;

std::size_t IncomeProcessorsUI::ActiveCount() const { return pool_ ? pool_->ActiveElements().size() : 0; }

// With several UIs alive, a pop-up is shown only by the one whose Update takes it first.
void IncomeProcessorsUI::EnqueuePopup(const PopupData& data) { SharedQueue().push_back(data); }

const std::deque<IncomeProcessorsUI::PopupData>& IncomeProcessorsUI::Queue() { return SharedQueue(); }

void IncomeProcessorsUI::Awake() {
  IncomeEntryUI* entryTemplate = _entryTemplate.Get();
  if (!entryTemplate) {
    Engine::Debug::LogError(fmt::format("IncomeProcessorsUI {0}: no entry template; no pop-up is shown", name()), this);
    return;
  }
  pool_ = std::make_unique<Tarnwick::Pooling::Runtime::ComponentRecordPool<IncomeEntryUI>>(entryTemplate,
                                                                                          _entriesParent.Get());
  // Entries already under the parent are free entries of the pool.
  if (Engine::Transform* parent = _entriesParent.Get()) {
    // Collected first so that releasing an entry cannot disturb the walk over the children. The
    // template is left out even when it lies under the same parent, or it would be handed out as
    // an entry.
    std::vector<IncomeEntryUI*> existing;
    for (Engine::Transform* child : parent->children())
      if (auto* entry = child->gameObject()->GetComponent<IncomeEntryUI>(); entry && entry != entryTemplate)
        existing.push_back(entry);
    for (IncomeEntryUI* entry : existing) {
      entry->SetPool(pool_.get());
      pool_->Release(entry);
    }
  }
}

void IncomeProcessorsUI::Update() {
  if (!pool_) return;
  auto& queue = SharedQueue();
  // The limit is held at 0 or above before the cast, as -1 would turn into a huge size_t and lift
  // the limit. With a limit of 4, three shown and five waiting, one is taken and four wait on.
  while (!queue.empty() && pool_->ActiveElements().size() < static_cast<std::size_t>(std::max(_maxActiveElements, 0))) {
    const PopupData data = std::move(queue.front());
    // Removed before the pool is asked, so the loop moves on even when no entry comes back.
    queue.pop_front();
    IncomeEntryUI* entry = pool_->Get();
    if (!entry) continue;
    entry->SetPopup(data);
    entry->transform()->SetAsLastSibling();
  }
}

void IncomeProcessorsUI::OnDisable() {
  if (pool_) pool_->ReleaseAll();
}

void IncomeEntryUI::SetPopup(const IncomeProcessorsUI::PopupData& data) {
  if (Platform::Localization::Localize* localize = _localize.Get()) localize->SetTerm(data.Prefix);
  // The assignment drops the text of the entry's previous use. Nothing is put between the two
  // parts, so any space before the amount must come from the translation.
  textBuffer_ = Platform::Localization::LocalizationManager::GetTranslation(data.Prefix, true);
  fmt::format_to(std::back_inserter(textBuffer_), "{}", data.Income);
  if (Engine::UI::Text* text = _text.Get()) text->SetText(textBuffer_);
}

void IncomeEntryUI::OnEnable() {
  Tarnwick::Tweening::Runtime::TweenRunnerBase* source = _tweenSource.Get();
  if (!source) return;
  Tarnwick::Tweening::Runtime::TweeningExtentions::ConstructTweenAndPush(*source, tween_, false);
  if (!tween_) return;
  // The callback holds a reference object rather than a bare this, so it can notice that the entry
  // is gone. Values are reset before the return, so the next use does not begin where the
  // animation ended.
  tween_->AddOnCompleteIfAlive([self = Engine::Ref<IncomeEntryUI>(this)](Tarnwick::Tweening::Runtime::ITween&) {
    IncomeEntryUI* entry = self.Get();
    if (!entry) return;
    if (entry->tween_) entry->tween_->ResetValuesIfAlive();
    entry->ReturnToPool();
  });
}

void IncomeEntryUI::OnDisable() {
  if (!tween_) return;
  // An entry can be disabled in mid-animation; the reset comes before the stop because it works on
  // a live tween.
  tween_->ResetValuesIfAlive();
  tween_->StopIfAlive();
}

void TextApplicatorManualValueSetter::OnEnable() {
  auto* applicator = GetComponent<Tarnwick::MVVM::Runtime::TextApplicator>();
  if (!applicator) {
    Engine::Debug::LogError(fmt::format("TextApplicatorManualValueSetter {0}: no text applicator on its object", name()),
                            this);
    return;
  }
  // The start value has to go in first, as the second call moves on from it. Without a bound
  // property the number stays at the start.
  applicator->SetValue(0, Engine::Value(_initialValue), true);
  if (_targetValue.HasReference()) applicator->SetValue(0, _targetValue.ObjectValue(), false);
}

}  // namespace Game::Scripts::Runtime::Observers::KillProcessors::UI
