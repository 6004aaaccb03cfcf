#pragma once
// Shared helpers of the analytics tests: a service that keeps what it was
// asked to send, and a wall clock the test moves.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "integrations/analytics/analytics.hpp"

namespace AnalyticsTest {

using VelmoraSDK::Module::Analytics::EventProperties;

struct SentEvent {
  std::string name;
  EventProperties properties;
  bool force = false;
};

class RecordingAnalytics final : public VelmoraSDK::Module::Analytics::AbstractAnalyticsService {
 public:
  std::shared_ptr<VelmoraSDK::Module::Analytics::IEventFilter> filter;
  std::vector<SentEvent> sent;

  VelmoraSDK::Module::Analytics::IEventFilter* EventFilter() const override { return filter.get(); }
  std::string ServiceName() const override { return "Recording"; }
  void Initialize(bool tracking) override {
    AbstractInitializable::Initialize(tracking);
    InvokeOnServiceInitialized(VelmoraSDK::Module::Core::InitializationStatus::Success);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : sent) out.push_back(e.name);
    return out;
  }

 protected:
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override {
    sent.push_back({std::string(eventName), properties ? *properties : EventProperties(), force});
  }
};

// Local time that moves only when the test says so.
class ManualClock {
 public:
  ManualClock() {
    Engine::LocalClock::SetSource([this] { return now; });
  }
  ~ManualClock() { Engine::LocalClock::SetSource(nullptr); }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  }
  std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 50));
};

}  // namespace AnalyticsTest
