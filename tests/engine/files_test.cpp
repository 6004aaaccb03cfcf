// Files the engine reads and writes for the game: whole reads that never wait
// on a FIFO, atomic replacement and its temporary names, damaged files moved
// aside without replacing an earlier copy, and the stored settings' file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/application.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"

namespace {

namespace fs = std::filesystem;
using Engine::Application;
using Engine::LogLevel;
using Engine::PlayerPrefs;

fs::path Data() { return Application::persistentDataPath(); }

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the next line of a test reads it. A failed open is silent here and shows up only in the
// checks that follow.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A path that cannot be opened gives an empty string rather than an error.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Something in place of a file that no read can use; each made at the path.
struct NotAFile {
  const char* name;
  // The path must be free when this is called, since mkfifo and create_symlink both fail on an
  // existing entry. It returns void because a gtest ASSERT can only be used in a void function.
  void (*make)(const fs::path&);
};

// Each kind defeats a plain open or read differently. A FIFO without a writer blocks an ordinary
// open for reading, and the link's relative target resolves to the link itself, so following it
// never ends at a file.
const NotAFile kNotFiles[] = {
    {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
};

TEST(Files, WholeReadsStopAtTheirCap) {
  const fs::path path = Data() / "sized";
  Write(path, std::string(5000, 'x'));
  EXPECT_EQ(Engine::ReadFile(path, 5000).size(), 5000u) << "a file of exactly the cap";
  std::vector<std::uint8_t> bytes{1};
  try {
    // The cap is inclusive: 5000 bytes pass with a cap of 5000 above and fail here with 4999.
    Engine::ReadFileInto(path, bytes, 4999);
    ADD_FAILURE() << "read past the cap";
  } catch (const Engine::IOError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot read " + path.string() + ": it is larger than 4999 bytes");
  }
  // Files that report no size are held to the cap by what they yield.
  EXPECT_FALSE(Engine::ReadFile("/proc/self/status").empty());
  EXPECT_THROW(Engine::ReadFile("/proc/self/status", 16), Engine::IOError);
}

// For the FIFO, a hang is the failure: nothing ever opens it for writing, so a read that waited
// would never return.
TEST(Files, ReadsRefuseWhatIsNotAFileWithoutWaiting) {
  for (const NotAFile& kind : kNotFiles) {
    SCOPED_TRACE(kind.name);
    const fs::path path = Data() / "thing";
    // All kinds share one path, so the one before has to go first. remove_all deletes a link
    // itself and does not follow it.
    fs::remove_all(path);
    kind.make(path);
    std::vector<std::uint8_t> bytes{1, 2};
    try {
      Engine::ReadFileInto(path, bytes);
      ADD_FAILURE() << "read";
    } catch (const Engine::IOError& e) {
      EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(Engine::ReadFile(path), Engine::IOError);
  }
  // The explicit length keeps the zero byte. Built from the bare literal, the string would end
  // after "a".
  Write(Data() / "file", std::string("a\0b", 3));
  // The buffer starts longer than the file, so the read has to shrink it to three bytes and not
  // just overwrite its front.
  std::vector<std::uint8_t> bytes(100, 7);
  Engine::ReadFileInto(Data() / "file", bytes);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 0, 'b'}));
  EXPECT_EQ(Engine::ReadFile(Data() / "file"), std::string("a\0b", 3));
  EXPECT_THROW(Engine::ReadFile(Data() / "absent"), Engine::IOError);
}

TEST(Files, AtomicWritesReplaceWholeOrFailLoudly) {
  const fs::path path = Data() / "save.bin";
  Engine::WriteFileAtomically(path, "first, and longer");
  Engine::WriteFileAtomically(path, "second");
  EXPECT_EQ(Read(path), "second");

  // A folder in place of the file: the replacement fails, and no temporary file stays.
  fs::create_directories(Data() / "taken" / "inside");
  EXPECT_THROW(Engine::WriteFileAtomically(Data() / "taken", "x"), Engine::IOError);
  // The scan covers the whole folder, so a temporary file left by either of the two successful
  // writes would fail it too.
  for (const auto& file : fs::directory_iterator(Data())) {
    EXPECT_FALSE(Engine::IsTemporaryFileName(file.path().filename().string())) << file.path();
  }
}

TEST(Files, AFolderThatCannotBeSyncedFailsTheWrite) {
  // A folder its owner may write and enter, but not open: the file goes in,
  // the folder's sync cannot happen. Root opens anything, so the child drops
  // to an ordinary user first.
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  const fs::path folder = fs::temp_directory_path() / ("tw-sync-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The child can change the folder's mode after dropping root only if its new user owns the
  // folder.
  if (root) {
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  }
  // The drop to another user cannot be undone, so it happens in a child process. The child leaves
  // through _exit with a code, which keeps it from running the rest of the test program.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, setgid to another group is refused.
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    // Mode 0300 grants write and search but not read. Creating and renaming entries still works,
    // while opening the folder itself for reading does not.
    if (::chmod(folder.c_str(), 0300) != 0) ::_exit(4);
    try {
      Engine::WriteFileAtomically(folder / "f", "x");
      ::_exit(1);
    } catch (const Engine::IOError& e) {
      ::_exit(std::string(e.what()).starts_with("Cannot sync the folder of " + (folder / "f").string()) ? 0 : 2);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(Read(folder / "f"), "x") << "the content itself is in place";
  // Removal comes before the assertion below, which would return from the test and leave the
  // folder behind.
  fs::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported as success, 2: another error, 3-4: set-up";
}

TEST(Files, TemporaryNamesHaveOneExactForm) {
  // The accepted form is a dot, a name of at least one character, ".tmp" and exactly six letters
  // or digits at the very end. "..tmpabcdef" fails because nothing stands between the first dot
  // and ".tmp".
  const std::pair<const char*, bool> cases[] = {
      {".a.save.tmpAbC123", true}, {".x.tmp000000", true},     {"..tmpabcdef", false},
      {".tmpabcdef", false},       {"a.save.tmpAbC123", false}, {".a.save.tmpAbC12", false},
      {".a.save.tmpAbC1234", false}, {".a.tmp", false},         {".a.save.tmpAb-123", false},
      {".a.tmpAbC123.save", false}, {"", false},
  };
  for (const auto& [name, temporary] : cases) EXPECT_EQ(Engine::IsTemporaryFileName(name), temporary) << name;
}

TEST(Files, MovingAsideNeverReplacesAnEarlierCopy) {
  const fs::path path = Data() / "a.save";
  for (int damage = 1; damage <= 4; ++damage) {
    Write(path, "damage " + std::to_string(damage));
    const fs::path aside = Engine::MoveAside(path);
    // Numbering starts at 2: the first copy is a.save.bad, the second a.save.bad.2, and there is
    // no ".bad.1".
    EXPECT_EQ(aside, damage == 1 ? Data() / "a.save.bad" : Data() / ("a.save.bad." + std::to_string(damage)));
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(Read(Data() / "a.save.bad"), "damage 1");
  EXPECT_EQ(Read(Data() / "a.save.bad.4"), "damage 4");

  // A gap left by a deleted copy is filled; the later copies stay.
  fs::remove(Data() / "a.save.bad.2");
  Write(path, "damage 5");
  EXPECT_EQ(Engine::MoveAside(path), Data() / "a.save.bad.2");
  EXPECT_EQ(Read(Data() / "a.save.bad.3"), "damage 3");
  EXPECT_THROW(Engine::MoveAside(Data() / "absent"), Engine::IOError);
}

// ---------------------------------------------------------------- stored settings

fs::path PrefsFile() { return Data() / "prefs.json"; }

TEST(StoredSettings, ADamagedFileIsKeptAsideUnderItsOwnName) {
  const std::pair<const char*, const char*> damages[] = {
      {"not JSON", "{broken"}, {"not an object", "[1, 2]"}, {"empty", ""}};
  for (std::size_t i = 0; i < std::size(damages); ++i) {
    const auto& [name, text] = damages[i];
    SCOPED_TRACE(name);
    // A new capture in each round makes the error count below cover that round alone.
    Engine::LogCapture log;
    Write(PrefsFile(), text);
    // Unload drops the values in memory, so the next GetInt has to read the file again.
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("runs", 9), 9) << "starts empty";
    // Copies pile up across the rounds: index 0 gives prefs.json.bad, index 1 prefs.json.bad.2 and
    // index 2 prefs.json.bad.3.
    const fs::path aside = i == 0 ? Data() / "prefs.json.bad" : Data() / ("prefs.json.bad." + std::to_string(i + 1));
    EXPECT_EQ(Read(aside), text);
    EXPECT_TRUE(log.Contains("Stored settings in " + PrefsFile().string(), LogLevel::Error));
    EXPECT_TRUE(log.Contains("(moved aside to " + aside.string() + ")", LogLevel::Error));
    PlayerPrefs::SetInt("runs", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the next save writes a new file";
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("runs", 9), 1);
  }
  EXPECT_EQ(Read(Data() / "prefs.json.bad"), "{broken") << "the first copy stays";
}

TEST(StoredSettings, AFileThatCannotBeReadIsLeftAndNotSavedOver) {
  for (const NotAFile& kind : kNotFiles) {
    SCOPED_TRACE(kind.name);
    fs::remove_all(PrefsFile());
    kind.make(PrefsFile());
    Engine::LogCapture log;
    PlayerPrefs::Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("runs", 9), 9);
    EXPECT_TRUE(log.Contains("(left in place, and not saved over in this run)", LogLevel::Error));
    PlayerPrefs::SetInt("runs", 1);
    PlayerPrefs::Save();
    EXPECT_TRUE(log.Contains("Stored settings could not be saved: " + PrefsFile().string(), LogLevel::Error));
    // symlink_status looks at the entry without following it. Following the link to itself would
    // end in an error.
    EXPECT_TRUE(fs::exists(fs::symlink_status(PrefsFile()))) << "still there, as it was";
    EXPECT_FALSE(fs::exists(Data() / "prefs.json.bad"));
  }
  // Once the path is free, saving works again.
  fs::remove_all(PrefsFile());
  // No value is set again here. The 1 from the last round must have survived the refused save in
  // memory, and after Unload it can only come from the file.
  PlayerPrefs::Save();
  PlayerPrefs::Unload();
  EXPECT_EQ(PlayerPrefs::GetInt("runs", 9), 1);
}

TEST(StoredSettings, NumbersBeyondTheirTypeReadAsAbsent) {
  Write(PrefsFile(), R"({"big": {"t": "int", "v": 4294967296}, "low": {"t": "int", "v": -2147483649},
                         "max": {"t": "int", "v": 2147483647}, "huge": {"t": "float", "v": 1e300},
                         "small": {"t": "float", "v": -0.25}})");
  PlayerPrefs::Unload();
  // Cut to 32 bits, 4294967296 would read as 0 and -2147483649 as 2147483647. The default of 5
  // shows that neither was wrapped.
  EXPECT_EQ(PlayerPrefs::GetInt("big", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("low", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("max", 5), std::numeric_limits<int>::max());
  // 1e300 is far above the largest float, about 3.4e38, so a plain conversion could not keep it
  // finite.
  EXPECT_EQ(PlayerPrefs::GetFloat("huge", 5.f), 5.f);
  EXPECT_EQ(PlayerPrefs::GetFloat("small", 5.f), -0.25f);
}

}  // namespace
