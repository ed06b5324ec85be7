// The preferences in the user's settings.
#include "game/dialogs/Preferences.h"

#include <sstream>

#include "game/net/NetSettings.h"

namespace gv {
namespace {

constexpr const char* kControls = "Controls";
constexpr const char* kSound = "Sound";
constexpr const char* kDisplay = "Display";
constexpr const char* kLastMatch = "LastMatch";
constexpr std::array<const char*, 5> kKeyNames{"", "Green", "Orange", "Blue", "Red"};

std::string KeysText(const std::array<unsigned, 4>& keys) {
  std::string out;
  for (unsigned k : keys) {
    if (!out.empty()) out += ' ';
    out += std::to_string(k);
  }
  return out;
}

// Four keycodes 1..255, or false.
bool ParseKeys(const std::string& text, std::array<unsigned, 4>& keys) {
  std::istringstream in(text);
  std::array<unsigned, 4> read{};
  for (unsigned& k : read) {
    long value = 0;
    if (!(in >> value) || value < 1 || value > 255) return false;
    k = static_cast<unsigned>(value);
  }
  std::string rest;
  if (in >> rest) return false;
  keys = read;
  return true;
}

// "guid=worm;guid=worm".
std::string PadsText(const std::map<std::string, int>& pads) {
  std::string out;
  for (const auto& [guid, worm] : pads)
    out += (out.empty() ? "" : ";") + guid + "=" + std::to_string(worm);
  return out;
}

std::map<std::string, int> ParsePads(const std::string& text) {
  std::map<std::string, int> pads;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    const auto eq = item.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    const int worm = std::atoi(item.c_str() + eq + 1);
    if (worm >= 1 && worm <= 4) pads[item.substr(0, eq)] = worm;
  }
  return pads;
}

int InRange(int value, int low, int high, int fallback) {
  return value < low || value > high ? fallback : value;
}

}  // namespace

Preferences LoadPreferences(UserSettings& settings) {
  Preferences p;
  for (int w = 1; w <= 4; ++w) {
    std::array<unsigned, 4> keys{};
    if (ParseKeys(settings.GetString(kControls, kKeyNames[w], ""), keys)) p.keys[w] = keys;
  }
  // Keys that clash (a hand-edited file) are not ours to guess: today's keys instead.
  for (int w = 1; w <= 4; ++w)
    for (int d = 0; d < 4; ++d)
      for (int v = 1; v <= 4; ++v)
        for (int e = 0; e < 4; ++e)
          if ((v != w || e != d) && p.keys[w][d] == p.keys[v][e]) p.keys = DefaultWormKeys();
  p.rememberSetup = settings.GetInt(kControls, "RememberSetup", 1) != 0;
  p.padWorms = ParsePads(settings.GetString(kControls, "PadWorms", ""));
  p.volume = InRange(settings.GetInt(kSound, "Volume", 100), 0, 100, 100);
  p.soundOn = settings.GetInt(kSound, "On", 1) != 0;
  p.fullscreen = settings.GetInt(kDisplay, "Fullscreen", 0) != 0;
  p.wormMarkings = settings.GetInt(kDisplay, "WormMarkings", 0) != 0;
  p.scale = InRange(settings.GetInt(kDisplay, "Scale", kScaleDesktop), kScaleDesktop, kScaleFit,
                    kScaleDesktop);
  p.askRouter = net::AskRouter(settings);
  return p;
}

void SavePreferences(UserSettings& settings, const Preferences& now, const Preferences& before) {
  for (int w = 1; w <= 4; ++w)
    if (now.keys[w] != before.keys[w])
      settings.WriteString(kControls, kKeyNames[w], KeysText(now.keys[w]));
  if (now.rememberSetup != before.rememberSetup)
    settings.WriteInt(kControls, "RememberSetup", now.rememberSetup ? 1 : 0);
  if (now.padWorms != before.padWorms)
    settings.WriteString(kControls, "PadWorms", PadsText(now.padWorms));
  if (now.volume != before.volume) settings.WriteInt(kSound, "Volume", now.volume);
  if (now.soundOn != before.soundOn) settings.WriteInt(kSound, "On", now.soundOn ? 1 : 0);
  if (now.fullscreen != before.fullscreen)
    settings.WriteInt(kDisplay, "Fullscreen", now.fullscreen ? 1 : 0);
  if (now.scale != before.scale) settings.WriteInt(kDisplay, "Scale", now.scale);
  if (now.askRouter != before.askRouter)
    settings.WriteInt("Network", "AskRouter", now.askRouter ? 1 : 0);
  if (now.wormMarkings != before.wormMarkings)
    settings.WriteInt(kDisplay, "WormMarkings", now.wormMarkings ? 1 : 0);
}

void LoadWindowSize(UserSettings& settings, int& width, int& height, bool& maximized) {
  width = InRange(settings.GetInt(kDisplay, "WindowWidth", 0), 0, 100000, 0);
  height = InRange(settings.GetInt(kDisplay, "WindowHeight", 0), 0, 100000, 0);
  maximized = settings.GetInt(kDisplay, "Maximized", 0) != 0;
}

void SaveWindowSize(UserSettings& settings, int width, int height, bool maximized) {
  int w = 0, h = 0;
  bool m = false;
  LoadWindowSize(settings, w, h, m);
  if (w != width) settings.WriteInt(kDisplay, "WindowWidth", width);
  if (h != height) settings.WriteInt(kDisplay, "WindowHeight", height);
  if (m != maximized) settings.WriteInt(kDisplay, "Maximized", maximized ? 1 : 0);
}

RememberedMatch LoadRememberedMatch(UserSettings& settings) {
  RememberedMatch m;
  MultiplayerChoice& c = m.choice;
  m.known = settings.GetInt(kLastMatch, "Challengers", 0) != 0;
  if (!m.known) return m;
  auto pick = [&](const char* key, std::string& value, const char* a, const char* b,
                  const char* third = nullptr) {
    const std::string v = settings.GetString(kLastMatch, key, value);
    if (v == a || v == b || (third && v == third)) value = v;
  };
  pick("Speed", c.speed, kSkillEasy, kSkillNormal, kSkillHard);
  pick("Style", c.style, kModeDeathmatch, kModeVrakka);
  pick("Arena", c.arenaSize, kArenaNormal, kArenaLarge);
  pick("Sequence", c.levelSequence, kSequenceOriginal, kSequenceCustom);
  c.customSequenceFile = settings.GetString(kLastMatch, "SequenceFile", c.customSequenceFile);
  c.challengers = InRange(settings.GetInt(kLastMatch, "Challengers", 2), 2, 4, 2);
  if (c.challengers > 2) c.arenaSize = kArenaLarge;
  c.lives = InRange(settings.GetInt(kLastMatch, "Lives", 3), 1, 99, 3);
  c.rounds = InRange(settings.GetInt(kLastMatch, "Rounds", 1), 1, 2, 1);
  for (int k = 1; k <= 4; ++k) {
    const std::string n = std::to_string(k);
    m.names[k] = settings.GetString(kLastMatch, "Name" + n, m.names[k]).substr(0, 20);
    m.computer[k] = settings.GetInt(kLastMatch, "Computer" + n, 0) != 0;
  }
  return m;
}

void SaveRememberedSetup(UserSettings& settings, const MultiplayerChoice& c) {
  settings.WriteString(kLastMatch, "Speed", c.speed);
  settings.WriteString(kLastMatch, "Style", c.style);
  settings.WriteString(kLastMatch, "Arena", c.arenaSize);
  settings.WriteString(kLastMatch, "Sequence", c.levelSequence);
  settings.WriteString(kLastMatch, "SequenceFile", c.customSequenceFile);
  settings.WriteInt(kLastMatch, "Lives", c.lives);
  settings.WriteInt(kLastMatch, "Rounds", c.rounds);
  settings.WriteInt(kLastMatch, "Challengers", c.challengers);
}

void SaveRememberedPlayer(UserSettings& settings, int player, const std::string& name,
                          bool computer) {
  const std::string n = std::to_string(player);
  settings.WriteString(kLastMatch, "Name" + n, name);
  settings.WriteInt(kLastMatch, "Computer" + n, computer ? 1 : 0);
}

void SetupMemory::SetupChosen(const MultiplayerChoice& choice) {
  if (!settings_ || choice.speed == kSkillNone) return;
  SaveRememberedSetup(*settings_, choice);
}

std::string SetupMemory::PlayerStart(int player, const std::string& rulesName,
                                     bool& computer) const {
  computer = false;
  if (!last_.known || player < 1 || player > 4) return rulesName;
  computer = last_.computer[player];
  return last_.names[player];
}

void SetupMemory::PlayerChosen(int player, const std::string& name, bool computer) {
  if (settings_ && player >= 1 && player <= 4)
    SaveRememberedPlayer(*settings_, player, name, computer);
}

}  // namespace gv
