// The state visit behind the hash and the log text.
#include "game/net/StateHash.h"

#include <cstdio>
#include <string>

namespace gv::net {

namespace {

// Calls f(name, i, j, value) for every value of the state; value is an integer or a string.
template <class F>
void VisitState(const Game& g, uint32_t randomState, const LockstepTimers& timers, F&& f) {
  f("random", 0, 0, static_cast<int64_t>(randomState));
  timers.Visit(f);
  VisitStateValues(
      g, [&f](const std::string& name, int i, int j, const auto& v) { f(name.c_str(), i, j, v); });
}

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  void operator()(const char*, int, int, int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  void operator()(const char*, int, int, const std::string& v) {
    for (char c : v) Byte(static_cast<uint8_t>(c));
    Byte(0);
  }
};

struct Texter {
  std::string out;
  void Name(const char* name, int i, int j) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s[%d][%d] ", name, i, j);
    out += buf;
  }
  void operator()(const char* name, int i, int j, int64_t v) {
    Name(name, i, j);
    out += std::to_string(v) + "\n";
  }
  void operator()(const char* name, int i, int j, const std::string& v) {
    Name(name, i, j);
    out += "\"" + v + "\"\n";
  }
};

// Hands every value to `sink` as a string or as a 64-bit number, whatever its field's type.
template <class Sink>
void VisitValues(const Game& game, uint32_t randomState, const LockstepTimers& timers, Sink& sink) {
  VisitState(game, randomState, timers, [&sink](const char* n, int i, int j, const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
      sink(n, i, j, v);
    else
      sink(n, i, j, static_cast<int64_t>(v));
  });
}

}  // namespace

uint64_t StateHash(const Game& game, uint32_t randomState, const LockstepTimers& timers) {
  Hasher h;
  VisitValues(game, randomState, timers, h);
  return h.h;
}

std::string StateText(const Game& game, uint32_t randomState, const LockstepTimers& timers) {
  Texter t;
  VisitValues(game, randomState, timers, t);
  return t.out;
}

}  // namespace gv::net
