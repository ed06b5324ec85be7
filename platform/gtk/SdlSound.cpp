// SDL2 playback through the audio queue: a cue replaces whatever is queued; a synchronous cue waits
// until the queue and the device's last buffer have played out.
#include "platform/gtk/SdlSound.h"

#include <SDL.h>
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace gv::gtk {
namespace {

// Held around every use of SDL: a closing device may be finishing on its own thread.
std::mutex& SdlLock() {
  static std::mutex lock;
  return lock;
}

// The game's sounds are 22050 Hz mono: played in that format they need no conversion and their
// decoded copies stay small. SDL converts for the hardware.
constexpr int kFrequency = 22050;
constexpr int kChannels = 1;
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

SdlSound::~SdlSound() { Shutdown(); }

void SdlSound::FinishClosing() {
  if (closer_.joinable()) closer_.join();
}

std::string SdlSound::FileOf(const std::string& cue) {
  std::string file = cue;
  std::replace(file.begin(), file.end(), '\\', '/');
  return file + ".wav";
}

bool SdlSound::Open() {
  if (state_ == State::Open) return true;
  if (state_ == State::Unavailable) return false;
  // Without a device the game runs silent, and SDL is not kept for nothing.
  if (!subsystem_) {
    // The game ends itself; SDL must not turn Ctrl+C or a kill into an event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      state_ = State::Unavailable;
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, and our buffers stay in one
  // known format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Release();
    state_ = State::Unavailable;
    return false;
  }
  frequency_ = have.freq;
  bufferFrames_ = have.samples;
  bytesPerSecond_ =
      have.freq * have.channels * static_cast<int>(SDL_AUDIO_BITSIZE(have.format) / 8);
  state_ = State::Open;
  return true;
}

void SdlSound::Shutdown() {
  FinishClosing();
  std::lock_guard<std::mutex> lock(SdlLock());
  Release();
}

SdlSound::Held SdlSound::TakeHeld() {
  if (idleSource_) g_source_remove(idleSource_);
  idleSource_ = 0;
  const Held held{state_ == State::Open ? device_ : 0, subsystem_};
  if (state_ == State::Open) state_ = State::Closed;
  device_ = 0;
  subsystem_ = false;
  return held;
}

void SdlSound::LetGo(Held held) {
  if (held.device) SDL_CloseAudioDevice(held.device);
  // SDL counts its users: the subsystem stays up while another service has it.
  if (held.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::Release() { LetGo(TakeHeld()); }

// Closing a device waits for SDL's audio thread to finish its buffer, a tenth of a second and more
// with a sound server: done on a thread of its own, the game does not stop for it. Until it is
// done, the next cue waits (SDL is used by one thread at a time).
void SdlSound::ReleaseInBackground() {
  FinishClosing();
  auto release = [held = TakeHeld()] {
    std::lock_guard<std::mutex> lock(SdlLock());
    LetGo(held);
  };
  try {
    closer_ = std::thread(release);
  } catch (const std::system_error&) {
    release();
  }
}

bool SdlSound::AudioUp() {
  std::lock_guard<std::mutex> lock(SdlLock());
  return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

const std::vector<uint8_t>* SdlSound::Decoded(const std::string& file) {
  auto found = cache_.find(file);
  if (found != cache_.end()) return found->second.empty() ? nullptr : &found->second;
  std::vector<uint8_t>& pcm = cache_[file];
  SDL_AudioSpec source{};  // the file's own format
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &source, &data, &length))
    return nullptr;
  SDL_AudioCVT cvt{};
  const int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                      AUDIO_S16SYS, kChannels, kFrequency);
  if (built < 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  if (built == 0) {
    pcm.assign(data, data + length);
  } else {
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) == 0) pcm.assign(work.begin(), work.begin() + cvt.len_cvt);
  }
  SDL_FreeWAV(data);
  // Whole frames only: a stray odd byte would shift every later sample.
  pcm.resize(pcm.size() - pcm.size() % (kChannels * 2));
  return pcm.empty() ? nullptr : &pcm;
}

std::vector<uint8_t> SdlSound::Scaled(const std::vector<uint8_t>& pcm, int percent) {
  std::vector<uint8_t> out(pcm.size() - pcm.size() % 2);
  const int gain = std::clamp(percent, 0, 100);
  for (size_t i = 0; i < out.size(); i += 2) {
    Sint16 sample = 0;
    std::memcpy(&sample, &pcm[i], 2);
    sample = static_cast<Sint16>(sample * gain / 100);
    std::memcpy(&out[i], &sample, 2);
  }
  return out;
}

void SdlSound::SetVolume(int percent) { volume_ = std::clamp(percent, 0, 100); }

void SdlSound::SetSoundOn(bool on) {
  if (on == soundOn_) return;
  soundOn_ = on;
  if (on) return;
  FinishClosing();
  std::lock_guard<std::mutex> lock(SdlLock());
  if (state_ == State::Open) SDL_ClearQueuedAudio(device_);
  Release();
  if (state_ == State::Unavailable) state_ = State::Closed;
}

void SdlSound::Play(const std::string& cue, bool synchronous) {
  if (!soundOn_) return;
  FinishClosing();
  std::lock_guard<std::mutex> lock(SdlLock());
  if (!Open()) return;
  const std::vector<uint8_t>* pcm = Decoded(FileOf(cue));
  if (pcm && volume_ < 100) {
    scaled_ = Scaled(*pcm, volume_);
    pcm = &scaled_;
  }
  if (!pcm) {
    // Nothing to play: the device still closes after its silence.
    if (!idleSource_) CloseWhenIdle(idleCloseMs_);
    return;
  }
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, pcm->data(), static_cast<Uint32>(pcm->size()));
  SDL_PauseAudioDevice(device_, 0);
  const Uint32 lengthMs = static_cast<Uint32>(pcm->size() * 1000 / bytesPerSecond_);
  if (!synchronous) {
    CloseWhenIdle(lengthMs + idleCloseMs_);
    return;
  }
  // Wait for the queue to empty, then for the device's last buffer; never longer than the sound
  // itself plus a second, should the device stall.
  const Uint32 limit = SDL_GetTicks() + lengthMs + 1000;
  while (SDL_GetQueuedAudioSize(device_) > 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), limit))
    SDL_Delay(5);
  SDL_Delay(static_cast<Uint32>(bufferFrames_ * 1000 / std::max(frequency_, 1)) + 10);
  CloseWhenIdle(idleCloseMs_);
}

void SdlSound::CloseWhenIdle(unsigned delayMs) {
  if (idleSource_) g_source_remove(idleSource_);
  idleSource_ = g_timeout_add(delayMs, &SdlSound::OnIdleCheck, this);
}

int SdlSound::OnIdleCheck(void* self) {
  auto* sound = static_cast<SdlSound*>(self);
  {
    std::lock_guard<std::mutex> lock(SdlLock());
    // Still playing (the device ran late): look again after another pause.
    if (sound->state_ == State::Open && SDL_GetQueuedAudioSize(sound->device_) > 0)
      return G_SOURCE_CONTINUE;
  }
  sound->idleSource_ = 0;
  sound->ReleaseInBackground();
  return G_SOURCE_REMOVE;
}

}  // namespace gv::gtk
