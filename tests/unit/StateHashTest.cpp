// The state the machines of a network match compare: every field of the game's records is in its
// record's list, a change to any value the lists name changes the hash, and the report's text
// names each of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/net/StateHash.h"
#include "game/shell/HeadlessNetMachine.h"
#include "platform/LoopbackTransport.h"

namespace gv::net {
namespace {

// Converts to anything: how many of these a record takes in braces is how many fields it has.
struct AnyField {
  template <class T>
  operator T() const;  // never called: only counted
};

template <class T, class... A>
constexpr size_t FieldCount() {
  if constexpr (requires { T{A{}..., AnyField{}}; })
    return FieldCount<T, A..., AnyField>();
  else
    return sizeof...(A);
}

template <class T>
size_t Listed() {
  T record{};
  size_t n = 0;
  VisitFields(record, [&n](const char*, auto&) { ++n; });
  return n;
}

TEST(StateHash, EveryFieldOfEveryRecordIsInItsList) {
  EXPECT_EQ(FieldCount<Point>(), Listed<Point>());
  EXPECT_EQ(FieldCount<Cell>(), Listed<Cell>());
  EXPECT_EQ(FieldCount<Insect>(), Listed<Insect>());
  EXPECT_EQ(FieldCount<Worm>(), Listed<Worm>());
  EXPECT_EQ(FieldCount<GameSettings>(), Listed<GameSettings>());
  EXPECT_EQ(FieldCount<MatchState>(), Listed<MatchState>());
}

// One value moved by one, or a string grown by a character, and back.
template <class V>
void Nudge(V& v, int by) {
  if constexpr (std::is_same_v<V, std::string>) {
    if (by > 0)
      v += '#';
    else
      v.pop_back();
  } else if constexpr (std::is_enum_v<V>) {
    v = static_cast<V>(static_cast<int>(v) + by);
  } else {
    v = static_cast<V>(v + by);
  }
}

// Every field the lists name, by its own way down (the far end of a list, a grid, the worms), so
// that a walk of the state that left any out would be caught.
using Nudger = std::function<void(int)>;
template <class V>
void Collect(const std::string& path, V& v, std::vector<std::pair<std::string, Nudger>>& out) {
  using T = std::remove_const_t<V>;
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>)
    out.emplace_back(path, [&v](int by) { Nudge(v, by); });
  else if constexpr (requires { v.Count(); })
    Collect(path, v[v.Count() - 1], out);
  else if constexpr (requires { v.back(); })
    Collect(path, v.back(), out);
  else
    VisitFields(v, [&](const char* field, auto& x) { Collect(path + "." + field, x, out); });
}

TEST(StateHash, AChangeToAnyListedValueChangesTheHashAndTheReportNamesIt) {
  LoopbackNetwork net;
  LoopbackTransport transport(net, "solo");
  HeadlessNetMachine m(transport, [] { return int64_t{0}; });
  Game& game = m.game();
  game.settings.levels.Resize(3);
  m.timers.SetTimer(Game::kStepTimer, 50);
  const uint64_t base = StateHash(game, 7, m.timers);
  const std::string text = StateText(game, 7, m.timers);

  std::vector<std::pair<std::string, Nudger>> fields;
  Game::VisitState(game, [&](const char* name, auto& field) { Collect(name, field, fields); });
  ASSERT_GT(fields.size(), 60u);
  for (const auto& [name, nudge] : fields) {
    nudge(+1);
    EXPECT_NE(StateHash(game, 7, m.timers), base) << name << " is not in the hash";
    nudge(-1);
    EXPECT_NE(text.find(name + "["), std::string::npos) << name << " is not in the report";
  }
  EXPECT_EQ(StateHash(game, 7, m.timers), base);
  // The generator and the step clock, which live outside the game.
  EXPECT_NE(StateHash(game, 8, m.timers), base);
  m.timers.Advance();
  EXPECT_NE(StateHash(game, 7, m.timers), base);
}

}  // namespace
}  // namespace gv::net
