// The Preferences dialog's controls; the rules (what a key may be, what is kept) are the
// behaviour's.
#include "game/dialogs/gtk/PreferencesView.h"

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <array>
#include <memory>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "platform/KeyCodes.h"
#include "platform/gtk/KeyMap.h"

namespace gv::gtk {

namespace {

constexpr std::array<const char*, 5> kWormTitles{"", "Green", "Orange", "Blue", "Red"};
constexpr std::array<const char*, 6> kScaleTitles{"As the desktop", "1 x", "2 x", "3 x", "4 x",
                                                  "Fit the screen"};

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

void RunPreferencesDlg(CPreferencesDlg& behaviour, const std::function<std::vector<PadRow>()>& pads,
                       std::function<void()>* padsChanged) {
  ModalDialog dlg("Preferences", ModalDialog::kFrameCentred);
  ApplyDarkColours(dlg, EditColour::Default);

  // ---- Controls: the keys, the pads, the remembered setup ----
  Gtk::Grid keys;
  keys.set_row_spacing(2);
  keys.set_column_spacing(6);
  for (int d = 0; d < 4; ++d) keys.attach(*StaticText(kDirectionNames[d]), d + 1, 0);
  std::array<std::array<Gtk::Button*, 4>, 5> keyButtons{};
  Gtk::Label word;  // the refusal, or what to do
  word.set_halign(Gtk::ALIGN_START);
  word.set_text("Click a key, then press the new one (Escape: keep it).");
  int waitingWorm = 0, waitingDirection = 0;
  auto showKeys = [&] {
    for (int w = 1; w <= 4; ++w)
      for (int d = 0; d < 4; ++d)
        keyButtons[w][d]->set_label(KeyName(behaviour.Prefs().keys[w][d]));
  };
  for (int w = 1; w <= 4; ++w) {
    keys.attach(*StaticText(kWormTitles[w]), 0, w);
    for (int d = 0; d < 4; ++d) {
      auto* button = Gtk::make_managed<Gtk::Button>();
      button->set_size_request(80, -1);
      button->signal_clicked().connect([&, w, d, button] {
        waitingWorm = w;
        waitingDirection = d;
        button->set_label("press a key");
        word.set_text(std::string("Press the ") + kWormTitles[w] + " worm's " + kDirectionNames[d] +
                      " key.");
      });
      keyButtons[w][d] = button;
      keys.attach(*button, d + 1, w);
    }
  }
  Gtk::CheckButton remember("Remember the last match setup");
  Gtk::Box padsBox(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Box controls(Gtk::ORIENTATION_VERTICAL, 6);
  controls.pack_start(keys, Gtk::PACK_SHRINK);
  controls.pack_start(word, Gtk::PACK_SHRINK);
  controls.pack_start(padsBox, Gtk::PACK_SHRINK);
  controls.pack_start(remember, Gtk::PACK_SHRINK);

  std::vector<std::unique_ptr<Gtk::Widget>> padWidgets;
  bool filling = false;
  auto showPads = [&] {
    filling = true;
    for (auto& w : padWidgets) padsBox.remove(*w);
    padWidgets.clear();
    const std::vector<PadRow> rows = pads ? pads() : std::vector<PadRow>{};
    if (rows.empty()) {
      auto none = std::make_unique<Gtk::Label>("No gamepad plugged in.");
      none->set_halign(Gtk::ALIGN_START);
      padsBox.pack_start(*none, Gtk::PACK_SHRINK);
      padWidgets.push_back(std::move(none));
    }
    for (const PadRow& row : rows) {
      auto line = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      auto* name = Gtk::make_managed<Gtk::Label>(
          row.name + ": " + (row.worm ? kWormTitles[row.worm] + std::string(" worm") : "no worm"));
      name->set_halign(Gtk::ALIGN_START);
      auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
      choice->append("First free worm");
      for (int w = 1; w <= 4; ++w) choice->append(kWormTitles[w]);
      auto fixed = behaviour.Prefs().padWorms.find(row.guid);
      choice->set_active(fixed == behaviour.Prefs().padWorms.end() ? 0 : fixed->second);
      const std::string guid = row.guid;
      choice->signal_changed().connect([&, guid, choice] {
        if (filling) return;
        behaviour.SetPadWorm(guid, choice->get_active_row_number());
        Glib::signal_idle().connect_once([&] {
          if (padsChanged && *padsChanged) (*padsChanged)();
        });
      });
      line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
      line->pack_end(*choice, Gtk::PACK_SHRINK);
      padsBox.pack_start(*line, Gtk::PACK_SHRINK);
      padWidgets.push_back(std::move(line));
    }
    padsBox.show_all();
    filling = false;
  };

  // ---- Sound ----
  Gtk::CheckButton soundOn("Sound (F6)");
  Gtk::Scale volume(Gtk::Adjustment::create(100, 0, 100, 1, 10), Gtk::ORIENTATION_HORIZONTAL);
  volume.set_digits(0);
  volume.set_size_request(200, -1);
  Gtk::Box sound(Gtk::ORIENTATION_HORIZONTAL, 8);
  sound.pack_start(soundOn, Gtk::PACK_SHRINK);
  sound.pack_start(*StaticText("Volume %"), Gtk::PACK_SHRINK);
  sound.pack_start(volume, Gtk::PACK_EXPAND_WIDGET);

  // ---- Display ----
  Gtk::CheckButton fullscreen("Fullscreen (F11)");
  Gtk::ComboBoxText scale;
  for (const char* title : kScaleTitles) scale.append(title);
  Gtk::Box display(Gtk::ORIENTATION_HORIZONTAL, 8);
  display.pack_start(fullscreen, Gtk::PACK_SHRINK);
  display.pack_start(*StaticText("Window scale"), Gtk::PACK_SHRINK);
  display.pack_start(scale, Gtk::PACK_SHRINK);
  Gtk::CheckButton markings("Worm markings");
  markings.set_tooltip_text("Each worm with a pattern of its own over its colour");
  Gtk::Box displayRows(Gtk::ORIENTATION_VERTICAL, 6);
  displayRows.pack_start(display, Gtk::PACK_SHRINK);
  displayRows.pack_start(markings, Gtk::PACK_SHRINK);

  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 8);
  page.set_border_width(10);
  page.pack_start(*GroupBox("Controls", controls), Gtk::PACK_SHRINK);
  page.pack_start(*GroupBox("Sound", sound), Gtk::PACK_SHRINK);
  page.pack_start(*GroupBox("Display", displayRows), Gtk::PACK_SHRINK);
  dlg.get_content_area()->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* restore = dlg.add_button("Restore defaults", Gtk::RESPONSE_APPLY);
  Gtk::Button* close = dlg.add_button("Close", Gtk::RESPONSE_CLOSE);
  close->set_can_default(true);
  close->grab_default();

  bool syncing = false;
  auto showAll = [&] {
    syncing = true;
    const Preferences& p = behaviour.Prefs();
    showKeys();
    remember.set_active(p.rememberSetup);
    soundOn.set_active(p.soundOn);
    volume.set_value(p.volume);
    fullscreen.set_active(p.fullscreen);
    scale.set_active(p.scale);
    markings.set_active(p.wormMarkings);
    syncing = false;
  };
  remember.signal_toggled().connect([&] {
    if (!syncing) behaviour.SetRememberSetup(remember.get_active());
  });
  soundOn.signal_toggled().connect([&] {
    if (!syncing) behaviour.SetSoundOn(soundOn.get_active());
  });
  volume.signal_value_changed().connect([&] {
    if (!syncing) behaviour.SetVolume(static_cast<int>(volume.get_value() + 0.5));
  });
  fullscreen.signal_toggled().connect([&] {
    if (!syncing) behaviour.SetFullscreen(fullscreen.get_active());
  });
  markings.signal_toggled().connect([&] {
    if (!syncing) behaviour.SetWormMarkings(markings.get_active());
  });
  scale.signal_changed().connect([&] {
    if (!syncing) behaviour.SetScale(scale.get_active_row_number());
  });
  restore->signal_clicked().connect([&] {
    behaviour.RestoreDefaults();
    waitingWorm = 0;
    word.set_text("Today's keys and settings are back.");
    showAll();
    showPads();
  });
  // While a key is awaited, the next key press is that key, Escape keeps the old one.
  dlg.signal_key_press_event().connect(
      [&](GdkEventKey* event) -> bool {
        if (!waitingWorm) return false;
        const int key = VirtualKeyOf(event);
        const int worm = waitingWorm, direction = waitingDirection;
        waitingWorm = 0;
        if (key == vk::kEscape) {
          word.set_text("Key kept.");
        } else {
          const std::string refusal =
              behaviour.CaptureKey(worm, direction, event->hardware_keycode, key);
          word.set_text(refusal.empty()
                            ? std::string(kWormTitles[worm]) + " " + kDirectionNames[direction] +
                                  ": " + KeyName(event->hardware_keycode) + "."
                            : refusal);
        }
        showKeys();
        return true;
      },
      false);
  if (padsChanged) *padsChanged = [&] { showPads(); };

  showAll();
  showPads();
  dlg.show_all();
  // "Restore defaults" keeps the dialog open.
  while (dlg.RunAsShown() == Gtk::RESPONSE_APPLY) {
  }
  if (padsChanged) *padsChanged = nullptr;
}

}  // namespace gv::gtk
