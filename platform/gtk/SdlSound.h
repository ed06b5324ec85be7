// The sound service on SDL2 audio: cue "sound\\mk\\fatality" plays sound/mk/fatality.wav from the
// working directory. The audio subsystem starts at the first cue, never earlier.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace gv::gtk {

class SdlSound final : public Sound {
 public:
  SdlSound() = default;
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  void Play(const std::string& cue, bool synchronous) override;

  // Stops and closes the device (lets a disk-writing driver finish its file). Play reopens it.
  void Shutdown();

  // The file a cue names: backslashes become slashes, ".wav" is appended.
  static std::string FileOf(const std::string& cue);

 private:
  bool Open();
  const std::vector<uint8_t>* Decoded(const std::string& file);

  enum class State { Closed, Open, Unavailable } state_ = State::Closed;
  uint32_t device_ = 0;
  int bytesPerSecond_ = 0;
  int bufferFrames_ = 0, frequency_ = 0;
  std::map<std::string, std::vector<uint8_t>> cache_;  // empty: missing or unreadable
};

}  // namespace gv::gtk
