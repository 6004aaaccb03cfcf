/*
 * Runs web requests against an IWebClient without touching the network. Sending fetches the whole
 * reply at once but holds it back; Pump, run before each update, counts frames and hands the
 * answer over when it is due, or ends the request on time-out. Every ending goes through Finish,
 * which stores the answer, takes the request off the shared running list and then completes the
 * operation. That list holds plain pointers, so a request has to leave it before it is destroyed.
 */
#include "platform/web/web_request.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "platform/network/reachability.hpp"

namespace Platform::Web {

std::string_view ToString(Result result) {
  switch (result) {
    case Result::InProgress: return "InProgress";
    case Result::Success: return "Success";
    case Result::ConnectionError: return "ConnectionError";
    case Result::ProtocolError: return "ProtocolError";
    case Result::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

namespace {

const std::string& Empty() {
  static const std::string empty;
  return empty;
}

std::optional<Result> ParseResult(std::string_view text) {
  // InProgress is left out, so an answers file naming it is treated as an unknown result.
  for (Result r : {Result::Success, Result::ConnectionError, Result::ProtocolError, Result::DataProcessingError})
    if (ToString(r) == text) return r;
  return std::nullopt;
}

// The running requests; a request leaving during a pump leaves a hole that
// the pump closes when it is done.
struct Running {
  std::vector<WebRequest*> requests;
  bool pumping = false;
  bool stepInstalled = false;
};

Running& R() {
  static Running r;
  return r;
}

void InstallStep() {
  Running& r = R();
  if (r.stepInstalled) return;
  // Set so that later sends add no second step: two pumps in a frame would count each request's
  // frames twice.
  r.stepInstalled = true;
  Engine::Player::Current().AddLoopStep(Engine::LoopPoint::BeforeUpdate, &WebRequest::Pump);
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The address in libcurl's normal form, or false with the reason.
bool ParseAddress(const std::string& url, std::string& address, std::string& error) {
  if (url.size() > WebRequest::MaxAddressLength) {
    error = "The address is longer than " + std::to_string(WebRequest::MaxAddressLength) + " characters";
    return false;
  }
  CURLU* handle = curl_url();
  if (!handle) {
    error = "The address cannot be parsed";
    return false;
  }
  bool ok = false;
  if (const CURLUcode set = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0); set != CURLUE_OK) {
    error = std::string("Malformed address: ") + curl_url_strerror(set);
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    char* full = nullptr;
    // The return codes can be ignored: a part that cannot be read leaves its pointer null, and the
    // checks below treat null as missing.
    curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(handle, CURLUPART_HOST, &host, 0);
    const std::string_view schemeText = scheme ? scheme : "";
    if (schemeText != "http" && schemeText != "https") {
      error = "Only http and https addresses are requested, not \"" + std::string(schemeText) + "\"";
    } else if (!host || !*host) {
      error = "The address names no host";
    } else if (std::string lowered = ToLower(host);
               curl_url_set(handle, CURLUPART_HOST, lowered.c_str(), 0) == CURLUE_OK &&
               curl_url_get(handle, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
      // Host names are compared without case.
      address = full;
      ok = true;
    } else {
      error = "The address cannot be written back";
    }
    // Each branch above comes through here, as libcurl allocated these strings. curl_free accepts
    // null, so parts that were not read need no test.
    curl_free(scheme);
    curl_free(host);
    curl_free(full);
  }
  curl_url_cleanup(handle);
  return ok;
}

Answer ConnectionError(std::string error) {
  Answer a;
  a.result = Result::ConnectionError;
  a.responseCode = 0;
  a.error = std::move(error);
  return a;
}

}  // namespace

// --- the stand-in -------------------------------------------------------------------------

WebClientStandIn::WebClientStandIn() : StandIn(std::string(ClientName), "web") {}

// Turns one answers entry into a reply, with a default for each member that is missing or of
// another type. {"result": "ProtocolError", "status": 404} gives code 404, the error text
// "ProtocolError" and one frame; an empty object gives Success with 200.
Reply WebClientStandIn::ReplyAt(const nlohmann::json& node) const {
  Reply reply;
  const auto text = [&](const char* key, const std::string& fallback) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  const auto it = node.find("frames");
  if (it != node.end() && it->is_number_integer()) reply.frames = it->get<int>();
  // At least 1, since Pump counts a frame before it compares.
  reply.frames = std::clamp(reply.frames, 1, 100000);
  const std::string resultText = text("result", "Success");
  // The reply keeps its frames but holds no answer, so Pump can end such a request only by its
  // time-out; with a timeout of 0 it runs until Abort, Dispose or destruction.
  if (resultText == "NoAnswer") return reply;
  Web::Answer answer;
  if (const std::optional<Result> parsed = ParseResult(resultText)) {
    answer.result = *parsed;
  } else {
    Engine::Debug::LogWarning("Stand-in answers platform/web.json: result \"" + resultText +
                              "\" is not known; answering Success");
  }
  const auto status = node.find("status");
  answer.responseCode = status != node.end() && status->is_number_integer() ? status->get<long>()
                        : answer.result == Result::Success                  ? 200
                                                                            : 0;
  answer.text = text("text", "");
  if (answer.result != Result::Success)
    answer.error = text("error", answer.result == Result::ConnectionError ? curl_easy_strerror(CURLE_COULDNT_CONNECT)
                                                                          : std::string(ToString(answer.result)));
  reply.answer = std::move(answer);
  return reply;
}

Reply WebClientStandIn::Get(const std::string& url) {
  // Recorded before the reachability check, so a GET made offline shows in the record too.
  Record("Get", {{"url", url}});
  if (Network::Reachability::Current() == Network::NetworkReachability::NotReachable) {
    Reply offline;
    offline.answer = ConnectionError(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST));
    return offline;
  }
  static const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json* addresses = Find({"addresses"});
  // The key is matched exactly against the normalised address, so an entry for a bare host needs
  // the trailing slash and a lower-case host. An entry that is not an object falls through to
  // "default".
  if (addresses && addresses->is_object())
    if (const auto it = addresses->find(url); it != addresses->end() && it->is_object()) return ReplyAt(*it);
  const nlohmann::json* fallback = Find({"default"});
  return ReplyAt(fallback && fallback->is_object() ? *fallback : none);
}

PLATFORM_STAND_IN(IWebClient, WebClientStandIn)

// --- requests -----------------------------------------------------------------------------

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {
  // An empty address_ is the mark SendWebRequest tests for an address that cannot be sent;
  // addressError_ then holds the reason.
  if (!ParseAddress(url_, address_, addressError_)) address_.clear();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  // The constructor is private, so make_shared could not call it.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::~WebRequest() { Abort(); }

// The accessors return references, so before the end they need a string that outlives the call;
// Empty() supplies one.
const std::string& WebRequest::error() const { return answer_ ? answer_->error : Empty(); }
const std::string& WebRequest::text() const { return answer_ ? answer_->text : Empty(); }

std::shared_ptr<Engine::AsyncOperation> WebRequest::SendWebRequest() {
  if (operation_) {
    Engine::Debug::LogError("WebRequest: " + url_ + " has already been sent");
    return operation_;
  }
  operation_ = std::make_shared<Engine::AsyncOperation>();
  // Real time, the same clock Pump reads for the time-out.
  sentAt_ = Engine::Time::realtimeAsDouble();
  if (address_.empty()) {
    Engine::Debug::LogError("WebRequest: \"" + url_ + "\" is not sent: " + addressError_);
    // Like any answer, it arrives in a later frame.
    reply_.answer = ConnectionError(addressError_);
  } else if (std::shared_ptr<IWebClient> client = Services::Clients::Get<IWebClient>()) {
    // The reply is known from here on, yet result() stays InProgress until Pump finds it due.
    reply_ = client->Get(address_);
  } else {
    reply_.answer = ConnectionError("No web client on this platform");
  }
  InstallStep();
  R().requests.push_back(this);
  return operation_;
}

void WebRequest::Finish(Answer answer) {
  // The first ending wins. This also stops a late Abort, such as the destructor's, from completing
  // the operation twice.
  if (answer_) return;
  answer_ = std::move(answer);
  auto& list = R().requests;
  if (const auto it = std::find(list.begin(), list.end(), this); it != list.end()) {
    // During a pump the slot is only emptied: erasing would shift later requests under the loop's
    // index, and one would be skipped.
    if (R().pumping)
      *it = nullptr;
    else
      list.erase(it);
  }
  // Held here: a listener may let go of the request.
  const std::shared_ptr<Engine::AsyncOperation> operation = operation_;
  // Comes last, because a listener may destroy this request; no member is touched afterwards.
  if (operation) operation->Complete(false);
}

void WebRequest::Abort() {
  if (operation_ && !answer_) Finish(ConnectionError("Request aborted"));
}

void WebRequest::Dispose() {
  // A running request gets its "Request aborted" answer first. Result, code and error remain
  // readable afterwards; only the text is released. A request never sent has no answer and is left
  // as it is.
  Abort();
  if (answer_) {
    answer_->text.clear();
    answer_->text.shrink_to_fit();
  }
}

void WebRequest::Pump() {
  Running& r = R();
  if (r.requests.empty()) return;
  r.pumping = true;
  const double now = Engine::Time::realtimeAsDouble();
  // By index: an answer's listener may send new requests, which wait for
  // the next frame.
  const std::size_t count = r.requests.size();
  // Slots below count stay in place while pumping, and new sends are appended behind them. A
  // request that a listener destroys leaves a null, skipped here.
  for (std::size_t i = 0; i < count; ++i) {
    WebRequest* request = r.requests[i];
    if (!request) continue;
    ++request->framesWaited_;
    // The answer is tested before the time-out, so it wins when both fall due in the same frame.
    // With frames at 3, the third pump after the send delivers it.
    if (request->reply_.answer && request->framesWaited_ >= request->reply_.frames) {
      // Finish takes its answer by value, so the copy survives even if a listener destroys the
      // request.
      request->Finish(*request->reply_.answer);
    } else if (request->timeout > 0 && now - request->sentAt_ >= static_cast<double>(request->timeout)) {
      request->Finish(ConnectionError("Request timeout"));
    }
  }
  r.pumping = false;
  std::erase(r.requests, nullptr);
}

std::size_t WebRequest::RunningCount() {
  const auto& list = R().requests;
  // Counts past the holes, so the number is also right when a listener asks during a pump.
  return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](WebRequest* w) { return w != nullptr; }));
}

void WebRequest::Reset() {
  Running& r = R();
  r.requests.clear();
  r.pumping = false;
  // The player's loop steps are cleared with it.
  r.stepInstalled = false;
}

ENGINE_STATIC_RESET(&WebRequest::Reset)

}  // namespace Platform::Web
