#pragma once
// The Facebook analytics module (starts the client, sets its data-processing
// and advertiser-tracking options, sends no events) and the Facebook ads
// adapter (starts the Audience Network client for the ad mediation).

#include <string>
#include <string_view>

#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/sdk/installers.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::Facebook {

using Analytics::EventProperties;
using Core::Ptr;

namespace FacebookSDKConstants {
inline constexpr std::string_view ServiceName = "Facebook";
// The Limited Data Use option of the data-processing settings.
inline constexpr std::string_view DataProcessingStrings[] = {"LDU"};
}  // namespace FacebookSDKConstants

class FacebookAnalyticsService final : public Analytics::AbstractAnalyticsService {
 public:
  void Initialize(bool isTrackingEnabled) override;
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::FacebookAnalyticsFilter.get();
  }
  std::string ServiceName() const override { return std::string(FacebookSDKConstants::ServiceName); }
  // Every event is refused, whatever the filter says.
  void SendEvent(std::string_view eventName, const EventProperties* properties, bool force) override {
    SendEventToService(eventName, properties, force);
  }

 protected:
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  ~FacebookAnalyticsService() override { *_alive = false; }
};

class FacebookInstaller final
    : public Analytics::AbstractAnalyticsInstaller<Core::FacebookSDKSettings, FacebookAnalyticsService> {
 public:
  // Binds the settings asset's Facebook section.
  FacebookInstaller();
};

class IFacebookAdsAdapter {
 public:
  virtual ~IFacebookAdsAdapter() = default;
  virtual void Initialize() = 0;
  virtual void SetDataProcessingOptions() = 0;
};

class FacebookAdsAdapter final : public IFacebookAdsAdapter {
 public:
  // Once only.
  void Initialize() override;
  void SetDataProcessingOptions() override;
  bool IsInitialized() const { return _isInitialized; }

 private:
  bool _isInitialized = false;
};

class FacebookAdsAdapterInstaller final : public Core::AbstractServiceInstaller {
 public:
  Core::InstallerPriority Priority() const override { return Core::InstallerPriority::AdvertisingService; }
  using Core::AbstractServiceInstaller::Install;
  void Install() override;

 private:
  Ptr<Core::AdvertisingSettings> _advertisingSettings;
};

class FacebookConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::Facebook
