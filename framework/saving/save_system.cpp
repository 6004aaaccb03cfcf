/*
 * Keeps a game's saves as files, one folder per slot, and moves every saveable's state to and from
 * them. Names are checked and turned into paths; loading waits for pending writes, reads into a
 * shared buffer, decodes it and falls back to defaults on failure. A save pass calls each
 * saveable, whose bytes are either written at once or batched for a writer thread, with folder
 * syncs gathered until the pass ends. Init must run first, since it repairs the slot list and
 * loads before anything can trigger a save. Files that could not be read are remembered, so that
 * defaults never replace them.
 */
#include "framework/saving/save_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include "engine/application.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "framework/core/guid_field.hpp"

namespace Tarnwick::Saving::Runtime {

namespace fs = std::filesystem;

// The quoted names are independent of the C++ identifiers: SaveSystemPath is registered as
// "SaveSystem+Path". The serializer records a type by these strings, so a C++ rename must leave
// them as they are.
ENGINE_REGISTER_ENUM(SaveSystemPath::PathType, "Tarnwick.Saving.Runtime.SaveSystem+Path+PathType",
                     "Tarnwick.Saving.Runtime", {"PersistentDataPath", 0})
ENGINE_REGISTER(SaveSystemPath, "Tarnwick.Saving.Runtime.SaveSystem+Path", "Tarnwick.Saving.Runtime",
                .Field("_type", &SaveSystemPath::_type))
ENGINE_REGISTER(SaveSystemSubFolder, "Tarnwick.Saving.Runtime.SaveSystem+SubFolder", "Tarnwick.Saving.Runtime",
                .Field("_name", &SaveSystemSubFolder::_name)
                .Field("_oldName", &SaveSystemSubFolder::_oldName))
ENGINE_REGISTER(DirectorySettings, "Tarnwick.Saving.Runtime.DirectorySettings", "Tarnwick.Saving.Runtime",
                .Field("path", &DirectorySettings::path)
                .Field("extension", &DirectorySettings::extension)
                .Field("serializationType", &DirectorySettings::serializationType))
ENGINE_REGISTER(SaveSystem, "Tarnwick.Saving.Runtime.SaveSystem", "Tarnwick.Saving.Runtime",
                .Field("_enabled", &SaveSystem::_enabled)
                .Field("_logEvents", &SaveSystem::_logEvents)
                .Field("_directorySettings", &SaveSystem::_directorySettings)
                .Field("_subFolders", &SaveSystem::_subFolders)
                .Field("_currentSubFolderId", &SaveSystem::_currentSubFolderId)
                .Field("_autosavingSettings", &SaveSystem::_autosavingSettings)
                .Field("_saves", &SaveSystem::_saves)
                .Field("_serializationBinder", &SaveSystem::_serializationBinder)
                .Field("_saveTriggers", &SaveSystem::_saveTriggers))

namespace {

using Engine::LogLevel;

// A name that stays one folder or file inside its parent.
bool IsSafeName(std::string_view name) {
  // The set is built with an explicit length of 3 because its last character is a NUL, which would
  // otherwise end the literal and go unchecked.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Lexical, so that a link inside the save folder is not followed out of it.
bool IsInside(const fs::path& path, const fs::path& root) {
  // Compared component by component, not as text: with the root /data/Save, the folder /data/Save2
  // is refused although its text starts the same. Normalising first resolves "..", so
  // /data/Save/../x is refused too. The root itself counts as inside, which DeleteAllSaves needs.
  const fs::path p = fs::absolute(path).lexically_normal();
  const fs::path r = fs::absolute(root).lexically_normal();
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;  // the trailing separator of the root
    if (pi == p.end() || *pi != *ri) return false;
  }
  return true;
}

// State shared by the whole process and not tied to one SaveSystem. A field added here also needs
// a line in the reset below, or its value survives the reset.
struct SaveSystemStatics {
  Engine::Event<> onBeforeSave;
  Engine::Ref<StaticContainer> container;
  // Counts failures, not files: a pass in which one saveable throws and one folder cannot be
  // synced adds two.
  std::size_t failedSaves = 0;
};

// A function-local static is built on first use, so code that runs during static initialisation
// can call this in any order.
SaveSystemStatics& Statics() {
  static SaveSystemStatics statics;
  return statics;
}

ENGINE_STATIC_RESET([] {
  Statics().onBeforeSave.Clear();
  Statics().container = {};
  Statics().failedSaves = 0;
})

}  // namespace

// ---------------------------------------------------------------- paths

std::string SaveSystemPath::GetPath(std::string_view mainFolder) { return std::string(mainFolder) + std::string(SAVE_FOLDER); }

// The type is a registered field, so it can hold a number outside the enum; such a value throws
// instead of yielding a path.
std::string SaveSystemPath::ToString() const {
  if (_type != PathType::PersistentDataPath) throw Engine::InvalidOperationError("Save path not found");
  return GetPath(Engine::Application::persistentDataPath());
}

// One trailing slash is accepted and put back, so "slot1" and "slot1/" both give "slot1/".
// "slot1//" still holds a separator after the strip and "/" becomes empty, so both throw.
std::string DirectorySettings::FormatFolderName(std::string_view name) {
  std::string_view bare = name;
  if (bare.ends_with('/')) bare.remove_suffix(1);
  if (!IsSafeName(bare)) {
    throw Engine::ArgumentError("Invalid sub-folder name \"" + std::string(name) +
                                "\": it must not be empty, \".\" or \"..\", nor hold a path separator.");
  }
  return std::string(bare) + "/";
}

std::string DirectorySettings::GetSubFolderPath(std::string_view name) const {
  return path.ToString() + FormatFolderName(name);
}

std::string DirectorySettings::GetFilePath(std::string_view subFolderName, std::string_view fileName) const {
  return GetFilePathIn(GetSubFolderPath(subFolderName), fileName);
}

// Both forms are checked: an empty id with the extension ".sav" would pass as ".sav" if only the
// full name were tested, and a separator in the extension shows only in the full name. slotPath is
// put in front as it is, so it must already end with a separator, as GetSubFolderPath's result
// does.
std::string DirectorySettings::GetFilePathIn(std::string_view slotPath, std::string_view fileName) const {
  std::string file = std::string(fileName) + extension;
  if (!IsSafeName(fileName) || !IsSafeName(file)) {
    throw Engine::ArgumentError("Invalid save id \"" + std::string(fileName) +
                                "\": it must not be empty, \".\" or \"..\", nor hold a path separator.");
  }
  // The sweep at load removes such files: a save there would be deleted.
  if (Engine::IsTemporaryFileName(file)) {
    throw Engine::ArgumentError("Invalid save id \"" + std::string(fileName) + "\": its file name " + file +
                                " has the form of a temporary file.");
  }
  file.insert(0, slotPath);
  return file;
}

std::string SaveSystem::RootSavePath() const { return _directorySettings.path.ToString(); }

// The operation is the caller's name for the message. With an empty slot list every index throws.
void SaveSystem::CheckSubFolderIndex(int index, const char* operation) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _subFolders.size()) {
    throw Engine::ArgumentOutOfRangeError(fmt::format("{0}: sub-folder index {1} is out of range; there are {2} sub-folders.",
                                                      operation, index, _subFolders.size()));
  }
}

std::string SaveSystem::GetSubFolderPath(int index) const {
  CheckSubFolderIndex(index, "GetSubFolderPath");
  return _directorySettings.GetSubFolderPath(_subFolders[static_cast<std::size_t>(index)]._name);
}

std::string SaveSystem::GetSubFolderPath(std::string_view name) const { return _directorySettings.GetSubFolderPath(name); }

std::string SaveSystem::CurrentSavePath() const {
  // The cached path counts only for the index it was built for, so a slot change in the middle of
  // a pass falls back to a fresh lookup. The test for a negative index keeps "no cache" (-1) from
  // matching a current index of -1.
  if (slotPathFor_ >= 0 && slotPathFor_ == _currentSubFolderId) return slotPath_;
  return GetSubFolderPath(_currentSubFolderId);
}

// The path is worked out (and the data folder made) on every call otherwise:
// a pass over many files does it once. Nested passes keep the outer one's.
class SaveSystem::SlotPathScope {
 public:
  // When an outer scope already holds the path, owner_ stays false and this scope's destructor
  // leaves the cache alone.
  explicit SlotPathScope(SaveSystem& system) : system_(system) {
    if (system.slotPathFor_ >= 0) return;
    try {
      system.slotPath_ = system.GetSubFolderPath(system._currentSubFolderId);
      // Set only after the path is built: if the lookup throws, slotPathFor_ stays negative and no
      // half-made cache is used.
      system.slotPathFor_ = system._currentSubFolderId;
      owner_ = true;
    } catch (const std::exception&) {
      // No slot: each file's own lookup reports it.
    }
  }
  ~SlotPathScope() {
    if (!owner_) return;
    system_.slotPathFor_ = -1;
    system_.slotPath_.clear();
  }
  SlotPathScope(const SlotPathScope&) = delete;
  SlotPathScope& operator=(const SlotPathScope&) = delete;

 private:
  SaveSystem& system_;
  bool owner_ = false;
};

std::string SaveSystem::GetFilePath(std::string_view fileName) const {
  // With the cache in use the slot's name is neither looked up nor checked again; the file name is
  // checked on both routes.
  if (slotPathFor_ >= 0 && slotPathFor_ == _currentSubFolderId) return _directorySettings.GetFilePathIn(slotPath_, fileName);
  CheckSubFolderIndex(_currentSubFolderId, "GetFilePath");
  return _directorySettings.GetFilePath(_subFolders[static_cast<std::size_t>(_currentSubFolderId)]._name, fileName);
}

// ---------------------------------------------------------------- start-up

Engine::Event<>& SaveSystem::onBeforeSave() { return Statics().onBeforeSave; }

std::size_t SaveSystem::FailedSaveCount() { return Statics().failedSaves; }

StaticContainer* SaveSystem::Container() { return Statics().container.Get(); }

void SaveSystem::SetContainer(StaticContainer* container) { Statics().container = Engine::Ref<StaticContainer>(container); }

// The order matters: the slot list and index are repaired before LoadAll, which needs a valid slot
// for its paths, and the autosaver and triggers are connected after it, so neither can save over
// files that have not been loaded yet.
void SaveSystem::Init() {
  _allSaves.clear();
  auto* container = Engine::Asset::CreateInstance<StaticContainer>();
  container->SetName(std::string(StaticContainer::kID));
  SetContainer(container);
  container->Register(*this);
  if (SerializationBinderObject* binder = _serializationBinder.Get()) Core::SetSerializationBinder(&binder->Binder());

  // Every path goes through the current slot, so an authored list without
  // one would stop every save.
  if (_subFolders.empty()) {
    Core::Log("The sub-folder list is empty; the slot \"save\" is added.", LogLevel::Error);
    _subFolders.emplace_back(std::string(DEFAULT_SUB_FOLDER_NAME));
  }
  // Runs after the list is known to be non-empty, so slot 0 exists. With three slots, an index of
  // 3 or -1 becomes 0.
  if (_currentSubFolderId < 0 || static_cast<std::size_t>(_currentSubFolderId) >= _subFolders.size()) {
    Core::Log(fmt::format("The current sub-folder index {0} is out of range; slot 0 is used.", _currentSubFolderId),
              LogLevel::Error);
    _currentSubFolderId = 0;
  }

  for (const auto& save : _saves) {
    if (SaveableBase* saveable = save.Get()) saveable->Register(*this);
  }
  LoadAll();

  Engine::SceneObject* host = Engine::SceneObject::Create("autosaver", Engine::SceneManager::PersistentScene());
  auto* autoSaver = host->AddComponent<Runtime::AutoSaver>();
  autoSaver_ = Engine::Ref<Runtime::AutoSaver>(autoSaver);
  autoSaver->Initialize(_autosavingSettings);
  autoSaver->onBeforeAutoSave.Add(this, &SaveSystem::AutoSave);

  // Empty trigger entries and triggers without an event are skipped. The handler is bound to this
  // object, so Destory has to take it off again.
  for (const auto& trigger : _saveTriggers)
    if (Engine::Event<>* event = trigger ? trigger->TriggerEvent() : nullptr) event->Add(this, &SaveSystem::SaveAll);
}

// Finishes the files already handed to the writer, then walks the same triggers as Init and
// removes the handlers, so that a trigger raised later does not call this object.
void SaveSystem::Destory() {
  WaitForWrites();
  for (const auto& trigger : _saveTriggers)
    if (Engine::Event<>* event = trigger ? trigger->TriggerEvent() : nullptr) event->Remove(this, &SaveSystem::SaveAll);
}

ENGINE_REGISTER(ISaveTrigger, "Tarnwick.Saving.Runtime.ISaveTrigger", "Tarnwick.Saving.Runtime")

std::vector<SaveableBase*> SaveSystem::GetTopLevelSaves() const {
  std::vector<SaveableBase*> out;
  out.reserve(_saves.size() + 1);
  // The container comes first, so it is loaded and saved before the listed saves. List entries
  // whose reference is empty are left out, so callers need no null check.
  if (StaticContainer* container = Container()) out.push_back(container);
  for (const auto& save : _saves) {
    if (SaveableBase* saveable = save.Get()) out.push_back(saveable);
  }
  return out;
}

// The first saveable to take an id keeps it; a later one with the same id is logged and refused
// with false, and the map is unchanged.
bool SaveSystem::AddSavedItem(SaveableBase& saveable) {
  std::string id = saveable.ID();
  if (_allSaves.count(id) != 0) {
    Core::Log(fmt::format("The saveID {0} of {1} are already exists, it must be unique!", id, saveable.ToString()),
              LogLevel::Error);
    return false;
  }
  _allSaves.emplace(std::move(id), Engine::Ref<SaveableBase>(&saveable));
  return true;
}

// ---------------------------------------------------------------- loading and saving

std::string SaveSystem::FilePathOrEmpty(std::string_view key) const {
  try {
    return GetFilePath(key);
  } catch (const std::exception&) {
    return {};  // an id that names no file
  }
}

// An exception from Load ends here: the saveable gets its defaults and the load state false, and
// the caller gets false. If Load itself returns false without throwing, that result is passed on
// and LoadDefault is not called from here. The kind of exception decides the file's fate:
// unreadable files stay and are protected from saving, others are moved aside.
bool SaveSystem::LoadOrDefault(SaveableBase& saveable) {
  // The path is for the kept files and the messages: worked out only for them.
  std::string path = keptFiles_.empty() ? std::string() : FilePathOrEmpty(saveable.ID());
  // What the messages name: the file, or the save when it has no path.
  const auto named = [&] {
    if (path.empty()) path = FilePathOrEmpty(saveable.ID());
    return path.empty() ? "the save " + saveable.ID() : "file " + path;
  };
  try {
    const bool loaded = saveable.Load();
    // Load came back without an exception, so the file's content is no longer at risk and later
    // saves may replace it.
    if (!path.empty()) keptFiles_.erase(path);
    return loaded;
  } catch (const SaveFileUnreadableError& error) {
    // The call also fills in path when it was skipped above, so it has to come before the test of
    // path. The same holds in the handler below.
    std::string where = named();
    // Nothing is known to be wrong with the content (the error may pass): the
    // file stays, and the defaults must not be saved over it.
    if (!path.empty()) keptFiles_.insert(path);
    where += " (left in place, and not saved over in this run)";
    Core::Log(fmt::format("Cannot load {0}: {1}. Default values are used.", where, error.what()), LogLevel::Error);
  } catch (const std::exception& error) {
    std::string where = named();
    // Read and found damaged: kept aside for inspection under a name of its
    // own, so that neither the next save nor a later damage replaces it.
    if (!path.empty() && Engine::MayExist(path)) {
      try {
        where += " (moved aside to " + Engine::MoveAside(path).string() + ")";
        keptFiles_.erase(path);
      } catch (const std::exception& moveError) {
        // The damaged file still sits under the save's own name, so it gets the same protection as
        // an unreadable one; after a successful move the name is free and the protection is
        // lifted.
        keptFiles_.insert(path);
        where += std::string(" (it could not be moved aside: ") + moveError.what() + "; it is not saved over in this run)";
      }
    }
    Core::Log(fmt::format("Cannot load {0}: {1}. Default values are used.", where, error.what()), LogLevel::Error);
  }
  // Reached from both handlers, and only after the file is dealt with and the message logged.
  saveable.LoadDefault();
  saveable.SetLoadState(false);
  return false;
}

namespace {

// The names are looked at before anything else: a folder of saves and no
// leftovers costs one listing, with no path built or file looked up.
// Whether it found any.
bool RemoveTemporaryFiles(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return false;
  bool found = false;
  while (const dirent* file = ::readdir(listing)) {
    if (!Engine::IsTemporaryFileName(file->d_name)) continue;
    // Set for a matching name even if the entry is not a regular file or cannot be removed, so the
    // caller does not remember such a folder as having no leftovers.
    found = true;
    const fs::path path = fs::path(folder) / file->d_name;
    std::error_code ec;
    // The error-code forms keep a failed check or removal from throwing, so a leftover that cannot
    // be deleted does not stop the load.
    if (fs::is_regular_file(path, ec)) fs::remove(path, ec);
  }
  ::closedir(listing);
  return found;
}

// A whole number keeps the comparison exact: 5 s and 20 ns give 5,000,000,020.
std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

// A file made, renamed or removed in a folder moves the folder's change time,
// so a folder found clean is listed again only once it has changed. The time
// moves in clock ticks: a change within the tick of the one seen would not
// show, so a folder changed in the last second is always listed.
void SaveSystem::SweepTemporaryFiles(const std::string& folder) {
  struct stat info {};
  // Without a change time nothing can be remembered, so the folder is listed anyway and the old
  // record dropped.
  if (::stat(folder.c_str(), &info) != 0) {
    sweptFolder_ = {};
    RemoveTemporaryFiles(folder);
    return;
  }
  // Taken before the listing: a file that appears while the folder is being read leaves a later
  // change time than the one remembered, and the next sweep lists again.
  const std::int64_t changed = Nanoseconds(info.st_ctim);
  // Inode and device are compared as well as the path, because a folder deleted and made again
  // under the same path is a different folder.
  if (sweptFolder_.changed == changed && sweptFolder_.inode == info.st_ino && sweptFolder_.device == info.st_dev &&
      sweptFolder_.path == folder) {
    return;
  }
  const bool found = RemoveTemporaryFiles(folder);
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // A removal moves the change time itself, so after a find the value read above is stale. For the
  // one-second rule, a change at 10.0 s seen at 10.4 s is not remembered, and one seen at 12.0 s
  // is. A clock set back gives a negative difference, which is not remembered either.
  if (found || Nanoseconds(now) - changed < 1'000'000'000) {
    sweptFolder_ = {};
    return;
  }
  sweptFolder_ = {folder, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), changed};
}

void SaveSystem::LoadAll() {
  if (!_enabled) return;
  // Made before the loop, so that every file of this load shares one slot path.
  const SlotPathScope slotPath(*this);
  // The sweep below would take a file the writer is making.
  WaitForWrites();
  // Leftovers of writes that were cut off; the saves themselves are whole.
  if (_currentSubFolderId >= 0 && static_cast<std::size_t>(_currentSubFolderId) < _subFolders.size()) {
    // CurrentSavePath throws for an index without a slot; the test above keeps that from ending
    // the whole load.
    SweepTemporaryFiles(CurrentSavePath());
  }
  _stringBuilder.clear();
  _stringBuilder += "Next Saves is loaded: \n";
  for (SaveableBase* saveable : GetTopLevelSaves()) {
    // One saveable that cannot be loaded gets its defaults and the loop goes on to the next.
    const bool loaded = LoadOrDefault(*saveable);
    _stringBuilder += saveable->ID();
    if (!loaded) _stringBuilder += " WITH DEFAULT VALUE";
    _stringBuilder += '\n';
  }
  if (_logEvents) Core::Log(_stringBuilder, LogLevel::Info);
}

void SaveSystem::SaveAll() { SavePass(false); }

void SaveSystem::SaveAllInBackground() { SavePass(true); }

void SaveSystem::AutoSave() {
  const Runtime::AutoSaver* saver = autoSaver_.Get();
  // A save made for quitting runs in the foreground, so its files are written before this returns.
  // Any other autosave, or one whose autosaver is gone, goes to the writer.
  SavePass(!(saver && saver->savingForQuit()));
}

void SaveSystem::WaitForWrites() {
  // There is no writer until the first background pass, and then nothing to wait for.
  if (writer_) writer_->Wait();
}

// Saves every top-level saveable. SaveBytes reads the two pass flags set here to choose its route:
// batch the bytes, write now and sync the folder later, or, outside a pass, write and sync at
// once. Only the outermost pass clears the flags and hands over the batch or syncs the folders.
// The first exception is thrown again at the very end.
void SaveSystem::SavePass(bool background) {
  if (!_enabled) return;
  const SlotPathScope slotPath(*this);
  // A pass inside a pass (a saveable saving everything) joins the outer one.
  if (inSavePass_) background = inBackgroundPass_;
  if (background && !writer_) {
    // Made once and kept for later passes. Its failures go to the same counter and log as those of
    // foreground saves.
    writer_ = std::make_unique<SaveWriter>([](const std::string& message) {
      ++Statics().failedSaves;
      Core::Log(message, LogLevel::Error);
    });
  }
  if (writer_) writer_->ReportFailures();
  // Raised before the saveables are collected and before the flags are set, so a handler of an
  // outermost pass that saves a file writes it at once instead of joining this pass.
  onBeforeSave().Raise();
  _stringBuilder.clear();
  _stringBuilder += "Next Saves is saved: \n";
  std::exception_ptr failure;
  // Each file is whole on disk when it is renamed into place; the folder is
  // synced once for the pass, which makes every new name durable at once.
  const std::vector<SaveableBase*> saves = GetTopLevelSaves();
  // Read before the flag is set; afterwards a nested pass could not be told from the outermost
  // one.
  const bool outerPass = !inSavePass_;
  inSavePass_ = true;
  inBackgroundPass_ = background;
  for (SaveableBase* saveable : saves) {
    try {
      saveable->Save();
      _stringBuilder += saveable->ID();
      _stringBuilder += '\n';
    } catch (const std::exception& error) {
      // One broken saveable must not cost the others their progress.
      ++Statics().failedSaves;
      Core::Log(fmt::format("Cannot save {0}: {1}", saveable->ID(), error.what()), LogLevel::Error);
      // Only the first failure is kept for the caller; the later ones are in the log and the
      // counter.
      if (!failure) failure = std::current_exception();
    }
  }
  if (outerPass && background) {
    inSavePass_ = false;
    inBackgroundPass_ = false;
    // The folders noted by SaveBytes travel with the files, so the writer has both. A moved-from
    // batch has no guaranteed content, so it is assigned an empty one before the next pass adds to
    // it.
    backgroundPass_.folders.swap(unsyncedFolders_);
    writer_->Submit(std::move(backgroundPass_));
    backgroundPass_ = {};
    unsyncedFolders_.clear();
  } else if (outerPass) {
    inSavePass_ = false;
    for (const std::string& folder : unsyncedFolders_) {
      try {
        Engine::SyncFolder(folder, "the save folder " + folder);
      } catch (const std::exception& error) {
        // The files are written, but may not survive a power loss.
        ++Statics().failedSaves;
        Core::Log(fmt::format("Cannot save: {0}", error.what()), LogLevel::Error);
        if (!failure) failure = std::current_exception();
      }
    }
    unsyncedFolders_.clear();
  }
  // Comes after the flags and lists are reset, so a failed pass does not affect the next one. The
  // summary is not logged in that case.
  if (failure) std::rethrow_exception(failure);
  if (_logEvents) Core::Log(_stringBuilder, LogLevel::Info);
}

void SaveSystem::Load(SaveableBase& saveable) {
  if (!_enabled) return;
  // Otherwise the read could find the old file while a newer one is still with the writer.
  WaitForWrites();
  std::string report = saveable.ID() + " Loaded";
  if (!LoadOrDefault(saveable)) report += " WITH DEFAULT VALUE";
  report += '\n';
  if (_logEvents) Core::Log(report, LogLevel::Info);
}

void SaveSystem::Save(SaveableBase& saveable) {
  if (!_enabled) return;
  const std::string report = saveable.ID() + " Saved\n";
  try {
    saveable.Save();
  } catch (const std::exception&) {
    // A single save has no other saveables to protect, so the failure is counted and passed
    // straight to the caller.
    ++Statics().failedSaves;
    throw;
  }
  if (_logEvents) Core::Log(report, LogLevel::Info);
}

template <typename Serialize>
void SaveSystem::SaveBytes(std::string_view key, const Serialize& serialize) {
  // An unlisted id is only noted in the log; the save goes on.
  if (!ContainsSave(key)) {
    Core::Log("Save with key " + std::string(key) + " is saved explicitly, and not contained in SaveSystem Saves list",
              LogLevel::Info);
  }
  const std::string path = GetFilePath(key);
  // The protection holds only while the file is there: once its slot has been deleted, the id can
  // be saved again.
  if (keptFiles_.count(path) != 0 && Engine::MayExist(path)) {
    throw Engine::IOError("Not saving over " + path + ": it could not be read when it was loaded, and its content is kept.");
  }
  Core::CreateFolder(CurrentSavePath());
  if (inBackgroundPass_) {
    // The bytes are the snapshot the writer thread works from.
    SaveWriter::File file{std::string(key), path, writer_->TakeBuffer()};
    serialize(file.bytes);
    // A file saved twice in one pass keeps one place in the batch, and the later bytes replace the
    // earlier, so only the last state is written.
    auto same = std::find_if(backgroundPass_.files.begin(), backgroundPass_.files.end(),
                             [&](const SaveWriter::File& earlier) { return earlier.path == path; });
    if (same != backgroundPass_.files.end()) *same = std::move(file);
    else backgroundPass_.files.push_back(std::move(file));
    std::string folder = CurrentSavePath();
    // Each folder is noted once, so three files in one slot cost one sync.
    if (std::find(unsyncedFolders_.begin(), unsyncedFolders_.end(), folder) == unsyncedFolders_.end()) {
      unsyncedFolders_.push_back(std::move(folder));
    }
    return;
  }
  // A file handed to the writer earlier must not land over this one.
  WaitForWrites();
  // The whole stream is built before the file is touched; the old file is
  // replaced only by a complete new one.
  serialize(buffer_);
  const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), buffer_.size());
  // Outside a pass nothing would come back to sync the folder, so the deferred form is used only
  // inside one.
  if (!inSavePass_) {
    Engine::WriteFileAtomically(path, bytes);
    return;
  }
  Engine::WriteFileAtomically(path, bytes, Engine::FolderSync::Later);
  std::string folder = CurrentSavePath();
  if (std::find(unsyncedFolders_.begin(), unsyncedFolders_.end(), folder) == unsyncedFolders_.end()) {
    unsyncedFolders_.push_back(std::move(folder));
  }
}

// The graph is turned into bytes only when SaveBytes calls back, after the id and path have been
// accepted. When saving is disabled this returns without writing or throwing.
void SaveSystem::SaveFile(const Engine::Value& graph, std::string_view key) {
  if (!_enabled) return;
  SaveBytes(key, [&](std::vector<std::uint8_t>& bytes) { Core::Serialize(_directorySettings.serializationType, bytes, graph); });
}

void SaveSystem::SaveEntries(const std::vector<AdaptableSaveEntry>& entries, std::string_view key) {
  if (!_enabled) return;
  SaveBytes(key, [&](std::vector<std::uint8_t>& bytes) {
    Core::SerializeEntries(_directorySettings.serializationType, bytes, entries);
  });
}

// Leaves the content in buffer_ and returns the file's path. An empty path means that there is no
// file, which can happen only with ifPresent. Decode before the next read or direct save, since
// both reuse the buffer.
std::string SaveSystem::ReadSaveFile(std::string_view key, bool ifPresent) {
  std::string path = GetFilePath(key);
  WaitForWrites();
  try {
    if (!ifPresent) {
      Engine::ReadFileInto(path, buffer_);
    } else if (!Engine::ReadFileIfPresent(path, buffer_)) {
      path.clear();
    }
  } catch (const Engine::IOError& error) {
    // The type of the error matters: LoadOrDefault leaves the file in place for this one, while
    // any other exception has the file moved aside as damaged.
    throw SaveFileUnreadableError(error.what());
  }
  return path;
}

void SaveSystem::ReportDropped(const std::string& path, const std::vector<std::string>& dropped) const {
  if (dropped.empty()) return;
  // The copy is made from buffer_, which must still hold this file's bytes. It comes before the
  // messages because they name it, and one copy serves all the dropped entries.
  const std::filesystem::path aside =
      Engine::CopyAside(path, std::string_view(reinterpret_cast<const char*>(buffer_.data()), buffer_.size()));
  for (const std::string& entry : dropped) {
    Core::Log(fmt::format("Cannot load the entry {0} of {1}; it is left out (the file was copied to {2}).", entry, path,
                          aside.string()),
              LogLevel::Error);
  }
}

Engine::Value SaveSystem::LoadFile(std::string_view key) {
  if (!_enabled) return Engine::Value();
  return DecodeFile(key, ReadSaveFile(key));
}

std::optional<Engine::Value> SaveSystem::LoadFileIfPresent(std::string_view key) {
  // While disabled, an existing file gives an empty value and a missing one nullopt, so the caller
  // can still tell the two apart.
  if (!_enabled) return SaveExists(key) ? std::optional<Engine::Value>(Engine::Value()) : std::nullopt;
  const std::string path = ReadSaveFile(key, true);
  if (path.empty()) return std::nullopt;
  return DecodeFile(key, path);
}

Engine::Value SaveSystem::DecodeFile(std::string_view key, const std::string& path) {
  // Only the container's binary file may lose single entries. For any other save a value that
  // cannot be built throws, and LoadOrDefault then treats the whole file as damaged.
  if (key != StaticContainer::kID || _directorySettings.serializationType != Core::SerializationType::Binary) {
    return Core::Deserialize(_directorySettings.serializationType, buffer_);
  }
  // The container's entries are independent: one this build cannot make is
  // left out, and the whole file is copied aside first, so that nothing is lost.
  std::vector<std::string> dropped;
  Engine::Value value = Core::Serializer().DeserializeEntries(buffer_, dropped);
  ReportDropped(path, dropped);
  return value;
}

void SaveSystem::LoadEntries(std::string_view key, std::vector<AdaptableSaveEntry>& entries) {
  // Cleared before the check, so a disabled system leaves an empty list and not the caller's old
  // entries. LoadEntriesIfPresent does the same.
  entries.clear();
  if (!_enabled) return;
  DecodeEntries(key, ReadSaveFile(key), entries);
}

bool SaveSystem::LoadEntriesIfPresent(std::string_view key, std::vector<AdaptableSaveEntry>& entries) {
  entries.clear();
  if (!_enabled) return SaveExists(key);
  const std::string path = ReadSaveFile(key, true);
  if (path.empty()) return false;
  DecodeEntries(key, path, entries);
  return true;
}

void SaveSystem::DecodeEntries(std::string_view key, const std::string& path, std::vector<AdaptableSaveEntry>& entries) {
  // Without a list for dropped entries, one that cannot be built fails the whole binary file; the
  // container passes a list and keeps the rest.
  if (key != StaticContainer::kID) {
    Core::DeserializeEntries(_directorySettings.serializationType, buffer_, entries, nullptr);
    return;
  }
  std::vector<std::string> dropped;
  Core::DeserializeEntries(_directorySettings.serializationType, buffer_, entries, &dropped);
  ReportDropped(path, dropped);
}

// Throws for an id that cannot name a file or a current index without a slot, instead of answering
// false.
bool SaveSystem::SaveExists(std::string_view key) const { return Engine::MayExist(GetFilePath(key)); }

// ---------------------------------------------------------------- slots

void SaveSystem::AddSubFolder(std::string name) {
  DirectorySettings::FormatFolderName(name);  // checks it
  _subFolders.emplace_back(std::move(name));
}

void SaveSystem::AddSubFolder() { AddSubFolder(Core::GenerateUniqueName()); }

void SaveSystem::ChangeSubFolder(int index) {
  if (_subFolders.empty()) throw Engine::InvalidOperationError("ChangeSubFolder: there are no sub-folders.");
  const int last = static_cast<int>(_subFolders.size()) - 1;
  // Clamped, not refused: with three slots, -5 gives 0, 1 stays 1 and 7 gives 2. Nothing is saved
  // to the old slot here, so a caller that wants its latest state kept must save first.
  _currentSubFolderId = index < 0 ? 0 : std::min(index, last);
  // A player build is always running: every saveable takes the new slot's state.
  LoadAll();
}

void SaveSystem::DeleteSubFolder(int index) {
  CheckSubFolderIndex(index, "DeleteSubFolder");
  if (_subFolders.size() == 1) {
    throw Engine::InvalidOperationError("DeleteSubFolder: the last sub-folder cannot be deleted; there must be a current slot.");
  }
  // The files go first, while the index still leads to the slot's name. The last call clamps the
  // current index and reloads: with slots 0 to 2 and slot 2 current, deleting slot 2 makes slot 1
  // current.
  DeleteSavesAt(GetSubFolderPath(index));
  _subFolders.erase(_subFolders.begin() + index);
  ChangeSubFolder(_currentSubFolderId);
}

bool SaveSystem::CopySubFolder(int index) {
  CheckSubFolderIndex(index, "CopySubFolder");
  // Files still with the writer are finished first, so that the copy includes them.
  WaitForWrites();
  const std::string from = GetSubFolderPath(index);
  AddSubFolder();
  // The new slot is already in the list and stays there, empty, when the source has no folder yet.
  // The current slot does not change either way.
  if (!Core::FolderExists(from)) return false;
  Core::CopyFolderWithFiles(from, GetSubFolderPath(static_cast<int>(_subFolders.size()) - 1));
  return true;
}

void SaveSystem::DeleteCurrentSave() { DeleteSavesAt(CurrentSavePath()); }

// Removes the files of all slots but leaves the slot list and the saveables' values in memory as
// they are; SaveBytes makes a slot's folder again when it next saves there.
void SaveSystem::DeleteAllSaves() { DeleteSavesAt(RootSavePath()); }

void SaveSystem::DeleteSavesAt(const std::string& folderPath) {
  const std::string root = RootSavePath();
  if (!IsInside(folderPath, root)) {
    throw Engine::ArgumentError("DeleteSavesAt: " + folderPath + " is not inside the save folder " + root + ".");
  }
  // A file finished by the writer after the deletion would bring part of the save back.
  WaitForWrites();
  if (!Core::FolderExists(folderPath)) return;
  if (_logEvents) {
    std::string report = "Next save files was deleted:\n";
    std::error_code ec;
    // The listing serves only the log. A folder that cannot be opened gives an empty list here,
    // and the deletion is still tried.
    for (const auto& file : fs::recursive_directory_iterator(folderPath, ec)) {
      if (!file.is_directory(ec)) report += file.path().string() + "\n";
    }
    Core::Log(report, LogLevel::Info);
  }
  // The throwing form is used, so a failed deletion reaches the caller. In DeleteSubFolder that
  // happens before the slot is erased from the list, and the slot stays available.
  fs::remove_all(folderPath);
}

}  // namespace Tarnwick::Saving::Runtime
