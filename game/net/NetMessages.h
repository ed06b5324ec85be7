// The messages of a network match and their one decoder. Every byte a peer sends goes through
// Decode, which checks every size, count, range and name, and the level texts with the level
// reader's own checks; whatever it refuses drops the peer that sent it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/GameState.h"
#include "platform/NetTransport.h"

namespace gv::net {

// This game's version as peers compare it at the handshake: the game's version code and the
// version of these messages. Peers with different ones do not play together.
inline constexpr char kNetVersion[] = "134-net3";

// The longest message the decoder takes: a start with a custom sequence's level texts fits.
constexpr size_t kMaxMessageBytes = kMaxNetMessageBytes;
constexpr size_t kMaxNameChars = 20;  // a player's name, as the player entry takes it
constexpr size_t kMaxLevelNameBytes = 199;
constexpr int kMaxLevelCount = 1000;  // levels in a sequence that travels
constexpr int kMaxLevelTexts = 60;    // distinct level files in one (60 of 64 KB fit a message)
constexpr int kMaxInputsPerStep = 8;  // direction keys of one worm in one step
constexpr int kMaxInputDelay = 30;
constexpr size_t kMaxReasonBytes = 300;
constexpr size_t kMaxDumpBytes = 512 * 1024;

enum class MsgType : uint8_t {
  Hello = 1,   // client -> host: version, name
  Refuse = 2,  // host -> client: why it may not join
  Lobby = 3,   // host -> clients: the slot table, the receiver's slot
  Start = 4,   // host -> clients: settings, level texts, seed, slot table, input delay
  Input = 5,   // the direction keys of one worm for one step (the host relays them)
  Hash = 6,    // client -> host: the state hash after a step
  Leave = 7,   // host -> clients: a worm goes to the computer from a step on
  Desync = 8,  // host -> clients: the states differed after a step
  Ping = 9,    // host -> client, answered with Pong carrying the same number
  Pong = 10,
  Bye = 11,        // host -> clients: the host leaves
  StateDump = 12,  // client -> host after Desync: its state, for the log
  Drop = 13,       // host -> client: the host lets it go, and why
  Inputs = 14      // host -> client: the other worms' direction keys for one step, together
};

// Who plays a worm.
enum class SlotKind : uint8_t { Open = 0, Host = 1, Client = 2, Computer = 3 };
struct SlotInfo {
  SlotKind kind = SlotKind::Open;
  std::string name;
  bool operator==(const SlotInfo&) const = default;
};
using SlotTable = std::array<SlotInfo, 5>;  // worms [1..4]; [0] unused

// Direction keys travel as the one direction type's numbers, 1 to 4.
using Dir = gv::Dir;

// What the host sends at the start: enough for every machine to run the same match.
struct StartInfo {
  GameSettings settings;
  std::map<std::string, std::string> levelTexts;  // level name -> decoded text
  uint32_t seed = 0;
  int inputDelay = 1;
  int yourSlot = 0;
  SlotTable slots;
};

struct Message {
  MsgType type = MsgType::Hello;
  std::string text;       // Hello: version; Refuse, Bye, Drop: reason; StateDump: the state
  std::string name;       // Hello: player's name
  int slot = 0;           // Lobby: receiver's; Input, Leave: the worm
  SlotTable slots;        // Lobby
  uint32_t frame = 0;     // Input, Hash, Leave, Desync, StateDump
  uint32_t number = 0;    // Ping, Pong; Lobby: the worm count
  uint64_t hash = 0;      // Hash
  std::vector<Dir> dirs;  // Input
  std::vector<std::pair<int, std::vector<Dir>>> inputs;  // Inputs: (worm, keys), worms rising
  StartInfo start;                                       // Start
};

// Decodes one message; nothing (and `error` saying why) when it is malformed in any way.
std::optional<Message> Decode(const std::vector<uint8_t>& bytes, std::string& error);
std::vector<uint8_t> Encode(const Message& message);

// Checks a player's name: 1..20 characters of UTF-8 text, no control characters.
bool IsPlayerName(const std::string& name);

}  // namespace gv::net
