// The Preferences dialog's controls; the rules (what a key may be, what is kept) are the
// behaviour's.
#include "game/dialogs/gtk/PreferencesView.h"

#include <gdk/gdk.h>
#include <gdkmm/monitor.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <algorithm>
#include <array>
#include <memory>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "platform/KeyCodes.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/KeyMap.h"

namespace gv::gtk {

namespace {

constexpr std::array<const char*, 5> kWormTitles{"", "Green", "Orange", "Blue", "Red"};
constexpr std::array<const char*, 6> kScaleTitles{"As the desktop", "1 x", "2 x", "3 x", "4 x",
                                                  "Fit the screen"};

// Moves `dlg` back inside its monitor's work area where it stands out of it (a new window scale
// makes it larger where it stands).
void KeepOnScreen(Gtk::Window& dlg) {
  auto window = dlg.get_window();
  if (!window) return;
  Glib::RefPtr<Gdk::Monitor> monitor = dlg.get_display()->get_monitor_at_window(window);
  if (!monitor) return;
  Gdk::Rectangle area;
  monitor->get_workarea(area);
  Gdk::Rectangle frame;
  window->get_frame_extents(frame);
  const int x =
      std::clamp(frame.get_x(), area.get_x(),
                 std::max(area.get_x(), area.get_x() + area.get_width() - frame.get_width()));
  const int y =
      std::clamp(frame.get_y(), area.get_y(),
                 std::max(area.get_y(), area.get_y() + area.get_height() - frame.get_height()));
  if (x != frame.get_x() || y != frame.get_y()) dlg.move(x, y);
}

}  // namespace

std::string KeyName(unsigned keycode) {
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  guint keyval = 0;
  if (!keymap || !gdk_keymap_translate_keyboard_state(keymap, keycode, GdkModifierType(0), 0,
                                                      &keyval, nullptr, nullptr, nullptr))
    return "key " + std::to_string(keycode);
  const gunichar c = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
  if (c > ' ' && g_unichar_isprint(c)) {
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    return utf8;
  }
  const char* name = gdk_keyval_name(keyval);
  if (!name) return "key " + std::to_string(keycode);
  std::string out = name;
  if (out.rfind("KP_", 0) == 0) out = "KP " + out.substr(3);
  return out;
}

PreferencesView::PreferencesView(CPreferencesDlg& behaviour,
                                 std::function<std::vector<PadRow>()> pads,
                                 std::function<void()>* padsChanged, SettingsNotice notice)
    : behaviour_(behaviour),
      pads_(std::move(pads)),
      padsChanged_(padsChanged),
      notice_(std::move(notice)),
      dlg_("Preferences", ModalDialog::kFrameCentred),
      volume_(Gtk::Adjustment::create(100, 0, 100, 1, 10), Gtk::ORIENTATION_HORIZONTAL) {
  Build();
  Connect();
}

PreferencesView::~PreferencesView() {
  keeping_.disconnect();
  if (padsChanged_) *padsChanged_ = nullptr;
}

void PreferencesView::Build() {
  ApplyDarkColours(dlg_, EditColour::Default);
  BuildControls();
  BuildSoundAndDisplay();

  page_.set_border_width(10);
  if (!notice_.trouble.empty()) {
    trouble_.set_text(notice_.trouble);
    trouble_.set_line_wrap(true);
    trouble_.set_max_width_chars(50);
    trouble_.set_xalign(0);
    troubleRow_.pack_start(trouble_, Gtk::PACK_EXPAND_WIDGET);
    if (notice_.startFresh) troubleRow_.pack_end(startFresh_, Gtk::PACK_SHRINK);
    page_.pack_start(troubleRow_, Gtk::PACK_SHRINK);
  }
  page_.pack_start(*GroupBox("Controls", controls_), Gtk::PACK_SHRINK);
  page_.pack_start(*GroupBox("Sound", sound_), Gtk::PACK_SHRINK);
  page_.pack_start(*GroupBox("Display", displayRows_), Gtk::PACK_SHRINK);
  dlg_.get_content_area()->pack_start(page_, Gtk::PACK_EXPAND_WIDGET);
  restore_ = dlg_.add_button("Restore defaults", Gtk::RESPONSE_APPLY);
  Gtk::Button* close = dlg_.add_button("Close", Gtk::RESPONSE_CLOSE);
  close->set_can_default(true);
  close->grab_default();
}

void PreferencesView::BuildControls() {
  keys_.set_row_spacing(2);
  keys_.set_column_spacing(6);
  for (Dir d : kDirs) keys_.attach(*StaticText(DirLabel(d)), DirIndex(d) + 1, 0);
  word_.set_halign(Gtk::ALIGN_START);
  word_.set_text("Click a key, then press the new one (Escape: keep it).");
  for (int w = 1; w <= 4; ++w) {
    keys_.attach(*StaticText(kWormTitles[w]), 0, w);
    for (Dir dir : kDirs) {
      const int d = DirIndex(dir);
      // Every key's button as wide as any of them, whatever it shows ("press a key" while one is
      // awaited, a long key name): the table keeps its size.
      auto* button = Gtk::make_managed<Gtk::Button>();
      button->set_size_request(80, -1);
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_width_chars(11);
      label->set_max_width_chars(11);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      button->add(*label);
      keyLabels_[w][d] = label;
      button->signal_clicked().connect([this, w, dir, label] {
        waitingWorm_ = w;
        waitingDirection_ = dir;
        label->set_text("press a key");
        word_.set_text(std::string("Press the ") + kWormTitles[w] + " worm's " + DirLabel(dir) +
                       " key.");
      });
      keys_.attach(*button, d + 1, w);
    }
  }
  controls_.pack_start(keys_, Gtk::PACK_SHRINK);
  controls_.pack_start(word_, Gtk::PACK_SHRINK);
  controls_.pack_start(padsBox_, Gtk::PACK_SHRINK);
  controls_.pack_start(remember_, Gtk::PACK_SHRINK);
  controls_.pack_start(askRouter_, Gtk::PACK_SHRINK);
}

void PreferencesView::BuildSoundAndDisplay() {
  volume_.set_digits(0);
  volume_.set_size_request(200, -1);
  sound_.pack_start(soundOn_, Gtk::PACK_SHRINK);
  sound_.pack_start(*StaticText("Volume %"), Gtk::PACK_SHRINK);
  sound_.pack_start(volume_, Gtk::PACK_EXPAND_WIDGET);

  for (const char* title : kScaleTitles) scale_.append(title);
  display_.pack_start(fullscreen_, Gtk::PACK_SHRINK);
  display_.pack_start(*StaticText("Window scale"), Gtk::PACK_SHRINK);
  display_.pack_start(scale_, Gtk::PACK_SHRINK);
  markings_.set_tooltip_text("Each worm with a pattern of its own over its colour");
  displayRows_.pack_start(display_, Gtk::PACK_SHRINK);
  displayRows_.pack_start(markings_, Gtk::PACK_SHRINK);
}

void PreferencesView::Connect() {
  startFresh_.signal_clicked().connect([this] {
    trouble_.set_text(notice_.startFresh());
    startFresh_.hide();
  });
  remember_.signal_toggled().connect([this] {
    if (!syncing_) behaviour_.SetRememberSetup(remember_.get_active());
  });
  askRouter_.signal_toggled().connect([this] {
    if (!syncing_) behaviour_.SetAskRouter(askRouter_.get_active());
  });
  soundOn_.signal_toggled().connect([this] {
    if (!syncing_) behaviour_.SetSoundOn(soundOn_.get_active());
  });
  volume_.signal_value_changed().connect([this] {
    if (!syncing_) behaviour_.SetVolume(static_cast<int>(volume_.get_value() + 0.5));
  });
  fullscreen_.signal_toggled().connect([this] {
    if (!syncing_) behaviour_.SetFullscreen(fullscreen_.get_active());
  });
  markings_.signal_toggled().connect([this] {
    if (!syncing_) behaviour_.SetWormMarkings(markings_.get_active());
  });
  scale_.signal_changed().connect(sigc::mem_fun(*this, &PreferencesView::OnScaleChanged));
  // Whenever it gets a new size (a new scale makes it larger where it stands), put back on screen.
  dlg_.signal_configure_event().connect(
      [this](GdkEventConfigure*) {
        keeping_.disconnect();
        keeping_ = Glib::signal_idle().connect([this] {
          KeepOnScreen(dlg_);
          return false;
        });
        return false;
      },
      false);
  restore_->signal_clicked().connect([this] {
    behaviour_.RestoreDefaults();
    waitingWorm_ = 0;
    word_.set_text("Today's keys and settings are back.");
    ShowAll();
    ShowPads();
  });
  dlg_.signal_key_press_event().connect(sigc::mem_fun(*this, &PreferencesView::OnKeyPress), false);
  if (padsChanged_) *padsChanged_ = [this] { ShowPads(); };
}

void PreferencesView::ShowAll() {
  syncing_ = true;
  const Preferences& p = behaviour_.Prefs();
  ShowKeys();
  remember_.set_active(p.rememberSetup);
  askRouter_.set_active(p.askRouter);
  soundOn_.set_active(p.soundOn);
  volume_.set_value(p.volume);
  fullscreen_.set_active(p.fullscreen);
  scale_.set_active(p.scale);
  markings_.set_active(p.wormMarkings);
  syncing_ = false;
}

void PreferencesView::ShowKeys() {
  for (int w = 1; w <= 4; ++w)
    for (int d = 0; d < 4; ++d) keyLabels_[w][d]->set_text(KeyName(behaviour_.Prefs().keys[w][d]));
}

void PreferencesView::ShowPads() {
  fillingPads_ = true;
  for (auto& w : padWidgets_) padsBox_.remove(*w);
  padWidgets_.clear();
  const std::vector<PadRow> rows = pads_ ? pads_() : std::vector<PadRow>{};
  if (rows.empty()) {
    auto none = std::make_unique<Gtk::Label>("No gamepad plugged in.");
    none->set_halign(Gtk::ALIGN_START);
    padsBox_.pack_start(*none, Gtk::PACK_SHRINK);
    padWidgets_.push_back(std::move(none));
  }
  for (const PadRow& row : rows) {
    auto line = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* name = Gtk::make_managed<Gtk::Label>(
        row.name + ": " + (row.worm ? kWormTitles[row.worm] + std::string(" worm") : "no worm"));
    name->set_halign(Gtk::ALIGN_START);
    auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
    choice->append("First free worm");
    for (int w = 1; w <= 4; ++w) choice->append(kWormTitles[w]);
    auto fixed = behaviour_.Prefs().padWorms.find(row.key);
    choice->set_active(fixed == behaviour_.Prefs().padWorms.end() ? 0 : fixed->second);
    const std::string key = row.key;
    choice->signal_changed().connect([this, key, choice] {
      if (fillingPads_) return;
      behaviour_.SetPadWorm(key, choice->get_active_row_number());
      Glib::signal_idle().connect_once([this] {
        if (padsChanged_ && *padsChanged_) (*padsChanged_)();
      });
    });
    line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    line->pack_end(*choice, Gtk::PACK_SHRINK);
    padsBox_.pack_start(*line, Gtk::PACK_SHRINK);
    padWidgets_.push_back(std::move(line));
  }
  padsBox_.show_all();
  fillingPads_ = false;
}

// While a key is awaited, the next key press is that key, Escape keeps the old one.
bool PreferencesView::OnKeyPress(GdkEventKey* event) {
  // F11 here goes through the check box, so the dialog's view of fullscreen stays true.
  if (!waitingWorm_ && event->keyval == GDK_KEY_F11) {
    fullscreen_.set_active(!fullscreen_.get_active());
    return true;
  }
  if (!waitingWorm_) return false;
  const int key = VirtualKeyOf(event);
  const int worm = waitingWorm_;
  const Dir direction = waitingDirection_;
  waitingWorm_ = 0;
  if (key == vk::kEscape) {
    word_.set_text("Key kept.");
  } else {
    const std::string refusal =
        behaviour_.CaptureKey(worm, direction, event->hardware_keycode, key);
    word_.set_text(refusal.empty() ? std::string(kWormTitles[worm]) + " " + DirLabel(direction) +
                                         ": " + KeyName(event->hardware_keycode) + "."
                                   : refusal);
  }
  ShowKeys();
  return true;
}

void PreferencesView::OnScaleChanged() {
  if (syncing_) return;
  const int asked = scale_.get_active_row_number();
  behaviour_.SetScale(asked);
  // Held to the screen (or fixed by --scale): the player hears what it is now.
  if (asked >= 1 && asked <= 4 && WindowScale() != asked)
    word_.set_text(std::string("\"") + kScaleTitles[asked] +
                   "\" does not fit: the windows are drawn at " + std::to_string(WindowScale()) +
                   " x.");
}

void PreferencesView::Run() {
  ShowAll();
  ShowPads();
  dlg_.show_all();
  // "Restore defaults" keeps the dialog open.
  while (dlg_.RunAsShown() == Gtk::RESPONSE_APPLY) {
  }
  keeping_.disconnect();
}

void RunPreferencesDlg(CPreferencesDlg& behaviour, const std::function<std::vector<PadRow>()>& pads,
                       std::function<void()>* padsChanged, const SettingsNotice& notice) {
  PreferencesView view(behaviour, pads, padsChanged, notice);
  view.Run();
}

}  // namespace gv::gtk
