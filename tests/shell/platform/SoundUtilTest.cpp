#include "shell/platform/SoundUtil.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioKit.h"
#include "engine/core/NativeBridge.h"
#include "progression/status/StatusUtil.h"
#include "shell/platform/AndroidNativeInterface.h"
#include "shell/ui/UISound.h"
#include "support/TestEngine.h"

namespace orbix {
namespace {

class SoundUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeBridge::Instance().Register(std::string(AndroidNativeInterface::HelperClass),
                                      [](const NativeCall&) { return NativeAnswer{}; });
  }
  AudioKit& Audio() { return engine.Get().Audio(); }
  testing::TestEngine engine;
};

TEST_F(SoundUtilTest, SwitchedOffNothingPlaysOrVibrates) {
  StatusUtil::SoundOn = false;
  StatusUtil::MusicOn = false;
  StatusUtil::VibrateOn = false;
  SoundUtil::PlaySound("click");
  UISound::PlaySound("window_in");
  SoundUtil::PlayMusic("bgm");
  SoundUtil::Vibrate(50);
  EXPECT_EQ(Audio().TotalSounds(), 0u);
  EXPECT_EQ(Audio().CurrentMusic(), "");
  EXPECT_TRUE(NativeBridge::Instance().CallsTo("Vibrate").empty());
}

TEST_F(SoundUtilTest, SwitchedOnSoundsMusicAndAFiftyMillisecondBuzz) {
  SoundUtil::PlaySound("click");
  UISound::PlaySound("window_in");
  EXPECT_EQ(Audio().RecentSounds(), (std::vector<std::string>{"click", "window_in"}));

  SoundUtil::PlayMusic("bgm");
  EXPECT_TRUE(Audio().MusicPlaying());
  SoundUtil::PauseMusic();
  EXPECT_TRUE(Audio().MusicPaused());
  SoundUtil::ResumeMusic();
  EXPECT_TRUE(Audio().MusicPlaying());
  SoundUtil::StopMisic();
  EXPECT_FALSE(Audio().MusicPlaying());

  SoundUtil::Vibrate(300);
  auto calls = NativeBridge::Instance().CallsTo("Vibrate");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args.back(), "50") << "the asked time is not used";
}

}  // namespace
}  // namespace orbix
