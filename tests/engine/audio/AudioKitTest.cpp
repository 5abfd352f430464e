#include "engine/audio/AudioKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbix {
namespace {

class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& calls) : _calls(calls) {}
  void PlaySound(std::string_view name) override { _calls.push_back("sound " + std::string(name)); }
  void PlayMusic(std::string_view name, bool loop) override {
    _calls.push_back("music " + std::string(name) + (loop ? " loop" : " once"));
  }
  void StopMusic() override { _calls.push_back("stop"); }
  void PauseMusic() override { _calls.push_back("pause"); }
  void ResumeMusic() override { _calls.push_back("resume"); }

 private:
  std::vector<std::string>& _calls;
};

TEST(AudioKit, RecordsTheLastSoundsPlayedAndHonoursTheSoundSwitch) {
  AudioKit kit;
  EXPECT_TRUE(kit.LastSound().empty());
  kit.PlaySound("click");
  kit.SetSoundEnabled(false);
  kit.PlaySound("muted");
  kit.SetSoundEnabled(true);
  for (int i = 1; i <= int(AudioKit::kRecentCapacity) + 2; ++i) kit.PlaySound("tap_" + std::to_string(i));

  std::vector<std::string> recent = kit.RecentSounds();
  ASSERT_EQ(recent.size(), AudioKit::kRecentCapacity);
  EXPECT_EQ(recent.front(), "tap_3") << "the oldest names fall out of the ring";
  EXPECT_EQ(recent.back(), "tap_34");
  EXPECT_EQ(kit.LastSound(), "tap_34");
  EXPECT_EQ(kit.TotalSounds(), AudioKit::kRecentCapacity + 3);
  kit.ClearRecent();
  EXPECT_TRUE(kit.RecentSounds().empty());
}

TEST(AudioKit, MusicFollowsTheSwitchAndTheBackend) {
  std::vector<std::string> calls;
  AudioKit kit;
  kit.PlayMusic("bgm");  // no backend yet: remembered only
  EXPECT_TRUE(kit.MusicPlaying());
  kit.SetBackend(std::make_unique<RecordingBackend>(calls));
  kit.PlayMusic("bgm");  // same looping track: keeps playing
  kit.PlaySound("click");
  kit.SetMusicEnabled(false);
  kit.PlayMusic("boss");  // remembered while music is off
  EXPECT_FALSE(kit.MusicPlaying());
  kit.SetMusicEnabled(true);
  kit.PauseMusic();
  kit.ResumeMusic();
  kit.PlayMusic("win", /*loop=*/false);
  kit.StopMusic();
  kit.StopMusic();  // nothing left to stop
  EXPECT_EQ(calls, (std::vector<std::string>{"music bgm loop", "sound click", "stop", "music boss loop", "pause",
                                             "resume", "music win once", "stop"}));
  EXPECT_EQ(kit.CurrentMusic(), "");
}

}  // namespace
}  // namespace orbix
