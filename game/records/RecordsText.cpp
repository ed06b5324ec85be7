// The records file's text rules: scrambling tables, noise, line reading and the section rewriters.
#include "game/records/RecordsText.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "game/sim/GameState.h"
#include "platform/TextFile.h"

namespace gv::records {

namespace {

constexpr unsigned char kNoiseFE = 0xFE, kNoise7F = 0x7F, kNoise81 = 0x81;

// The credit lines of a fresh table: the first-placed challenger's message and the third name.
constexpr const char* kMakerLine = "A worm arcade made by hand, pixel by pixel";
constexpr const char* kAuthorLine = "The Gorlids Vrakka crew ";

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// True when a plain byte comes back from the records file as itself.
bool Survives(char b) {
  const auto p = static_cast<unsigned char>(b);
  return !IsNoise(p) && UnscrambleByte(ScrambleByte(p)) == p;
}

// Bytes of the well-formed UTF-8 sequence of two or more bytes at `i`; 0 when there is none.
std::size_t Utf8Length(std::string_view v, std::size_t i) {
  const auto lead = static_cast<unsigned char>(v[i]);
  const std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (n == 0 || i + n > v.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(v[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

unsigned char ScrambleByte(unsigned char p) {
  if (p >= 0x30 && p <= 0x39) return p + 0x70;
  if (p >= 0x60 && p <= 0x7E) return p + 0x7F;
  if (p >= 0x3A && p <= 0x5F) return p + 0x76;
  if (p >= 0x80 && p <= 0xA8) return p - 0x40;
  if (p >= 0x20 && p <= 0x2F) return p + 0x10;
  return p;
}

unsigned char UnscrambleByte(unsigned char s) {
  if (s >= 0xA0 && s <= 0xA9) return s - 0x70;
  if (s >= 0xDF && s <= 0xFD) return s - 0x7F;
  if (s >= 0xB0 && s <= 0xD5) return s - 0x76;
  if (s >= 0x40 && s <= 0x68) return s + 0x40;
  if (s >= 0x30 && s <= 0x3F) return s - 0x10;
  return s;
}

bool IsNoise(unsigned char b) { return b == kNoiseFE || b == kNoise7F || b == kNoise81; }

std::string Scramble(std::string_view plainText, Random& random) {
  std::string out;
  out.reserve(plainText.size() * 2 + plainText.size() / 2);
  for (char ch : plainText) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n')
      out += "\r\n";  // text mode: a line feed goes to disk as CR LF
    else
      out.push_back(static_cast<char>(ScrambleByte(c)));
    // Half the characters get a noise byte behind them; after a line feed it follows the pair.
    const int k = random.Next() % 12 + 1;
    if (k == 1)
      out.push_back(static_cast<char>(kNoiseFE));
    else if (k <= 3)
      out.push_back(static_cast<char>(kNoise7F));
    else if (k <= 6)
      out.push_back(static_cast<char>(kNoise81));
  }
  return out;
}

std::string Unscramble(std::string_view storedBytes) {
  const std::string text = DecodeText(std::string(storedBytes));
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char p = UnscrambleByte(static_cast<unsigned char>(ch));
    if (!IsNoise(p)) out.push_back(static_cast<char>(p));
  }
  return out;
}

std::string FreshRecordsText() {
  std::string text = "deaths\n0\n0\n0\n0\n0\n";
  for (const char* skill : {kSkillEasy, kSkillNormal, kSkillHard}) {
    text += skill;
    text += "\nGorlids Vrakka \n";
    text += kMakerLine;
    text += "\nCreated By: \n";
    text += kAuthorLine;
    text += "\n3\n2\n1\n";
  }
  text += "saves";
  return text;
}

std::string StorableLine(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    std::string_view unit = value.substr(i, 1);
    if (c < 0x20 || c == 0x7F) {
      // A CR LF pair is one line break, so one space.
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      unit = " ";
    } else if (c >= 0x80) {
      // A character typed here (UTF-8) is kept whole or becomes one question mark; a single
      // Windows-1252 byte is kept when it comes back from the records file as itself.
      const std::size_t n = Utf8Length(value, i);
      if (n > 0) {
        unit = value.substr(i, n);
        i += n - 1;
      }
      if (!std::all_of(unit.begin(), unit.end(), [](char b) { return Survives(b); })) unit = "?";
    }
    // Cut to one line's room, never in the middle of a character.
    if (out.size() + unit.size() > kLineRoom) break;
    out += unit;
  }
  // An empty value would vanish from the file and shift the lines after it: keep one space.
  if (out.empty()) out.push_back(' ');
  return out;
}

std::string StorableName(std::string_view value) {
  std::string line = StorableLine(value);
  for (const char* heading : {"deaths", "easy", "normal", "hard", "saves"})
    if (line == heading) return line + " ";
  return line;
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  while (pos_ < text_.size() && text_[pos_] != '\n' && line.size() < kLineRoom)
    line.push_back(text_[pos_++]);
  // The line feed that ends the line is consumed, also right after a full buffer.
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

bool LineReader::ScanFor(std::string_view heading) {
  std::string line;
  while (ReadLine(line))
    if (line == heading) return true;
  return false;
}

bool LineReader::FindSavedGame(std::string_view name) {
  std::string line;
  for (;;) {
    do {
      if (!ReadLine(line)) return false;
    } while (line.empty());
    if (line == name) return true;
    if (!ScanFor("END")) return false;
  }
}

bool LineReader::ReadInt(int32_t& value) {
  while (pos_ < text_.size() && IsWhite(text_[pos_])) ++pos_;
  std::size_t p = pos_;
  bool negative = false;
  if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
  if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) {
    value = 0;
    return false;
  }
  int64_t v = 0;
  bool overflow = false;
  while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
    if (!overflow) {
      v = v * 10 + (text_[p] - '0');
      if (v > int64_t{INT32_MAX} + 1) overflow = true;
    }
    ++p;
  }
  pos_ = p;
  if (negative) v = -v;
  if (overflow || v > INT32_MAX || v < INT32_MIN) {
    value = v < 0 ? INT32_MIN : INT32_MAX;
    return false;
  }
  value = static_cast<int32_t>(v);
  return true;
}

bool LineReader::ReadInts(std::initializer_list<int32_t*> fields) {
  for (int32_t* f : fields)
    if (!ReadInt(*f)) return false;
  return true;
}

void LineReader::SkipRestOfLine() {
  while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  if (pos_ < text_.size()) ++pos_;
}

bool ParseStatistics(std::string_view text, const std::string& playerName, Statistics& stats) {
  LineReader r(text);
  if (r.ScanFor("deaths")) {
    stats.playTimeText.clear();
    r.ReadInts({&stats.singleGames, &stats.multiGames});
    r.SkipRestOfLine();
    std::string line;
    r.ReadLine(line);
    stats.playTimeText += line + "hr ";
    r.ReadLine(line);
    stats.playTimeText += line + "min ";
    r.ReadLine(line);  // the seconds are not shown
  }
  // Only the first line of each record is a name.
  return r.ScanFor("saves") && r.FindSavedGame(StorableLine(playerName));
}

namespace {

// The text line by line without its empty lines, the `count` lines after the first line equal to
// `heading` replaced by `block` (whole lines). Later lines equal to the heading are left alone:
// they are a player's name or a saved game's skill.
std::string ReplaceAfterFirstHeading(std::string_view text, const std::string& heading, int count,
                                     const std::string& block) {
  LineReader r(text);
  std::string out, line, dropped;
  bool replaced = false;
  while (r.ReadLine(line)) {
    if (line.empty()) continue;
    out += line;
    out += '\n';
    if (!replaced && line == heading) {
      for (int i = 0; i < count; ++i) r.ReadLine(dropped);
      out += block;
      replaced = true;
    }
  }
  return out;
}

}  // namespace

std::string RewriteGameCounters(std::string_view text, int32_t singleGames, int32_t multiGames) {
  // Only the first "deaths" is the statistics heading; a player of that name is left alone.
  return ReplaceAfterFirstHeading(
      text, "deaths", 2, std::to_string(singleGames) + "\n" + std::to_string(multiGames) + "\n");
}

std::string AddPlayTimeText(std::string_view text, int hours, int minutes, int seconds) {
  LineReader r(text);
  std::string line;
  r.ReadLine(line);  // taken as the heading without looking at it
  int32_t single = 0, multi = 0, h = 0, m = 0, s = 0;
  r.ReadInts({&single, &multi, &h, &m, &s});
  r.SkipRestOfLine();

  int64_t hh = int64_t{h} + hours, mm = int64_t{m} + minutes, ss = int64_t{s} + seconds;
  if (ss >= 60) {
    ss = 0;  // the excess seconds are lost: 59 min 50 s + 20 s is 1 h 0 min 0 s
    ++mm;
  }
  if (mm >= 60) {
    mm = 0;
    ++hh;
  }

  std::string out = "deaths\n";
  for (int64_t v : {int64_t{single}, int64_t{multi}, hh, mm, ss})
    out += std::to_string(Clamp32(v)) + "\n";
  const bool endsWithLineFeed = !text.empty() && text.back() == '\n';
  while (r.ReadLine(line)) {
    out += line;
    if (!r.AtEnd() || endsWithLineFeed) out += '\n';
  }
  return out;
}

bool ParseSkillBlock(std::string_view text, const std::string& skill, HighscoreTable& table) {
  LineReader r(text);
  if (!r.ScanFor(skill)) return false;
  r.ReadLine(table.name1);
  r.ReadLine(table.message);
  r.ReadLine(table.name2);
  r.ReadLine(table.name3);
  r.ReadInts({&table.score1, &table.score2, &table.score3});
  return true;
}

std::string RewriteSkillBlock(std::string_view text, const std::string& skill,
                              const HighscoreTable& table) {
  std::string block;
  for (const std::string* v : {&table.name1, &table.message, &table.name2, &table.name3})
    block += StorableName(*v) + "\n";
  for (int32_t v : {table.score1, table.score2, table.score3}) block += std::to_string(v) + "\n";
  return ReplaceAfterFirstHeading(text, skill, 7, block);
}

std::string WithClosedLines(std::string_view text) {
  LineReader r(text);
  std::string out, line;
  while (r.ReadLine(line)) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace gv::records
