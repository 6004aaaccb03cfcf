/*
 * Implements the AppMetrica client by recording each call with its arguments; no method returns or
 * calls back anything. Both ReportEvent overloads record under one name, so only the json field
 * tells them apart, and that json is passed on as text, unparsed.
 */
#include "platform/appmetrica/appmetrica_client.hpp"

#include "platform/services/stand_in.hpp"

namespace Platform::AppMetrica {
namespace {

class AppMetricaStandIn final : public IAppMetricaClient, Services::StandIn {
 public:
  AppMetricaStandIn() : StandIn("AppMetrica", "appmetrica") {}
  void Activate(std::string_view apiKey, bool logs) override {
    Record("activate", {{"apiKey", apiKey}, {"logs", logs}}, {"apiKey"});
  }
  void ReportEvent(std::string_view name) override { Record("reportEvent", {{"name", name}}); }
  void ReportEvent(std::string_view name, std::string_view json) override {
    Record("reportEvent", {{"name", name}, {"json", json}});
  }
  void SendEventsBuffer() override { Record("sendEventsBuffer"); }
};

}  // namespace
PLATFORM_STAND_IN(IAppMetricaClient, AppMetricaStandIn)
}  // namespace Platform::AppMetrica
