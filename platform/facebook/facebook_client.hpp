#pragma once
// The Facebook client and the Audience Network client, shaped as the
// Facebook modules call them. Initialisation completes on the main thread
// (next frame).
//
// Stand-in answers: platform/facebook.json
//   { "initialized": true,                  // what IsInitialized answers after Init
//     "audienceNetworkVersion": "6.17.0" }

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Facebook {

class IFacebookClient {
 public:
  virtual ~IFacebookClient() = default;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual void SetAdvertiserIDCollectionEnabled(bool enabled) = 0;
  virtual bool IsInitialized() = 0;
  virtual void ActivateApp() = 0;
};

class IAudienceNetworkClient {
 public:
  virtual ~IAudienceNetworkClient() = default;
  virtual std::string BuildVersion() = 0;
  virtual void Initialize() = 0;
  virtual void SetDataProcessingOptions(const std::vector<std::string>& options, int country, int state) = 0;
};

}  // namespace Platform::Facebook
