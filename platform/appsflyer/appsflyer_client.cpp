#include "platform/appsflyer/appsflyer_client.hpp"

#include "engine/main_thread.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::AppsFlyer {

// The views point at string literals, so they stay valid. A value outside the three enumerators
// gives an empty view.
std::string_view ToString(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::IronSource: return "IronSource";
    case MediationNetwork::ApplovinMax: return "ApplovinMax";
    case MediationNetwork::Custom: return "Custom";
  }
  return {};
}

namespace {

using nlohmann::ordered_json;

class AppsFlyerStandIn final : public IAppsFlyerClient, Services::StandIn {
 public:
  AppsFlyerStandIn() : StandIn("AppsFlyer", "appsflyer") {}

  void setIsDebug(bool isDebug) override { Record("setIsDebug", {{"isDebug", isDebug}}); }
  void initSDK(std::string_view devKey, std::string_view appId, Engine::Component* listener) override {
    Record("initSDK", {{"devKey", devKey}, {"appId", appId}, {"listener", listener != nullptr}}, {"devKey"});
    _listener = Engine::Ref<Engine::Component>(listener);
  }
  void enableTCFDataCollection(bool enable) override { Record("enableTCFDataCollection", {{"enable", enable}}); }
  void setConsentDataForNonGdprUser() override { Record("setConsentData", {{"consent", "nonGDPRUser"}}); }
  // At most one callback follows. Conversion data wins over a configured failure: text is passed
  // as it is, any other JSON is serialised, so an object arrives as its JSON text. A failure that
  // is not text is ignored.
  void startSDK() override {
    Record("startSDK");
    if (const nlohmann::json* data = Find({"conversionData"}))
      Deliver("onConversionDataSuccess", data->is_string() ? data->get<std::string>() : data->dump());
    else if (const nlohmann::json* fail = Find({"conversionDataFail"}); fail && fail->is_string())
      Deliver("onConversionDataFail", fail->get<std::string>());
  }
  void sendEvent(std::string_view eventName, const Texts& values) override {
    Record("sendEvent", {{"eventName", eventName}, {"eventValues", ordered_json(values)}});
  }
  std::string getAppsFlyerId() override {
    Record("getAppsFlyerId");
    return Answer<std::string>({"appsFlyerId"}, "1767225600000-4817263549051827364");
  }
  // Asking for the event counts as subscribing. The raise is posted rather than made here, so the
  // caller can add its handler to the returned event first. Later calls return the same event
  // without a second raise.
  Engine::Event<const DeepLinkEventArgs&>& OnDeepLinkReceived() override {
    if (!_deepLinkAsked) {
      _deepLinkAsked = true;
      Record("subscribeDeepLink");
      if (const nlohmann::json* link = Find({"deepLink"}); link && link->is_object()) {
        DeepLinkEventArgs args;
        // An absent status counts as 1, NOT_FOUND, and an absent link as empty text.
        args.status = static_cast<DeepLinkStatus>(link->value("status", 1) & 3);
        args.deepLink = link->value("deepLink", std::string());
        Engine::MainThread::Post([event = _deepLink, args] { event->Raise(args); });
      }
    }
    return *_deepLink;
  }
  void logAdRevenue(const AdRevenueData& data, const Texts& additionalParameters) override {
    Record("logAdRevenue", {{"monetizationNetwork", data.monetizationNetwork},
                            {"mediationNetwork", ToString(data.mediationNetwork)},
                            {"currencyIso4217Code", data.currencyIso4217Code},
                            {"eventRevenue", data.eventRevenue},
                            {"additionalParameters", ordered_json(additionalParameters)}});
  }
  void recordCrossPromoteImpression(std::string_view appId, std::string_view campaign,
                                    const Texts& parameters) override {
    Record("recordCrossPromoteImpression",
           {{"appId", appId}, {"campaign", campaign}, {"parameters", ordered_json(parameters)}});
  }
  void attributeAndOpenStore(std::string_view appId, std::string_view campaign, const Texts& parameters,
                             Engine::Component* listener) override {
    Record("attributeAndOpenStore", {{"appId", appId},
                                     {"campaign", campaign},
                                     {"parameters", ordered_json(parameters)},
                                     {"listener", listener != nullptr}});
  }

 private:
  // The listener is copied when the message is posted, so a later initSDK does not redirect it. If
  // the component is null by then, or is no ICallbackTarget, the cast gives null and the message
  // is dropped silently.
  void Deliver(std::string method, std::string text) {
    Engine::MainThread::Post([listener = _listener, method = std::move(method), text = std::move(text)] {
      if (auto* target = dynamic_cast<ICallbackTarget*>(listener.Get())) target->OnClientCallback(method, text);
    });
  }

  Engine::Ref<Engine::Component> _listener;
  // Shared with posted raises, which may run after the stand-in is dropped.
  std::shared_ptr<Engine::Event<const DeepLinkEventArgs&>> _deepLink =
      std::make_shared<Engine::Event<const DeepLinkEventArgs&>>();
  bool _deepLinkAsked = false;
};

}  // namespace

PLATFORM_STAND_IN(IAppsFlyerClient, AppsFlyerStandIn)

}  // namespace Platform::AppsFlyer
