// The sound cue catalogue and its random pickers.
#include "game/present/SoundCues.h"

namespace gv {

namespace {

// Each picker draws n = random 1..size from the game's one generator and plays the n-th entry.
// The lists keep their order: replays from a seed depend on it.
constexpr std::array<const char*, 12> kDeathCues{
    "sound\\worms\\death1",  "sound\\worms\\death2",  "sound\\worms\\death3",
    "sound\\worms\\death4",  "sound\\worms\\death5",  "sound\\worms\\death6",
    "sound\\worms\\death7",  "sound\\worms\\death8",  "sound\\worms\\death9",
    "sound\\worms\\death10", "sound\\worms\\death11", "sound\\worms\\death12"};

constexpr std::array<const char*, 11> kLevelCompleteCues{
    "sound\\mk\\prepdie",  "sound\\mk\\easy",    "sound\\mk\\excelent", "sound\\mk\\laugh1",
    "sound\\mk\\laugh2",   "sound\\mk\\laugh3",  "sound\\mk\\outstand", "sound\\mk\\superb",
    "sound\\mk\\welldone", "sound\\mk\\willdie", "sound\\mk\\never"};

constexpr std::array<const char*, 7> kPraiseCues{
    "sound\\mk\\animality", "sound\\mk\\babality", "sound\\mk\\excelent", "sound\\mk\\fatality",
    "sound\\mk\\outstand",  "sound\\mk\\superb",   "sound\\mk\\welldone"};

constexpr std::array<const char*, 3> kHighscoreCues{"sound\\mk\\welldone", "sound\\mk\\excelent",
                                                    "sound\\mk\\superb"};

// "never" is listed twice on purpose: it is the menu's favourite.
constexpr std::array<const char*, 10> kMenuTaunts{
    "sound\\mk\\prepdie", "sound\\mk\\excelent",     "sound\\mk\\laugh1",     "sound\\mk\\laugh2",
    "sound\\mk\\laugh3",  "sound\\mk\\still_trying", "sound\\mk\\make_laugh", "sound\\mk\\willdie",
    "sound\\mk\\never",   "sound\\mk\\never"};

constexpr std::array<const char*, 8> kFarewellTaunts{
    "sound\\mk\\fool",   "sound\\mk\\nuthin", "sound\\mk\\laugh1",   "sound\\mk\\laugh2",
    "sound\\mk\\laugh3", "sound\\mk\\iwin",   "sound\\mk\\fatality", "sound\\mk\\yousuck"};

constexpr std::array<const char*, 2> kEatCues{"sound\\worms\\eat1", "sound\\worms\\eat2"};

constexpr std::array<const char*, 5> kColourCues{"", "sound\\mk\\green", "sound\\mk\\orange",
                                                 "sound\\mk\\blue", "sound\\mk\\red"};

constexpr bool kAsync = false, kSync = true;

}  // namespace

// One picker for all the lists; a template so each list keeps its own size.
template <std::size_t N>
void SoundCues::PickAndPlay(const std::array<const char*, N>& cues, bool synchronous) {
  const int n = random_.Next() % static_cast<int>(N) + 1;
  PlayCue(cues[n - 1], synchronous);
}

void SoundCues::PlayCue(const std::string& name, bool synchronous) {
  sound_.Play(name, synchronous);
}

void SoundCues::PlayDeathCue() { PickAndPlay(kDeathCues, kAsync); }
// The level-complete cue is heard to its end before the next level loads.
void SoundCues::PlayLevelCompleteCue() { PickAndPlay(kLevelCompleteCues, kSync); }
void SoundCues::PlayPraiseCue() { PickAndPlay(kPraiseCues, kAsync); }
void SoundCues::PlayHighscoreCue() { PickAndPlay(kHighscoreCues, kAsync); }
void SoundCues::PlayMenuTaunt() { PickAndPlay(kMenuTaunts, kAsync); }
// The farewell taunt plays out before the program ends.
void SoundCues::PlayFarewellTaunt() { PickAndPlay(kFarewellTaunts, kSync); }
void SoundCues::PlayEatCue() { PickAndPlay(kEatCues, kAsync); }

void SoundCues::PlayColourCue(int w, bool synchronous) {
  if (w < 1 || w > 4) return;
  PlayCue(kColourCues[w], synchronous);
}

}  // namespace gv
