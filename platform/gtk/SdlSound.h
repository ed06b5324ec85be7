// The sound service on SDL2 audio: cue "sound\\mk\\fatality" plays sound/mk/fatality.wav from the
// working directory. SDL's audio starts at the first cue, never earlier. A device that has had
// nothing to play for a few seconds is closed (its thread wakes every buffer even in silence, which
// would keep a paused game busy), on a thread of its own; the next cue opens it again.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"

namespace gv::gtk {

class SdlSound final : public Sound {
 public:
  // `idleCloseMs`: how long the device stays open once its queue has played out.
  explicit SdlSound(unsigned idleCloseMs = 3000) : idleCloseMs_(idleCloseMs) {}
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Play(const std::string& cue, bool synchronous) override;

  // The volume, 0 to 100 percent, for the cues queued from now on (a cue keeps the level it began
  // with, so a change never jumps inside a sound). Switched off, the cue that plays stops, and no
  // device is opened until the sound is switched on again.
  void SetVolume(int percent);
  void SetSoundOn(bool on);
  bool SoundOn() const { return soundOn_; }

  // 16-bit samples at `percent` of their level.
  static std::vector<uint8_t> Scaled(const std::vector<uint8_t>& pcm, int percent);

  // Stops and closes the device (lets a disk-writing driver finish its file) and stops SDL's audio.
  // Play opens them again.
  void Shutdown();

  // True while SDL's audio is up (from a cue until the silence after it, as long as any service
  // has it).
  static bool AudioUp();

  // True while the device is open (from a cue until the silence after it).
  bool DeviceOpen() const { return state_ == State::Open; }

  // The file a cue names: backslashes become slashes, ".wav" is appended.
  static std::string FileOf(const std::string& cue);

 private:
  bool Open();
  const std::vector<uint8_t>* Decoded(const std::string& file);
  // What this service holds of SDL: the open device (0: none) and the audio subsystem.
  struct Held {
    uint32_t device;
    bool subsystem;
  };
  // Hands over what the service holds, leaving it closed; LetGo closes and lets go of it.
  Held TakeHeld();
  static void LetGo(Held held);
  // Closes the device and lets SDL go: at once, or on a thread of its own.
  void Release();
  void ReleaseInBackground();
  void FinishClosing();
  // Shuts down `delayMs` after the queue has played out, unless another cue comes first.
  void CloseWhenIdle(unsigned delayMs);
  static int OnIdleCheck(void* self);

  enum class State { Closed, Open, Unavailable } state_ = State::Closed;
  uint32_t device_ = 0;
  int bytesPerSecond_ = 0;
  int bufferFrames_ = 0, frequency_ = 0;
  unsigned idleCloseMs_;
  int volume_ = 100;
  bool soundOn_ = true;
  std::vector<uint8_t> scaled_;  // the cue at the volume, when below 100 %
  bool subsystem_ = false;       // SDL's audio subsystem is up for this service
  unsigned idleSource_ = 0;      // the GLib timeout that closes the device
  std::map<std::string, std::vector<uint8_t>> cache_;  // empty: missing or unreadable
  std::thread closer_;                                 // the device closing after a silence
};

}  // namespace gv::gtk
