/*
 * Keeps captured log lines in a bounded history and shows them in a debug panel tab with counters,
 * filters, a details pane and an error flash. LogMessage receives each line from LogEvents, counts
 * it, drops the oldest ones at capacity and hands the new one to the viewer when its filter is on.
 * The history holds lines of every kind, while the viewer holds the filtered ones and is refilled
 * from the history when a filter changes or the panel opens. Rows are rebound to different
 * messages, so the selection is kept by message and matched by GUID.
 */
#include "debug/logger_provider.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/time.hpp"
#include "engine/ui/clipboard.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER(LoggerProvider, "Tarnwick.Core.Runtime.Debugging.LoggerProvider", "Tarnwick.Core.Runtime",
                .Field("_maxLogsCount", &LoggerProvider::_maxLogsCount))

namespace {

// Without a newline, find returns npos and substr takes the whole text. The first line is then cut
// to a limit counted in UTF-16 units, not bytes.
std::string FirstLine(const std::string& text, std::size_t units) {
  const std::string_view line = std::string_view(text).substr(0, text.find('\n'));
  return std::string(UI::Utf16Prefix(line, units));
}

// Groups the log types that share a counter, a filter and a style; asserts and exceptions count as
// errors. None is for a value outside the enum: it has no counter, passes the filters and is
// styled as info.
enum class Kind { Error, Warning, Info, None };
Kind KindOf(LogType type) {
  switch (type) {
    case LogType::Error:
    case LogType::Assert:
    case LogType::Exception: return Kind::Error;
    case LogType::Warning: return Kind::Warning;
    case LogType::Log: return Kind::Info;
  }
  return Kind::None;
}

}  // namespace

// --- one message ---

const std::string& ConsoleMessageBase::TimeMessage() {
  // The text is built on the first call and kept, so DateTime has to be set before that; a later
  // change would not show.
  if (!_hasTime) {
    _hasTime = true;
    const long offset = Engine::LocalClock::UtcOffsetSeconds(DateTime);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(DateTime.time_since_epoch()).count() + offset;
    // In C++ the remainder of a negative number is negative, so a day is added before the second
    // remainder: -3600 becomes 82800, shown as [23:00:00].
    const long long day = ((seconds % 86400) + 86400) % 86400;
    _timeMessage = fmt::format("[{:02}:{:02}:{:02}]", day / 3600, day / 60 % 60, day % 60);
  }
  return _timeMessage;
}

const std::string& ConsoleMessageBase::TypeMessage() {
  if (!_hasType) {
    _hasType = true;
    _typeMessage = std::string("[") + LoggerProvider::TypeName(LogType_) + "]";
  }
  return _typeMessage;
}

// Cached because a row asks for the preview each time it is bound.
const std::string& ConsoleMessageBase::MessagePreview() {
  if (!_hasMessagePreview) {
    _hasMessagePreview = true;
    _messagePreview = FirstLine(Message, MessagePreviewLength);
  }
  return _messagePreview;
}

const std::string& ConsoleMessageBase::StackTracePreview() {
  if (!_hasStackPreview) {
    _hasStackPreview = true;
    _stackTracePreview = FirstLine(StackTrace, StackTracePreviewLength);
  }
  return _stackTracePreview;
}

// --- notifier ---

LogNotifierWidget::LogNotifierWidget() { pickingMode = UI::PickingMode::Ignore; }

void LogNotifierWidget::Notify(Engine::Component& component, const NotifierAnimationData& data) {
  // A running flash is stopped first, so a burst of errors restarts one animation instead of
  // leaving several writing the same tint.
  if (_lastRoutine.IsRunning()) Engine::Routines::Stop(_lastRoutine);
  _lastEngine = Engine::Ref<Engine::Component>(&component);
  _lastRoutine = component.StartCoroutine(Flash(data));
}

// The data is taken by value because the coroutine goes on after Notify returns and must not
// depend on the caller's object.
Engine::Routine LogNotifierWidget::Flash(NotifierAnimationData data) {
  float t = 0.f;
  for (;;) {
    // A duration of zero or less is replaced by 1 just for the division. The tint is then written
    // once, with the curve's value at 0, and the loop ends.
    const float duration = data.Duration > 0.f ? data.Duration : 1.f;
    const float k = std::clamp(data.Ease.Evaluate(t / duration), 0.f, 1.f);
    const Engine::Color& a = data.FromColor;
    const Engine::Color& b = data.TargetColor;
    style().backgroundImageTint =
        Engine::Color(a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k);
    // Tested after the tint is written, so the frame that reaches the end of the duration still
    // gets its colour.
    if (!(t < data.Duration)) break;
    co_await Engine::EndOfFrame{};
    t += Engine::Time::deltaTime();
  }
  _lastEngine = {};
  _lastRoutine.Reset();
}

// --- rows ---

LogElement::LogElement()
    : _typeIndicator(std::make_shared<UI::VisualElement>()),
      _message(std::make_shared<UI::Label>()),
      _stacktrace(std::make_shared<UI::Label>()) {
  _typeIndicator->SetName("TypeIndicator");
  HierarchyAdd(_typeIndicator);
  auto container = std::make_shared<UI::VisualElement>();
  container->SetName("MessagesContainer");
  _message->SetName("Message");
  _stacktrace->SetName("StackTrace");
  container->HierarchyAdd(_message);
  container->HierarchyAdd(_stacktrace);
  HierarchyAdd(container);
}

void LogElement::Bind(const std::shared_ptr<ConsoleMessageBase>& message, std::size_t index, LogsViewerElement& viewer) {
  _bound = message;
  // The row may have shown a message of another kind before, whose class would otherwise stay on
  // the indicator.
  _typeIndicator->ClearClassList();
  _typeIndicator->AddToClassList(LoggerProvider::TypeClass(message->LogType_));
  const std::string& time = message->TimeMessage();
  const std::string& preview = message->MessagePreview();
  std::string text;
  text.reserve(time.size() + 1 + preview.size());
  text.append(time).append(" ").append(preview);
  _message->SetText(text);
  _stacktrace->SetText(message->StackTracePreview());
  StyleClasses::SetHidden(*_stacktrace, message->StackTracePreview().empty());
  // Striping follows the position in the list: rows 0, 2 and 4 get the class. It is removed
  // explicitly for odd positions because a reused row may still carry it.
  if (index % 2 == 0) AddToClassList(StyleClasses::divisible2Log);
  else RemoveFromClassList(StyleClasses::divisible2Log);
  // Compared by GUID, not by row, since the selected message may come back in a different row from
  // the one that was clicked.
  const auto& selected = viewer.LastSelectedMessage();
  viewer.OnRowBound(*this, selected && selected->GUID == message->GUID);
}

void LogElement::Unbind(LogsViewerElement& viewer) {
  // Only the row loses its mark, so that it does not look selected for its next message; the
  // viewer still remembers the selected message.
  RemoveFromClassList(StyleClasses::selectedLog);
  _bound.reset();
  viewer.OnRowUnbound(*this);
}

// --- viewer ---

LogsViewerElement::LogsViewerElement()
    : _logsView(std::make_shared<UI::ListView>()),
      _logDetails(std::make_shared<UI::ScrollView>(UI::ScrollViewMode::VerticalAndHorizontal)),
      _logMessageDetailsLabel(std::make_shared<UI::Label>()),
      _logStacktraceDetailsLabel(std::make_shared<UI::Label>()),
      _copyClipboardLastButton(std::make_shared<UI::Button>()) {
  style().flexGrow = 1.f;
  _logsView->SetName("LogsView");
  _logsView->focusable = false;
  _logsView->fixedItemHeight = 90.f;
  _logsView->style().flexGrow = 1.f;
  // The callbacks read _messages whenever the list asks, so the list has no item copy to keep in
  // step; changes appear after RefreshItems.
  _logsView->itemCount = [this] { return _messages.size(); };
  _logsView->makeItem = [this] {
    auto row = std::make_shared<LogElement>();
    // The handler is stored in the row itself, so capturing the shared pointer would make the row
    // keep itself alive.
    LogElement* raw = row.get();
    row->clicked.Add([this, raw] { Select(*raw); });
    return std::static_pointer_cast<UI::VisualElement>(row);
  };
  _logsView->bindItem = [this](UI::VisualElement& e, std::size_t i) {
    // TryRemoveFirstLog shortens _messages without refreshing the list, so an index based on the
    // earlier count can lie past the end and is ignored.
    if (i < _messages.size()) static_cast<LogElement&>(e).Bind(_messages[i], i, *this);
  };
  _logsView->unbindItem = [this](UI::VisualElement& e, std::size_t) { static_cast<LogElement&>(e).Unbind(*this); };
  HierarchyAdd(_logsView);

  _logDetails->SetName("LogDetails");
  _logMessageDetailsLabel->SetName("LogMessage");
  _logStacktraceDetailsLabel->SetName("LogStackTrace");
  _logDetails->Add(_logMessageDetailsLabel);
  _logDetails->Add(_logStacktraceDetailsLabel);
  _copyClipboardLastButton->SetName("CopyToClipboard");
  _copyClipboardLastButton->AddToClassList(StyleClasses::button);
  _copyClipboardLastButton->AddToClassList(StyleClasses::overlayButton);
  _copyClipboardLastButton->SetEnabled(false);
  _copyClipboardLastButton->clicked.Add([this] { Copy(); });
  _logDetails->contentViewport()->HierarchyAdd(_copyClipboardLastButton);
  HierarchyAdd(_logDetails);

  // A scroll to the bottom waits for the list's next layout change.
  _logsView->scrollView().contentContainer()->geometryChanged.Add([this](const UI::GeometryChangedEvent&) {
    if (!_scrollPending) return;
    // Reset before scrolling, so a layout change caused by the scroll does not start another one.
    _scrollPending = false;
    if (!_messages.empty()) _logsView->ScrollToItem(_messages.size() - 1);
    RefreshRows();
  });
}

// The bottom offset is the content height minus the viewport height, with half a unit of tolerance
// for rounding. With content 900 and viewport 300 it is 600, so 599.7 counts as the bottom and 590
// does not. Content that fits the viewport counts too. While visual updates are off the answer is
// false, so new lines request no scroll.
bool LogsViewerElement::AtBottom() const {
  if (!_isCanUpdateVisual) return false;
  UI::ScrollView& scroll = _logsView->scrollView();
  const float content = scroll.contentContainer()->resolvedStyle().height;
  const float viewport = scroll.contentViewport()->resolvedStyle().height;
  return std::abs(scroll.scrollOffset().y - (content - viewport)) <= 0.5f || content <= viewport;
}

void LogsViewerElement::AddLastMessage(const MessagePtr& message) {
  // Read before the message is added, because the question is whether the user was at the end of
  // the old content. Someone reading older lines is not pulled down.
  const bool atBottom = AtBottom();
  _messages.push_back(message);
  // While the viewer is hidden or paused the message is just stored; a later refresh shows it.
  if (_isCanUpdateVisual && resolvedStyle().display != UI::DisplayStyle::None) {
    _logsView->RefreshItems();
    if (atBottom) ScrollToBottomRequest();
  }
}

// Called for each message that leaves the history, including those the filters hide. Both lists
// are in arrival order, so a dropped message that is shown here is at the front; if the GUID
// differs, it was not shown and nothing is popped. The details are emptied as well when the
// dropped message was the selected one.
void LogsViewerElement::TryRemoveFirstLog(const std::string& guid) {
  if (!_messages.empty() && _messages.front()->GUID == guid) _messages.pop_front();
  if (_lastSelected && _lastSelected->GUID == guid) ClearSelection();
}

void LogsViewerElement::ClearAllLogs() {
  ClearSelection();
  _messages.clear();
  RefreshRows();
}

void LogsViewerElement::SetUpdatingVisual(bool canUpdate) {
  _isCanUpdateVisual = canUpdate;
  // Catches up with the messages stored while updates were off.
  if (canUpdate) RefreshRows();
}

void LogsViewerElement::ScrollToBottomRequest() { _scrollPending = true; }

void LogsViewerElement::RefreshRows() {
  if (_isCanUpdateVisual && resolvedStyle().display != UI::DisplayStyle::None) _logsView->RefreshItems();
}

// The two selection fields can differ: once the selected row is unbound, _visibleSelectedLog is
// null while _lastSelected still holds the message and the details stay filled. Each is therefore
// checked separately.
void LogsViewerElement::ClearSelection() {
  if (_visibleSelectedLog) _visibleSelectedLog->RemoveFromClassList(StyleClasses::selectedLog);
  _visibleSelectedLog = nullptr;
  if (_lastSelected) {
    _logMessageDetailsLabel->SetText("");
    _logStacktraceDetailsLabel->SetText("");
    _copyClipboardLastButton->SetEnabled(false);
  }
  _lastSelected.reset();
}

void LogsViewerElement::Select(LogElement& row) {
  if (!row.Message()) return;
  // Has to come before the lines below, since it empties the labels and disables the copy button
  // that they then fill and enable.
  ClearSelection();
  row.AddToClassList(StyleClasses::selectedLog);
  _visibleSelectedLog = &row;
  _lastSelected = row.Message();
  _copyClipboardLastButton->SetEnabled(true);
  _logMessageDetailsLabel->SetText(_lastSelected->TimeMessage() + " " + _lastSelected->TypeMessage() + "\n" +
                                   _lastSelected->Message);
  _logStacktraceDetailsLabel->SetText(_lastSelected->StackTrace);
  // The previous message may have been scrolled far down, so the new one starts at its top.
  _logDetails->SetScrollOffset(Engine::Vector2(0.f, 0.f));
}

void LogsViewerElement::OnRowBound(LogElement& row, bool selected) {
  if (!selected) return;
  // Points to the row that now shows the selected message, so that ClearSelection can take the
  // mark off it.
  _visibleSelectedLog = &row;
  row.AddToClassList(StyleClasses::selectedLog);
}

void LogsViewerElement::OnRowUnbound(LogElement& row) {
  // Another row may already have taken over the selected message, and its pointer must survive
  // this unbind.
  if (_visibleSelectedLog == &row) _visibleSelectedLog = nullptr;
}

void LogsViewerElement::Copy() {
  if (!_lastSelected) return;
  Engine::GUIUtility::SetSystemCopyBuffer(fmt::format("{0} [{1}] {2}\n\r\n\r{3}", _lastSelected->TimeMessage(),
                                                      LoggerProvider::TypeName(_lastSelected->LogType_),
                                                      _lastSelected->Message, _lastSelected->StackTrace));
  // Stays disabled until a row is selected again, which also shows that the copy was made.
  _copyClipboardLastButton->SetEnabled(false);
}

// --- counters and filters ---

LogsTypeCounter::LogsTypeCounter(MVVM::Runtime::LocalProperty<int>& counter, const char* kindClass,
                                 IChangableEnableState& state, std::weak_ptr<void> alive)
    : _counter(counter),
      _counterLabel(std::make_shared<UI::Label>()),
      _follower(counter, state, std::move(alive), [this] { _counterLabel->SetText(Format(_counter.Value())); }) {
  auto indicator = std::make_shared<UI::VisualElement>();
  indicator->SetName("TypeIndicator");
  indicator->AddToClassList(kindClass);
  HierarchyAdd(indicator);
  _counterLabel->SetName("Counter");
  HierarchyAdd(_counterLabel);
}

// Keeps the label short: 999 is written in full, 1000 and above become "999+".
std::string LogsTypeCounter::Format(int value) { return value < 1000 ? fmt::format("{0}", value) : "999+"; }

LogTypeFilterButton::LogTypeFilterButton(MVVM::Runtime::LocalProperty<bool>& filter,
                                         MVVM::Runtime::LocalProperty<int>& counter, const char* kindClass,
                                         IChangableEnableState& state, std::weak_ptr<void> alive)
    : _isSelected(filter), _follower(filter, state, alive, [this] { Show(); }) {
  AddToClassList(StyleClasses::headerButton);
  HierarchyAdd(std::make_shared<LogsTypeCounter>(counter, kindClass, state, alive));
  // The click changes just the filter's value. Show is the follower's callback and RefreshAllLogs
  // is subscribed to the value while the panel is open, so neither is called here.
  clicked.Add([this] { _isSelected.SetValue(!_isSelected.Value()); });
}

void LogTypeFilterButton::Show() {
  if (_isSelected.Value()) AddToClassList(StyleClasses::selected);
  else RemoveFromClassList(StyleClasses::selected);
}

// --- provider ---

LoggerProvider::LoggerProvider() {
  _errorNotifyAnimationData.FromColor = Engine::Color(1.f, 0.f, 0.f, 0.f);
  _errorNotifyAnimationData.TargetColor = Engine::Color(1.f, 0.f, 0.f, 0.5f);
  _errorNotifyAnimationData.Duration = 1.f;
  // The curve peaks at 0.25 and 0.75 and is 0 at the start, middle and end. Over the one-second
  // duration this gives two red pulses, each reaching an alpha of 0.5, and leaves the overlay
  // transparent.
  _errorNotifyAnimationData.Ease = Engine::AnimationCurve(
      {{0.f, 0.f, 0.f, 0.f}, {0.25f, 1.f, 0.f, 0.f}, {0.5f, 0.f, 0.f, 0.f}, {0.75f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}});
}

// The handler captures this, so it must not outlive the provider, even when OnDisable has not run.
LoggerProvider::~LoggerProvider() { LogEvents::logMessageReceived().Remove(_logToken); }

const char* LoggerProvider::TypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

const char* LoggerProvider::TypeClass(LogType type) {
  switch (KindOf(type)) {
    case Kind::Error: return StyleClasses::errorLogType;
    case Kind::Warning: return StyleClasses::warningLogType;
    case Kind::Info:
    case Kind::None: break;
  }
  return StyleClasses::infoLogType;
}

// Returns null for a type outside the enum, so callers check the result before using it.
MVVM::Runtime::LocalProperty<int>* LoggerProvider::CounterOf(LogType type) {
  switch (KindOf(type)) {
    case Kind::Error: return &ErrorCount;
    case Kind::Warning: return &WarningCount;
    case Kind::Info: return &InfoCount;
    case Kind::None: break;
  }
  return nullptr;
}

bool LoggerProvider::FilterOn(LogType type) {
  switch (KindOf(type)) {
    case Kind::Error: return ErrorFilterEnabled.Value();
    case Kind::Warning: return WarningFilterEnabled.Value();
    case Kind::Info: return InfoFilterEnabled.Value();
    case Kind::None: break;
  }
  return true;
}

void LoggerProvider::OnEnable() {
  LogEvents::Install();
  // Dropping the earlier subscription makes a repeated OnEnable harmless; with two of them each
  // line would be stored and counted twice.
  LogEvents::logMessageReceived().Remove(_logToken);
  _logToken = LogEvents::logMessageReceived().Add(
      this, [this](const std::string& m, const std::string& s, LogType t) { LogMessage(m, s, t); });
}

// Lines written while the provider is disabled are not recorded, but the history and the counters
// stay as they are.
void LoggerProvider::OnDisable() {
  LogEvents::logMessageReceived().Remove(_logToken);
  _logToken = {};
}

std::shared_ptr<GroupElement> LoggerProvider::CreteMainGroupElement() {
  return std::make_shared<GroupElement>(GroupOptions::Vertical | GroupOptions::Borderless);
}

void LoggerProvider::CreatingTabElement(TabElement& tabElement) {
  _countersContent = std::make_shared<UI::VisualElement>();
  _countersContent->SetName("LogsCountersContent");
  // These are the same counter properties that the header's filter buttons show, so the tab and
  // the header display the same numbers.
  _countersContent->HierarchyAdd(std::make_shared<LogsTypeCounter>(InfoCount, StyleClasses::infoLogType, *this, _alive));
  _countersContent->HierarchyAdd(
      std::make_shared<LogsTypeCounter>(WarningCount, StyleClasses::warningLogType, *this, _alive));
  _countersContent->HierarchyAdd(std::make_shared<LogsTypeCounter>(ErrorCount, StyleClasses::errorLogType, *this, _alive));
  TryAddAdditionalGroup(*_countersContent);
  tabElement.HierarchyAdd(_countersContent);
}

void LoggerProvider::PopulateContent() {
  MainGroupElement()->GroupContentContainer().AddToClassList(StyleClasses::fullFlex);
  _logNotifierWidget = std::make_shared<LogNotifierWidget>();
  if (DebugPanel* panel = LinkedDebugPanel(); panel && panel->WidgetsContent())
    panel->WidgetsContent()->Add(_logNotifierWidget);
  // Lines received before this point are in the history alone, as LogMessage skips a missing
  // viewer; RefreshAllLogs brings them in when the panel opens.
  _logsViewer = std::make_shared<LogsViewerElement>();
  MainGroupElement()->AddContent(_logsViewer);
  onEnableStateChanged.Add(this, [this](bool on) { _logsViewer->SetUpdatingVisual(on); });
}

void LoggerProvider::LogMessage(const std::string& message, const std::string& stackTrace, LogType type) {
  // The counters cover all lines held in the history, including those a filter hides. The loop
  // below takes each dropped line off its counter again.
  if (auto* counter = CounterOf(type)) counter->SetValue(counter->Value() + 1);
  auto entry = std::make_shared<ConsoleMessage>();
  entry->GUID = GUIDField::NewGUID();
  entry->DateTime = Engine::LocalClock::Now();
  entry->LogType_ = type;
  entry->Message = message;
  entry->StackTrace = stackTrace;
  // A limit of zero or less is treated as 1. Without this, zero would keep the loop running on an
  // empty history, and a negative value would turn into a huge capacity.
  const auto capacity = static_cast<std::size_t>(std::max(_maxLogsCount, 1));
  // Room is made before the new entry is added: with a limit of 3 and 3 lines stored, one is
  // dropped and the count is 3 again. It is a loop because a lowered limit can require several
  // removals.
  while (_allConsoleMessages.size() >= capacity) {
    // This copy keeps the message alive after the pop, since its GUID and type are still needed.
    MessagePtr oldest = _allConsoleMessages.front();
    _allConsoleMessages.pop_front();
    if (_logsViewer) _logsViewer->TryRemoveFirstLog(oldest->GUID);
    if (auto* counter = CounterOf(oldest->LogType_)) counter->SetValue(counter->Value() - 1);
  }
  _allConsoleMessages.push_back(entry);
  // A filtered line is still in the history, so switching its filter on later brings it back.
  if (_logsViewer && FilterOn(type)) _logsViewer->AddLastMessage(entry);
  if (KindOf(type) == Kind::Error && _logNotifierWidget) _logNotifierWidget->Notify(*this, _errorNotifyAnimationData);
  onLogUpdate.Raise();
}

void LoggerProvider::Clear() {
  _allConsoleMessages.clear();
  if (_logsViewer) _logsViewer->ClearAllLogs();
  ErrorCount.SetValue(0);
  WarningCount.SetValue(0);
  InfoCount.SetValue(0);
  onLogUpdate.Raise();
}

// Refills the viewer from the whole history in arrival order, because lines that were filtered out
// when they came in never reached the viewer.
void LoggerProvider::RefreshAllLogs() {
  if (!_logsViewer) return;
  std::vector<MessagePtr> shown;
  shown.reserve(_allConsoleMessages.size());
  for (auto& m : _allConsoleMessages)
    if (FilterOn(m->LogType_)) shown.push_back(m);
  _logsViewer->Refresh(shown);
}

Engine::Routine LoggerProvider::ScrollNextFrame() {
  co_await Engine::NextFrame{};
  // Sets a flag that the next layout change of the list acts on. Waiting a frame puts the request
  // after the refresh made on opening.
  if (_logsViewer) _logsViewer->ScrollToBottomRequest();
}

void LoggerProvider::OnPanelEnabled() {
  DebugPanel* panel = LinkedDebugPanel();
  // The header elements are built on the first opening and reused later, which also keeps the
  // Clear handler from being added twice.
  if (!_clearHeaderButton) {
    _clearHeaderButton = std::make_shared<UI::Button>();
    _clearHeaderButton->SetName("LogsHeader-Clear");
    _clearHeaderButton->AddToClassList(StyleClasses::headerButton);
    TryAddAdditionalGroup(*_clearHeaderButton);
    _clearHeaderButton->clicked.Add(this, [this] { Clear(); });
    auto split = [] {
      auto line = std::make_shared<UI::VisualElement>();
      line->AddToClassList(StyleClasses::verticallSplitLineAlternative);
      return line;
    };
    auto filter = [&](MVVM::Runtime::LocalProperty<bool>& f, MVVM::Runtime::LocalProperty<int>& c, const char* cls) {
      auto button = std::make_shared<LogTypeFilterButton>(f, c, cls, *this, _alive);
      TryAddAdditionalGroup(*button);
      return button;
    };
    _headerLogFilterElements.push_back(filter(InfoFilterEnabled, InfoCount, StyleClasses::infoLogType));
    _headerLogFilterElements.push_back(split());
    _headerLogFilterElements.push_back(filter(WarningFilterEnabled, WarningCount, StyleClasses::warningLogType));
    _headerLogFilterElements.push_back(split());
    _headerLogFilterElements.push_back(filter(ErrorFilterEnabled, ErrorCount, StyleClasses::errorLogType));
  }
  // Without a panel or header the elements stay detached, but the list is still refreshed and the
  // filters are still followed.
  if (ContentsHeader* header = panel ? panel->GetContentsHeader() : nullptr) {
    header->RightContainer().Add(_clearHeaderButton);
    for (auto& e : _headerLogFilterElements) header->RightContainer().Add(e);
  }
  RefreshAllLogs();
  // Subscribed only while the panel is open; changes made in between are covered by the refresh
  // above at the next opening.
  _filterTokens[0] = ErrorFilterEnabled.ValueChanged().Add([this](const bool&, const bool&) { RefreshAllLogs(); });
  _filterTokens[1] = WarningFilterEnabled.ValueChanged().Add([this](const bool&, const bool&) { RefreshAllLogs(); });
  _filterTokens[2] = InfoFilterEnabled.ValueChanged().Add([this](const bool&, const bool&) { RefreshAllLogs(); });
  StartCoroutine(ScrollNextFrame());
}

void LoggerProvider::OnPanelDisabled() {
  ErrorFilterEnabled.ValueChanged().Remove(_filterTokens[0]);
  WarningFilterEnabled.ValueChanged().Remove(_filterTokens[1]);
  InfoFilterEnabled.ValueChanged().Remove(_filterTokens[2]);
  for (auto& t : _filterTokens) t = {};
  // Taken out of the header but kept in the vector, so the next opening can attach them again.
  for (auto& e : _headerLogFilterElements) e->RemoveFromHierarchy();
  // The button does not exist if the panel has never been opened.
  if (_clearHeaderButton) _clearHeaderButton->RemoveFromHierarchy();
}

}  // namespace Tarnwick::Core::Runtime::Debugging
