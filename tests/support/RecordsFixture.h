// A throw-away game folder with sound/computer/ in it, the fake platform and a records store on it.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "platform/TextFile.h"

namespace gv::test {

// The system's file calls with one fault put in where a test wants it (a full disk, a read error,
// a rename refused), and a note of every call made.
// The new records, made beside the records file under a name of the file layer's own: a fault's
// `pathEnd` of this names them.
inline constexpr const char* kNewRecordsFile = ".gv*";

class FaultyDisk : public RecordsDisk {
 public:
  enum class Call { Open, Read, Write, Fstat, Fchmod, Fsync, Close, Rename, Unlink, Stat, Lstat };
  struct Fault {
    Call call;
    std::string pathEnd;  // the call fails on a path that ends so
    int error;
    int only = 0;  // when above 0, only the call that is the `only`-th such call fails
  };
  struct Made {
    Call call;
    std::string path;
    int flags = 0;
    mode_t mode = 0;
  };
  std::optional<Fault> fault;
  int matched = 0;  // the calls the fault matched so far (set it to 0 with a new fault)
  std::vector<Made> calls;
  // Runs before each call; may change the folder behind the store's back.
  std::function<void(Call, const std::string&)> before;

  int Open(const std::string& path, int flags, mode_t mode) override {
    if (Hit(Call::Open, path, flags, mode)) return -1;
    const int fd = RecordsDisk::Open(path, flags, mode);
    if (fd >= 0) paths_[fd] = path;
    return fd;
  }
  ssize_t Read(int fd, void* b, size_t n) override {
    return Hit(Call::Read, paths_[fd]) ? -1 : RecordsDisk::Read(fd, b, n);
  }
  ssize_t Write(int fd, const void* d, size_t n) override {
    return Hit(Call::Write, paths_[fd]) ? -1 : RecordsDisk::Write(fd, d, n);
  }
  int Fstat(int fd, struct stat* st) override {
    return Hit(Call::Fstat, paths_[fd]) ? -1 : RecordsDisk::Fstat(fd, st);
  }
  int Fchmod(int fd, mode_t mode) override {
    return Hit(Call::Fchmod, paths_[fd], 0, mode) ? -1 : RecordsDisk::Fchmod(fd, mode);
  }
  int Fsync(int fd) override { return Hit(Call::Fsync, paths_[fd]) ? -1 : RecordsDisk::Fsync(fd); }
  int Close(int fd) override {
    const std::string path = paths_[fd];
    paths_.erase(fd);
    // The descriptor goes in any case, as close does.
    const bool failed = Hit(Call::Close, path);
    const int rc = RecordsDisk::Close(fd);
    return failed ? -1 : rc;
  }
  int Rename(const std::string& from, const std::string& to) override {
    return Hit(Call::Rename, to) ? -1 : RecordsDisk::Rename(from, to);
  }
  int Unlink(const std::string& path) override {
    return Hit(Call::Unlink, path) ? -1 : RecordsDisk::Unlink(path);
  }
  int Stat(const std::string& path, struct stat* st) override {
    return Hit(Call::Stat, path) ? -1 : RecordsDisk::Stat(path, st);
  }
  int Lstat(const std::string& path, struct stat* st) override {
    return Hit(Call::Lstat, path) ? -1 : RecordsDisk::Lstat(path, st);
  }

  // The calls of one kind on paths that end so, in order.
  std::vector<Made> CallsOn(Call call, const std::string& pathEnd) const {
    std::vector<Made> out;
    for (const Made& m : calls)
      if (m.call == call && Matches(m.path, pathEnd)) out.push_back(m);
    return out;
  }

 private:
  // A path that ends so; with a `*` at its end, a path whose file name begins so.
  static bool Matches(const std::string& s, const std::string& end) {
    if (!end.empty() && end.back() == '*') {
      const std::string name = s.substr(s.rfind('/') + 1);
      return name.compare(0, end.size() - 1, end, 0, end.size() - 1) == 0;
    }
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }
  bool Hit(Call call, const std::string& path, int flags = 0, mode_t mode = 0) {
    calls.push_back({call, path, flags, mode});
    if (before) before(call, path);
    if (fault && fault->call == call && Matches(path, fault->pathEnd)) {
      if (fault->only > 0 && ++matched != fault->only) return false;
      errno = fault->error;
      return true;
    }
    return false;
  }
  std::map<int, std::string> paths_;
};

class RecordsFolder : public ::testing::Test {
 protected:
  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-records-XXXXXX").string();
    std::string made = mkdtemp(pattern.data());
    std::filesystem::create_directories(made + "/sound/computer");
    return made;
  }
  ~RecordsFolder() override { std::filesystem::remove_all(folder); }

  // The records file as the game leaves it: scrambled, with noise.
  void WriteRecords(const std::string& plain) {
    CRandom noise;
    noise.Seed(7);
    ASSERT_TRUE(WriteBinaryFile(store.RecordsFile(), records::Scramble(plain, noise)));
  }
  // The records file's plain content.
  std::string Records() {
    const auto bytes = ReadBinaryFile(store.RecordsFile());
    EXPECT_TRUE(bytes.has_value()) << "no records file";
    return bytes ? records::Unscramble(*bytes) : std::string();
  }
  bool WorkingCopyLeft() const { return FileExists(store.WorkingCopyFile()); }
  // A new records file left beside the records.
  bool NewRecordsLeft() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/sound/computer"))
      if (entry.path().filename().string().rfind(".gv", 0) == 0) return true;
    return false;
  }

  // The one stop box shown since the last look, "CRITTICAL ERROR", saying `what` about the file
  // named `file` for the `reason` given; the boxes are cleared for the next look.
  void ExpectFailureBox(const std::string& file, const std::string& reason) {
    ASSERT_EQ(world.ui.boxes.size(), 1u) << "one message box";
    const ShownBox& box = world.ui.boxes[0];
    EXPECT_EQ(box.caption, "CRITTICAL ERROR");
    EXPECT_EQ(box.icon, MsgIcon::Stop);
    EXPECT_NE(box.text.find("/sound/computer/" + file + ": " + reason), std::string::npos)
        << box.text;
    EXPECT_NE(box.text.find("was left as it was"), std::string::npos) << box.text;
    world.ui.boxes.clear();
  }

  // `run` ends the program with status 1 after one stop box, "CRITTICAL ERROR", saying `text`.
  void ExpectStopExit(const std::function<void()>& run, const std::string& text) {
    try {
      run();
      FAIL() << "the program went on";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(world.ui.boxes.size(), 1u);
    EXPECT_EQ(world.ui.boxes[0].caption, "CRITTICAL ERROR");
    EXPECT_EQ(world.ui.boxes[0].text, text);
    EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::Stop);
  }

  std::string folder = MakeFolder();
  FakeWorld world;
  RecordsStore store{world.Platform_(), folder};
};

}  // namespace gv::test
