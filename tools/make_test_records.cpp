// make_test_records: writes and reads records files the way the game does, for the end-to-end
// tests, which need a table that a given score can enter and a way to look inside the scrambled
// file.
//
//   make_test_records --table FILE SKILL NAME1 MESSAGE NAME2 NAME3 SCORE1 SCORE2 SCORE3
//       rewrites the block of SKILL in FILE with the table given, as the game's highscore rules
//       would; without FILE the first-use records are the starting point
//   make_test_records --dump FILE
//       prints the plain text of FILE (unscrambled, noise dropped)
//
// Exit code 0 on success, 1 when FILE cannot be read or written, 2 on bad arguments.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/records/RecordsText.h"
#include "game/sim/HighscoreTable.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"

namespace {

using namespace gv;

int Usage() {
  std::fprintf(stderr,
               "usage: make_test_records --table FILE SKILL NAME1 MESSAGE NAME2 NAME3 S1 S2 S3\n"
               "       make_test_records --dump FILE\n");
  return 2;
}

bool ParseScore(const char* text, int32_t& value) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int Dump(const std::string& file) {
  const auto bytes = ReadBinaryFile(file);
  if (!bytes) {
    std::fprintf(stderr, "make_test_records: cannot read %s\n", file.c_str());
    return 1;
  }
  const std::string text = records::Unscramble(*bytes);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int WriteTable(char** arg) {
  const std::string file = arg[0], skill = arg[1];
  HighscoreTable table;
  table.name1 = arg[2];
  table.message = arg[3];
  table.name2 = arg[4];
  table.name3 = arg[5];
  if (!ParseScore(arg[6], table.score1) || !ParseScore(arg[7], table.score2) ||
      !ParseScore(arg[8], table.score3))
    return Usage();
  const auto stored = ReadBinaryFile(file);
  const std::string before = stored ? records::Unscramble(*stored) : records::FreshRecordsText();
  const std::string text = records::RewriteSkillBlock(before, skill, table);
  CRandom random;
  random.Seed(static_cast<uint32_t>(std::time(nullptr)));
  if (!WriteBinaryFile(file, records::Scramble(text, random))) {
    std::fprintf(stderr, "make_test_records: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--dump" && argc == 3) return Dump(argv[2]);
  if (mode == "--table" && argc == 11) return WriteTable(argv + 2);
  return Usage();
}
