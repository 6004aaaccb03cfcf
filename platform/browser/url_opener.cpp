#include "platform/browser/url_opener.hpp"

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

}  // namespace Platform::Browser
