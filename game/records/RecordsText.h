// The records file as text and bytes: scrambling, the line reader, the first-use content and every
// reading and rewriting rule of the statistics and skill blocks. No file is touched in here, so the
// tests feed these functions inline strings; RecordsStore.cpp does the file access around them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/sim/HighscoreTable.h"
#include "platform/Platform.h"

namespace gv::records {

// Room of the line buffer every reader uses: longer lines are read as several lines.
constexpr std::size_t kLineRoom = 199;

// One byte through the scrambling and the unscrambling table.
unsigned char ScrambleByte(unsigned char plain);
unsigned char UnscrambleByte(unsigned char stored);
// The three values the scrambler sprinkles in and the unscrambler drops.
bool IsNoise(unsigned char plain);

// Plain text (the working copy as read in text mode) to the bytes of the records file: each
// character through the table, "\n" as CR LF, and after each character a noise byte with
// probability 1/2 (0xFE 1/12, 0x7F 2/12, 0x81 3/12), drawn from `random`.
std::string Scramble(std::string_view plainText, Random& random);
// The bytes of the records file back to plain text: text-mode reading (CR LF is one line feed,
// byte 26 ends the data), each byte through the table, noise dropped.
std::string Unscramble(std::string_view storedBytes);

// What a fresh records file holds, before scrambling: statistics at zero, three skill blocks with
// the credit lines, and "saves" without a line feed.
std::string FreshRecordsText();

// A value brought into a form the line format can hold: line breaks and other control characters
// become spaces; a byte beyond plain ASCII that would not come back from the records file as
// itself becomes '?' (a UTF-8 character one '?' for all its bytes), while the bytes that do come
// back, such as the 0xDC (capital U umlaut) of a Windows-1252 name, stay as they are;
// the result is cut to one line's room without splitting a character, and an empty value becomes
// one space so that the rewriters, which drop empty lines, cannot shift the lines after it.
std::string StorableLine(std::string_view value);

// A name or message of a highscore table as it is stored: the storable line, with one space after
// it when it would read as one of the headings the readers look for ("deaths", "easy", "normal",
// "hard", "saves"), so that no name a player types can move a block or the saves.
std::string StorableName(std::string_view value);

// Reads the working copy's text: lines of at most 199 characters with their line feed consumed,
// integers after skipping white space (line feeds included).
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // The reader only looks at the text: it must outlive the reader.
  explicit LineReader(std::string&&) = delete;
  explicit LineReader(const char* text) : text_(text) {}

  // The next line without its line feed; false at the end of the data.
  bool ReadLine(std::string& line);
  // Reads lines until one equals `heading` exactly; false when the data ends first.
  bool ScanFor(std::string_view heading);
  // A decimal integer after white space. A field that holds no number reads as 0 and gives false.
  bool ReadInt(int32_t& value);
  // Reads integers in order and stops at the first that fails; the fields after it are untouched.
  bool ReadInts(std::initializer_list<int32_t*> fields);
  // Drops everything up to and including the next line feed.
  void SkipRestOfLine();
  // In the saves section (after the "saves" line): skips saved-game records until one stands
  // under `name` and reads its name line; false when the data ends first. Only a record's first
  // line is a name: a line inside another record (a number, a direction, its "END") never is, and
  // empty lines between records are passed over.
  bool FindSavedGame(std::string_view name);
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// What the main menu reads from the statistics: the two counters and the play time as text.
struct Statistics {
  int32_t singleGames = 0;
  int32_t multiGames = 0;
  std::string playTimeText;  // "2hr 5min ", empty until read
};

// Fills `stats` from the statistics section (left as it was without a "deaths" line) and tells
// whether a saved game stands under `playerName` after "saves".
bool ParseStatistics(std::string_view text, const std::string& playerName, Statistics& stats);

// The text with lines 2 and 3 of the statistics section replaced by the two counters. Empty lines
// are dropped and every line ends in a line feed.
std::string RewriteGameCounters(std::string_view text, int32_t singleGames, int32_t multiGames);

// The text with the play clock added to the stored play time. Seconds of 60 or more become 0 and
// carry one minute (the excess is not kept); then minutes of 60 or more carry one hour the same
// way. Empty lines stay; a last line without a line feed stays without one.
std::string AddPlayTimeText(std::string_view text, int hours, int minutes, int seconds);

// Reads the block of `skill` into `table`: true when its heading was found (the table then holds
// what the block holds; a score that is no number stops the score reading there).
bool ParseSkillBlock(std::string_view text, const std::string& skill, HighscoreTable& table);

// The text with the seven lines after the block heading of `skill` replaced by `table`. Only the
// first heading line counts, the same one the reader finds, so a saved game further down whose
// skill line equals the heading is left alone. Empty lines are dropped; every line ends in a line
// feed. Without the heading the lines come back unchanged apart from that.
std::string RewriteSkillBlock(std::string_view text, const std::string& skill,
                              const HighscoreTable& table);

// Every line of the text followed by a line feed; empty lines stay, a last line without a line
// feed gets one (the boss key appends its record after this).
std::string WithClosedLines(std::string_view text);

}  // namespace gv::records
