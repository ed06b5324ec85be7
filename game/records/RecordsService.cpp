// The records as the main window and the main menu use them.
#include "game/records/RecordsService.h"

#include "game/records/PlayerName.h"
#include "game/sim/LevelFiles.h"

namespace gv {

RecordsService::RecordsService(Platform platform, RecordsDialogs& dialogs, std::string folder)
    : store_(platform, std::move(folder)), dialogs_(dialogs) {
  RefreshPlayerName(platform.system, playerName);
}

MenuRecordsCheck RecordsService::CheckAtMainMenu(const std::string& userName, int& singleGames,
                                                 int& multiGames, std::string& playTimeText) {
  switch (store_.FindRecords()) {
    case RecordsRead::Missing:
      // Another game may have written its first-use records while the welcome was open.
      store_.WelcomeWithFirstUseRecords();
      return MenuRecordsCheck::Fresh;
    case RecordsRead::Failed:
      return MenuRecordsCheck::Read;  // records that cannot be read: the fault was told
    case RecordsRead::Read:
      break;
  }
  if (!store_.ReadStatistics(singleGames, multiGames, playTimeText, userName))
    return MenuRecordsCheck::Read;
  store_.platform().ui.MessageBox("You have a saved game", userName, MsgIcon::None, MsgButtons::Ok);
  return MenuRecordsCheck::SavedGame;
}

void RecordsService::SetUpResume(GameSettings& copy) {
  copy.arenaSize = kArenaNormal;
  copy.wormCount = 1;
  copy.rounds = 1;
  UseStandardLevels(copy);
  copy.mode = kModeSaved;
}

void RecordsService::CountGame(bool multiplayer, int& singleGames, int& multiGames) {
  store_.CountGame(multiplayer, singleGames, multiGames);
}

void RecordsService::AddPlayTime(const Game& game) {
  store_.AddPlayTime(game.match.hours, game.match.minutes, game.match.seconds);
}

void RecordsService::LoadHighscores(Game& game) { gv::LoadHighscores(game, store_, dialogs_); }

void RecordsService::BossKey(Game& game) { gv::BossKey(game, store_, playerName); }

bool RecordsService::LoadSavedGame(Game& game) {
  return gv::LoadSavedGame(game, store_, playerName);
}

void RecordsService::DeleteWorkingCopy() { store_.DeleteWorkingCopy(); }

}  // namespace gv
