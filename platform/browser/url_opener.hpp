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

}  // namespace Platform::Browser
