// The level editor's main window behaviour: one level in one of the two arena grids, edited by
// mouse clicks, drawn from the editor's pictures, and moved to and from level files by the File
// menu's commands.
#pragma once

#include <optional>
#include <string>

#include "editor/EditorServices.h"
#include "editor/LevelFile.h"

namespace gvedit {

class CEditorDlg {
 public:
  explicit CEditorDlg(const EditorServices& services);

  // "normal", "large", or "none" while no level is open (at start-up and after a failed load).
  std::string arenaType = "none";
  // Empty at start-up, "Untitled" for a new level without a file, else the level file's path;
  // the window title once a level is open.
  std::string fileName;
  // False once the level has changes no file holds: every click in the grid, a new level, a
  // dropped file.
  bool changesSaved = true;
  NormalGrid normalGrid{};
  LargeGrid largeGrid{};

  // The window's first set-up: seeds the random generator, no level open, the title picture.
  void OnInitDialog();

  // Left and right button pressed at client pixel (x, y).
  void PlaceBarrier(int x, int y);
  void RemoveBarrier(int x, int y);
  // Paints the whole client area: the title picture, or the open level with borders and markers.
  void DrawLevel();
  // Every cell a level file holds becomes open floor, in both grids.
  void ClearGrids();

  // The File menu.
  void NewNormalLevel();
  void NewLargeLevel();
  void LoadLevel();
  void SaveLevel();
  void SaveLevelAs();
  // Ends the program with exit code 1 after the save question.
  void ExitEditor();
  // A file dropped on the window (the first one of several).
  void DropFile(const std::string& path);
  // The level file named on the command line, opened at start-up as Load opens one.
  void OpenFile(const std::string& path);
  // The close box: the save question. False when the window must stay open (a save the user
  // asked for did not happen).
  bool OnDestroy();
  // The Help menu and F1.
  void OnHelp();
  void OnAbout();

  // Asks "Would you like to save changes made?" when an open level has unsaved changes. False
  // when the user answered Yes and the level was not saved (the dialog was cancelled, the file
  // could not be written): the command that asked then stops, so no work is lost.
  bool AskToSave();

  // The client area's size for what is open: the title picture, or the whole arena.
  int ClientWidth() const;
  int ClientHeight() const;

 private:
  enum class Click { Place, Remove };
  void OnClick(int x, int y, Click click);
  // A cell of the open arena a click may change; false for the border, a start zone, outside the
  // grid and while no level is open.
  bool Editable(int c, int r) const;
  void DrawCell(int c, int r, int value);
  // The steps a new level and a load share: "Untitled", changed, the arena, its size, clear grids.
  void OpenNew(const std::string& arena);
  // Reads `path` into the grids, the part of a load after the file is chosen: a readable level file
  // with the arena word "normal" or "large" opens as a new level of that arena and fills its grid;
  // anything else is refused with a message and brings the title picture back. Either way the
  // title names `path`.
  void ReadLevelFile(const std::string& path);
  // Writes the open level to `path`; false (after telling the user why) when it could not.
  bool WriteLevelFile(const std::string& path);
  void NothingToSave();
  // The name the save dialog gave, with the default extension ".gor" when it has none; nothing
  // when the user declines to replace an existing file the extension led to, or the name is too
  // long.
  std::optional<std::string> SaveNameOf(const std::string& chosen);
  bool TooLong(const std::string& path, const char* caption);

  EditorServices s_;
};

}  // namespace gvedit
