#pragma once
// The AppMetrica client, shaped as the AppMetrica adapter calls it. No answers.

#include <string_view>

namespace Platform::AppMetrica {

class IAppMetricaClient {
 public:
  virtual ~IAppMetricaClient() = default;
  virtual void Activate(std::string_view apiKey, bool logs) = 0;
  virtual void ReportEvent(std::string_view name) = 0;
  virtual void ReportEvent(std::string_view name, std::string_view json) = 0;
  virtual void SendEventsBuffer() = 0;
};

}  // namespace Platform::AppMetrica
