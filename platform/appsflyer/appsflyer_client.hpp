#pragma once
// The AppsFlyer client, shaped as the attribution module calls it. The
// client calls the listener component back by method name with one text, on
// the main thread (next frame).
//
// Stand-in answers: platform/appsflyer.json
//   { "appsFlyerId": "...",                 // what getAppsFlyerId returns
//     "conversionData": { ... } or "text",  // delivered after startSDK (absent: none)
//     "conversionDataFail": "text",         // delivered after startSDK instead
//     "deepLink": { "status": 0, "deepLink": "..." } }  // raised once deep links are subscribed

#include <map>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Platform::AppsFlyer {

enum class MediationNetwork { IronSource = 2, ApplovinMax = 3, Custom = 13 };
std::string_view ToString(MediationNetwork network);

enum class DeepLinkStatus { FOUND = 0, NOT_FOUND = 1, ERROR = 2 };
struct DeepLinkEventArgs {
  DeepLinkStatus status = DeepLinkStatus::NOT_FOUND;
  std::string deepLink;
};

struct AdRevenueData {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::Custom;
  std::string currencyIso4217Code;
  double eventRevenue = 0.0;
};

// A component the client calls back by method name ("onConversionDataSuccess", ...).
class ICallbackTarget {
 public:
  virtual ~ICallbackTarget() = default;
  virtual void OnClientCallback(std::string_view method, const std::string& text) = 0;
};

using Texts = std::map<std::string, std::string>;

class IAppsFlyerClient {
 public:
  virtual ~IAppsFlyerClient() = default;
  virtual void setIsDebug(bool isDebug) = 0;
  // `listener` must also be an ICallbackTarget; it is held by handle.
  virtual void initSDK(std::string_view devKey, std::string_view appId, Engine::Component* listener) = 0;
  virtual void enableTCFDataCollection(bool enable) = 0;
  // The consent of a user outside GDPR.
  virtual void setConsentDataForNonGdprUser() = 0;
  virtual void startSDK() = 0;
  virtual void sendEvent(std::string_view eventName, const Texts& values) = 0;
  virtual std::string getAppsFlyerId() = 0;
  virtual Engine::Event<const DeepLinkEventArgs&>& OnDeepLinkReceived() = 0;
  virtual void logAdRevenue(const AdRevenueData& data, const Texts& additionalParameters) = 0;
  virtual void recordCrossPromoteImpression(std::string_view appId, std::string_view campaign,
                                            const Texts& parameters) = 0;
  virtual void attributeAndOpenStore(std::string_view appId, std::string_view campaign, const Texts& parameters,
                                     Engine::Component* listener) = 0;
};

}  // namespace Platform::AppsFlyer
