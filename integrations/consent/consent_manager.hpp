#pragma once
// The SDK's consent manager contract, the record of one consent form, and the
// analytics calls the manager reports through.

#include <memory>
#include <string>
#include <string_view>

#include "engine/event.hpp"
#include "engine/routine.hpp"

namespace VelmoraSDK::Module::Core {

class AppUtility;

class IConsentManager {
 public:
  virtual ~IConsentManager() = default;
  virtual Engine::Event<>& OnConsentStatusUpdate() = 0;
  virtual Engine::Event<>& OnConsentFormShowed() = 0;
  virtual Engine::Event<>& OnConsentFormClosed() = 0;
  virtual std::string_view PluginVersion() const = 0;
  virtual bool IsUserConsentRequired() = 0;
  virtual bool IsUserConsentMutable() = 0;
  virtual bool IsConsentFormAvailable() = 0;
  virtual Engine::Routine Initialize() = 0;
  virtual Engine::Routine LoadConsentForm() = 0;
  virtual Engine::Routine ShowInitialConsentForm() = 0;
  virtual void TryShowUpdateConsentForm() = 0;
  virtual void ResetConsentStatus() = 0;
};

class ICmpInfo {
 public:
  virtual ~ICmpInfo() = default;
  virtual const std::string& TcfString() const = 0;
  virtual const std::string& AdditionalConsents() const = 0;
  virtual int Num() const = 0;
  virtual float Time() const = 0;
};

// One consent form's outcome: the IAB TCF values the form left on the device
// and the seconds the user spent on it.
class CmpInfo final : public ICmpInfo {
 public:
  static constexpr std::string_view TcfStringKey = "IABTCF_TCString";
  static constexpr std::string_view AdditionalConsentsKey = "IABTCF_AddtlConsent";

  explicit CmpInfo(int num);
  // Reads the device values and the time since the info was made.
  void Update(AppUtility& appUtility);

  const std::string& TcfString() const override { return _tcfString; }
  const std::string& AdditionalConsents() const override { return _additionalConsents; }
  int Num() const override { return _num; }
  float Time() const override { return _time; }

 private:
  float _realtimeSinceStartup;
  std::string _tcfString;
  std::string _additionalConsents;
  int _num;
  float _time = 0.f;
};

// The consent calls of the analytics user service.
class ICmpAnalytics {
 public:
  virtual ~ICmpAnalytics() = default;
  virtual void SendCmpClosed(const ICmpInfo& info) = 0;
  virtual void SendTryShowUpdateCmp(int formNumber) = 0;
};

}  // namespace VelmoraSDK::Module::Core
