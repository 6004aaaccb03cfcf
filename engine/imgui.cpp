/*
 * Records the controls drawn in the current frame and matches queued clicks to buttons by frame
 * and text. Buttons and labels both pass through Record, which starts a new record at the first
 * control of a frame; the queries then read that record. One static state holds the skin, the
 * record and the waiting clicks.
 */
#include "engine/imgui.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Engine {

namespace {

struct PendingClick {
  std::string text;
  std::uint64_t frame = 0;  // the frame the click is for
};

struct State {
  GUISkin skin;
  // Kept across frames so that a steady frame reuses the text storage.
  std::vector<GUIRecord::Control> controls;
  // Only the first count controls belong to the recorded frame; those beyond it are leftovers kept
  // for their storage.
  std::size_t count = 0;
  std::uint64_t frame = 0;
  // Tells a record made in frame 0 from no record at all, since frame also starts at 0.
  bool any = false;
  std::vector<PendingClick> clicks;
};

State& S() {
  static State s;
  return s;
}

GUIRecord::Control& Record(GUIRecord::Control::Kind kind, const Rect& rect, std::string_view text,
                           const GUIStyle& style) {
  State& s = S();
  const std::uint64_t now = Time::frameCount();
  if (!s.any || s.frame != now) {
    s.count = 0;
    s.frame = now;
    s.any = true;
    // Clicks for this frame or a later one stay; a click meant for frame 8 is dropped when frame 9
    // draws its first control.
    std::erase_if(s.clicks, [now](const PendingClick& c) { return c.frame < now; });
  }
  if (s.count == s.controls.size()) s.controls.emplace_back();
  GUIRecord::Control& c = s.controls[s.count++];
  c.kind = kind;
  c.rect = rect;
  c.text.assign(text);
  c.fontSize = style.fontSize;
  return c;
}

}  // namespace

GUISkin& GUI::skin() { return S().skin; }

bool GUI::Button(const Rect& position, std::string_view text) { return Button(position, text, skin().button); }

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
  Record(GUIRecord::Control::Kind::Button, position, text, style);
  auto& clicks = S().clicks;
  const std::uint64_t now = Time::frameCount();
  auto it = std::find_if(clicks.begin(), clicks.end(),
                         [&](const PendingClick& c) { return c.frame == now && c.text == text; });
  if (it == clicks.end()) return false;
  // Taking the click out keeps a second button with the same text from answering it too.
  clicks.erase(it);
  return true;
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, skin().label); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
  Record(GUIRecord::Control::Kind::Label, position, text, style);
}

std::span<const GUIRecord::Control> GUIRecord::LastFrame() {
  const State& s = S();
  // A frame that has drawn nothing gives an empty span, not the controls of an older frame.
  if (!s.any || s.frame != Time::frameCount()) return {};
  return {s.controls.data(), s.count};
}

const GUIRecord::Control* GUIRecord::Find(std::string_view text) {
  for (const Control& c : LastFrame())
    if (c.text == text) return &c;
  return nullptr;
}

void GUIRecord::QueueClick(std::string text) { S().clicks.push_back({std::move(text), Time::frameCount() + 1}); }

void GUIRecord::Reset() {
  State& s = S();
  s.skin = GUISkin{};
  s.count = 0;
  s.frame = 0;
  s.any = false;
  s.clicks.clear();
}

ENGINE_STATIC_RESET(&GUIRecord::Reset)

}  // namespace Engine
