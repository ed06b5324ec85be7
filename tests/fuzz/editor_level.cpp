// The level editor's reader: whatever the file's bytes, the editor opens it as a level of one
// arena or refuses it with its message; what it opened, drawn and saved, reads back as the same
// level; and it reads the same numbers from the text as the game does.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "editor/EditorDlg.h"
#include "editor/LevelFile.h"
#include "game/sim/LevelFiles.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gvedit;
using gv::fuzz::Broken;

class View : public EditorView {
 public:
  void DrawPicture(int, int, int) override {}
  void SetClientSize(int, int) override {}
  void SetTitle(const std::string&) override {}
  void Invalidate() override {}
  void Beep() override {}
};

class Dialogs : public EditorDialogs {
 public:
  std::optional<std::string> ChooseFileToOpen() override { return "fuzz.gor"; }
  std::optional<std::string> ChooseFileToSave(const std::string&) override { return "saved"; }
  void ShowHelp() override {}
  void ShowAbout() override {}
};

class Files : public EditorFiles {
 public:
  std::map<std::string, std::string> files;
  std::optional<std::string> Read(const std::string& path, std::string& error) override {
    const auto it = files.find(path);
    if (it == files.end()) {
      error = "No such file or directory";
      return std::nullopt;
    }
    return it->second;
  }
  bool Write(const std::string& path, const std::string& bytes, std::string&) override {
    files[path] = bytes;
    return true;
  }
  bool Exists(const std::string& path) override { return files.count(path) > 0; }
};

struct Editor {
  View view;
  Dialogs dialogs;
  Files files;
  gv::fuzz::CountingUi ui;
  gv::fuzz::ThrowingSystem system;
  gv::CRandom random;
  CEditorDlg dlg{EditorServices{view, dialogs, files, ui, system, random}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ParsedLevel first = ParseLevel(bytes, kLargeCount);
  if (first.arenaWord.size() > 49 || first.values.size() > static_cast<size_t>(kLargeCount))
    Broken("the parse went past its limits");

  // The game reads the same numbers, each brought into 0..9.
  const gv::LevelText game = gv::ParseLevelText(gv::DecodeText(bytes), kLargeCount);
  if (game.values.size() != first.values.size()) Broken("the game reads another count");
  for (size_t k = 0; k < first.values.size(); ++k)
    if (game.values[k] != std::clamp(first.values[k], 0, 9)) Broken("the game reads another value");

  auto e = std::make_unique<Editor>();
  e->files.files["fuzz.gor"] = bytes;
  e->dlg.OnInitDialog();
  e->dlg.LoadLevel();
  const std::string& arena = e->dlg.arenaType;
  if (arena == "none") {
    if (e->ui.boxes != 1 || first.arenaWord == "normal" || first.arenaWord == "large")
      Broken("a level refused without cause");
    return 0;
  }
  if (arena != first.arenaWord || e->ui.boxes != 0) Broken("opened as another arena");
  e->dlg.DrawLevel();
  // Saved as it was opened, the file reads back as the same level.
  e->dlg.PlaceBarrier(16 * 3, 16 * 3);
  e->dlg.SaveLevelAs();
  const auto saved = e->files.files.find("saved.gor");
  if (saved == e->files.files.end()) Broken("the level was not saved");
  if (saved->second != FormatLevel(arena, e->dlg.normalGrid, e->dlg.largeGrid))
    Broken("saved otherwise than formatted");
  auto back = std::make_unique<Editor>();
  back->files.files["fuzz.gor"] = saved->second;
  back->dlg.OnInitDialog();
  back->dlg.LoadLevel();
  if (back->dlg.arenaType != arena || (arena == "normal" ? back->dlg.normalGrid != e->dlg.normalGrid
                                                         : back->dlg.largeGrid != e->dlg.largeGrid))
    Broken("the saved level reads back otherwise");
  return 0;
}
