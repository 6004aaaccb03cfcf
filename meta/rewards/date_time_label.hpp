#pragma once
// A countdown text: a span shown as total hours, minutes and seconds through
// an authored format ("{hours} hours, {minutes} minutes, {seconds} seconds"),
// optionally shifted by a few hours, minutes or seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/optional.hpp"
#include "meta/rewards/json_date_time_extensions.hpp"

namespace Game::Scripts::Runtime::Rewards {

class DateTimeLabel : public Engine::Component {
  ENGINE_OBJECT(DateTimeLabel, Engine::Component)
 public:
  struct Compensation {
    ENGINE_TYPE(Compensation)
   public:
    std::int32_t _compensationValue = 0;
    std::int32_t Compensate(std::int32_t value) const { return value + _compensationValue; }
  };

  static constexpr std::string_view kHoursToken = "{hours}";
  static constexpr std::string_view kMinutesToken = "{minutes}";
  static constexpr std::string_view kSecondsToken = "{seconds}";

  DateTimeLabel() = default;

  // Shows the span; a compensated span below zero shows as zero. Steady
  // calls reuse the label's storage.
  void UpdateLabel(TimeSpan span);

  const std::optional<TimeSpan>& LastSpanEntered() const { return _lastSpanEntered; }
  bool AnyEntered() const { return _lastSpanEntered.has_value(); }

  // Authored.
  Engine::Ref<Engine::UI::Text> _label;
  Tarnwick::Core::Runtime::Optional<Compensation> _hoursCompensation;
  Tarnwick::Core::Runtime::Optional<Compensation> _minutesCompensation;
  Tarnwick::Core::Runtime::Optional<Compensation> _secondsCompensation;
  std::string _format{"{hours}:{minutes}:{seconds}"};

 private:
  std::optional<TimeSpan> _lastSpanEntered;
  std::int64_t _lastShownSeconds = -1;
  std::string _text;
};

}  // namespace Game::Scripts::Runtime::Rewards
