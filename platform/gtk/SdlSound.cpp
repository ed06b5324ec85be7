// SDL2 playback through the audio queue: a cue replaces whatever is queued; a synchronous cue waits
// until the queue and the device's last buffer have played out.
#include "platform/gtk/SdlSound.h"

#include <SDL.h>
#include <dlfcn.h>
#include <malloc.h>
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace gv::gtk {
namespace {

// SDL2 itself is loaded at the first cue, not with the program: it brings two dozen libraries
// (sound servers, codecs) whose loading would hold up the splash at start-up. It is let go again
// with the device after a silence: a game without sound for a while carries none of it, and the
// next cue loads it again in a few milliseconds.
struct SdlLibrary {
#define GV_SDL_FUNCTIONS(X)                                                                      \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(Quit) X(OpenAudioDevice) X(CloseAudioDevice)    \
  X(PauseAudioDevice) X(QueueAudio) X(ClearQueuedAudio) X(GetQueuedAudioSize) X(RWFromFile)       \
  X(LoadWAV_RW) X(FreeWAV) X(BuildAudioCVT) X(ConvertAudio) X(GetTicks) X(Delay)
#define GV_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  GV_SDL_FUNCTIONS(GV_SDL_POINTER)
#undef GV_SDL_POINTER

  void* handle = nullptr;
  bool loaded = false;
  int users = 0;  // sound services with the audio subsystem up

  // Loads SDL for one more user.
  bool Acquire() {
    if (!loaded && !Load()) {
      Unload();
      return false;
    }
    ++users;
    return true;
  }

  // The last user gone, SDL goes too.
  void Release() {
    if (--users == 0) Unload();
  }

  bool Load() {
    handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    bool complete = true;
#define GV_SDL_RESOLVE(name)                                               \
  name = reinterpret_cast<decltype(name)>(dlsym(handle, "SDL_" #name)); \
  complete = complete && name != nullptr;
    GV_SDL_FUNCTIONS(GV_SDL_RESOLVE)
#undef GV_SDL_RESOLVE
    loaded = complete;
    return complete;
  }

  void Unload() {
    if (!handle) return;
    if (loaded) Quit();
    dlclose(handle);
    *this = SdlLibrary{};
  }
#undef GV_SDL_FUNCTIONS

  static constexpr const char* kLibrary = "libSDL2-2.0.so.0";
};
SdlLibrary& Sdl() {
  static SdlLibrary sdl;
  return sdl;
}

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
  SdlLibrary& sdl = Sdl();
  if (state_ == State::Open) return true;
  if (state_ == State::Unavailable) return false;
  // Without a device the game runs silent, and SDL is not kept for nothing.
  if (!subsystem_) {
    if (!sdl.Acquire()) {
      state_ = State::Unavailable;
      return false;
    }
    // The game ends itself; SDL must not turn Ctrl+C or a kill into an event nobody reads.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      sdl.Release();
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
  device_ = sdl.OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Release();
    state_ = State::Unavailable;
    return false;
  }
  frequency_ = have.freq;
  bufferFrames_ = have.samples;
  bytesPerSecond_ = have.freq * have.channels * static_cast<int>(SDL_AUDIO_BITSIZE(have.format) / 8);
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
  SdlLibrary& sdl = Sdl();
  if (held.device) sdl.CloseAudioDevice(held.device);
  if (!held.subsystem) return;
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
  sdl.Release();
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
    // SDL's and the sound server's threads are gone; the heap they worked in goes back too.
    malloc_trim(0);
  };
  try {
    closer_ = std::thread(release);
  } catch (const std::system_error&) {
    release();
  }
}

bool SdlSound::LibraryLoaded() {
  void* library = dlopen(SdlLibrary::kLibrary, RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

const std::vector<uint8_t>* SdlSound::Decoded(const std::string& file) {
  SdlLibrary& sdl = Sdl();
  auto found = cache_.find(file);
  if (found != cache_.end()) return found->second.empty() ? nullptr : &found->second;
  std::vector<uint8_t>& pcm = cache_[file];
  SDL_AudioSpec source{};  // the file's own format
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!sdl.LoadWAV_RW(sdl.RWFromFile(file.c_str(), "rb"), 1, &source, &data, &length)) return nullptr;
  SDL_AudioCVT cvt{};
  const int built = sdl.BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_S16SYS,
                                      kChannels, kFrequency);
  if (built < 0) {
    sdl.FreeWAV(data);
    return nullptr;
  }
  if (built == 0) {
    pcm.assign(data, data + length);
  } else {
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (sdl.ConvertAudio(&cvt) == 0) pcm.assign(work.begin(), work.begin() + cvt.len_cvt);
  }
  sdl.FreeWAV(data);
  // Whole frames only: a stray odd byte would shift every later sample.
  pcm.resize(pcm.size() - pcm.size() % (kChannels * 2));
  return pcm.empty() ? nullptr : &pcm;
}

void SdlSound::Play(const std::string& cue, bool synchronous) {
  FinishClosing();
  std::lock_guard<std::mutex> lock(SdlLock());
  SdlLibrary& sdl = Sdl();
  if (!Open()) return;
  const std::vector<uint8_t>* pcm = Decoded(FileOf(cue));
  if (!pcm) {
    // Nothing to play: the device still closes after its silence.
    if (!idleSource_) CloseWhenIdle(idleCloseMs_);
    return;
  }
  sdl.ClearQueuedAudio(device_);
  sdl.QueueAudio(device_, pcm->data(), static_cast<Uint32>(pcm->size()));
  sdl.PauseAudioDevice(device_, 0);
  const Uint32 lengthMs = static_cast<Uint32>(pcm->size() * 1000 / bytesPerSecond_);
  if (!synchronous) {
    CloseWhenIdle(lengthMs + idleCloseMs_);
    return;
  }
  // Wait for the queue to empty, then for the device's last buffer; never longer than the sound
  // itself plus a second, should the device stall.
  const Uint32 limit = sdl.GetTicks() + lengthMs + 1000;
  while (sdl.GetQueuedAudioSize(device_) > 0 && !SDL_TICKS_PASSED(sdl.GetTicks(), limit)) sdl.Delay(5);
  sdl.Delay(static_cast<Uint32>(bufferFrames_ * 1000 / std::max(frequency_, 1)) + 10);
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
    if (sound->state_ == State::Open && Sdl().GetQueuedAudioSize(sound->device_) > 0) return G_SOURCE_CONTINUE;
  }
  sound->idleSource_ = 0;
  sound->ReleaseInBackground();
  return G_SOURCE_REMOVE;
}

}  // namespace gv::gtk
