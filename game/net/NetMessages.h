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
inline constexpr char kNetVersion[] = "134-net4";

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
// Steps carried by one Steps datagram, and hashes.
constexpr int kMaxStepsPerDatagram = 64;
constexpr int kMaxHashesPerDatagram = 3;

enum class MsgType : uint8_t {
  Hello = 1,   // client -> host: version, name
  Refuse = 2,  // host -> client: why it may not join
  Lobby = 3,   // host -> clients: the slot table, the receiver's slot
  Start = 4,   // host -> clients: settings, level texts, seed, slot table, input delay
  Leave = 7,   // host -> clients: a worm goes to the computer from a step on
  Desync = 8,  // host -> clients: the states differed after a step
  Ping = 9,    // host -> client, answered with Pong carrying the same number
  Pong = 10,
  Bye = 11,        // host -> clients: the host leaves
  StateDump = 12,  // client -> host after Desync: its state, for the log
  Drop = 13,       // host -> client: the host lets it go, and why
  // In play, one datagram each way per step, sent unreliably: the keys of a run of steps not yet
  // acknowledged (a client's own worm's; from the host, the other worms'), how far the sender has
  // the receiver's keys, and a client's state hashes not yet acknowledged.
  Steps = 15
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

// One step's direction keys, by worm ([1..4]).
using StepKeys = std::array<std::vector<Dir>, 5>;

struct Message {
  MsgType type = MsgType::Hello;
  std::string text;     // Hello: version; Refuse, Bye, Drop: reason; StateDump: the state
  std::string name;     // Hello: player's name
  int slot = 0;         // Lobby: receiver's; Leave: the worm
  SlotTable slots;      // Lobby
  uint32_t frame = 0;   // Leave, Desync, StateDump; Steps: the first step carried
  uint32_t number = 0;  // Ping, Pong; Lobby: the worm count
  StartInfo start;      // Start
  // Steps. Its step numbers travel as their low 16 bits, and come out of Decode so: the receiver
  // takes the step nearest its own that has them (see NearestFrame).
  uint32_t ack = 0;             // the sender has the receiver's keys up to here
  int worms = 0;                // bit k - 1: worm k's keys are carried
  std::vector<StepKeys> steps;  // from `frame` on
  std::vector<std::pair<uint32_t, uint64_t>> hashes;  // (step, the state hash after it)
  bool again = false;  // sent again for want of an acknowledgement: the receiver answers at once
};

// The step whose low 16 bits are `wire`, nearest to `near` (never below 0).
uint32_t NearestFrame(uint32_t wire, uint32_t near);

// Decodes one message; nothing (and `error` saying why) when it is malformed in any way.
std::optional<Message> Decode(const std::vector<uint8_t>& bytes, std::string& error);
std::vector<uint8_t> Encode(const Message& message);

// Checks a player's name: 1..20 characters of UTF-8 text, no control characters.
bool IsPlayerName(const std::string& name);

}  // namespace gv::net
