/*
 * Keeps captured log lines as shared message objects, so the provider's store, the viewer's list
 * and the bound rows can point at one line without copying its text. The counters and filter
 * buttons watch the provider's properties through PropertyFollower, which listens only while a
 * shown state is on. The viewer holds its own list of shown messages; Refresh swaps its content
 * and drops the selection when the selected line is no longer in it. Elements hold references to
 * properties they do not own, so member order and the alive token matter.
 */
#pragma once
// The "Logs" tab: it captures every engine log line while enabled, keeps the
// newest 1500, counts errors, warnings and infos, and shows them in a
// virtualised list with filters, details and a copy button. Each error
// flashes the notifier widget.

#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "binding/models/local_property.hpp"
#include "debug/content_provider.hpp"
#include "debug/log_events.hpp"
#include "debug/widgets.hpp"
#include "engine/animation_curve.hpp"
#include "engine/clock.hpp"
#include "engine/routine.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

class LogNotifierWidget final : public Widgets::WidgetElement {
 public:
  struct NotifierAnimationData {
    Engine::Color FromColor;
    Engine::Color TargetColor;
    float Duration = 1.f;
    Engine::AnimationCurve Ease;
  };
  LogNotifierWidget();
  void Notify(Engine::Component& component, const NotifierAnimationData& data);
  bool flashing() const { return _lastRoutine.IsRunning(); }

 private:
  // Takes the data by value: a coroutine keeps its own copy of a value parameter, while the object
  // behind Notify's reference may be gone before the flash ends.
  Engine::Routine Flash(NotifierAnimationData data);
  Engine::Ref<Engine::Component> _lastEngine;
  Engine::RoutineHandle _lastRoutine;
};

class LoggerProvider;

class LogsViewerElement;

class LogElement final : public UI::Button {
 public:
  LogElement();
  // The word struct also declares ConsoleMessageBase in the enclosing namespace, which lets
  // Message() and _bound name the type before its definition below. Without it this class would
  // need a separate forward declaration.
  void Bind(const std::shared_ptr<struct ConsoleMessageBase>& message, std::size_t index, LogsViewerElement& viewer);
  void Unbind(LogsViewerElement& viewer);
  const std::shared_ptr<ConsoleMessageBase>& Message() const { return _bound; }
  UI::VisualElement& typeIndicator() const { return *_typeIndicator; }
  UI::Label& messageLabel() const { return *_message; }
  UI::Label& stackTraceLabel() const { return *_stacktrace; }

 private:
  std::shared_ptr<UI::VisualElement> _typeIndicator;
  std::shared_ptr<UI::Label> _message;
  std::shared_ptr<UI::Label> _stacktrace;
  std::shared_ptr<ConsoleMessageBase> _bound;
};

// One captured line, shared by the store, the shown list and the rows.
struct ConsoleMessageBase {
  static constexpr std::size_t MessagePreviewLength = 180;
  static constexpr std::size_t StackTracePreviewLength = 120;

  std::string GUID;
  Engine::LocalClock::TimePoint DateTime;
  LogType LogType_ = LogType::Log;
  std::string Message;
  std::string StackTrace;

  // These accessors are not const, so they cannot be called through a pointer to a const message.
  const std::string& TimeMessage();
  const std::string& TypeMessage();
  const std::string& MessagePreview();
  const std::string& StackTracePreview();

 private:
  std::string _timeMessage, _typeMessage, _messagePreview, _stackTracePreview;
  // A flag beside each string can tell a text that was built and came out empty from one that was
  // not built yet.
  bool _hasTime = false, _hasType = false, _hasMessagePreview = false, _hasStackPreview = false;
};

class LogsViewerElement final : public UI::VisualElement {
 public:
  using MessagePtr = std::shared_ptr<ConsoleMessageBase>;
  LogsViewerElement();

  void AddLastMessage(const MessagePtr& message);
  void TryRemoveFirstLog(const std::string& guid);
  template <typename Range>
  void Refresh(const Range& messages);
  void ClearAllLogs();
  void SetUpdatingVisual(bool canUpdate);
  void ScrollToBottomRequest();
  const MessagePtr& LastSelectedMessage() const { return _lastSelected; }
  const std::deque<MessagePtr>& messages() const { return _messages; }
  bool canUpdateVisual() const { return _isCanUpdateVisual; }

  UI::ListView& logsView() const { return *_logsView; }
  UI::Button& copyButton() const { return *_copyClipboardLastButton; }
  UI::Label& messageDetails() const { return *_logMessageDetailsLabel; }
  UI::Label& stackTraceDetails() const { return *_logStacktraceDetailsLabel; }

  // Called by the rows.
  void Select(LogElement& row);
  void OnRowBound(LogElement& row, bool selected);
  void OnRowUnbound(LogElement& row);

 private:
  friend class LogElement;
  bool AtBottom() const;
  void RefreshRows();
  void ClearSelection();
  void Copy();
  std::shared_ptr<UI::ListView> _logsView;
  std::shared_ptr<UI::ScrollView> _logDetails;
  std::shared_ptr<UI::Label> _logMessageDetailsLabel, _logStacktraceDetailsLabel;
  std::shared_ptr<UI::Button> _copyClipboardLastButton;
  // Non-owning. The selection itself is held by _lastSelected, since a row can be unbound or bound
  // to another message.
  LogElement* _visibleSelectedLog = nullptr;
  // Shared ownership keeps the selected message alive even after the shown list has dropped it.
  MessagePtr _lastSelected;
  std::deque<MessagePtr> _messages;
  bool _isCanUpdateVisual = false;
  bool _scrollPending = false;
};

// Replaces the shown list with the given pointers and settles the selection before the rows are
// refreshed. Works for any iterable of message pointers, such as the provider's std::list. The
// range must not be this viewer's own messages(), because that deque is emptied before the range
// is read.
template <typename Range>
void LogsViewerElement::Refresh(const Range& messages) {
  _messages.clear();
  for (const auto& m : messages) _messages.push_back(m);
  bool kept = false;
  // Matches by GUID rather than by pointer. With B selected, a refresh to A, B, C keeps the
  // selection, while a refresh to A, C leaves kept false and clears it. The pointers must not be
  // null, as they are dereferenced here.
  if (_lastSelected)
    for (const auto& m : _messages)
      if (m->GUID == _lastSelected->GUID) kept = true;
  if (_lastSelected && !kept) ClearSelection();
  RefreshRows();
}

// Follows a property while a shown state is on: shows it at once and on every
// change; does nothing while the state is off.
template <typename T>
class PropertyFollower {
 public:
  // `alive` expires with the owner of the property and the state.
  PropertyFollower(MVVM::Runtime::LocalProperty<T>& property, IChangableEnableState& state, std::weak_ptr<void> alive,
                   std::function<void()> show)
      : _property(property), _state(state), _alive(std::move(alive)), _show(std::move(show)) {
    // The event reports changes, so a state that is already on needs the direct call below, or
    // nothing would show until the next switch. The show callback can therefore run inside this
    // constructor.
    _stateToken = state.EnableStateChanged().Add([this](bool on) { Follow(on); });
    if (state.EnableState()) Follow(true);
  }
  ~PropertyFollower() {
    // Once the owner is gone, _state and _property may be dangling references, so neither may be
    // touched, not even to unsubscribe.
    if (_alive.expired()) return;
    _state.EnableStateChanged().Remove(_stateToken);
    _property.ValueChanged().Remove(_valueToken);
  }
  // The subscribed handlers capture this, so a copy would share tokens whose handlers still point
  // at the first object.
  PropertyFollower(const PropertyFollower&) = delete;
  PropertyFollower& operator=(const PropertyFollower&) = delete;

 private:
  void Follow(bool on) {
    // Dropping the old subscription first means a repeated "on" cannot leave two handlers that
    // each call _show.
    _property.ValueChanged().Remove(_valueToken);
    _valueToken = {};
    if (!on) return;
    // Catches up on changes missed while off: a counter that went from 3 to 8 unseen is shown
    // once, as 8.
    _show();
    _valueToken = _property.ValueChanged().Add([this](const T&, const T&) { _show(); });
  }
  MVVM::Runtime::LocalProperty<T>& _property;
  IChangableEnableState& _state;
  std::weak_ptr<void> _alive;
  std::function<void()> _show;
  Engine::EventToken _stateToken, _valueToken;
};

class LogsTypeCounter final : public UI::VisualElement {
 public:
  LogsTypeCounter(MVVM::Runtime::LocalProperty<int>& counter, const char* kindClass, IChangableEnableState& state,
                  std::weak_ptr<void> alive);
  UI::Label& label() const { return *_counterLabel; }
  static std::string Format(int value);

 private:
  MVVM::Runtime::LocalProperty<int>& _counter;
  std::shared_ptr<UI::Label> _counterLabel;
  // Declared last on purpose of order: the follower may call back while it is being constructed,
  // when the label member must already exist, and it is destroyed first, before that label.
  PropertyFollower<int> _follower;
};

class LogTypeFilterButton final : public UI::Button {
 public:
  LogTypeFilterButton(MVVM::Runtime::LocalProperty<bool>& filter, MVVM::Runtime::LocalProperty<int>& counter,
                      const char* kindClass, IChangableEnableState& state, std::weak_ptr<void> alive);

 private:
  void Show();
  MVVM::Runtime::LocalProperty<bool>& _isSelected;
  // Must stay below _isSelected, which is then already bound if the follower calls back during
  // construction.
  PropertyFollower<bool> _follower;
};

class LoggerProvider final : public ContentProvider {
  ENGINE_OBJECT(LoggerProvider, ContentProvider)
 public:
  using ConsoleMessage = ConsoleMessageBase;
  using MessagePtr = std::shared_ptr<ConsoleMessage>;

  LoggerProvider();
  ~LoggerProvider() override;

  std::int32_t _maxLogsCount = 1500;

  std::int32_t GetTabPriority() const override { return 200; }
  std::string GetTabName() const override { return "Logs"; }
  void PopulateContent() override;

  void LogMessage(const std::string& message, const std::string& stackTrace, LogType type);
  void Clear();
  void RefreshAllLogs();

  // Declared above the element pointers below, so these outlive the provider's own hold on them;
  // the counter and filter elements keep references to such properties.
  MVVM::Runtime::LocalProperty<int> ErrorCount{0}, WarningCount{0}, InfoCount{0};
  MVVM::Runtime::LocalProperty<bool> ErrorFilterEnabled{true}, WarningFilterEnabled{true}, InfoFilterEnabled{true};
  Engine::Event<> onLogUpdate;

  const std::list<MessagePtr>& messages() const { return _allConsoleMessages; }
  // The pointer accessors from here to countersContent() do not pass ownership and return null
  // while the member behind them is empty.
  LogsViewerElement* viewer() const { return _logsViewer.get(); }
  LogNotifierWidget* notifier() const { return _logNotifierWidget.get(); }
  UI::Button* clearHeaderButton() const { return _clearHeaderButton.get(); }
  const std::vector<std::shared_ptr<UI::VisualElement>>& headerElements() const { return _headerLogFilterElements; }
  UI::VisualElement* countersContent() const { return _countersContent.get(); }

  static const char* TypeName(LogType type);
  static const char* TypeClass(LogType type);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::shared_ptr<GroupElement> CreteMainGroupElement() override;
  void CreatingTabElement(TabElement& tabElement) override;
  void OnPanelEnabled() override;
  void OnPanelDisabled() override;

 private:
  MVVM::Runtime::LocalProperty<int>* CounterOf(LogType type);
  bool FilterOn(LogType type);
  Engine::Routine ScrollNextFrame();

  // Kept apart from the viewer's deque, so lines absent there can be brought back by a Refresh
  // from this list.
  std::list<MessagePtr> _allConsoleMessages;
  std::shared_ptr<LogsViewerElement> _logsViewer;
  std::shared_ptr<UI::Button> _clearHeaderButton;
  std::vector<std::shared_ptr<UI::VisualElement>> _headerLogFilterElements;
  std::shared_ptr<LogNotifierWidget> _logNotifierWidget;
  std::shared_ptr<UI::VisualElement> _countersContent;
  LogNotifierWidget::NotifierAnimationData _errorNotifyAnimationData;
  Engine::EventToken _logToken;
  // Only its lifetime matters, not the number. As it is declared after the element pointers it is
  // destroyed before them, so weak pointers to it can already read as expired when those elements
  // are torn down.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  Engine::EventToken _filterTokens[3];
};

}  // namespace Tarnwick::Core::Runtime::Debugging
