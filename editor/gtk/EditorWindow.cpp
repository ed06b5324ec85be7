// The editor window on GTK: a fixed-size window whose drawing area is backed by one surface of the
// client area's size; DrawPicture paints into it and asks for the changed rectangle only.
#include "editor/gtk/EditorWindow.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/general.h>
#include <giomm/resource.h>
#include <glibmm/convert.h>
#include <glibmm/fileutils.h>
#include <glibmm/main.h>
#include <glibmm/miscutils.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <vector>

#include "editor/EditorPictures.h"
#include "editor/EditorTexts.h"
#include "platform/gtk/TopWindow.h"

namespace gvedit::gtk {
namespace {

constexpr const char* kResourcePath = "/gorlids/editor/";

// "&File" -> "_File": the menu's mnemonics in GTK's notation.
std::string Mnemonic(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '_')
      out += "__";
    else if (c == '&')
      out += '_';
    else
      out += c;
  }
  return out;
}

}  // namespace

Glib::RefPtr<Gdk::Pixbuf> PictureStore::Pixbuf(const std::string& name) {
  try {
    return Gdk::Pixbuf::create_from_resource(kResourcePath + name + ".png");
  } catch (const Glib::Error&) {
    return {};
  }
}

Cairo::RefPtr<Cairo::ImageSurface> PictureStore::Get(int id) {
  auto found = cache_.find(id);
  if (found != cache_.end()) return found->second;
  Cairo::RefPtr<Cairo::ImageSurface> surface;
  if (auto pixbuf = Pixbuf(std::to_string(id))) {
    surface =
        Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, pixbuf->get_width(), pixbuf->get_height());
    auto cr = Cairo::Context::create(surface);
    Gdk::Cairo::set_source_pixbuf(cr, pixbuf, 0, 0);
    cr->paint();
    surface->flush();
  }
  return cache_[id] = surface;
}

EditorWindow::EditorWindow() {
  set_title(text::kProgramTitle);
  set_resizable(false);
  set_position(Gtk::WIN_POS_CENTER_ALWAYS);

  BuildMenu();
  box_.pack_start(menuBar_, Gtk::PACK_SHRINK);
  box_.pack_start(area_, Gtk::PACK_SHRINK);
  add(box_);
  area_.add_events(Gdk::BUTTON_PRESS_MASK);
  area_.signal_draw().connect(sigc::mem_fun(*this, &EditorWindow::OnDraw));
  area_.signal_button_press_event().connect(sigc::mem_fun(*this, &EditorWindow::OnButtonPress));

  // Files dragged from a file manager arrive as a list of URIs.
  drag_dest_set({Gtk::TargetEntry("text/uri-list")}, Gtk::DEST_DEFAULT_ALL,
                Gdk::ACTION_COPY | Gdk::ACTION_MOVE | Gdk::ACTION_LINK);
  signal_drag_data_received().connect(sigc::mem_fun(*this, &EditorWindow::OnDropped));
  gv::gtk::PushTopWindow(this);
}

EditorWindow::~EditorWindow() { gv::gtk::RemoveTopWindow(this); }

void EditorWindow::Attach(CEditorDlg& dlg) { dlg_ = &dlg; }

// Menu 130's commands, in menu order.
enum Command { kNewNormal, kNewLarge, kLoad, kSave, kSaveAs, kExit, kHelp, kAbout, kSeparator };

void EditorWindow::OnCommand(int command) {
  if (!dlg_) return;
  switch (command) {
    case kNewNormal:
      return dlg_->NewNormalLevel();
    case kNewLarge:
      return dlg_->NewLargeLevel();
    case kLoad:
      return dlg_->LoadLevel();
    case kSave:
      return dlg_->SaveLevel();
    case kSaveAs:
      return dlg_->SaveLevelAs();
    case kExit:
      return dlg_->ExitEditor();
    case kHelp:
      return dlg_->OnHelp();
    case kAbout:
      return dlg_->OnAbout();
    default:
      return;
  }
}

void EditorWindow::BuildMenu() {
  struct Entry {
    const char* text;
    int command;
  };
  auto addItems = [this](Gtk::Menu& menu, std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
      if (e.command == kSeparator) {
        menu.append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
        continue;
      }
      auto* item = Gtk::make_managed<Gtk::MenuItem>(Mnemonic(e.text), true);
      item->signal_activate().connect(
          sigc::bind(sigc::mem_fun(*this, &EditorWindow::OnCommand), e.command));
      menu.append(*item);
    }
  };
  auto* file = Gtk::make_managed<Gtk::MenuItem>(Mnemonic("&File"), true);
  auto* fileMenu = Gtk::make_managed<Gtk::Menu>();
  auto* newLevel = Gtk::make_managed<Gtk::MenuItem>(Mnemonic("&New Level"), true);
  auto* newMenu = Gtk::make_managed<Gtk::Menu>();
  addItems(*newMenu, {{"&Normal Arena", kNewNormal}, {"&Large Arena", kNewLarge}});
  newLevel->set_submenu(*newMenu);
  fileMenu->append(*newLevel);
  addItems(*fileMenu, {{"&Load", kLoad},
                       {"&Save", kSave},
                       {"Save &As...", kSaveAs},
                       {nullptr, kSeparator},
                       {"E&xit", kExit}});
  file->set_submenu(*fileMenu);
  menuBar_.append(*file);

  auto* help = Gtk::make_managed<Gtk::MenuItem>(Mnemonic("&Help"), true);
  auto* helpMenu = Gtk::make_managed<Gtk::Menu>();
  addItems(*helpMenu, {{"&Help", kHelp}, {"&About", kAbout}});
  help->set_submenu(*helpMenu);
  menuBar_.append(*help);
}

void EditorWindow::DrawPicture(int id, int x, int y) {
  auto picture = pictures_.Get(id);
  if (!picture || !cr_) return;
  const int w = picture->get_width(), h = picture->get_height();
  cr_->set_source(picture, x, y);
  cr_->rectangle(x, y, w, h);
  cr_->fill();
  if (!painting_) area_.queue_draw_area(x, y, w, h);
}

void EditorWindow::SetClientSize(int width, int height) {
  if (!surface_ || surface_->get_width() != width || surface_->get_height() != height) {
    surface_ = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
    cr_ = Cairo::Context::create(surface_);
    cr_->set_operator(Cairo::OPERATOR_SOURCE);
  }
  area_.set_size_request(width, height);
  resize(1, 1);  // shrink to the new request as well
}

// A level file's name need not be UTF-8: the title shows it as GLib shows file names, its stray
// bytes as replacement characters.
void EditorWindow::SetTitle(const std::string& title) {
  set_title(Glib::filename_display_name(title));
}

void EditorWindow::Invalidate() {
  repaintDue_ = true;
  area_.queue_draw();
}

void EditorWindow::Beep() {
  if (auto window = get_window()) window->beep();
}

bool EditorWindow::OnDraw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!surface_) return true;
  if (repaintDue_ && dlg_) {
    repaintDue_ = false;
    painting_ = true;
    dlg_->DrawLevel();
    painting_ = false;
  }
  surface_->flush();
  cr->set_source(surface_, 0, 0);
  // On a HiDPI screen every picture pixel becomes a sharp square of screen pixels.
  cairo_pattern_set_filter(cr->get_source()->cobj(), CAIRO_FILTER_NEAREST);
  cr->paint();
  return true;
}

bool EditorWindow::OnButtonPress(GdkEventButton* event) {
  // The second press of a double click comes twice; it counts once, as a press.
  if (!dlg_ || event->type != GDK_BUTTON_PRESS) return false;
  const int x = static_cast<int>(event->x), y = static_cast<int>(event->y);
  if (event->button == 1) dlg_->PlaceBarrier(x, y);
  if (event->button == 3) dlg_->RemoveBarrier(x, y);
  return true;
}

bool EditorWindow::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_F1 && dlg_) {
    dlg_->OnHelp();
    return true;
  }
  // Enter and Escape do nothing here: the window closes only by Exit or its close box.
  return Gtk::Window::on_key_press_event(event);
}

bool EditorWindow::on_delete_event(GdkEventAny*) {
  if (dlg_ && !dlg_->OnDestroy()) return true;  // a save the user asked for did not happen
  hide();
  return true;
}

void EditorWindow::OnDropped(const Glib::RefPtr<Gdk::DragContext>&, int, int,
                             const Gtk::SelectionData& data, guint, guint) {
  std::string path;
  for (const Glib::ustring& uri : data.get_uris()) {
    try {
      path = Glib::filename_from_uri(uri);
    } catch (const Glib::Error&) {
      path.clear();  // not a local file
    }
    break;  // only the first of several files is taken
  }
  // GTK finishes the drag itself once this handler returns (the window's default drop handling).
  if (path.empty() || !dlg_) return;
  // Out of the drag's handler first: the save question may open a modal box.
  Glib::signal_idle().connect_once([this, path] { dlg_->DropFile(path); });
}

void EditorWindow::AddFilters(Gtk::FileChooser& chooser) {
  auto levels = Gtk::FileFilter::create();
  levels->set_name(text::kLevelFilter);
  levels->add_pattern("*.[gG][oO][rR]");  // ".GOR" files made elsewhere show as well
  auto all = Gtk::FileFilter::create();
  all->set_name(text::kAllFilter);
  all->add_pattern("*");  // every file, also those without a dot
  chooser.add_filter(levels);
  chooser.add_filter(all);
  chooser.set_filter(levels);
}

std::optional<std::string> EditorWindow::ChooseFileToOpen() {
  auto chooser = Gtk::FileChooserNative::create(text::kOpenTitle, *this,
                                                Gtk::FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  AddFilters(*chooser.operator->());
  // Levels live in the game folder's "levels" beside the working directory; start where the
  // open level is, else there.
  std::string folder = Glib::get_current_dir();
  if (dlg_ && dlg_->fileName.find('/') != std::string::npos)
    folder = Glib::path_get_dirname(dlg_->fileName);
  else if (Glib::file_test(folder + "/levels", Glib::FILE_TEST_IS_DIR))
    folder += "/levels";
  chooser->set_current_folder(folder);
  if (chooser->run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string path = chooser->get_filename();
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> EditorWindow::ChooseFileToSave(const std::string& proposed) {
  auto chooser = Gtk::FileChooserNative::create(text::kSaveTitle, *this,
                                                Gtk::FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  AddFilters(*chooser.operator->());
  chooser->set_do_overwrite_confirmation(true);
  if (proposed.find('/') != std::string::npos) {
    chooser->set_filename(proposed);
  } else {
    const std::string folder = Glib::get_current_dir();
    chooser->set_current_folder(
        Glib::file_test(folder + "/levels", Glib::FILE_TEST_IS_DIR) ? folder + "/levels" : folder);
    chooser->set_current_name(proposed);
  }
  if (chooser->run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
  const std::string path = chooser->get_filename();
  if (path.empty()) return std::nullopt;
  return path;
}

namespace {

Gtk::Label* WrappedLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_max_width_chars(56);
  label->set_xalign(0);
  return label;
}

}  // namespace

void EditorWindow::ShowHelp() {
  Gtk::Dialog dialog(text::kHelpTitle, *this, true);
  dialog.set_resizable(false);
  auto* area = dialog.get_content_area();
  area->set_spacing(12);
  area->set_border_width(12);
  area->pack_start(*WrappedLabel(text::kHelp1), Gtk::PACK_SHRINK);
  area->pack_start(*WrappedLabel(text::kHelp2), Gtk::PACK_SHRINK);
  dialog.add_button("OK", Gtk::RESPONSE_OK)->grab_default();
  dialog.show_all();
  gv::gtk::RunOnTop(dialog);
}

void EditorWindow::ShowAbout() {
  Gtk::Dialog dialog(text::kAboutTitle, *this, true);
  dialog.set_resizable(false);
  auto* area = dialog.get_content_area();
  area->set_border_width(12);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  if (auto icon = PictureStore::Pixbuf(std::to_string(pic::kIcon)))
    row->pack_start(*Gtk::make_managed<Gtk::Image>(icon), Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  texts->pack_start(*WrappedLabel(text::kAboutVersion), Gtk::PACK_SHRINK);
  texts->pack_start(*WrappedLabel(text::kAbout2), Gtk::PACK_SHRINK);
  texts->pack_start(*WrappedLabel(text::kAboutCredit), Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_SHRINK);
  area->pack_start(*row, Gtk::PACK_SHRINK);
  dialog.add_button("OK", Gtk::RESPONSE_OK)->grab_default();
  dialog.show_all();
  gv::gtk::RunOnTop(dialog);
}

}  // namespace gvedit::gtk
