#pragma once
// The phone's URL opener: shows an address in the browser, outside the app.

#include <string_view>

namespace Platform::Browser {

inline constexpr std::string_view ClientName = "Browser";

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void OpenURL(std::string_view url) = 0;
};

// Opens an authored link (a store page, a policy) through the client. Only
// "https://", "http://" and "market://" links are opened: anything else (a
// file path, a script) is refused and logged. False when refused or when the
// platform has no opener.
bool OpenURL(std::string_view url);

}  // namespace Platform::Browser
