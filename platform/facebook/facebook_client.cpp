/*
 * Records the calls made to the Facebook and Audience Network clients and answers their few
 * queries from the shared "facebook" data. Only the Facebook side keeps state, a flag that Init
 * sets and IsInitialized reads.
 */
#include "platform/facebook/facebook_client.hpp"

#include "engine/main_thread.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Facebook {
namespace {

// Shared by both clients so that their records have the same shape. Each inner pair starts with a
// string, which makes the list a JSON object rather than an array.
nlohmann::ordered_json Options(const std::vector<std::string>& options, int country, int state) {
  return {{"options", options}, {"country", country}, {"state", state}};
}

class FacebookStandIn final : public IFacebookClient, Services::StandIn {
 public:
  FacebookStandIn() : StandIn("Facebook", "facebook") {}
  void Init(std::function<void()> onInitComplete) override {
    Record("init");
    // The flag is set before the callback is posted, so IsInitialized already answers when the
    // callback runs. A configured false still posts it: completion alone does not mean success.
    _initialized = Answer<bool>({"initialized"}, true);
    Engine::MainThread::Post(std::move(onInitComplete));
  }
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override {
    Record("setDataProcessingOptions", Options(options, country, state));
  }
  void SetAdvertiserTrackingEnabled(bool enabled) override {
    Record("setAdvertiserTrackingEnabled", {{"enabled", enabled}});
  }
  void SetAdvertiserIDCollectionEnabled(bool enabled) override {
    Record("setAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
  }
  bool IsInitialized() override { return _initialized; }
  void ActivateApp() override { Record("activateApp"); }

 private:
  // Stays false until Init is called.
  bool _initialized = false;
};

class AudienceNetworkStandIn final : public IAudienceNetworkClient, Services::StandIn {
 public:
  AudienceNetworkStandIn() : StandIn("AudienceNetwork", "facebook") {}
  std::string BuildVersion() override { return Answer<std::string>({"audienceNetworkVersion"}, "6.17.0"); }
  void Initialize() override { Record("initialize"); }
  void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) override {
    Record("setDataProcessingOptions", Options(options, country, state));
  }
};

}  // namespace
PLATFORM_STAND_IN(IFacebookClient, FacebookStandIn)
PLATFORM_STAND_IN(IAudienceNetworkClient, AudienceNetworkStandIn)
}  // namespace Platform::Facebook
