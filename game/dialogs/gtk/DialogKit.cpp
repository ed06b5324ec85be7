// The GTK dialogs' kit.
#include "game/dialogs/gtk/DialogKit.h"

#include <gdk/gdkkeysyms.h>
#include <glib-object.h>
#include <gtkmm/stylecontext.h>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/MapTrace.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/ShownText.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {

namespace {

// What the shared dark scheme leaves to the setup dialogs: the flashing colours of the first row,
// the three bold sizes of the challengers' rows, the players' colours and the read-only message.
// The check boxes are plain red squares, filled when checked: the theme's tick is a picture whose
// loader alone would add more than 6 MB to the game for as long as it runs.
constexpr const char* kSetupCss = R"css(
.gv-dark > :not(.titlebar):not(decoration) entry.gv-flash { color: #ff0000; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-player-1 { color: #00ff00; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-player-2 { color: #ff6b24; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-player-3 { color: #4070ff; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-player-4 { color: #ff0000; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-flash, .gv-dark > :not(.titlebar):not(decoration) entry.gv-player-1,
.gv-dark > :not(.titlebar):not(decoration) entry.gv-player-2, .gv-dark > :not(.titlebar):not(decoration) entry.gv-player-3, .gv-dark > :not(.titlebar):not(decoration) entry.gv-player-4 {
  background-color: #000000; background-image: none; }
.gv-dark > :not(.titlebar):not(decoration) check { -gtk-icon-source: none; background-image: none; background-color: #000000;
  border: 1px solid #ff0000; border-radius: 2px; box-shadow: none;
  min-width: 12px; min-height: 12px; }
.gv-dark > :not(.titlebar):not(decoration) check:checked { background-color: #ff0000; box-shadow: inset 0 0 0 2px #000000; }
.gv-dark > :not(.titlebar):not(decoration) check:hover { border-color: #ff8080; }
.gv-dark > :not(.titlebar):not(decoration) list, .gv-dark > :not(.titlebar):not(decoration) list row { background-color: #000000; }
.gv-dark > :not(.titlebar):not(decoration) list row:selected { background-color: #5a0000; }
.gv-dark > :not(.titlebar):not(decoration) list row label { background-color: transparent; }
.gv-dark > :not(.titlebar):not(decoration) textview.gv-static text { color: #ff0000; background-color: #000000; }
.gv-dark > :not(.titlebar):not(decoration) .gv-font-large { font-family: "DejaVu Sans Condensed", Sans; font-weight: bold;
  font-size: 24px; }
.gv-dark > :not(.titlebar):not(decoration) .gv-font-medium { font-family: "DejaVu Sans Condensed", Sans; font-weight: bold;
  font-size: 19px; }
.gv-dark > :not(.titlebar):not(decoration) .gv-font-small { font-family: "DejaVu Sans Condensed", Sans; font-weight: bold;
  font-size: 14px; }
.gv-dark > :not(.titlebar):not(decoration) .gv-font-name { font-family: Sans; font-weight: bold; font-size: 16px; }
)css";

void InstallSetupStyles() {
  InstallStyleSheet(kSetupCss, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

// The text colour as attributes of the text alone.
Pango::AttrList TextColour(Rgb colour) {
  Pango::AttrList attributes;
  auto foreground =
      Pango::Attribute::create_attr_foreground(colour.r * 257, colour.g * 257, colour.b * 257);
  attributes.insert(foreground);
  return attributes;
}

}  // namespace

// ---- ModalDialog ----

ModalDialog::ModalDialog(const std::string& caption, unsigned options) {
  // Without a caption bar the dialog is still named in the desktop's window lists.
  set_title(caption.empty() ? kCaptionlessName : caption);
  set_modal(true);
  set_resizable(false);
  set_decorated(!caption.empty());
  if (options & kFrameCentred) {
    if (Gtk::Window* parent = CurrentTopWindow()) set_transient_for(*parent);
    set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  } else {
    PlaceOver(*this, CurrentTopWindow());
  }
  if (options & kSetupLook) InstallSetupStyles();
  if (options & kTraceMapping) TraceMapping(*this);
}

int ModalDialog::RunModal() {
  show_all();
  return RunOnTop(*this);
}

int ModalDialog::RunAsShown() { return RunOnTop(*this); }

// ---- ModalWindow ----

ModalWindow::ModalWindow(const std::string& caption) {
  set_title(caption);
  set_modal(true);
  set_resizable(false);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  set_skip_taskbar_hint(true);
  PlaceOver(*this, CurrentTopWindow());
  // F11 switches fullscreen here too.
  signal_key_press_event().connect([](GdkEventKey* event) { return TakeFullscreenKey(event); },
                                   false);
  signal_delete_event().connect([this](GdkEventAny*) {
    Close();
    return true;
  });
  signal_key_press_event().connect([this](GdkEventKey* e) {
    if (e->keyval != GDK_KEY_Escape) return false;
    Close();
    return true;
  });
}

ModalWindow::~ModalWindow() { RemoveTopWindow(this); }

void ModalWindow::RunModal() {
  loop_ = Glib::MainLoop::create(false);
  show_all();
  PushTopWindow(this);
  loop_->run();
  RemoveTopWindow(this);
  hide();
}

void ModalWindow::Close() {
  if (loop_ && loop_->is_running()) loop_->quit();
}

// ---- Small parts ----

Gtk::Label* StaticText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_halign(Gtk::ALIGN_START);
  label->set_xalign(0);
  return label;
}

Gtk::Frame* GroupBox(const std::string& caption, Gtk::Widget& inside) {
  auto* frame = Gtk::make_managed<Gtk::Frame>(caption);
  inside.set_margin_start(8);
  inside.set_margin_end(8);
  inside.set_margin_top(4);
  inside.set_margin_bottom(6);
  frame->add(inside);
  return frame;
}

bool IsEnter(const GdkEventKey* e) {
  return e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter ||
         e->keyval == GDK_KEY_ISO_Enter;
}

void CloseOnEnter(ModalDialog& dlg) {
  dlg.signal_key_press_event().connect(
      [&dlg](GdkEventKey* e) {
        if (!IsEnter(e)) return false;
        dlg.response(Gtk::RESPONSE_OK);
        return true;
      },
      false);
}

namespace {

// The text a field takes in place of `typed`; `flatten` turns line breaks and tabs into spaces.
std::string AsKept(const std::string& typed, bool flatten) {
  std::string flat;
  if (flatten && typed.find_first_of("\r\n\t") != std::string::npos) {
    for (size_t i = 0; i < typed.size(); ++i) {
      const char c = typed[i];
      if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') continue;  // one break
      flat += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
  } else {
    flat = typed;
  }
  return KeptText(flat);
}

}  // namespace

void TypeAsKept(Gtk::Entry& field) {
  field.signal_insert_text().connect(
      [&field](const Glib::ustring& text, int* position) {
        const std::string kept = AsKept(text.raw(), true);
        if (kept == text.raw()) return;
        // The kept text goes in through the same signal, and passes unchanged; the typed one does
        // not go in.
        int at = *position;
        field.insert_text(kept, static_cast<int>(kept.size()), at);
        *position = at;
        g_signal_stop_emission_by_name(field.gobj(), "insert-text");
      },
      false);
}

void TypeAsKept(Gtk::TextView& field) {
  auto buffer = field.get_buffer();
  buffer->signal_insert().connect(
      [buffer](const Gtk::TextBuffer::iterator& where, const Glib::ustring& text, int) {
        const std::string kept = AsKept(text.raw(), false);
        if (kept == text.raw()) return;
        g_signal_stop_emission_by_name(buffer->gobj(), "insert-text");
        Gtk::TextBuffer::iterator at = where;
        buffer->insert(at, kept);
      },
      false);
}

void RoomForLetters(Gtk::Entry& entry, int letters) {
  auto fit = [&entry, letters] {
    const Glib::RefPtr<Pango::Layout> layout = entry.create_pango_layout(std::string(letters, 'W'));
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    const auto style = entry.get_style_context();
    const Gtk::StateFlags state = style->get_state();
    const Gtk::Border padding = style->get_padding(state), border = style->get_border(state);
    // One pixel more for the cursor at the end of the text.
    entry.set_size_request(width + 1 + padding.get_left() + padding.get_right() +
                               border.get_left() + border.get_right(),
                           -1);
  };
  entry.set_width_chars(1);
  fit();
  entry.signal_style_updated().connect(fit);
}

void ShowText(Gtk::Entry& entry, const std::string& text) {
  if (entry.get_text() != text) entry.set_text(text);
}

void PaintText(Gtk::Entry& entry, Rgb colour) {
  Pango::AttrList attributes = TextColour(colour);
  entry.set_attributes(attributes);
}

void FlashText(Gtk::Entry& entry, Rgb colour) {
  Pango::AttrList attributes = TextColour(colour);
  const Glib::RefPtr<Pango::Layout> layout = entry.get_layout();
  layout->set_attributes(attributes);
  // Only the text's own pixels change: the field's frame and background are not drawn again. The
  // toolkit takes the area in the pixels of the window the field draws on, which for a field
  // without a window of its own is its parent's; the layout's offsets are the field's own.
  int x = 0, y = 0;
  entry.get_layout_offsets(x, y);
  if (!entry.get_has_window()) {
    const Gtk::Allocation at = entry.get_allocation();
    x += at.get_x();
    y += at.get_y();
  }
  const Pango::Rectangle ink = layout->get_pixel_ink_extents();
  entry.queue_draw_area(x + ink.get_x(), y + ink.get_y(), ink.get_width(), ink.get_height());
}

// ---- CheckGroup ----

void CheckGroup::Add(Gtk::CheckButton& box, int id, std::function<bool()> checked) {
  entries_.push_back({&box, id, std::move(checked)});
  box.signal_clicked().connect([this, id] {
    if (syncing_) return;
    if (onClick_) onClick_(id);
    Sync();
  });
}

void CheckGroup::Sync() {
  syncing_ = true;
  for (auto& e : entries_) e.box->set_active(e.checked());
  syncing_ = false;
}

}  // namespace gv::gtk
