// The whole state of a game as the machines of a network match compare it: the random generator,
// the step clock, and every value the game's records list (Game::VisitState and the records'
// VisitFields, beside the records themselves). One walk over them feeds the hash sent every 20
// steps and the text written to the report when two machines differ.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "game/net/LockstepTimers.h"
#include "game/sim/Game.h"

namespace gv::net {

// Walks a value down to its plain values: f(name, i, j, value) with value a number or a string
// (a reference, const when the state is). Worms are indexed by i (1..4), a list's items by j, a
// grid's cells by column and row; a record's fields add ".field" to the name.
template <class F>
struct StateWalker {
  F& f;
  template <class V>
  void operator()(const std::string& name, int i, int j, V& v) const {
    using T = std::remove_const_t<V>;
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
      f(name, i, j, v);
    } else if constexpr (requires { v.Count(); }) {  // the level list
      for (int k = 0; k < v.Count(); ++k) (*this)(name, i, k, v[k]);
    } else if constexpr (requires { typename T::element_type; }) {  // the worms
      for (size_t k = 0; k < v.size(); ++k) (*this)(name, static_cast<int>(k) + 1, j, v[k]);
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
      using Item = std::remove_cvref_t<decltype(v[0])>;
      if constexpr (requires { std::tuple_size<Item>::value; }) {  // a grid: [column][row]
        for (size_t c = 0; c < v.size(); ++c)
          for (size_t r = 0; r < v[c].size(); ++r)
            (*this)(name, static_cast<int>(c), static_cast<int>(r), v[c][r]);
      } else {
        for (size_t k = 0; k < v.size(); ++k) (*this)(name, i, static_cast<int>(k), v[k]);
      }
    } else {
      VisitFields(v, [&](const char* field, auto& x) { (*this)(name + "." + field, i, j, x); });
    }
  }
};

// Every plain value of the game's state, as StateWalker hands them on.
template <class G, class F>
void VisitStateValues(G& game, F&& f) {
  StateWalker<F> walk{f};
  G::VisitState(game, [&](const char* name, auto& field) { walk(name, 0, 0, field); });
}

// FNV-1a over the state's values, in a fixed order.
uint64_t StateHash(const Game& game, uint32_t randomState, const LockstepTimers& timers);
// The same values as text, one "name[i][j] value" a line.
std::string StateText(const Game& game, uint32_t randomState, const LockstepTimers& timers);

}  // namespace gv::net
