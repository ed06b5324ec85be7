// What the level editor asks of the desktop: its window's drawing area, the file dialogs, the file
// system and the Help and About boxes. The GTK side (editor/gtk/) implements these; the tests
// implement them with recording fakes.
#pragma once

#include <optional>
#include <string>

#include "platform/Platform.h"

namespace gvedit {

// The editor window's client area: the drawing area under the menu bar.
class EditorView {
 public:
  virtual ~EditorView() = default;
  // Copies picture `id` with its top-left corner at client pixel (x, y). Called by DrawLevel and
  // by the click handlers for the one cell they change.
  virtual void DrawPicture(int id, int x, int y) = 0;
  // Makes the client area w x h pixels; the window fits itself round it and is centred on the
  // screen. Called when a level is opened or closed.
  virtual void SetClientSize(int width, int height) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Asks for the whole client area to be painted again: DrawLevel runs on the next paint.
  virtual void Invalidate() = 0;
  // The display's bell: a refused click.
  virtual void Beep() = 0;
};

// The file dialogs and the two information boxes.
class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;
  // The open dialog ("Open GV Level File", existing files only): the chosen path, or nothing.
  virtual std::optional<std::string> ChooseFileToOpen() = 0;
  // The save dialog ("Save As"), proposing `proposed`: the chosen path as the user gave it, or
  // nothing. The editor adds the default extension itself.
  virtual std::optional<std::string> ChooseFileToSave(const std::string& proposed) = 0;
  virtual void ShowHelp() = 0;
  virtual void ShowAbout() = 0;
};

// The level files on disk.
class EditorFiles {
 public:
  virtual ~EditorFiles() = default;
  // The file's bytes; nothing, with the reason in `error`, when it cannot be read.
  virtual std::optional<std::string> Read(const std::string& path, std::string& error) = 0;
  // Writes the file whole or not at all (a temporary file beside it, renamed over it). False, with
  // the reason in `error`, when it could not be written; the old file is then untouched.
  virtual bool Write(const std::string& path, const std::string& bytes, std::string& error) = 0;
  virtual bool Exists(const std::string& path) = 0;
};

// Everything the editor window's behaviour is given at construction.
struct EditorServices {
  EditorView& view;
  EditorDialogs& dialogs;
  EditorFiles& files;
  gv::Ui& ui;
  gv::System& system;
  gv::Random& random;
};

}  // namespace gvedit
