// The sound service on SDL's silent driver: cue names become files, a synchronous cue blocks for
// its length, an asynchronous one returns at once, and a missing file is silently nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gtk/SdlSound.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

using Clock = std::chrono::steady_clock;

// A mono 16-bit WAV of `ms` milliseconds of a square wave.
void WriteWav(const std::string& path, int rate, int ms) {
  const uint32_t samples = static_cast<uint32_t>(rate) * ms / 1000, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + bytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(static_cast<uint32_t>(rate)), u32(static_cast<uint32_t>(rate) * 2),
      u16(2), u16(16);
  out << "data";
  u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

int MsOf(const std::function<void()>& f) {
  const auto start = Clock::now();
  f();
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

class SdlSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    folder = std::filesystem::temp_directory_path() / ("gv-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sound" / "mk");
    WriteWav((folder / "sound" / "mk" / "fight.wav").string(), 22050, 400);
    WriteWav((folder / "sound" / "mk" / "wins.wav").string(), 44100, 300);  // converted on load
    old = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder, old;
};

TEST_F(SdlSoundTest, CueNamesBecomeWavFilesUnderTheWorkingDirectory) {
  EXPECT_EQ(SdlSound::FileOf("sound\\mk\\fatality"), "sound/mk/fatality.wav");
  EXPECT_EQ(SdlSound::FileOf("sound\\worms\\eat1"), "sound/worms/eat1.wav");
}

TEST_F(SdlSoundTest, SynchronousCuesBlockForTheirLengthAndAsynchronousOnesDoNot) {
  SdlSound sound;
  const int sync = MsOf([&] { sound.Play("sound\\mk\\fight", true); });
  EXPECT_GE(sync, 380);
  EXPECT_LT(sync, 1500);
  const int converted = MsOf([&] { sound.Play("sound\\mk\\wins", true); });
  EXPECT_GE(converted, 280) << "a 44.1 kHz file plays for its own length";
  EXPECT_LT(MsOf([&] { sound.Play("sound\\mk\\fight", false); }), 300)
      << "far less than the 400 ms cue";
  // A new cue cuts off the one playing: a synchronous one right after waits only for itself.
  const int cut = MsOf([&] { sound.Play("sound\\mk\\wins", true); });
  EXPECT_LT(cut, 650);
}

TEST_F(SdlSoundTest, AMissingFileOrSoundFolderPlaysNothingAndReturnsAtOnce) {
  SdlSound sound(50);
  EXPECT_LT(MsOf([&] { sound.Play("sound\\mk\\nothing_here", true); }), 300);
  EXPECT_TRUE(gtktest::RunUntil([&] { return !sound.DeviceOpen(); }, 1000))
      << "not left open for nothing";
  std::filesystem::remove_all(folder / "sound");
  EXPECT_LT(MsOf([&] { sound.Play("sound\\mk\\fight", true); }), 600)
      << "decoded before? still fine";
  SdlSound fresh;
  EXPECT_LT(MsOf([&] { fresh.Play("sound\\mk\\fight", true); }), 300);
}

TEST_F(SdlSoundTest, TheDeviceClosesAfterItsSilenceAndTheNextCueOpensItAgain) {
  SdlSound sound(50);
  sound.Play("sound\\mk\\wins", false);
  EXPECT_TRUE(sound.DeviceOpen());
  EXPECT_TRUE(SdlSound::AudioUp());
  // Another cue while the first plays keeps the device open past the first one's silence.
  gtktest::RunFor(200);
  sound.Play("sound\\mk\\fight", false);
  gtktest::RunFor(250);
  EXPECT_TRUE(sound.DeviceOpen()) << "closed while a cue was still playing";
  EXPECT_TRUE(gtktest::RunUntil([&] { return !sound.DeviceOpen(); }, 2000));
  EXPECT_TRUE(gtktest::RunUntil([] { return !SdlSound::AudioUp(); }, 2000))
      << "SDL's audio stops with the device";
  const int sync = MsOf([&] { sound.Play("sound\\mk\\fight", true); });
  EXPECT_GE(sync, 380) << "the reopened device plays the whole cue";
  EXPECT_TRUE(gtktest::RunUntil([&] { return !sound.DeviceOpen(); }, 1000));
  // A cue while the device is still closing waits for it, then plays in full.
  EXPECT_GE(MsOf([&] { sound.Play("sound\\mk\\fight", true); }), 380);
  EXPECT_TRUE(gtktest::RunUntil([&] { return !sound.DeviceOpen(); }, 1000));
  EXPECT_TRUE(gtktest::RunUntil([] { return !SdlSound::AudioUp(); }, 2000));
  // And a third time, with the cues decoded before SDL went.
  sound.Play("sound\\mk\\wins", false);
  EXPECT_TRUE(sound.DeviceOpen());
  EXPECT_TRUE(gtktest::RunUntil([&] { return !sound.DeviceOpen(); }, 2000));
}

TEST_F(SdlSoundTest, SdlStaysWhileAnyServiceHasIt) {
  SdlSound first;
  first.Play("sound\\mk\\fight", false);
  {
    // The silent driver has one device: this one may well get none, and lets go of SDL at once.
    SdlSound second;
    second.Play("sound\\mk\\wins", false);
    second.Shutdown();
  }
  EXPECT_TRUE(SdlSound::AudioUp());
  EXPECT_GE(MsOf([&] { first.Play("sound\\mk\\fight", true); }), 380)
      << "the first one still plays";
  first.Shutdown();
  EXPECT_FALSE(SdlSound::AudioUp());
}

TEST_F(SdlSoundTest, TheVolumeScalesEverySample) {
  const std::vector<int16_t> in{0, 8000, -8000, 32767, -32768, 1};
  std::vector<uint8_t> pcm(in.size() * 2);
  std::memcpy(pcm.data(), in.data(), pcm.size());
  struct Case {
    int percent;
    std::vector<int16_t> out;
  } cases[] = {{100, in},
               {50, {0, 4000, -4000, 16383, -16384, 0}},
               {0, {0, 0, 0, 0, 0, 0}},
               {250, in}};  // beyond 100 % is 100 %
  for (const Case& c : cases) {
    const std::vector<uint8_t> scaled = SdlSound::Scaled(pcm, c.percent);
    std::vector<int16_t> out(scaled.size() / 2);
    std::memcpy(out.data(), scaled.data(), scaled.size());
    EXPECT_EQ(out, c.out) << c.percent;
  }
}

// What reaches the device: SDL's disk driver writes the mix to a file.
TEST_F(SdlSoundTest, TheMixPlaysAtTheVolumeAndSwitchedOffOpensNoDevice) {
  const std::string file = (folder / "mix.raw").string();
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  auto peak = [&](int percent) {
    SdlSound sound;
    sound.SetVolume(percent);
    sound.Play("sound\\mk\\fight", true);
    sound.Shutdown();
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int most = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      int16_t v = 0;
      std::memcpy(&v, &bytes[i], 2);
      most = std::max(most, std::abs(static_cast<int>(v)));
    }
    return most;
  };
  const int full = peak(100), half = peak(50), none = peak(0);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  EXPECT_GT(full, 7000);
  EXPECT_NEAR(half, full / 2, full / 20);
  EXPECT_EQ(none, 0);

  SdlSound sound(50);
  sound.SetSoundOn(false);
  sound.Play("sound\\mk\\fight", true);
  EXPECT_FALSE(sound.DeviceOpen());
  EXPECT_FALSE(SdlSound::AudioUp()) << "switched off, SDL's audio is not even started";
  sound.SetSoundOn(true);
  sound.Play("sound\\mk\\fight", false);
  EXPECT_TRUE(sound.DeviceOpen());
  sound.SetSoundOn(false);
  EXPECT_FALSE(sound.DeviceOpen()) << "switching off stops the cue and closes the device";
  EXPECT_FALSE(SdlSound::AudioUp());
}

}  // namespace
}  // namespace gv::gtk
