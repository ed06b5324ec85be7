// The main window's menu bar and its commands. The shortcut texts stand at the right of the items,
// but no accelerator is bound: F2, F3, F4, Space and Pause work through the keyboard filter, and F1
// and F5 have no key behind them.
#include <gdkmm/display.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "game/dialogs/gtk/HelpAboutViews.h"
#include "game/online/gtk/MessageOfTheDay.h"
#include "game/records/RecordsStore.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ReplayWatch.h"
#include "platform/KeyCodes.h"
#include "platform/SystemInfo.h"

namespace gv {
namespace {

// "&New Game" to GTK's "_New Game": the ampersand marks the mnemonic there, the underscore here.
std::string Mnemonic(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += '_';
    else if (c == '_')
      out += "__";
    else
      out += c;
  }
  return out;
}

struct MenuEntry {
  const char* text;      // with the ampersand of its mnemonic; null for a separator
  const char* shortcut;  // the text after the tab, or null
  int command;
  bool mnemonic = true;
  bool check = false;  // a check item
};

Gtk::MenuItem* MakeItem(const MenuEntry& entry) {
  Gtk::MenuItem* item =
      entry.check ? Gtk::make_managed<Gtk::CheckMenuItem>() : Gtk::make_managed<Gtk::MenuItem>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  auto* label = Gtk::make_managed<Gtk::Label>(entry.mnemonic ? Mnemonic(entry.text) : entry.text,
                                              entry.mnemonic);
  label->set_xalign(0);
  row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  if (entry.shortcut) {
    auto* shortcut = Gtk::make_managed<Gtk::Label>(entry.shortcut);
    shortcut->set_xalign(1);
    shortcut->get_style_context()->add_class("accelerator");
    shortcut->get_style_context()->add_class("dim-label");
    row->pack_end(*shortcut, Gtk::PACK_SHRINK);
  }
  item->add(*row);
  return item;
}

// The folder of the running program, for the editor that is installed beside it.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string exe(path, static_cast<size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

}  // namespace

void CGameDlg::BuildMenu() {
  struct MenuPopup {
    const char* title;
    std::vector<MenuEntry> items;
  };
  const MenuPopup popups[] = {
      {"&Game",
       {{"&New Game", "F2", cmd::kNewGame},
        {"&Main Menu", "F3", cmd::kMainMenu},
        {"&Replays...", nullptr, cmd::kReplays},
        {"&Practice a level...", nullptr, cmd::kPractice},
        {"E&xit", nullptr, cmd::kExit}}},
      {"&Options",
       {{"&Pause", "SPC", cmd::kPause},
        {"&Boss Key", "F4", cmd::kBossKey},
        {"&Level Editor", "F5", cmd::kLevelEditor},
        {"&Sound", "F6", cmd::kSound, true, true},
        {"P&references...", nullptr, cmd::kPreferences}}},
      {"&Help",
       {{"&Help", "F1", cmd::kHelp},
        {"&Message of the day", nullptr, cmd::kMessageOfTheDay},
        {"Play with \"Slimey\"", nullptr, cmd::kSlimey, false},
        {nullptr, nullptr, 0},
        {"&About", nullptr, cmd::kAbout}}},
  };
  for (const MenuPopup& popup : popups) {
    auto* top = Gtk::make_managed<Gtk::MenuItem>(Mnemonic(popup.title), true);
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    for (const MenuEntry& entry : popup.items) {
      if (!entry.text) {
        menu->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
        continue;
      }
      Gtk::MenuItem* item = MakeItem(entry);
      const int command = entry.command;
      if (command == cmd::kSound) {
        soundItem_ = static_cast<Gtk::CheckMenuItem*>(item);
        soundItem_->set_active(prefs_.soundOn);
      }
      item->signal_activate().connect([this, command] { OnCommand(command); });
      menu->append(*item);
    }
    top->set_submenu(*menu);
    menuBar_.append(*top);
  }
}

void CGameDlg::OnCommand(int id) {
  // In a network match New Game, Pause, Slimey, the About box's hidden game, a replay and a
  // practice would change this machine's game alone; Preferences would stop this machine's game
  // while the others wait.
  if (net_ &&
      (id == cmd::kNewGame || id == cmd::kPause || id == cmd::kSlimey || id == cmd::kAbout ||
       id == cmd::kPreferences || id == cmd::kReplays || id == cmd::kPractice))
    return;
  // While a replay plays, whatever would change its game waits for its end; Pause pauses it and
  // the Main Menu stops it.
  if (watch_) {
    if (id == cmd::kPause) {
      WatchKey(vk::kSpace);
      return;
    }
    if (id == cmd::kMainMenu) {
      EndWatch("");
      return;
    }
    if (id == cmd::kNewGame || id == cmd::kBossKey || id == cmd::kSlimey || id == cmd::kAbout ||
        id == cmd::kReplays || id == cmd::kPractice)
      return;
  }
  switch (id) {
    case cmd::kReplays:
      ShowReplays();
      break;
    case cmd::kPractice:
      ShowPractice();
      break;
    case cmd::kNewGame:
      game_.NewGame();
      break;
    case cmd::kMainMenu:
      MainMenu();
      break;
    case cmd::kExit:
      ExitProgram();
    case cmd::kPause:
      game_.Pause();
      break;
    case cmd::kBossKey:
      BossKey();
      break;
    case cmd::kLevelEditor:
      StartLevelEditor();
      break;
    case cmd::kSound:
      if (!syncingSoundItem_) SwitchSound(soundItem_ ? soundItem_->get_active() : !prefs_.soundOn);
      break;
    case cmd::kPreferences:
      ShowPreferences();
      break;
    case cmd::kSlimey:
      if (recorder_) recorder_->Finish();
      wired_.computer.SlimeyCommand();
      break;
    // Help and About open over the game and do not stop it: a player who wants to read in peace
    // pauses first.
    case cmd::kHelp:
      gtk::RunHelpDlg(ui_, system_);
      break;
    case cmd::kAbout: {
      // The About box's hidden game changes the game's bonus: the game so far is its own replay.
      if (recorder_) recorder_->Finish();
      static PosixSystemInfo machine;
      gtk::RunAboutDlg(game_, machine);
      break;
    }
    case cmd::kMessageOfTheDay:
      gtk::ShowMessageOfTheDay(system_);
      break;
    default:
      break;
  }
}

// The editor is the program file "GVedit" beside the game's own; it runs in the game folder, the
// working directory. Whether it started is nobody's concern.
void CGameDlg::StartLevelEditor() {
  const std::string folder = ProgramFolder();
  std::string editor = "GVedit";
  if (!folder.empty() && access((folder + "/GVedit").c_str(), X_OK) == 0)
    editor = folder + "/GVedit";
  system_.StartProgram(editor);
}

// The exit routine of the Exit command and the close box: the window goes, the play clock is
// stored, no plain copy of the records stays behind, a farewell taunt plays to its end, and the
// program ends with status 1.
void CGameDlg::ExitProgram() {
  if (recorder_) recorder_->Finish();
  // A replay's or a practice's clock is no play time.
  const bool playTime = !watch_ && !practicing_;
  DropWatch();
  EndNetGame();  // the other machines hear of it now rather than after the time-out
  timers_.KillAll();
  hide();
  // The taunt blocks the loop that would send the hiding on: send it now, so the window is gone
  // before the taunt starts.
  get_display()->flush();
  if (playTime) records_.AddPlayTime(game_);
  records_.DeleteWorkingCopy();
  wired_.cues.PlayFarewellTaunt();
  system_.Exit(1);
}

}  // namespace gv
