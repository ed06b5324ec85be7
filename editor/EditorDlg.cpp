// The editor window's behaviour: clicks on cells, the drawing of a level and the file commands.
#include "editor/EditorDlg.h"

#include "editor/EditorPictures.h"
#include "editor/EditorTexts.h"

namespace gvedit {
namespace {

constexpr int kCell = 16;
// Longest file name the file dialogs hand over.
constexpr size_t kMaxFileName = 500;

// Client area sizes: the title picture, and each arena whole.
constexpr int kTitleWidth = 175, kTitleHeight = 200;
constexpr int kNormalWidth = 640, kNormalHeight = 480;
constexpr int kLargeWidth = 800, kLargeHeight = 592;
// The game shows rows 0..34 of the large arena; rows 35 and 36 lie below its window, so the editor
// shows them dimmed and takes no barrier there (the file still holds them, as read).
constexpr int kLargeShownRows = 35;

// A start zone: a worm's start cell and the seven cells ahead of it in its start direction.
struct Zone {
  int c0, r0, c1, r1;  // inclusive
  bool Holds(int c, int r) const { return c >= c0 && c <= c1 && r >= r0 && r <= r1; }
};
constexpr Zone kNormalZones[] = {{18, 14, 25, 14}, {13, 15, 20, 15}};
constexpr Zone kLargeZones[] = {
    {23, 17, 30, 17}, {18, 18, 25, 18}, {22, 10, 22, 17}, {26, 18, 26, 25}};

// The markers cover the first six cells of each zone, from the start cell on.
struct Marker {
  int id, x, y;
};
constexpr Marker kNormalMarkers[] = {{pic::kMarkerWorm1, 288, 224}, {pic::kMarkerWorm2, 240, 240}};
constexpr Marker kLargeMarkers[] = {{pic::kMarkerWorm1, 368, 272},
                                    {pic::kMarkerWorm2, 320, 288},
                                    {pic::kMarkerWorm3, 352, 192},
                                    {pic::kMarkerWorm4, 416, 288}};

template <size_t N>
bool InZone(const Zone (&zones)[N], int c, int r) {
  for (const Zone& z : zones)
    if (z.Holds(c, r)) return true;
  return false;
}

int PictureOf(int value) {
  if (value == 0) return pic::kFloor;
  if (value >= 1 && value <= 6) return pic::kBarrier[value];
  return pic::kOddValue;  // no barrier picture: shown plainly, so the odd cell can be found
}

}  // namespace

CEditorDlg::CEditorDlg(const EditorServices& services) : s_(services) {}

void CEditorDlg::OnInitDialog() {
  s_.random.Seed(static_cast<uint32_t>(s_.system.Now()));
  arenaType = "none";
  s_.view.SetTitle(text::kProgramTitle);
  s_.view.SetClientSize(ClientWidth(), ClientHeight());
  s_.view.Invalidate();
}

int CEditorDlg::ClientWidth() const {
  if (arenaType == "normal") return kNormalWidth;
  if (arenaType == "large") return kLargeWidth;
  return kTitleWidth;
}

int CEditorDlg::ClientHeight() const {
  if (arenaType == "normal") return kNormalHeight;
  if (arenaType == "large") return kLargeHeight;
  return kTitleHeight;
}

bool CEditorDlg::Editable(int c, int r) const {
  if (arenaType == "normal")
    return c >= 1 && c <= 38 && r >= 1 && r <= 27 && !InZone(kNormalZones, c, r);
  if (arenaType == "large")
    return c >= 0 && c <= 49 && r >= 0 && r < kLargeShownRows && !InZone(kLargeZones, c, r);
  return false;
}

void CEditorDlg::PlaceBarrier(int x, int y) { OnClick(x, y, Click::Place); }
void CEditorDlg::RemoveBarrier(int x, int y) { OnClick(x, y, Click::Remove); }

void CEditorDlg::OnClick(int x, int y, Click click) {
  changesSaved = false;
  if (x < 0 || y < 0 || !Editable(x / kCell, y / kCell)) {
    s_.view.Beep();
    return;
  }
  const int c = x / kCell, r = y / kCell;
  // A second click on a barrier gives it a new random picture.
  const int value = click == Click::Place ? s_.random.Next() % 6 + 1 : 0;
  if (arenaType == "normal")
    normalGrid[c][r] = value;
  else
    largeGrid[c][r] = value;
  DrawCell(c, r, value);
}

void CEditorDlg::DrawCell(int c, int r, int value) {
  s_.view.DrawPicture(PictureOf(value), c * kCell, r * kCell);
}

void CEditorDlg::DrawLevel() {
  if (arenaType == "normal") {
    for (int c = 1; c <= 39; ++c)
      for (int r = 1; r <= 29; ++r) DrawCell(c, r, normalGrid[c][r]);
    // The borders cover column 0 and row 0, column 39 and row 28.
    s_.view.DrawPicture(pic::kBorderVertical, 0, 0);
    s_.view.DrawPicture(pic::kBorderVertical, 624, 0);
    s_.view.DrawPicture(pic::kBorderHorizontal, 0, 0);
    s_.view.DrawPicture(pic::kBorderHorizontal, 0, 448);
    for (const Marker& m : kNormalMarkers) s_.view.DrawPicture(m.id, m.x, m.y);
  } else if (arenaType == "large") {
    for (int c = 0; c <= 49; ++c)
      for (int r = 0; r <= 36; ++r) {
        if (r < kLargeShownRows)
          DrawCell(c, r, largeGrid[c][r]);
        else
          s_.view.DrawPicture(pic::kOutside, c * kCell, r * kCell);
      }
    for (const Marker& m : kLargeMarkers) s_.view.DrawPicture(m.id, m.x, m.y);
  } else {
    s_.view.DrawPicture(pic::kTitle, 0, 0);
  }
}

void CEditorDlg::ClearGrids() {
  for (int c = 1; c <= 39; ++c)
    for (int r = 1; r <= 29; ++r) normalGrid[c][r] = 0;
  for (auto& column : largeGrid) column.fill(0);
}

bool CEditorDlg::AskToSave() {
  bool goOn = true;
  if (!changesSaved && !fileName.empty() && arenaType != "none" &&
      s_.ui.MessageBox("Would you like to save changes made?", "Save", gv::MsgIcon::None,
                       gv::MsgButtons::YesNo) == gv::MsgResult::Yes) {
    SaveLevel();
    goOn = changesSaved;
  }
  if (goOn) changesSaved = true;
  return goOn;
}

void CEditorDlg::OpenNew(const std::string& arena) {
  fileName = text::kUntitled;
  s_.view.SetTitle(fileName);
  changesSaved = false;  // a new level counts as changed until it is saved
  arenaType = arena;
  s_.view.SetClientSize(ClientWidth(), ClientHeight());
  s_.view.Invalidate();
  ClearGrids();
}

void CEditorDlg::NewNormalLevel() {
  if (AskToSave()) OpenNew("normal");
}

void CEditorDlg::NewLargeLevel() {
  if (AskToSave()) OpenNew("large");
}

void CEditorDlg::LoadLevel() {
  if (!AskToSave()) return;
  const std::optional<std::string> path = s_.dialogs.ChooseFileToOpen();
  if (!path || path->empty() || TooLong(*path, text::kOpenTitle)) return;
  ReadLevelFile(*path);
  changesSaved = true;
}

void CEditorDlg::DropFile(const std::string& path) {
  // A save asked for here goes to the open level's own file, before the dropped one is taken.
  if (!AskToSave() || path.empty() || TooLong(path, "Unable to open")) return;
  ReadLevelFile(path);
  // Unlike Load, a dropped level stays "changed": the next command asks to save it.
}

void CEditorDlg::OpenFile(const std::string& path) {
  if (!AskToSave() || path.empty() || TooLong(path, "Unable to open")) return;
  ReadLevelFile(path);
  changesSaved = true;
}

void CEditorDlg::ReadLevelFile(const std::string& path) {
  std::string error;
  const std::optional<std::string> bytes = s_.files.Read(path, error);
  const ParsedLevel level = ParseLevel(bytes.value_or(""), 0);
  if (bytes && (level.arenaWord == "normal" || level.arenaWord == "large")) {
    const bool large = level.arenaWord == "large";
    OpenNew(level.arenaWord);
    FillGrid(level.arenaWord, ParseLevel(*bytes, large ? kLargeCount : kNormalCount).values,
             normalGrid, largeGrid);
  } else {
    s_.ui.MessageBox(bytes ? "File is either corrupt or not a Gorlids Vrakka level file"
                           : "\"" + path + "\" cannot be read: " + error,
                     "Unable to open", gv::MsgIcon::Stop, gv::MsgButtons::Ok);
    // The title picture returns; the grids keep what they held.
    arenaType = "none";
    s_.view.SetClientSize(ClientWidth(), ClientHeight());
    s_.view.Invalidate();
  }
  fileName = path;
  s_.view.SetTitle(fileName);
}

void CEditorDlg::NothingToSave() {
  s_.ui.MessageBox("Nothing to save!", "Can't Save", gv::MsgIcon::Stop, gv::MsgButtons::Ok);
}

void CEditorDlg::SaveLevel() {
  // After a failed load `fileName` names the file that failed: there is no level to write to it.
  if (fileName.empty() || arenaType == "none") return NothingToSave();
  if (fileName == text::kUntitled) return SaveLevelAs();
  if (WriteLevelFile(fileName)) changesSaved = true;
}

void CEditorDlg::SaveLevelAs() {
  if (fileName.empty() || arenaType == "none") return NothingToSave();
  const std::optional<std::string> chosen = s_.dialogs.ChooseFileToSave(fileName);
  if (!chosen || chosen->empty()) return;
  const std::optional<std::string> path = SaveNameOf(*chosen);
  if (!path || !WriteLevelFile(*path)) return;
  fileName = *path;
  s_.view.SetTitle(fileName);
  changesSaved = true;
}

bool CEditorDlg::WriteLevelFile(const std::string& path) {
  std::string error;
  if (s_.files.Write(path, FormatLevel(arenaType, normalGrid, largeGrid), error)) return true;
  s_.ui.MessageBox("The level could not be saved to \"" + path + "\":\n" + error, "Can't Save",
                   gv::MsgIcon::Stop, gv::MsgButtons::Ok);
  return false;
}

std::optional<std::string> CEditorDlg::SaveNameOf(const std::string& chosen) {
  std::string path = chosen;
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The game looks for "levels//" + name + ".gor", in lower case.
  const bool extended = base.find('.') == std::string::npos;
  if (extended) path += ".gor";
  if (TooLong(path, text::kSaveTitle)) return std::nullopt;
  // The dialog asked about the name as typed; the file the extension leads to may exist as well.
  if (extended && s_.files.Exists(path) &&
      s_.ui.MessageBox(path + " already exists.\nDo you want to replace it?", text::kSaveTitle,
                       gv::MsgIcon::Exclamation, gv::MsgButtons::YesNo) != gv::MsgResult::Yes)
    return std::nullopt;
  return path;
}

bool CEditorDlg::TooLong(const std::string& path, const char* caption) {
  if (path.size() <= kMaxFileName) return false;
  s_.ui.MessageBox("The file name is too long: a level's file name has at most 500 characters.",
                   caption, gv::MsgIcon::Stop, gv::MsgButtons::Ok);
  return true;
}

void CEditorDlg::ExitEditor() {
  if (AskToSave()) s_.system.Exit(1);
}

bool CEditorDlg::OnDestroy() { return AskToSave(); }

void CEditorDlg::OnHelp() { s_.dialogs.ShowHelp(); }
void CEditorDlg::OnAbout() { s_.dialogs.ShowAbout(); }

}  // namespace gvedit
