/*
 * Answers input queries from scripted values instead of devices. Each mouse position, button, key
 * and touch list is kept as a value before and after one change, together with the frame of that
 * change. Setters fill this in for the next frame, and queries compare it with the current frame
 * count, so nothing has to be advanced between frames. All of it sits in one static state that
 * Reset replaces.
 */
#include "engine/input.hpp"

#include <array>

#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

// These values repeat the enumerators of the header, where many are numbered implicitly (UpArrow =
// 273 makes LeftArrow 276), so a change there must be made here too.
ENGINE_REGISTER_ENUM(KeyCode, "Engine.KeyCode", "Engine", {"None", 0}, {"Backspace", 8}, {"Tab", 9},
                     {"Return", 13}, {"Escape", 27}, {"Space", 32}, {"Alpha0", 48}, {"Alpha1", 49}, {"Alpha2", 50},
                     {"Alpha3", 51}, {"Alpha4", 52}, {"Alpha5", 53}, {"Alpha6", 54}, {"Alpha7", 55}, {"Alpha8", 56},
                     {"Alpha9", 57}, {"A", 97}, {"B", 98}, {"C", 99}, {"D", 100}, {"E", 101}, {"F", 102}, {"G", 103},
                     {"H", 104}, {"I", 105}, {"J", 106}, {"K", 107}, {"L", 108}, {"M", 109}, {"N", 110}, {"O", 111},
                     {"P", 112}, {"Q", 113}, {"R", 114}, {"S", 115}, {"T", 116}, {"U", 117}, {"V", 118}, {"W", 119},
                     {"X", 120}, {"Y", 121}, {"Z", 122}, {"Delete", 127}, {"UpArrow", 273}, {"DownArrow", 274},
                     {"RightArrow", 275}, {"LeftArrow", 276}, {"F1", 282}, {"F2", 283}, {"F3", 284}, {"F4", 285},
                     {"F5", 286}, {"F6", 287}, {"F7", 288}, {"F8", 289}, {"F9", 290}, {"F10", 291}, {"F11", 292},
                     {"F12", 293}, {"LeftShift", 304}, {"LeftControl", 306}, {"Menu", 319}, {"Mouse0", 323},
                     {"Mouse1", 324}, {"Mouse2", 325})
ENGINE_REGISTER_ENUM(TouchPhase, "Engine.TouchPhase", "Engine", {"Began", 0}, {"Moved", 1},
                     {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4})

namespace {

// A scripted value: `before` until the frame `changeFrame`, `after` from then on.
template <typename T>
struct Scripted {
  T before{};
  T after{};
  std::uint64_t changeFrame = 0;

  // With changeFrame at 0, an untouched value reads after in every frame, which is the default
  // just like before.
  const T& At(std::uint64_t frame) const { return frame >= changeFrame ? after : before; }
  void SetFromNextFrame(T value) {
    const std::uint64_t now = Time::frameCount();
    // Must run before after is overwritten, as the current value may be the one in after. A second
    // call in the same frame still reads before here, so the last call wins and the starting value
    // is kept. Example: a key set to held in frame 5 gets changeFrame 6; it reads false in 5, held
    // and down in 6, and only held from 7.
    before = At(now);
    after = std::move(value);
    changeFrame = now + 1;
  }
};

// Key codes index the array directly, so this must stay above the highest code, Mouse2 at 325;
// slots without a named key just read false.
constexpr std::size_t kKeyCount = 512;
constexpr int kMouseButtons = 3;

struct State {
  Scripted<Vector2> mouse;
  std::array<Scripted<bool>, kMouseButtons> buttons{};
  std::array<Scripted<bool>, kKeyCount> keys{};
  Scripted<std::vector<Touch>> touches;
};

State& S() {
  static State state;
  return state;
}

bool Held(const Scripted<bool>& s) { return s.At(Time::frameCount()); }
bool WentDown(const Scripted<bool>& s) {
  // The test of before means that setting a held button to held again gives no second down.
  return Time::frameCount() == s.changeFrame && s.after && !s.before;
}
bool WentUp(const Scripted<bool>& s) { return Time::frameCount() == s.changeFrame && !s.after && s.before; }

// Gives null for a code outside the array, which the queries turn into false; SetKey throws for
// the same codes.
const Scripted<bool>* Key(KeyCode key) {
  const auto index = static_cast<std::int64_t>(key);
  if (index < 0 || index >= static_cast<std::int64_t>(kKeyCount)) return nullptr;
  return &S().keys[static_cast<std::size_t>(index)];
}
const Scripted<bool>* Button(int button) {
  if (button < 0 || button >= kMouseButtons) return nullptr;
  return &S().buttons[static_cast<std::size_t>(button)];
}

}  // namespace

Vector3 Input::mousePosition() {
  const Vector2 p = S().mouse.At(Time::frameCount());
  return {p.x, p.y, 0.f};
}

bool Input::GetMouseButtonDown(int button) {
  const auto* b = Button(button);
  return b && WentDown(*b);
}
bool Input::GetMouseButton(int button) {
  const auto* b = Button(button);
  return b && Held(*b);
}
bool Input::GetMouseButtonUp(int button) {
  const auto* b = Button(button);
  return b && WentUp(*b);
}

bool Input::GetKeyDown(KeyCode key) {
  const auto* k = Key(key);
  return k && WentDown(*k);
}
bool Input::GetKey(KeyCode key) {
  const auto* k = Key(key);
  return k && Held(*k);
}
bool Input::GetKeyUp(KeyCode key) {
  const auto* k = Key(key);
  return k && WentUp(*k);
}

bool Input::anyKey() {
  for (const auto& k : S().keys)
    if (Held(k)) return true;
  for (const auto& b : S().buttons)
    if (Held(b)) return true;
  return false;
}
bool Input::anyKeyDown() {
  for (const auto& k : S().keys)
    if (WentDown(k)) return true;
  for (const auto& b : S().buttons)
    if (WentDown(b)) return true;
  return false;
}

int Input::touchCount() { return static_cast<int>(S().touches.At(Time::frameCount()).size()); }

Touch Input::GetTouch(int index) {
  // Reads the same list as touchCount within a frame; with no touches every index throws.
  const auto& list = S().touches.At(Time::frameCount());
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw ArgumentOutOfRangeError("Index out of bounds.");
  return list[static_cast<std::size_t>(index)];
}

void Input::SetMousePosition(const Vector2& pixels) { S().mouse.SetFromNextFrame(pixels); }

void Input::SetMouseButton(int button, bool held) {
  if (button < 0 || button >= kMouseButtons) throw ArgumentOutOfRangeError("Invalid mouse button index.");
  S().buttons[static_cast<std::size_t>(button)].SetFromNextFrame(held);
}

void Input::SetKey(KeyCode key, bool held) {
  const auto index = static_cast<std::int64_t>(key);
  if (index < 0 || index >= static_cast<std::int64_t>(kKeyCount)) throw ArgumentOutOfRangeError("Invalid key code.");
  S().keys[static_cast<std::size_t>(index)].SetFromNextFrame(held);
}

void Input::SetTouches(std::span<const Touch> touches) {
  // Copies the touches, so the caller's storage may go after the call. The list stays in force
  // until it is replaced, with phases and deltas returned as given: a touch set as Began still
  // reads Began two frames later unless a new list is set.
  S().touches.SetFromNextFrame(std::vector<Touch>(touches.begin(), touches.end()));
}

// Takes effect at once, unlike the setters, and a key held until now gives no up, since before and
// after are both false.
void Input::Reset() { S() = State{}; }

ENGINE_STATIC_RESET(&Input::Reset)

}  // namespace Engine
