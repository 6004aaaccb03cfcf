/*
 * Gathers facts about the machine, display, engine and loaded scenes into titled categories and
 * shows them as aligned label lines that a button refreshes. CollectInfo builds entries, and each
 * entry wraps a getter that returns either a captured value or a fresh reading. PopulateContent
 * turns the categories into elements, whose constructor formats the lines through
 * CollectFormatedInfos and makes the labels. Refresh goes back through the same formatting and
 * rewrites the text of those labels, so the set of lines is fixed once PopulateContent has run.
 * The time of the last scene load is shared through LastSceneLoad, which PopulateContent seeds
 * before it collects the entries.
 */
#include "debug/system_info_provider.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "engine/application.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/ui/screen.hpp"
#include "engine/type_info.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER(SystemInfoProvider, "Tarnwick.Core.Runtime.Debugging.SystemInfoProvider", "Tarnwick.Core.Runtime")

namespace {

using Entry = SystemInfoProvider::InfoEntry;
using Value = SystemInfoProvider::Value;

// Yields an empty string when the file can't be opened or its first line is empty. Callers use
// that emptiness as the sign that the fact isn't available.
std::string ReadLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

// Linux repeats the "model name" line for each logical processor, so the scan stops at the first
// one. The text after the colon is returned without its leading spaces.
std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("model name", 0) == 0) {
      auto colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(line.find_first_not_of(' ', colon + 1));
    }
  return "Unknown";
}

// Joins kernel name, release and machine architecture, so the result describes the kernel and not
// the distribution.
std::string OperatingSystem() {
  struct utsname u {};
  if (uname(&u) != 0) return "Unknown";
  return fmt::format("{} {} {}", u.sysname, u.release, u.machine);
}

std::string HostName() {
  // The buffer starts zeroed and gethostname is told it is one byte shorter, so the text stays
  // terminated even if a long name is cut off.
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string("Unknown");
}

// Widens to 64 bits before multiplying, so the byte count isn't limited by the width of long. With
// 4194304 pages of 4096 bytes the result is 16384. sysconf returns -1 on failure, which ends as 0
// here.
std::int64_t SystemMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size / 1048576 : 0;
}

// Produces text such as "Main (Index: 0); Arena (Index: 1)". No scenes gives an empty string.
std::string LoadedScenes() {
  std::string out;
  for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
    const Engine::Scene scene = Engine::SceneManager::GetSceneAt(i);
    // A formatted scene is at least the bracketed index, so non-empty output means that one has
    // been written already, even if its name is empty.
    if (!out.empty()) out += "; ";
    out += fmt::format("{0} (Index: {1})", scene.name(), scene.buildIndex());
  }
  return out;
}

// The last scene load, for the level play time (main thread only).
double& LastSceneLoad() {
  // A function-local static returned by reference: the scene handler writes through it and the
  // "Level Play Time" getter reads it, with no lock in between.
  static double at = 0.0;
  return at;
}

// Picks the text by the alternative the variant holds. A flag becomes a tick or a cross, and a
// double uses the shortest form that reads back to the same number, so 0.87 stays "0.87". A new
// alternative in Value needs an overload here, or the visit doesn't compile.
std::string ValueText(const Value& v) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(bool b) const { return b ? Entry::_tick : Entry::_cross; }
    std::string operator()(std::int64_t n) const { return std::to_string(n); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace

std::shared_ptr<Entry> Entry::Create(std::string name, Value value, bool isPrivate) {
  auto e = std::make_shared<Entry>();
  e->Title = std::move(name);
  e->IsPrivate = isPrivate;
  // The value is captured in the closure, so a fixed entry is read through the same getter as a
  // live one and gives the same answer at each refresh.
  e->_valueGetter = [value = std::move(value)] { return value; };
  return e;
}

// The getter isn't called here. It runs each time the lines are formatted, so whatever it refers
// to must still exist at that point.
std::shared_ptr<Entry> Entry::CreateLive(std::string name, std::function<Value()> getter, bool isPrivate) {
  auto e = std::make_shared<Entry>();
  e->Title = std::move(name);
  e->IsPrivate = isPrivate;
  e->_valueGetter = std::move(getter);
  return e;
}

// Formats in two passes: the first finds the longest title, the second pads the others to it.
// Titles are measured on their own, so a refresh that changes values doesn't shift the columns.
std::vector<std::pair<const Entry*, std::string>> Entry::CollectFormatedInfos(
    const std::vector<std::shared_ptr<Entry>>& entries) {
  // Widths in UTF-16 units, as the label counts them.
  std::size_t width = 0;
  for (auto& e : entries) width = std::max(width, UI::Utf16Length(e->Title));
  std::vector<std::pair<const Entry*, std::string>> out;
  out.reserve(entries.size());
  for (auto& e : entries) {
    std::string value;
    try {
      // The try sits inside the loop, so a getter that throws costs its own line and the remaining
      // entries still appear. The message names the exception's type and leaves out its text.
      value = ValueText(e->GetValue());
    } catch (const std::exception& error) {
      value = "InfoEntry error (" + Engine::DemangledName(typeid(error)) + ")";
    } catch (...) {
      value = "InfoEntry error (unknown)";
    }
    std::string line = std::string("<color=") + _nameColor + ">" + e->Title + ":</color>";
    // Padding goes after the closing colour tag and is worked out from the title alone, so the
    // markup doesn't count. With a longest title of 13 units, an 8-unit title gets 13 - 8 + 2 = 7
    // spaces, and both values start after 16 units, the colon included. The subtraction can't
    // wrap, because width is the maximum over these same titles.
    line.append(width - UI::Utf16Length(e->Title) + 2, ' ');
    line += value;
    // The key is a plain pointer into the caller's entries, so the result must not be used after
    // those entries are gone.
    out.emplace_back(e.get(), std::move(line));
  }
  return out;
}

// The entries are moved into _values before formatting, because the InfoData records made below
// point at them and need them to live as long as this element.
SystemInfoProvider::SystemInfoCategoryElement::SystemInfoCategoryElement(const std::string& categoryTitle,
                                                                         std::vector<std::shared_ptr<InfoEntry>> values)
    : _titleLabel(std::make_shared<UI::Label>(categoryTitle)), _values(std::move(values)) {
  SetName("SystemInfo-Group");
  AddToClassList(StyleClasses::systemInfoGroup);
  _titleLabel->SetName("Title");
  HierarchyAdd(_titleLabel);
  auto split = std::make_shared<UI::VisualElement>();
  split->AddToClassList(StyleClasses::horizontalSplitLine);
  HierarchyAdd(split);
  // One label is made per entry, in entry order. FillValues later reuses these labels, so an entry
  // without a label made here would not be shown.
  for (auto& [entry, line] : InfoEntry::CollectFormatedInfos(_values)) {
    auto label = std::make_shared<UI::Label>();
    label->SetName("Info");
    HierarchyAdd(label);
    _elements.push_back(InfoData{entry, label, {}});
    _elements.back().UpdateInfo(line);
  }
}

// Runs the getters again and finds each line's label by entry address, not by title, so two
// entries with the same title stay apart. The search is quadratic, which suits the short lists of
// a category.
void SystemInfoProvider::SystemInfoCategoryElement::FillValues() {
  for (auto& [entry, line] : InfoEntry::CollectFormatedInfos(_values))
    for (auto& data : _elements)
      if (data.Entry == entry) data.UpdateInfo(line);
}

// Units step by 1024. The chosen branch shifts the count so that one division by 1024 gives the
// number in that unit: 1536 bytes gives 1536 / 1024 = "1.5 KB", and 0 gives "0 B".
std::string SystemInfoProvider::GetBytesReadable(std::int64_t bytes) {
  // The magnitude as unsigned: the most negative count has no signed absolute value.
  const std::uint64_t a = bytes < 0 ? ~static_cast<std::uint64_t>(bytes) + 1u : static_cast<std::uint64_t>(bytes);
  const char* sign = bytes < 0 ? "-" : "";
  const char* unit = nullptr;
  std::uint64_t shifted = 0;
  // Shifting in integers first keeps the value small before it becomes a double. The bits dropped
  // are worth less than 1/1024 of the unit, about the last decimal printed.
  if (a >= (1ull << 60)) unit = "EB", shifted = a >> 50;
  else if (a >= (1ull << 50)) unit = "PB", shifted = a >> 40;
  else if (a >= (1ull << 40)) unit = "TB", shifted = a >> 30;
  else if (a >= (1ull << 30)) unit = "GB", shifted = a >> 20;
  else if (a >= (1ull << 20)) unit = "MB", shifted = a >> 10;
  else if (a >= 1024) unit = "KB", shifted = a;
  else return fmt::format("{}{} B", sign, a);
  // "0.###": up to three decimals, trailing zeros dropped.
  std::string number = fmt::format("{:.3f}", static_cast<double>(shifted) / 1024.0);
  while (!number.empty() && number.back() == '0') number.pop_back();
  // A whole number has lost its zeros and ends in a bare point, as in "1." for 1048576 bytes, so
  // the point goes too and "1 MB" remains. The point also stops the zero trimming before it can
  // eat into a figure such as 10.
  if (!number.empty() && number.back() == '.') number.pop_back();
  return fmt::format("{}{} {}", sign, number, unit);
}

// Entries given a plain value are read now and stay as they are. Those given a std::function are
// read at each formatting, which is how the display and runtime figures follow the running game.
std::vector<SystemInfoProvider::Category> SystemInfoProvider::CollectInfo() {
  std::vector<Category> info;
  info.push_back({"System",
                  {Entry::Create("Operating System", OperatingSystem()), Entry::Create("Device Name", HostName(), true),
                   Entry::Create("Device Type", std::string("Desktop")),
                   Entry::Create("Device Model", ReadLine("/sys/devices/virtual/dmi/id/product_name").empty()
                                                     ? std::string("Unknown")
                                                     : ReadLine("/sys/devices/virtual/dmi/id/product_name")),
                   Entry::Create("CPU Type", CpuModel()),
                   Entry::Create("CPU Count", static_cast<std::int64_t>(std::thread::hardware_concurrency())),
                   Entry::Create("System Memory", GetBytesReadable(SystemMemoryMB() * 1048576))}});
  // A missing or empty status file is taken as having no battery, and the whole category is left
  // out, so the number of categories depends on the machine.
  const std::string status = ReadLine("/sys/class/power_supply/BAT0/status");
  if (!status.empty()) {
    const std::string capacity = ReadLine("/sys/class/power_supply/BAT0/capacity");
    // The file holds a percentage, so "87" becomes 0.87. Text that std::stod can't parse throws,
    // and the level then stays at -1.
    double level = -1.0;
    try {
      level = std::stod(capacity) / 100.0;
    } catch (...) {
    }
    info.push_back({"Battery", {Entry::Create("Status", status), Entry::Create("Battery Level", level)}});
  }
  info.push_back({"Tarnwick Headless Engine",
                  {Entry::Create("Version", std::string("1.0")),
#ifdef NDEBUG
                   Entry::Create("Debug", false),
#else
                   Entry::Create("Debug", true),
#endif
                   Entry::Create("System Language", std::string("English")),
                   Entry::Create("Platform", std::string("LinuxPlayer")),
                   Entry::Create("Install Mode", std::string("NotInstalled")),
                   Entry::Create("Sandbox", std::string("NotSandboxed")),
                   Entry::Create("Ahead-of-time compiled (C++)", std::string("Yes")),
                   Entry::Create("Application Version", std::string("1.0"))}});
  info.push_back(
      {"Display",
       {Entry::Create("Resolution",
                      std::function<Value()>([] {
                        return Value(fmt::format("{0}x{1}", Engine::Screen::width(), Engine::Screen::height()));
                      })),
        Entry::Create("DPI", std::function<Value()>([] { return Value(static_cast<double>(Engine::Screen::dpi())); })),
        Entry::Create("Fullscreen", std::function<Value()>([] { return Value(true); })),
        Entry::Create("Fullscreen Mode", std::function<Value()>([] { return Value(std::string("FullScreenWindow")); })),
        Entry::Create("Orientation", std::function<Value()>([] {
                        // Width must exceed height for landscape, so a square screen counts as
                        // portrait.
                        return Value(std::string(Engine::Screen::width() > Engine::Screen::height() ? "LandscapeLeft"
                                                                                                    : "Portrait"));
                      }))}});
  info.push_back(
      {"Runtime",
       {Entry::Create("Play Time",
                      std::function<Value()>([] { return Value(static_cast<double>(Engine::Time::realtimeSinceStartup())); })),
        Entry::Create("Level Play Time", std::function<Value()>([] {
                        // Subtracts two readings of the same clock, so the line counts seconds
                        // since the last load the handler saw, or since PopulateContent if none
                        // has happened yet.
                        return Value(Engine::Time::realtimeAsDouble() - LastSceneLoad());
                      })),
        Entry::Create("Loaded Scenes", std::function<Value()>([] { return Value(LoadedScenes()); })),
        Entry::Create("Quality Level", std::function<Value()>([] { return Value(std::string("Headless (0)")); }))}});
  info.push_back({"Features",
                  {Entry::Create("Location", false), Entry::Create("Accelerometer", false),
                   Entry::Create("Gyroscope", false), Entry::Create("Vibration", false), Entry::Create("Audio", true)}});
  info.push_back({"Graphics - Device",
                  {Entry::Create("Device Name", std::string("Null Device")),
                   Entry::Create("Device Vendor", std::string("None")),
                   Entry::Create("Device Version", std::string("NULL 1.0 [headless]")),
                   Entry::Create("Graphics Memory", GetBytesReadable(0)),
                   Entry::Create("Max Tex Size", std::int64_t{0})}});
  std::vector<std::shared_ptr<Entry>> features;
  // The titles are listed in display order and share one loop. Those picked out by name below get
  // a zero or a "None", and the rest get a false flag, so a new title is shown as a cross unless
  // it is added to one of the tests.
  for (const char* title : {"UV Starts at top", "Shader Level", "Multi Threaded", "Hidden Service Removal (GPU)",
                            "Uniform Array Indexing (Fragment Shaders)", "Shadows", "Raw Depth Sampling (Shadows)",
                            "Motion Vectors", "3D Textures", "2D Array Textures", "3D Render Textures",
                            "Cubemap Array Textures", "Copy Texture Support", "Compute Shaders", "Instancing",
                            "Hardware Quad Topology", "32-bit index buffer", "Sparse Textures", "Render Target Count",
                            "Separated Render Targets Blend", "Multisampled Textures", "Texture Wrap Mirror Once",
                            "Reversed Z Buffer"}) {
    // Copied into a std::string so that the comparisons below compare text and not pointers.
    const std::string t = title;
    if (t == "Shader Level" || t == "Render Target Count" || t == "Multisampled Textures" ||
        t == "Texture Wrap Mirror Once")
      features.push_back(Entry::Create(t, std::int64_t{0}));
    else if (t == "Copy Texture Support")
      features.push_back(Entry::Create(t, std::string("None")));
    else
      features.push_back(Entry::Create(t, false));
  }
  info.push_back({"Graphics - Features", std::move(features)});
  return info;
}

void SystemInfoProvider::PopulateContent() {
  // Seeds the clock so that level play time starts from here and not from zero when no scene loads
  // afterwards.
  LastSceneLoad() = Engine::Time::realtimeAsDouble();
  // The handler ignores the load mode, so each load reported by this event restarts the level play
  // time, whatever its mode. It is registered under this object as its owner.
  Engine::SceneManager::sceneLoaded().Add(
      this, [](Engine::Scene, Engine::LoadSceneMode) { LastSceneLoad() = Engine::Time::realtimeAsDouble(); });
  _info = CollectInfo();
  for (std::size_t i = 0; i < _info.size(); ++i) {
    // The entry list is copied but its shared pointers are not cloned, so _info and the element
    // refer to the same entries.
    auto category = std::make_shared<SystemInfoCategoryElement>(_info[i].first, _info[i].second);
    MainGroupElement()->AddContent(category);
    _categories.push_back(category);
    // The spacer goes inside each category but the last, so no gap trails after the final one.
    if (i + 1 < _info.size()) {
      auto space = std::make_shared<UI::VisualElement>();
      space->SetName("Space");
      category->HierarchyAdd(space);
    }
  }
}

void SystemInfoProvider::Refresh() {
  for (auto& c : _categories) c->FillValues();
}

void SystemInfoProvider::OnPanelEnabled() {
  // The button is built on the first enabling and kept afterwards, so its click handler is
  // registered once however often the tab is opened.
  if (!_refreshHeaderButton) {
    _refreshHeaderButton = std::make_shared<UI::Button>();
    _refreshHeaderButton->SetName("SystemInfo-Refresh");
    _refreshHeaderButton->AddToClassList(StyleClasses::headerButton);
    _refreshHeaderButton->clicked.Add(this, [this] { Refresh(); });
    TryAddAdditionalGroup(*_refreshHeaderButton);
  }
  // Both the panel and its header may be absent, in which case the button exists but isn't placed.
  if (DebugPanel* panel = LinkedDebugPanel(); panel && panel->GetContentsHeader())
    panel->GetContentsHeader()->RightContainer().Add(_refreshHeaderButton);
}

void SystemInfoProvider::OnPanelDisabled() {
  // Takes the button out of the header but keeps the pointer, so the next enabling can put the
  // same button back.
  if (_refreshHeaderButton) _refreshHeaderButton->RemoveFromHierarchy();
}

}  // namespace Tarnwick::Core::Runtime::Debugging
