/*
 * Turns a time span into label text by adding the enabled compensations, cutting the result to
 * whole seconds and expanding the tokens of the authored format. The last shown second count and
 * its text are kept between calls, so a call that would show the same thing leaves the label
 * alone.
 */
#include "meta/rewards/date_time_label.hpp"

#include <iterator>

#include <fmt/format.h>

namespace Game::Scripts::Runtime::Rewards {

ENGINE_REGISTER(DateTimeLabel::Compensation, "Game.Scripts.Runtime.Rewards.DateTimeLabel+Compensation",
                "Game.Scripts.Runtime", .Field("_compensationValue", &DateTimeLabel::Compensation::_compensationValue))
ENGINE_REGISTER(DateTimeLabel, "Game.Scripts.Runtime.Rewards.DateTimeLabel", "Game.Scripts.Runtime",
                .Field("_label", &DateTimeLabel::_label)
                .Field("_hoursCompensation", &DateTimeLabel::_hoursCompensation)
                .Field("_minutesCompensation", &DateTimeLabel::_minutesCompensation)
                .Field("_secondsCompensation", &DateTimeLabel::_secondsCompensation)
                .Field("_format", &DateTimeLabel::_format))

void DateTimeLabel::UpdateLabel(TimeSpan span) {
  _lastSpanEntered = span;
  std::int64_t compensation = 0;
  if (_hoursCompensation.Enabled) compensation += std::int64_t{_hoursCompensation.Value.Compensate(0)} * 3600;
  if (_minutesCompensation.Enabled) compensation += std::int64_t{_minutesCompensation.Value.Compensate(0)} * 60;
  if (_secondsCompensation.Enabled) compensation += _secondsCompensation.Value.Compensate(0);
  // The compensations shift the whole total, so they carry: one minute added to 0:59:30 gives
  // 1:0:30. Fractions of a second are cut, so 1.9 s counts as 1.
  std::int64_t total = std::chrono::duration_cast<std::chrono::seconds>(span).count() + compensation;
  if (total < 0) total = 0;
  Engine::UI::Text* label = _label.Get();
  // The starting value of -1 can't equal a total, which is at least 0 here, so the first call
  // writes. Comparing the text as well restores the label after something else changed it.
  if (!label || (total == _lastShownSeconds && label->text() == _text)) return;
  _lastShownSeconds = total;
  _text.clear();
  auto out = std::back_inserter(_text);
  std::string_view format = _format;
  for (std::size_t i = 0; i < format.size();) {
    const std::string_view rest = format.substr(i);
    if (rest.starts_with(kHoursToken)) {
      // Hours are not wrapped into days and nothing is zero-padded: 93784 s shows as 26:3:4 in the
      // default format.
      fmt::format_to(out, "{}", total / 3600);
      i += kHoursToken.size();
    } else if (rest.starts_with(kMinutesToken)) {
      fmt::format_to(out, "{}", total / 60 % 60);
      i += kMinutesToken.size();
    } else if (rest.starts_with(kSecondsToken)) {
      fmt::format_to(out, "{}", total % 60);
      i += kSecondsToken.size();
    } else {
      _text.push_back(format[i++]);
    }
  }
  label->SetText(_text);
}

}  // namespace Game::Scripts::Runtime::Rewards
