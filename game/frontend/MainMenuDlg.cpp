// The main menu screen's behaviour: the records check, the statistics, the three click areas and
// the two setups that fill the settings copy.
#include "game/frontend/MainMenuDlg.h"

#include <cstdio>
#include <cstdlib>

#include "game/dialogs/NetDialogs.h"
#include "game/frontend/NetOrLocalDlg.h"
#include "game/records/PlayerName.h"
#include "game/sim/LevelFiles.h"
#include "platform/KeyCodes.h"

namespace gv {

namespace {
constexpr Rgb kCounterColour{200, 0, 0}, kPlayTimeColour{0, 255, 0}, kBlack{0, 0, 0},
    kPreferencesColour{190, 190, 190};
constexpr const char* kDefaultNames[5] = {"", "Green Worm", "Orange Worm", "Blue Worm", "Red Worm"};
}  // namespace

void CMainMenuDlg::OnInit(ScreenHost& host) {
  records_.DeleteWorkingCopy();
  userName = MenuUserName(game_.platform.system);
  if (!CheckRecords(host)) return;
  host.Canvas().DrawText(kPreferencesX, kPreferencesY, kPreferencesLabel, kPreferencesColour, true,
                         kBlack);
  host.SetTimer(kTimerId, kTimerMs);
}

bool CMainMenuDlg::CheckRecords(ScreenHost& host) {
  if (closed_) return false;
  if (records_.CheckAtMainMenu(userName, singleGames, multiGames, playTimeText) !=
      MenuRecordsCheck::SavedGame)
    return true;
  RecordsService::SetUpResume(settingsCopy);
  closed_ = true;
  host.Close(kResultOk);
  return false;
}

void CMainMenuDlg::OnTimer(ScreenHost& host, int id) {
  if (id == kTimerId) DrawStatistics(host.Canvas());
}

void CMainMenuDlg::DrawStatistics(Screen& canvas) const {
  // Four characters of "%i   ": the blanks cover the digits of a shorter value drawn before. A
  // counter of five digits would not fit and is left out.
  auto counter = [&canvas](int value, int x) {
    if (value >= 10000) return;
    char text[32];
    std::snprintf(text, sizeof text, "%i   ", value);
    canvas.DrawText(x, kCountersY, std::string(text).substr(0, 4), kCounterColour, true, kBlack);
  };
  counter(singleGames, kSingleGamesX);
  counter(multiGames, kMultiGamesX);
  canvas.DrawText(kPlayTimeX, kPlayTimeY, playTimeText, kPlayTimeColour, true, kBlack);
}

void CMainMenuDlg::OnKey(ScreenHost& /*host*/, int key) {
  // Enter goes to a hidden button that does nothing; P opens Preferences; Escape leaves the
  // program.
  if (key == kPreferencesKey && !closed_) dialogs_.RunPreferences();
  if (key != vk::kEscape) return;
  cues_.PlayFarewellTaunt();
  game_.platform.system.Exit(1);
}

void CMainMenuDlg::OnClick(ScreenHost& host, int x, int y, bool right) {
  if (right || closed_) return;
  if (kQuitArea.Contains(x, y)) Quit();
  if (kSinglePlayerArea.Contains(x, y))
    SinglePlayer(host);
  else if (kHeadToHeadArea.Contains(x, y))
    HeadToHead(host);
  else if (kPreferencesArea.Contains(x, y))
    dialogs_.RunPreferences();
}

void CMainMenuDlg::Quit() {
  // The Main Menu command stored the play clock before the screen opened: nothing else to write.
  records_.DeleteWorkingCopy();
  cues_.PlayFarewellTaunt();
  game_.platform.system.Exit(1);
  std::abort();  // Exit does not come back
}

void CMainMenuDlg::SinglePlayer(ScreenHost& host) {
  if (!CheckRecords(host)) return;
  cues_.PlayMenuTaunt();
  GameSettings& s = settingsCopy;
  s.arenaSize = kArenaNormal;
  s.lives = 3;
  s.wormCount = 1;
  s.rounds = 1;
  s.computer[1] = 0;
  UseStandardLevels(s);  // levelCount 9, "lev1" .. "lev9", sequence "original"
  s.mode = kModeSingle;
  s.skill = dialogs_.RunSinglePlayerOptions();
  // Cancelled: the screen stays open with the copy as set above.
  if (s.skill == kSkillNone) return;
  records_.CountGame(false, singleGames, multiGames);
  closed_ = true;
  host.Close(kResultOk);
}

void CMainMenuDlg::SetLevelList() {
  GameSettings& s = settingsCopy;
  if (s.levelSequence == kSequenceOriginal && s.arenaSize == kArenaNormal) {
    UseStandardLevels(s);
  } else if (s.levelSequence == kSequenceOriginal && s.arenaSize == kArenaLarge) {
    UseLargeLevels(s);
  }
}

void CMainMenuDlg::HeadToHead(ScreenHost& host) {
  if (!CheckRecords(host)) return;
  cues_.PlayMenuTaunt();
  const int choice = dialogs_.RunNetOrLocal();
  if (choice == CNetOrLocalDlg::kNetwork) {
    if (!NetworkGame()) return;
    if (netRequest.role == 2) {
      // A client plays the host's match: nothing more to set up here.
      cues_.PlayCue("sound\\computer\\connect", true);
      records_.CountGame(true, singleGames, multiGames);
      closed_ = true;
      host.Close(kResultOk);
      return;
    }
  } else if (choice != CNetOrLocalDlg::kLocal) {
    return;
  }

  // Taken over also after Cancel: a cancelled setup leaves its values in the copy.
  const MultiplayerChoice setup = dialogs_.RunMultiplayerSetup();
  GameSettings& s = settingsCopy;
  s.skill = setup.speed;
  s.arenaSize = setup.arenaSize;
  s.wormCount = setup.challengers;
  s.lives = setup.lives;
  s.levelSequence = setup.levelSequence;
  s.mode = setup.style;
  s.rounds = setup.rounds;

  SetLevelList();
  if (s.levelSequence == kSequenceCustom &&
      !game_.ReadSequenceFile(setup.customSequenceFile, s.levels, s.levelCount))
    s.skill = kSkillNone;
  if (s.skill == kSkillNone) {
    netRequest = {};
    return;
  }

  // Worms 1 and 2 always, 3 and 4 when they play.
  for (int k = 1; k <= 4; ++k) {
    if (k > 2 && k > s.wormCount) break;
    const auto entry = dialogs_.RunPlayerEntry(k, kDefaultNames[k]);
    s.wormNames[k] = entry.playerName;
    s.computer[k] = entry.computerSteered ? 1 : 0;
  }
  cues_.PlayCue("sound\\computer\\connect", true);
  records_.CountGame(true, singleGames, multiGames);
  closed_ = true;
  host.Close(kResultOk);
}

}  // namespace gv

namespace gv {

bool CMainMenuDlg::NetworkGame() {
  netRequest = {};
  const int role = dialogs_.RunNetGameSetup();
  if (role == CNetGameSetupDlg::kRoleServer) {
    netRequest.role = CNetGameSetupDlg::kRoleServer;
    return true;
  }
  if (role != CNetGameSetupDlg::kRoleClient) return false;
  NetRequest r;
  r.role = CNetGameSetupDlg::kRoleClient;
  r.name = settingsCopy.wormNames[1] == kDefaultNames[1] ? userName : settingsCopy.wormNames[1];
  if (r.name == "Gorlids") r.name.clear();
  if (!dialogs_.RunClientSetup(r.name, r.host, r.port)) return false;
  netRequest = r;
  return true;
}

}  // namespace gv
