#include "platform/browser/url_opener.hpp"

#include <array>
#include <cctype>

#include "engine/log.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Browser {

namespace {
// Records the address; nothing leaves the process.
class UrlOpenerStandIn final : public IUrlOpener, Services::StandIn {
 public:
  UrlOpenerStandIn() : StandIn(std::string(ClientName), "browser") {}
  void OpenURL(std::string_view url) override { Record("OpenURL", {{"url", url}}); }
};
}  // namespace

PLATFORM_STAND_IN(IUrlOpener, UrlOpenerStandIn)

bool OpenURL(std::string_view url) {
  constexpr std::array<std::string_view, 3> schemes{"https://", "http://", "market://"};
  bool allowed = false;
  for (std::string_view scheme : schemes) {
    if (url.size() <= scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
    allowed = allowed || same;
  }
  // A control character anywhere refuses the link, even after a matching scheme.
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) allowed = false;
  if (!allowed) {
    Engine::Debug::LogWarning("OpenURL: only http, https and market links are opened; refused.");
    return false;
  }
  auto opener = Services::Clients::Get<IUrlOpener>();
  if (!opener) return false;
  opener->OpenURL(url);
  return true;
}

}  // namespace Platform::Browser
