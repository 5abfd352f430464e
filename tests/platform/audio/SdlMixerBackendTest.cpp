// The SDL_mixer backend on SDL's dummy audio driver: loading and caching, missing files,
// music state, volume and mute, the AudioKit's switches, and no device at all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioKit.h"
#include "platform/desktop/audio/SdlMixerBackend.h"
#include "support/LogCapture.h"

namespace orbix {
namespace {

// A tenth of a second of 440 Hz, 16-bit mono 44.1 kHz.
void WriteBeep(const std::filesystem::path& file) {
  // 4410 samples at 44100 per second last 0.1 s; the amplitude of 8000 stays well inside the
  // int16_t range.
  std::vector<int16_t> samples(4410);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(8000.0 * std::sin(double(i) * 2.0 * 3.14159265 * 440.0 / 44100.0));
  // Both helpers write the value's bytes as they lie in memory, which matches the WAV layout on a
  // little-endian host.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  uint32_t data = uint32_t(samples.size() * 2);
  o.write("RIFF", 4);
  // The size field counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus 8820 bytes of samples, so 8856.
  u32(o, 36 + data);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, 44100);
  // Bytes per second: 44100 samples of 2 bytes each.
  u32(o, 88200);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, data);
  o.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(data));
}

class SdlMixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before a backend opens its device, since SDL reads the driver name when audio
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes that run at the same time out of each other's folder.
    _root = std::filesystem::temp_directory_path() / ("orbix_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_root / "sounds");
    WriteBeep(_root / "sounds" / "beep.wav");
  }
  void TearDown() override {
    std::filesystem::remove_all(_root);
    unsetenv("SDL_AUDIODRIVER");
  }
  std::filesystem::path _root;
};

TEST_F(SdlMixerBackendTest, LoadsASoundOnceAndPlaysItEachTime) {
  SdlMixerBackend backend{Resources(_root)};
  ASSERT_TRUE(backend.Open());
  backend.PlaySound("beep");
  backend.PlaySound("beep");
  // One cache entry against two starts shows that the second play reused the loaded sound.
  EXPECT_EQ(backend.CachedSounds(), 1u);
  EXPECT_EQ(backend.SoundsStarted(), 2u);
}

TEST_F(SdlMixerBackendTest, MissingSoundIsLoggedOnceAndStaysSilent) {
  testing::LogCapture log;
  SdlMixerBackend backend{Resources(_root)};
  ASSERT_TRUE(backend.Open());
  backend.PlaySound("nope");
  backend.PlaySound("nope");
  EXPECT_EQ(log.Count("sound 'nope' not found"), 1);
  // A missing file leaves no cache entry, yet the second request must not log again, so the miss
  // has to be remembered some other way.
  EXPECT_EQ(backend.CachedSounds(), 0u);
  EXPECT_EQ(backend.SoundsStarted(), 0u);
}

TEST_F(SdlMixerBackendTest, BrokenFileIsLoggedNotPlayed) {
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the backend reads it.
  std::ofstream(_root / "sounds" / "broken.wav") << "not a wave file";
  testing::LogCapture log;
  SdlMixerBackend backend{Resources(_root)};
  // Open is not called first here, so the backend has to start the device on demand.
  backend.PlaySound("broken");
  EXPECT_EQ(log.Count("cannot load"), 1);
  EXPECT_EQ(backend.SoundsStarted(), 0u);
}

TEST_F(SdlMixerBackendTest, MoreSoundsThanChannelsStillAllStart) {
  SdlMixerBackend backend{Resources(_root)};
  for (int i = 0; i < 40; ++i) backend.PlaySound("beep");
  // Every request must count as started, even when earlier beeps still occupy channels.
  EXPECT_EQ(backend.SoundsStarted(), 40u);
}

TEST_F(SdlMixerBackendTest, MusicPlaysPausesResumesAndStops) {
  testing::LogCapture log;
  SdlMixerBackend backend{Resources(_root)};
  backend.PlayMusic("beep", true);
  EXPECT_TRUE(backend.MusicActive());
  EXPECT_EQ(backend.CurrentMusic(), "beep");
  backend.PauseMusic();
  // Paused music counts as inactive although it can still be resumed.
  EXPECT_FALSE(backend.MusicActive());
  backend.ResumeMusic();
  EXPECT_TRUE(backend.MusicActive());
  backend.StopMusic();
  EXPECT_FALSE(backend.MusicActive());
  // Stopping also forgets the track name, which leaves nothing to resume.
  EXPECT_EQ(backend.CurrentMusic(), "");
  backend.PlayMusic("silence", true);
  EXPECT_FALSE(backend.MusicActive());
  EXPECT_EQ(log.Count("music 'silence' not found"), 1);
}

TEST_F(SdlMixerBackendTest, VolumesReachTheMixerAndMuteKeepsThem) {
  SdlMixerBackend backend{Resources(_root)};
  ASSERT_TRUE(backend.Open());
  EXPECT_EQ(backend.MixerSoundLevel(), 128);
  backend.SetSoundVolume(0.5f);
  backend.SetMusicVolume(2.0f);  // clamped
  // Levels run from 0 to 128, so 0.5 gives 64, and 2.0 is clamped to 1.0 and gives 128.
  EXPECT_EQ(backend.MixerSoundLevel(), 64);
  EXPECT_EQ(backend.MixerMusicLevel(), 128);
  backend.SetMuted(true);
  EXPECT_EQ(backend.MixerSoundLevel(), 0);
  EXPECT_EQ(backend.MixerMusicLevel(), 0);
  backend.SetMuted(false);
  EXPECT_EQ(backend.MixerSoundLevel(), 64);
  // The mute set the mixer level to 0, but the stored volume is still the clamped 1.0.
  EXPECT_FLOAT_EQ(backend.MusicVolume(), 1.0f);
}

TEST_F(SdlMixerBackendTest, TheKitsSwitchesDecideWhatReachesTheBackend) {
  AudioKit kit;
  auto owned = std::make_unique<SdlMixerBackend>(Resources(_root));
  // The kit takes ownership on the next line, so this plain pointer is for observing only and is
  // valid while the kit keeps the backend.
  SdlMixerBackend* backend = owned.get();
  kit.SetBackend(std::move(owned));
  kit.SetSoundEnabled(false);
  kit.PlaySound("beep");
  EXPECT_EQ(backend->SoundsStarted(), 0u);
  kit.SetSoundEnabled(true);
  kit.PlaySound("beep");
  EXPECT_EQ(backend->SoundsStarted(), 1u);
  kit.PlayMusic("beep");
  EXPECT_TRUE(backend->MusicActive());
  kit.SetMusicEnabled(false);
  EXPECT_FALSE(backend->MusicActive());
  kit.SetMusicEnabled(true);
  // There is no second PlayMusic call: the kit has to bring the music back by itself when the
  // switch is turned on again.
  EXPECT_TRUE(backend->MusicActive());
}

TEST_F(SdlMixerBackendTest, TheGeneratedSoundsLoad) {
  SdlMixerBackend backend{Resources(ORBIX_TEST_RESOURCE_DIR)};
  ASSERT_TRUE(backend.Open());
  const std::vector<std::string> names{"tap_1", "tap_11", "click", "win", "fail", "missile", "coin", "award", "award_open",
                                       "window_in", "window_out"};
  for (const std::string& name : names) backend.PlaySound(name);
  // The names are all different, so each must add its own cache entry; one missing or unreadable
  // file makes both counts fall short.
  EXPECT_EQ(backend.CachedSounds(), names.size());
  EXPECT_EQ(backend.SoundsStarted(), names.size());
}

TEST_F(SdlMixerBackendTest, WithoutADeviceItLogsOnceAndStaysSilent) {
  // Replaces the dummy driver from SetUp, and must come before Open; TearDown clears the variable
  // either way.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  testing::LogCapture log;
  SdlMixerBackend backend{Resources(_root)};
  EXPECT_FALSE(backend.Open());
  backend.PlaySound("beep");
  backend.PlayMusic("beep", true);
  backend.SetMuted(true);
  EXPECT_EQ(backend.SoundsStarted(), 0u);
  EXPECT_FALSE(backend.MusicActive());
  // Open, both play calls and the mute all meet the missing device, but only one line may mention
  // the backend.
  EXPECT_EQ(log.Count("SdlMixerBackend"), 1);
}

}  // namespace
}  // namespace orbix
