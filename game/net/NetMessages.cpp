// Writing and reading the messages of a network match. The reader never reads past the end, never
// takes a count it has no room for, and checks every value against what the game can play.
#include "game/net/NetMessages.h"

#include <algorithm>
#include <set>

#include "game/sim/LevelFiles.h"

namespace gv::net {

namespace {

class Writer {
 public:
  void U8(int v) { out.push_back(static_cast<uint8_t>(v)); }
  void U16(int v) {
    U8(v & 0xff);
    U8((v >> 8) & 0xff);
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>((v >> (8 * i)) & 0xff));
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void Str(const std::string& s) {
    U32(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  // `n` bits of `v`, lowest first, packed from the lowest bit of each byte; the last byte's
  // unused bits stay 0.
  void Bits(uint32_t v, int n) {
    for (int i = 0; i < n; ++i, ++bit_) {
      if (bit_ == 8) {
        out.push_back(0);
        bit_ = 0;
      }
      out.back() = static_cast<uint8_t>(out.back() | (((v >> i) & 1u) << bit_));
    }
  }
  std::vector<uint8_t> out;

 private:
  int bit_ = 8;
};

// Any failure sets `bad` with the reason and makes every later read return zeros.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& in) : in_(in) {}
  bool Fail(const std::string& why) {
    if (bad.empty()) bad = why;
    return false;
  }
  bool Ok() const { return bad.empty(); }
  bool AtEnd() const { return pos_ == in_.size(); }
  uint32_t U8() {
    if (!Ok() || pos_ + 1 > in_.size()) return Fail("the message ends too soon"), 0;
    return in_[pos_++];
  }
  uint32_t U16() {
    const uint32_t lo = U8();
    return lo | (U8() << 8);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= U8() << (8 * i);
    return v;
  }
  uint64_t U64() {
    const uint64_t lo = U32();
    return lo | (static_cast<uint64_t>(U32()) << 32);
  }
  // A string of at most `max` bytes.
  std::string Str(size_t max, const char* what) {
    const uint32_t n = U32();
    if (!Ok()) return {};
    if (n > max) return Fail(std::string(what) + " is too long"), std::string();
    if (n > in_.size() - pos_) return Fail("the message ends too soon"), std::string();
    std::string s(in_.begin() + static_cast<long>(pos_), in_.begin() + static_cast<long>(pos_ + n));
    pos_ += n;
    return s;
  }
  // One of `words`, or a failure.
  std::string Word(std::initializer_list<const char*> words, const char* what) {
    const std::string s = Str(16, what);
    for (const char* w : words)
      if (s == w) return s;
    Fail(std::string("unknown ") + what);
    return {};
  }
  // `n` bits, as Writer::Bits packs them.
  uint32_t Bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit_) {
      if (bit_ == 8) {
        byte_ = U8();
        bit_ = 0;
      }
      v |= ((byte_ >> bit_) & 1u) << i;
    }
    return v;
  }
  // The bits left in the last byte read are all 0.
  bool BitsPadded() const { return bit_ == 8 || (byte_ >> bit_) == 0; }
  int Range(uint32_t v, int lo, int hi, const char* what) {
    if (static_cast<int64_t>(v) < lo || static_cast<int64_t>(v) > hi) {
      Fail(std::string(what) + " out of range");
      return lo;
    }
    return static_cast<int>(v);
  }
  std::string bad;

 private:
  const std::vector<uint8_t>& in_;
  size_t pos_ = 0;
  uint32_t byte_ = 0;
  int bit_ = 8;
};

bool IsUtf8Text(const std::string& s, size_t maxChars) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      cp = c;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) ||
        (cp >= 0x80 && cp < 0xa0))
      return false;
    i += 1 + static_cast<size_t>(extra);
    ++chars;
  }
  return chars <= maxChars;
}

void WriteSlots(Writer& w, const SlotTable& slots) {
  for (int s = 1; s <= 4; ++s) {
    w.U8(static_cast<int>(slots[s].kind));
    w.Str(slots[s].name);
  }
}

SlotTable ReadSlots(Reader& r) {
  SlotTable slots;
  for (int s = 1; s <= 4; ++s) {
    slots[s].kind = static_cast<SlotKind>(r.Range(r.U8(), 0, 3, "a worm's player"));
    slots[s].name = r.Str(4 * kMaxNameChars, "a player's name");
    if (r.Ok() && slots[s].kind != SlotKind::Open && slots[s].kind != SlotKind::Computer &&
        !IsPlayerName(slots[s].name))
      r.Fail("a player's name is not a name");
  }
  if (r.Ok() && slots[1].kind != SlotKind::Host) r.Fail("worm 1 is not the host's");
  for (int s = 2; s <= 4 && r.Ok(); ++s)
    if (slots[s].kind == SlotKind::Host) r.Fail("two hosts");
  return slots;
}

void WriteStart(Writer& w, const StartInfo& st) {
  const GameSettings& s = st.settings;
  w.Str(s.skill);
  w.Str(s.arenaSize);
  w.Str(s.levelSequence);
  w.Str(s.mode);
  w.U8(s.wormCount);
  w.U8(s.lives);
  w.U8(s.rounds);
  for (int k = 1; k <= 4; ++k) {
    w.Str(s.wormNames[k]);
    w.U8(s.computer[k] ? 1 : 0);
  }
  w.U16(s.levelCount);
  for (int i = 1; i <= s.levelCount; ++i) w.Str(s.levels[i]);
  w.U16(static_cast<int>(st.levelTexts.size()));
  for (const auto& [name, text] : st.levelTexts) {
    w.Str(name);
    w.Str(text);
  }
  w.U32(st.seed);
  w.U8(st.inputDelay);
  w.U8(st.yourSlot);
  WriteSlots(w, st.slots);
}

bool IsLevelName(const std::string& name) {
  if (name.empty() || name.size() > kMaxLevelNameBytes || !StaysInLevelsFolder(name)) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

StartInfo ReadStart(Reader& r) {
  StartInfo st;
  GameSettings& s = st.settings;
  s.skill = r.Word({kSkillEasy, kSkillNormal, kSkillHard}, "speed");
  s.arenaSize = r.Word({kArenaNormal, kArenaLarge}, "arena size");
  s.levelSequence = r.Word({kSequenceOriginal, kSequenceCustom}, "level sequence");
  s.mode = r.Word({kModeDeathmatch, kModeVrakka}, "style");
  s.wormCount = r.Range(r.U8(), 2, 4, "the worm count");
  s.lives = r.Range(r.U8(), 1, 99, "the lives");
  s.rounds = r.Range(r.U8(), 1, 99, "the rounds");
  for (int k = 1; k <= 4; ++k) {
    s.wormNames[k] = r.Str(4 * kMaxNameChars, "a worm's name");
    if (r.Ok() && !s.wormNames[k].empty() && !IsUtf8Text(s.wormNames[k], kMaxNameChars))
      r.Fail("a worm's name is not a name");
    s.computer[k] = r.Range(r.U8(), 0, 1, "a computer flag");
  }
  s.levelCount = r.Range(r.U16(), 1, kMaxLevelCount, "the level count");
  if (!r.Ok()) return st;
  s.levels.Resize(s.levelCount + 1);
  for (int i = 1; i <= s.levelCount && r.Ok(); ++i) {
    s.levels[i] = r.Str(kMaxLevelNameBytes, "a level name");
    if (r.Ok() && !IsLevelName(s.levels[i])) r.Fail("a level name leads out of the levels folder");
  }
  const int texts = r.Range(r.U16(), 1, kMaxLevelTexts, "the number of level files");
  const bool large = s.arenaSize == kArenaLarge;
  for (int i = 0; i < texts && r.Ok(); ++i) {
    std::string name = r.Str(kMaxLevelNameBytes, "a level name");
    std::string text = r.Str(kMaxLevelFileBytes, "a level file");
    if (!r.Ok()) break;
    if (!IsLevelName(name)) r.Fail("a level name leads out of the levels folder");
    // The level reader's own check, as the game makes it when it loads the level.
    else if (ParseLevelText(text, large ? kLargeCols * kLargeRows : kNormalCols * kNormalRows)
                 .arenaWord != s.arenaSize)
      r.Fail("level \"" + name + "\" is not a " + s.arenaSize + " arena");
    else if (!st.levelTexts.emplace(std::move(name), std::move(text)).second)
      r.Fail("a level file sent twice");
  }
  for (int i = 1; i <= s.levelCount && r.Ok(); ++i)
    if (!st.levelTexts.count(s.levels[i])) r.Fail("level \"" + s.levels[i] + "\" was not sent");
  st.seed = r.U32();
  st.inputDelay = r.Range(r.U8(), 1, kMaxInputDelay, "the input delay");
  st.yourSlot = r.Range(r.U8(), 2, 4, "the receiver's worm");
  st.slots = ReadSlots(r);
  if (!r.Ok()) return st;
  for (int k = 1; k <= 4; ++k) {
    const bool plays = k <= s.wormCount;
    const SlotKind kind = st.slots[k].kind;
    if (!plays && kind != SlotKind::Open) r.Fail("a player for a worm that does not play");
    if (plays && kind == SlotKind::Open) r.Fail("a worm that plays has nobody");
    if (plays && (kind == SlotKind::Computer) != (s.computer[k] != 0))
      r.Fail("the computer flags and the slot table differ");
  }
  if (r.Ok() && st.slots[st.yourSlot].kind != SlotKind::Client)
    r.Fail("the receiver's worm is not a client's");
  return st;
}

// A Steps datagram: a head byte (the worms carried in bits 0-3, the count of hashes in bits
// 4-6, bit 7 set when it goes again), the acknowledgement and the first step (low 16 bits each),
// the count of steps, each hash (its step's low 16 bits and the hash), then bits: for each step,
// for each worm carried, its count of keys in 2 bits (3: 3 and more, the rest in 3 bits more) and
// each key in 2 bits (direction - 1). A step without keys costs 2 bits a worm: a datagram of a few
// steps is a dozen bytes.
void WriteSteps(Writer& w, const Message& m) {
  const size_t hashes = std::min<size_t>(m.hashes.size(), 7);
  w.U8((m.worms & 0x0f) | static_cast<int>(hashes << 4) | (m.again ? 0x80 : 0));
  w.U16(static_cast<int>(m.ack & 0xffff));
  w.U16(static_cast<int>(m.frame & 0xffff));
  w.U8(static_cast<int>(std::min<size_t>(m.steps.size(), 255)));
  for (size_t i = 0; i < hashes; ++i) {
    w.U16(static_cast<int>(m.hashes[i].first & 0xffff));
    w.U64(m.hashes[i].second);
  }
  for (size_t i = 0; i < std::min<size_t>(m.steps.size(), 255); ++i)
    for (int k = 1; k <= 4; ++k) {
      if (!(m.worms & (1 << (k - 1)))) continue;
      const std::vector<Dir>& dirs = m.steps[i][k];
      const uint32_t n = static_cast<uint32_t>(std::min<size_t>(dirs.size(), 10));
      if (n < 3) {
        w.Bits(n, 2);
      } else {
        w.Bits(3, 2);
        w.Bits(n - 3, 3);
      }
      for (uint32_t j = 0; j < n; ++j) w.Bits(static_cast<uint32_t>(dirs[j]) - 1, 2);
    }
}

void ReadSteps(Reader& r, Message& m) {
  const uint32_t head = r.U8();
  m.worms = static_cast<int>(head & 0x0f);
  const int hashes = r.Range((head >> 4) & 7, 0, kMaxHashesPerDatagram, "the hashes of a datagram");
  m.again = head & 0x80;
  m.ack = r.U16();
  m.frame = r.U16();
  const int count = r.Range(r.U8(), 0, kMaxStepsPerDatagram, "the steps of a datagram");
  if (r.Ok() && count > 0 && m.worms == 0) r.Fail("keys of no worm");
  for (int i = 0; i < hashes && r.Ok(); ++i) {
    const uint32_t frame = r.U16();
    m.hashes.emplace_back(frame, r.U64());
  }
  for (int i = 0; i < count && r.Ok(); ++i) {
    StepKeys keys;
    for (int k = 1; k <= 4 && r.Ok(); ++k) {
      if (!(m.worms & (1 << (k - 1)))) continue;
      uint32_t n = r.Bits(2);
      if (n == 3) n += r.Bits(3);
      n = static_cast<uint32_t>(r.Range(n, 0, kMaxInputsPerStep, "the keys of a step"));
      for (uint32_t j = 0; j < n && r.Ok(); ++j) keys[k].push_back(static_cast<Dir>(1 + r.Bits(2)));
    }
    m.steps.push_back(std::move(keys));
  }
  if (r.Ok() && !r.BitsPadded()) r.Fail("bits after the last key");
}

}  // namespace

uint32_t NearestFrame(uint32_t wire, uint32_t near) {
  const uint32_t delta = (wire - near) & 0xffff;
  int64_t frame =
      static_cast<int64_t>(near) +
      (delta < 0x8000 ? static_cast<int64_t>(delta) : static_cast<int64_t>(delta) - 0x10000);
  if (frame < 0) frame += 0x10000;
  return static_cast<uint32_t>(frame);
}

bool IsPlayerName(const std::string& name) {
  return !name.empty() && name.size() <= 4 * kMaxNameChars && IsUtf8Text(name, kMaxNameChars);
}

std::vector<uint8_t> Encode(const Message& m) {
  Writer w;
  w.U8(static_cast<int>(m.type));
  switch (m.type) {
    case MsgType::Hello:
      w.Str(m.text);
      w.Str(m.name);
      break;
    case MsgType::Refuse:
    case MsgType::Bye:
    case MsgType::Drop:
      w.Str(m.text);
      break;
    case MsgType::Lobby:
      w.U8(m.slot);
      w.U8(static_cast<int>(m.number));
      WriteSlots(w, m.slots);
      break;
    case MsgType::Start:
      WriteStart(w, m.start);
      break;
    case MsgType::Steps:
      WriteSteps(w, m);
      break;
    case MsgType::Leave:
      w.U8(m.slot);
      w.U32(m.frame);
      break;
    case MsgType::Desync:
      w.U32(m.frame);
      break;
    case MsgType::Ping:
    case MsgType::Pong:
      w.U32(m.number);
      break;
    case MsgType::StateDump:
      w.U32(m.frame);
      w.Str(m.text);
      break;
  }
  return w.out;
}

std::optional<Message> Decode(const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.empty() || bytes.size() > kMaxMessageBytes) {
    error = bytes.empty() ? "an empty message" : "a message too large";
    return std::nullopt;
  }
  Reader r(bytes);
  Message m;
  const uint32_t type = r.U8();
  m.type = static_cast<MsgType>(type);
  switch (m.type) {
    case MsgType::Hello:
      m.text = r.Str(32, "the version");
      m.name = r.Str(4 * kMaxNameChars, "the name");
      // A different version is the handshake's business (it names both); an unreadable one not.
      if (r.Ok() && !IsUtf8Text(m.text, 32)) r.Fail("the version is not text");
      if (r.Ok() && !IsPlayerName(m.name)) r.Fail("the name is not a player's name");
      break;
    case MsgType::Refuse:
    case MsgType::Bye:
    case MsgType::Drop:
      m.text = r.Str(kMaxReasonBytes, "the reason");
      if (r.Ok() && !IsUtf8Text(m.text, kMaxReasonBytes)) r.Fail("the reason is not text");
      break;
    case MsgType::Lobby:
      m.slot = r.Range(r.U8(), 1, 4, "the receiver's worm");
      m.number = static_cast<uint32_t>(r.Range(r.U8(), 2, 4, "the worm count"));
      m.slots = ReadSlots(r);
      for (int k = static_cast<int>(m.number) + 1; k <= 4 && r.Ok(); ++k)
        if (m.slots[k].kind != SlotKind::Open) r.Fail("a player for a worm that does not play");
      break;
    case MsgType::Start:
      m.start = ReadStart(r);
      break;
    case MsgType::Steps:
      ReadSteps(r, m);
      break;
    case MsgType::Leave:
      m.slot = r.Range(r.U8(), 2, 4, "the worm");
      m.frame = r.U32();
      break;
    case MsgType::Desync:
      m.frame = r.U32();
      break;
    case MsgType::Ping:
    case MsgType::Pong:
      m.number = r.U32();
      break;
    case MsgType::StateDump:
      m.frame = r.U32();
      m.text = r.Str(kMaxDumpBytes, "the state");
      break;
    default:
      r.Fail("an unknown kind of message");
  }
  if (r.Ok() && !r.AtEnd()) r.Fail("bytes after the end of the message");
  if (!r.Ok()) {
    error = r.bad;
    return std::nullopt;
  }
  return m;
}

}  // namespace gv::net
