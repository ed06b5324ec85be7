// The platform boundary: everything the game asks of the desktop goes through these interfaces.
// The game's rules reach the desktop only through them; of the platform they otherwise use only its
// plain helpers (key codes, text files). The GTK/SDL side (platform/gtk/) implements them for real
// and tests/support/ implements them with recording fakes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace gv {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Blue text on black in a shade that reads at arm's length: the blue worm's own blue, a little
// lighter (pure blue, 0, 0, 255, is hardly lighter than the black under it).
inline constexpr Rgb kReadableBlue{64, 112, 255};

// The arena window's drawing surface. Positions are pixels of the arena (640 x 464 normal,
// 800 x 560 large); anything drawn outside is clipped.
class Screen {
 public:
  virtual ~Screen() = default;
  // Copies the whole picture `id` with its top-left corner at (x, y). Called by every arena drawing
  // operation, the picture screens and the demo.
  virtual void DrawPicture(int id, int x, int y) = 0;
  // Copies the w x h area at the top-left of picture `id` (insects are 16 x 16 parts of 21 x 21
  // ants).
  virtual void DrawPicturePart(int id, int x, int y, int w, int h) = 0;
  // Draws picture `id` stretched to fill w x h at (x, y).
  virtual void DrawPictureStretched(int id, int x, int y, int w, int h) = 0;
  // Draws `text` in the small fixed font (about 16 pixels high) with its top-left at (x, y).
  // `opaque` fills the text's box with `background` first; otherwise the background shows through.
  virtual void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                        Rgb background) = 0;
  // The same in the large bold figures of the countdown (about 32 pixels high), on a screen that
  // has them; the small font on one that has not.
  virtual void DrawLargeText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                             Rgb background) {
    DrawText(x, y, text, colour, opaque, background);
  }
  // Asks for the whole window to be repainted from scratch (the paint handler redraws the arena).
  virtual void Invalidate() = 0;
};

// The simple sound service. `cue` is a game cue name such as "sound\\mk\\fatality"; it resolves to
// the file sound/mk/fatality.wav under the working directory.
class Sound {
 public:
  virtual ~Sound() = default;
  // Asynchronous play returns at once and cuts off whatever is playing; synchronous play returns
  // when the sound has ended. A missing file or no audio device plays nothing, silently.
  virtual void Play(const std::string& cue, bool synchronous) = 0;
};

enum class MsgIcon { None, Stop, Exclamation, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// Modal message boxes, owned by the current top window.
class Ui {
 public:
  virtual ~Ui() = default;
  // Shows the box and returns the button pressed. Runs a nested loop: timers keep firing.
  virtual MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                               MsgButtons buttons) = 0;
};

// Window timers of the main game window. A running timer calls the game's OnTimer(id) every
// `periodMs`, also inside nested modal loops. Setting a running timer again restarts it.
class Timers {
 public:
  virtual ~Timers() = default;
  virtual void SetTimer(int id, int periodMs) = 0;
  virtual void KillTimer(int id) = 0;
};

// Thrown by fake platforms in place of ending the process, so tests can assert on the exit code.
struct ProcessExit {
  int code;
};

class System {
 public:
  virtual ~System() = default;
  // Ends the process with `code` through EndProcess. Never returns: the one place that makes sure.
  [[noreturn]] void Exit(int code) {
    EndProcess(code);
    std::abort();  // an EndProcess that came back
  }
  // How this platform ends the process; the test fake throws ProcessExit instead.
  virtual void EndProcess(int code) = 0;
  // The logged-on user's name, empty when there is none.
  virtual std::string UserName() = 0;
  // Starts the program file `path` (relative to the working directory) with the working directory
  // as its own; returns false when it could not be started.
  virtual bool StartProgram(const std::string& path) = 0;
  // Moves the mouse pointer to screen position (x, y). Called at every level start.
  virtual void SetCursorPos(int x, int y) = 0;
  // Blocks for `ms` milliseconds; the game stands still meanwhile.
  virtual void Sleep(int ms) = 0;
  // Seconds since the epoch: seeds the random generator at start-up.
  virtual int64_t Now() = 0;
};

// The game's one random generator, a rand() of values 0..32767, so any run can be replayed from
// its seed. Tests script the draws.
class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(uint32_t seed) = 0;
  // Next value in 0..32767.
  virtual int Next() = 0;
  // Where the sequence stands: Seed(State()) goes on from here (a replay starts from it).
  virtual uint32_t State() const = 0;
};

// What the game plays with: x = x * 214013 + 2531011, bits 16..30 of x.
class CRandom final : public Random {
 public:
  void Seed(uint32_t seed) override { state_ = seed; }
  int Next() override {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fff);
  }
  // Where the sequence stands: a network match compares it between machines.
  uint32_t State() const override { return state_; }

 private:
  uint32_t state_ = 1;
};

// Every platform service the game uses, handed to the game object at construction.
struct Platform {
  Screen& screen;
  Sound& sound;
  Ui& ui;
  Timers& timers;
  System& system;
  Random& random;
};

}  // namespace gv
