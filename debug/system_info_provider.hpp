/*
 * Declares the tab's data model and its view: entries that produce a value on demand, and category
 * elements that hold one label per entry. Fixed and live entries both end up as a getter, so
 * formatting and refreshing treat them alike. Ownership runs from the provider to its category
 * elements and from those to their entries, while the label records point back at the entries
 * without owning them.
 */
#pragma once
// The "System" tab: facts about the machine, the display, the running game
// and its features in titled categories of aligned lines, with a refresh
// button in the header while the tab is visible.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <type_traits>
#include <variant>
#include <vector>

#include "debug/content_provider.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

class SystemInfoProvider final : public ContentProvider {
  ENGINE_OBJECT(SystemInfoProvider, ContentProvider)
 public:
  using Value = std::variant<std::string, bool, std::int64_t, double>;

  // A title with a getter. Entries are handed around as shared pointers, and their address serves
  // as the key that ties a formatted line to its label.
  class InfoEntry {
   public:
    static constexpr const char* _nameColor = "#BCBCBC";
    static constexpr const char* _tick = "\u2713";
    static constexpr const char* _cross = "\u00D7";

    std::string Title;
    // Set for the host name entry. CollectFormatedInfos formats the line the same way whether it
    // is set or not.
    bool IsPrivate = false;

    // Takes a ready value. The constrained template below is chosen instead when the argument can
    // be called to give a Value, so a lambda becomes a live entry.
    static std::shared_ptr<InfoEntry> Create(std::string name, Value value, bool isPrivate = false);
    template <typename F>
      requires std::is_invocable_r_v<Value, F&>
    static std::shared_ptr<InfoEntry> Create(std::string name, F getter, bool isPrivate = false) {
      return CreateLive(std::move(name), std::function<Value()>(std::move(getter)), isPrivate);
    }
    static std::shared_ptr<InfoEntry> CreateLive(std::string name, std::function<Value()> getter, bool isPrivate);
    // Calls the getter anew each time and lets its exceptions through. An entry without a getter
    // throws std::bad_function_call, which CollectFormatedInfos turns into an error line.
    Value GetValue() const { return _valueGetter(); }
    // Entry to its line, in the entries' order.
    static std::vector<std::pair<const InfoEntry*, std::string>> CollectFormatedInfos(
        const std::vector<std::shared_ptr<InfoEntry>>& entries);

   private:
    std::function<Value()> _valueGetter;
  };
  using Category = std::pair<std::string, std::vector<std::shared_ptr<InfoEntry>>>;

  class SystemInfoCategoryElement final : public UI::VisualElement {
   public:
    SystemInfoCategoryElement(const std::string& categoryTitle, std::vector<std::shared_ptr<InfoEntry>> values);
    void FillValues();
    // Ties an entry to the label that shows it, along with the text last written there.
    struct InfoData {
      // Not owned: it stays valid because the element's _values holds the same entry.
      const InfoEntry* Entry;
      std::shared_ptr<UI::Label> Label;
      std::string LastFormatedInfo;
      void UpdateInfo(std::string formatedInfo) {
        LastFormatedInfo = std::move(formatedInfo);
        Label->SetText(LastFormatedInfo);
      }
    };
    const std::vector<InfoData>& elements() const { return _elements; }

   private:
    std::shared_ptr<UI::Label> _titleLabel;
    // Keeps the entries alive for the raw pointers in _elements, so it must not be replaced while
    // those records exist.
    std::vector<std::shared_ptr<InfoEntry>> _values;
    std::vector<InfoData> _elements;
  };

  std::int32_t GetTabPriority() const override { return 0; }
  std::string GetTabName() const override { return "System"; }
  void PopulateContent() override;
  void Refresh();

  static std::string GetBytesReadable(std::int64_t bytes);
  // The categories as the tab shows them (for the machine this runs on).
  static std::vector<Category> CollectInfo();

  const std::vector<std::shared_ptr<SystemInfoCategoryElement>>& categories() const { return _categories; }
  // Null until the tab has been enabled for the first time.
  UI::Button* refreshButton() const { return _refreshHeaderButton.get(); }

 protected:
  void OnPanelEnabled() override;
  void OnPanelDisabled() override;

 private:
  // Filled by PopulateContent in the order of _info, and walked by Refresh.
  std::vector<std::shared_ptr<SystemInfoCategoryElement>> _categories;
  std::shared_ptr<UI::Button> _refreshHeaderButton;
  std::vector<Category> _info;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
