// Web requests against the stand-in: answers from content by address, the
// frames they take, the time-out that ends a request nobody answers,
// addresses refused before any call, and requests let go of while they run.
#include "platform/web/web_request.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "platform/network/reachability.hpp"
#include "platform/services/call_record.hpp"

using namespace Platform::Web;
using Platform::Services::CallRecord;

namespace {

// Writes the JSON as the content's platform/web.json under the persistent data folder and points
// the content at it. An earlier file there is replaced, so each call sets the full list of
// answers.
void UseAnswers(const std::string& json) {
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "content";
  std::filesystem::create_directories(folder / "platform");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the folder is set.
  std::ofstream(folder / "platform" / "web.json", std::ios::trunc) << json;
  Engine::Content::SetFolder(folder);
}

// Frames until the request is done, up to `limit` (then limit + 1).
int FramesUntilDone(WebRequest& request, int limit = 2000) {
  // A request already done gives 0, as the check comes before each frame. The <= lets one frame
  // more than the limit run: with a limit of 600 the loop still enters at 600 and leaves at 601,
  // so an unfinished request can't look like one that ended on frame 600.
  int frames = 0;
  while (!request.isDone() && frames <= limit) {
    Engine::Player::Current().RunFrame();
    ++frames;
  }
  return frames;
}

// "default" serves addresses that aren't listed. Some entries leave out fields on purpose:
// "refused" has neither status nor frames, and the table below expects code 0 after 1 frame for
// it.
constexpr const char* Answers = R"({
  "default": {"result": "Success", "status": 204, "frames": 2},
  "addresses": {
    "https://example.com/missing": {"result": "ProtocolError", "status": 404, "frames": 1},
    "https://example.com/broken": {"result": "DataProcessingError", "frames": 3},
    "https://example.com/refused": {"result": "ConnectionError"},
    "https://example.com/silent": {"result": "NoAnswer"},
    "https://example.com/odd": {"result": "Teapot", "frames": "soon"}
  }
})";

TEST(WebRequest, AnswersByAddressInTheirFrames) {
  struct Case {
    const char* url;
    int timeout;
    Result result;
    long code;
    int frames;  // until done, at 60 frames a second
  };
  // The second row is found under its lower-case entry, so the case of scheme and host must not
  // matter. The time-out counts in seconds: 2 at 60 frames a second gives 120 frames. The last row
  // gets 200 after 1 frame, not the 204 after 2 of "default".
  const Case cases[] = {
      {"https://example.com/", 0, Result::Success, 204, 2},
      {"HTTPS://Example.COM/missing", 0, Result::ProtocolError, 404, 1},
      {"https://example.com/broken", 0, Result::DataProcessingError, 0, 3},
      {"https://example.com/refused", 0, Result::ConnectionError, 0, 1},
      // Nobody answers: the time-out ends it, in real time.
      {"https://example.com/silent", 2, Result::ConnectionError, 0, 120},
      // A result the stand-in does not know, and frames of the wrong type.
      {"https://example.com/odd", 0, Result::Success, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // The reset comes first in each round, so no request or record of the row before is left when
    // the answers are set.
    Engine::Statics::ResetAll();
    UseAnswers(Answers);
    auto request = WebRequest::Get(c.url);
    request->timeout = c.timeout;
    request->SendWebRequest();
    // Sending alone finishes nothing, even for a refused address; the result can change only once
    // frames run.
    EXPECT_EQ(request->result(), Result::InProgress);
    EXPECT_EQ(FramesUntilDone(*request), c.frames);
    EXPECT_EQ(request->result(), c.result);
    EXPECT_EQ(request->responseCode(), c.code);
    // Comparing two booleans checks both directions: a success has no error text, and any other
    // result has one.
    EXPECT_EQ(c.result == Result::Success, request->error().empty()) << request->error();
    EXPECT_EQ(WebRequest::RunningCount(), 0u);
  }
}

TEST(WebRequest, WithoutATimeOutAnUnansweredRequestKeepsRunning) {
  UseAnswers(Answers);
  auto request = WebRequest::Get("https://example.com/silent");
  request->SendWebRequest();
  // 600 frames are ten seconds at 60 a second; 601 says the limit ran out.
  EXPECT_EQ(FramesUntilDone(*request, 600), 601);
  EXPECT_EQ(request->result(), Result::InProgress);
  EXPECT_EQ(WebRequest::RunningCount(), 1u);
  request.reset();  // let go of while it runs: aborted, and the pump forgets it
  // No frame runs between the release and this check, so the request must leave the running list
  // at once.
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  // Runs the pump after the request is gone; a pointer left behind in it would be used here.
  Engine::Player::Current().RunFrames(2);
}

TEST(WebRequest, EachSentRequestIsRecordedInItsParsedForm) {
  UseAnswers(Answers);
  auto a = WebRequest::Get("https://Example.com");
  auto b = WebRequest::Get("http://example.com/path?x=1");
  a->SendWebRequest();
  b->SendWebRequest();
  // Capturing starts after the two good sends, so the one error counted comes from the repeated
  // send.
  Engine::LogCapture log;
  a->SendWebRequest();  // a second send is refused and sends nothing
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  const auto calls = CallRecord::Calls(WebClientStandIn::ClientName, "Get");
  ASSERT_EQ(calls.size(), 2u);
  // The host is in lower case and the empty path has become "/"; the query of the second address
  // is kept.
  EXPECT_EQ(calls[0].args["url"], "https://example.com/");
  EXPECT_EQ(calls[1].args["url"], "http://example.com/path?x=1");
}

TEST(WebRequest, AddressesThatCannotBeRequestedEndAsConnectionErrorsWithoutACall) {
  UseAnswers(Answers);
  // The last address is too long by its 20-character prefix alone. The trace below is cut to 40
  // characters to keep it out of the failure message.
  for (const std::string& url : {std::string("ftp://example.com/"), std::string("no address at all"),
                                 std::string("http://"), std::string("file:///etc/passwd"),
                                 "https://example.com/" + std::string(WebRequest::MaxAddressLength, 'a')}) {
    SCOPED_TRACE(url.substr(0, 40));
    Engine::LogCapture log;
    auto request = WebRequest::Get(url);
    request->SendWebRequest();
    EXPECT_EQ(FramesUntilDone(*request), 1) << "answered like any other request, in a later frame";
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  }
  // Nothing is reset inside the loop, so this zero covers all the addresses tried.
  EXPECT_EQ(CallRecord::Count(WebClientStandIn::ClientName, "Get"), 0u);
}

TEST(WebRequest, ADeviceWithoutReachabilityGetsAConnectionError) {
  UseAnswers(Answers);
  // This address would otherwise get the default success after 2 frames, so the error after 1
  // comes from the reachability set here.
  Platform::Network::Reachability::Set(Platform::Network::NetworkReachability::NotReachable);
  auto request = WebRequest::Get("https://example.com/");
  request->SendWebRequest();
  EXPECT_EQ(FramesUntilDone(*request), 1);
  EXPECT_EQ(request->result(), Result::ConnectionError);
}

TEST(WebRequest, ARequestLetGoOfByAnotherRequestsListenerLeavesThePumpSound) {
  UseAnswers(Answers);
  auto first = WebRequest::Get("https://example.com/refused");  // answered after 1 frame
  auto second = WebRequest::Get("https://example.com/silent");
  auto third = WebRequest::Get("https://example.com/refused");
  // Declared outside the listener, because a request held only by a local in there would be let go
  // of, and so aborted, when the listener returns.
  std::shared_ptr<WebRequest> sentFromListener;
  // The listener runs during the frame below, so the set of running requests both loses one and
  // gains one while the pump is at work.
  first->SendWebRequest()->completed.Add([&](Engine::AsyncOperation&) {
    second.reset();
    sentFromListener = WebRequest::Get("https://example.com/missing");
    sentFromListener->SendWebRequest();
  });
  second->SendWebRequest();
  third->SendWebRequest();
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(first->isDone());
  // The third must still be answered in this same frame, despite the removal and the addition.
  EXPECT_TRUE(third->isDone());
  ASSERT_TRUE(sentFromListener);
  // Its answer takes 1 frame, and the frame it was sent in doesn't count. It alone makes up the
  // running count of 1.
  EXPECT_FALSE(sentFromListener->isDone());
  EXPECT_EQ(WebRequest::RunningCount(), 1u);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(sentFromListener->result(), Result::ProtocolError);
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
}

}  // namespace
