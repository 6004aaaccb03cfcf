#pragma once
// The save system: the one place where the game's persistent state reaches
// the disk. A subsystem asset that keeps a registry of saveables, loads every
// top-level saveable from its own file at start-up, writes all of them on
// demand and on automatic saves, and manages named slot folders.
//
// Files: <persistent data folder>/saves/<slot>/<save id><extension>, each one
// MS-NRBF stream (see save_serializer.hpp), replaced atomically. Start-up
// goes on whatever the files hold: a file that was read and found damaged is
// moved aside under a name of its own ("<file>.bad", "<file>.bad.2", ...) and
// its saveable gets its defaults; a file that could not be read at all (no
// permission, an I/O error, a folder or FIFO in its place) is left where it
// is, its saveable gets its defaults, and this run refuses to save over it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/errors.hpp"
#include "engine/event.hpp"
#include "framework/core/subsystems.hpp"
#include "framework/saving/auto_saver.hpp"
#include "framework/saving/save_core.hpp"
#include "framework/saving/save_trigger.hpp"
#include "framework/saving/save_writer.hpp"
#include "framework/saving/saveable.hpp"
#include "framework/saving/serialization_binder.hpp"
#include "framework/saving/static_container.hpp"

namespace Tarnwick::Saving::Runtime {

// A save file that could not be opened or read; unlike a damaged one, nothing
// is known to be wrong with its content.
class SaveFileUnreadableError : public Engine::IOError {
 public:
  using Engine::IOError::IOError;
};

// SaveSystem::Path: where the root save folder lies.
struct SaveSystemPath {
  ENGINE_TYPE(SaveSystemPath)
 public:
  enum class PathType { PersistentDataPath = 0 };
  static constexpr std::string_view SAVE_FOLDER = "/saves/";

  // mainFolder + "/saves/".
  static std::string GetPath(std::string_view mainFolder);
  // The root save folder; a kind other than the persistent data folder
  // throws InvalidOperationError "Save path not found".
  std::string ToString() const;

  PathType _type = PathType::PersistentDataPath;
};

ENGINE_ENUM_TYPE(SaveSystemPath::PathType)

// SaveSystem::SubFolder: one slot.
struct SaveSystemSubFolder {
  ENGINE_TYPE(SaveSystemSubFolder)
 public:
  SaveSystemSubFolder() = default;
  explicit SaveSystemSubFolder(std::string name) : _name(name), _oldName(std::move(name)) {}

  const std::string& ToString() const { return _name; }

  std::string _name;
  std::string _oldName;
};

struct DirectorySettings {
  ENGINE_TYPE(DirectorySettings)
 public:
  // Root save folder + the formatted name.
  std::string GetSubFolderPath(std::string_view name) const;
  // The slot folder of the sub-folder name + fileName + extension. The file
  // name is checked like a slot name.
  std::string GetFilePath(std::string_view subFolderName, std::string_view fileName) const;
  // The same inside a slot folder path already worked out.
  std::string GetFilePathIn(std::string_view slotPath, std::string_view fileName) const;
  // name + "/" unless it ends in "/". Throws ArgumentError for a name that is
  // empty, "." or "..", or holds a separator (one trailing "/" is allowed).
  static std::string FormatFolderName(std::string_view name);

  SaveSystemPath path;
  std::string extension = ".save";
  SaveSystemCore::SerializationType serializationType = SaveSystemCore::SerializationType::Binary;
};

class SaveSystem final : public Common::Runtime::SubSystem {
  ENGINE_OBJECT(SaveSystem, Common::Runtime::SubSystem)
 public:
  using Path = SaveSystemPath;
  using SubFolder = SaveSystemSubFolder;
  using Core = SaveSystemCore;

  static constexpr std::string_view DEFAULT_SUB_FOLDER_NAME = "save";

  // Start-up: the static container (registered first), the binder, the
  // registry, LoadAll, then "autosaver". Nothing is saved.
  void Init() override;
  void Destory() override;

  // Every top-level saveable, static container first. Disabled: nothing at all.
  void LoadAll();
  // Raises onBeforeSave, then saves every top-level saveable, and syncs the
  // save folder once for all of them. A saveable that fails is logged and the
  // others are still saved; the first failure (a failed folder sync too) is
  // then rethrown.
  void SaveAll();
  // The same pass with the file work on the writer thread: every file is
  // serialized now, and written and synced later (see save_writer.hpp).
  // Failures of the serializing are handled as in SaveAll; those of the
  // writing are logged and counted when the writer reports them. The timed,
  // focus and pause autosaves go this way; the save on quit is SaveAll.
  void SaveAllInBackground();
  // Blocks until every file handed to the writer is on disk or failed, and
  // reports the failures. Every other file operation here waits first, so a
  // background pass never lands after a newer save nor under a load.
  void WaitForWrites();
  // Whether a background pass is still being written.
  bool WritesPending() const { return writer_ && writer_->Busy(); }
  void Load(SaveableBase& saveable);
  void Save(SaveableBase& saveable);

  // Writes the graph as the file of that save id in the current slot. A file
  // that could not be read at load is not replaced: IOError.
  void SaveFile(const Engine::Value& graph, std::string_view key);
  // Reads the file of that save id; it must exist, and be a file:
  // SaveFileUnreadableError otherwise. Disabled: a missing value.
  Engine::Value LoadFile(std::string_view key);
  // SaveExists, then LoadFile when it holds, in one open of the file: none when
  // nothing lies at its path.
  std::optional<Engine::Value> LoadFileIfPresent(std::string_view key);
  // The same for a key/value save's entries, written and read without boxing
  // them (the container's unreadable entries are left out, as LoadFile does).
  // Disabled: nothing is written, and no entries are read.
  void SaveEntries(const std::vector<AdaptableSaveEntry>& entries, std::string_view key);
  void LoadEntries(std::string_view key, std::vector<AdaptableSaveEntry>& entries);
  // SaveExists, then LoadEntries when it holds, in one open of the file: false
  // (no entries) when nothing lies at its path. Disabled: SaveExists, no entries.
  bool LoadEntriesIfPresent(std::string_view key, std::vector<AdaptableSaveEntry>& entries);
  // Whether anything lies at the file's path, or whether that cannot be
  // told: only a path known to be free is no save.
  bool SaveExists(std::string_view key) const;
  bool ContainsSave(std::string_view key) const { return _allSaves.find(std::string(key)) != _allSaves.end(); }
  // Registers under the saveable's id; a taken id is logged as an error and
  // gives false.
  bool AddSavedItem(SaveableBase& saveable);
  // True and the saveable when one of type T is registered under the key;
  // false (and none) when there is none or it is another type.
  template <typename T>
  bool GetSavedItem(std::string_view key, T*& saveable) const {
    saveable = nullptr;
    auto found = _allSaves.find(std::string(key));
    if (found == _allSaves.end()) return false;
    saveable = dynamic_cast<T*>(found->second.Get());
    return saveable != nullptr;
  }
  // Container first, then each element of _saves in order (missing ones skipped).
  std::vector<SaveableBase*> GetTopLevelSaves() const;

  // Raised at the start of every SaveAll that runs.
  static Engine::Event<>& onBeforeSave();
  // Saveables whose save failed, in SaveAll or Save, since start.
  static std::size_t FailedSaveCount();
  // The global key/value save; set by Init.
  static StaticContainer* Container();
  static void SetContainer(StaticContainer* container);
  // The automatic-save component made by Init.
  Runtime::AutoSaver* AutoSaver() const { return autoSaver_.Get(); }

  std::string RootSavePath() const;
  std::string CurrentSavePath() const;
  int CurrentSubFolderId() const { return _currentSubFolderId; }
  // Throws ArgumentOutOfRangeError for an index outside _subFolders.
  std::string GetSubFolderPath(int index) const;
  std::string GetSubFolderPath(std::string_view name) const;
  std::string GetFilePath(std::string_view fileName) const;

  // Throws ArgumentError for a name that cannot be a folder name.
  void AddSubFolder(std::string name);
  // A slot named by a new GUID text.
  void AddSubFolder();
  // Clamps the index into the slots, makes that slot current and reloads
  // everything from it. The old slot is not saved first.
  void ChangeSubFolder(int index);
  // Deletes the slot's files and the slot, then reloads the slot now at the
  // current index. Deleting the last slot throws InvalidOperationError.
  void DeleteSubFolder(int index);
  // Appends a slot with a new GUID name and copies the files lying directly
  // in the given slot's folder into it; whether that folder existed.
  bool CopySubFolder(int index);
  void DeleteCurrentSave();
  void DeleteAllSaves();
  // Deletes a folder inside the root save folder with everything in it;
  // throws ArgumentError for any other folder.
  void DeleteSavesAt(const std::string& folderPath);

  const std::vector<SubFolder>& subFolders() const { return _subFolders; }

  bool _enabled = true;
  bool _logEvents = true;
  DirectorySettings _directorySettings;
  std::vector<SubFolder> _subFolders{SubFolder(std::string(DEFAULT_SUB_FOLDER_NAME))};
  int _currentSubFolderId = 0;
  AutosavingSettings _autosavingSettings;
  std::vector<Engine::Ref<SaveableBase>> _saves;
  Engine::Ref<SerializationBinderObject> _serializationBinder;
  // Each one, when raised, saves everything.
  std::vector<std::shared_ptr<ISaveTrigger>> _saveTriggers;

 private:
  // Load with the recovery of damaged files.
  bool LoadOrDefault(SaveableBase& saveable);
  void CheckSubFolderIndex(int index, const char* operation) const;
  // The file's path, or empty when the id names no file.
  std::string FilePathOrEmpty(std::string_view key) const;
  void SavePass(bool background);
  // Works the current slot's folder path out once for the files of a pass.
  class SlotPathScope;
  // The file work of SaveFile and SaveEntries around serialize(bytes).
  template <typename Serialize>
  void SaveBytes(std::string_view key, const Serialize& serialize);
  // Reads the file of the save id into buffer_; returns its path. With
  // ifPresent, an empty path when nothing lies there.
  std::string ReadSaveFile(std::string_view key, bool ifPresent = false);
  // The value of the file read into buffer_ from path.
  Engine::Value DecodeFile(std::string_view key, const std::string& path);
  // The entries of the file read into buffer_ from path.
  void DecodeEntries(std::string_view key, const std::string& path, std::vector<AdaptableSaveEntry>& entries);
  // Logs the container's entries left out, after copying its file aside.
  void ReportDropped(const std::string& path, const std::vector<std::string>& dropped) const;
  // The handler of the automatic saves.
  void AutoSave();
  // Removes the leftovers of cut-off writes from the folder, when it may hold any.
  void SweepTemporaryFiles(const std::string& folder);

  std::unordered_map<std::string, Engine::Ref<SaveableBase>> _allSaves;
  // Files that could not be read or moved aside; saving over them is refused.
  std::unordered_set<std::string> keptFiles_;
  Engine::Ref<Runtime::AutoSaver> autoSaver_;
  std::string _stringBuilder;
  std::vector<std::uint8_t> buffer_;  // reused by every file written or read
  // The folder last found without leftovers at load, as it was then.
  struct SweptFolder {
    std::string path;
    std::uint64_t device = 0, inode = 0;
    std::int64_t changed = -1;  // its change time, in nanoseconds
  };
  SweptFolder sweptFolder_;
  // While a pass runs: the current slot's folder path and the slot it is for.
  std::string slotPath_;
  int slotPathFor_ = -1;
  // While SaveAll runs, files are renamed into place without a folder sync;
  // these folders are synced once at its end.
  bool inSavePass_ = false;
  std::vector<std::string> unsyncedFolders_;
  // Made on the first background pass; its files are gathered here until the
  // pass is handed over.
  std::unique_ptr<SaveWriter> writer_;
  bool inBackgroundPass_ = false;
  SaveWriter::Pass backgroundPass_;
};

}  // namespace Tarnwick::Saving::Runtime
