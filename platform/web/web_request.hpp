#pragma once
// Web requests: a GET to an address, sent once and awaited by a routine,
// ending in one of the engine's result classes.
//
//   auto request = Platform::Web::WebRequest::Get(address);
//   request->timeout = 10;                 // seconds of real time; 0: none
//   const auto sent = request->SendWebRequest();
//   co_await sent;
//   if (request->result() == Platform::Web::Result::Success) ...
//
// The address is parsed with libcurl's URL parser: only http and https with a
// host are sent, anything else ends as a connection error without a call.
// Nothing leaves the process: the web client (IWebClient) answers each GET.
// Its stand-in answers from platform/web.json:
//   { "default":   {"result": "Success", "status": 200, "text": "", "frames": 1},
//     "addresses": {"https://example.com/": {"result": "NoAnswer"}, ...} }
// "result" is Success, ConnectionError, ProtocolError, DataProcessingError or
// NoAnswer (the server never answers); "frames" is how many frames the answer
// takes (at least 1); addresses are compared in their parsed form. A device
// without reachability (platform/network.json) gets a connection error.
//
// A request that has had no answer when its time-out has passed ends as a
// connection error, so nobody waits for ever. Requests advance once per frame
// before the update phase, on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Web {

enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };
std::string_view ToString(Result result);

// How a request ended.
struct Answer {
  Result result = Result::Success;
  long responseCode = 200;
  std::string text;
  std::string error;
};

// What the client does with one GET: the answer after `frames` frames, or
// none at all.
struct Reply {
  int frames = 1;
  std::optional<Answer> answer;
};

class IWebClient {
 public:
  virtual ~IWebClient() = default;
  // The address is already parsed and normalised.
  virtual Reply Get(const std::string& url) = 0;
};

class WebClientStandIn final : public IWebClient, Services::StandIn {
 public:
  static constexpr std::string_view ClientName = "WebRequest";
  WebClientStandIn();
  Reply Get(const std::string& url) override;

 private:
  Reply ReplyAt(const nlohmann::json& node) const;
};

class WebRequest {
 public:
  // Longer addresses are refused as malformed.
  static constexpr std::size_t MaxAddressLength = 8192;

  static std::shared_ptr<WebRequest> Get(std::string url);
  // An unanswered request is aborted.
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Seconds of real time the answer may take; 0 or less: no limit.
  int timeout = 0;

  const std::string& url() const { return url_; }
  // Starts the request; the operation is done when it ends. A second call
  // logs an error and returns the same operation.
  std::shared_ptr<Engine::AsyncOperation> SendWebRequest();
  bool isDone() const { return answer_.has_value(); }
  // InProgress until it ends.
  Result result() const { return answer_ ? answer_->result : Result::InProgress; }
  long responseCode() const { return answer_ ? answer_->responseCode : 0; }
  const std::string& error() const;
  const std::string& text() const;
  // Ends a running request as a connection error; nothing once it ended.
  void Abort();
  // Aborts and lets go of the answer's text.
  void Dispose();

  // Advances every running request by one frame. Installed as a loop step
  // on the first send.
  static void Pump();
  // Requests sent and not yet ended.
  static std::size_t RunningCount();
  static void Reset();

 private:
  explicit WebRequest(std::string url);
  void Finish(Answer answer);

  std::string url_;
  // The parsed address, or the reason it cannot be sent.
  std::string address_;
  std::string addressError_;
  std::shared_ptr<Engine::AsyncOperation> operation_;
  std::optional<Answer> answer_;
  Reply reply_;
  int framesWaited_ = 0;
  double sentAt_ = 0.0;
};

}  // namespace Platform::Web
