#pragma once
// BtnCommon: the game's common button. A plain button with a press animation, a colour,
// an icon/title layout and a greyed cover while disabled; or, after
// AddRewardedVideoListener, a rewarded-video button that follows ad readiness, breathes
// while a video is ready and hands the video's result to its panel.
//
// Template (Build makes it; Awake binds the fields from these names):
//   <name>                      Button
//     ImgBtnAnimation           the part press and breathing animations scale
//       ImgBtnBg, ImgCustom
//       RTContentBg
//         ImgIcon, TextTitle
//       ImgBtnInteractable      grey cover shown while disabled
//
// Breathing animation: a looping sequence with id "AniBreath" + the object's name, so two
// buttons of one name share it (stopping one stops both). Ad events come from the engine's
// event bus (GEvent_Ad_*); panels leave rewarded-video mode in their OnClose. Entering the
// mode, a ready video and a click report GAnalyticKey::RewardedLog of their state.
// Component; main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "ads/policy/RewardedVideoType.h"
#include "engine/scene/Component.h"

namespace orbix {

class Button;
class Image;
class RectTransform;
class SceneObject;
class TextBase;
struct GEvent_Ad_Rewarded_Check;
struct GEvent_Ad_Rewarded_Video_Loaded;

class BtnCommon : public Component {
 public:
  enum class Color { Yellow = 0, Green = 1, Other = 2, GrayWhite = 3, Blue = 4 };
  enum class Size { Big = 0, ThemeMid = 1, Other = 2, PopBig = 3 };
  enum class Type { Text = 0, Icon = 1, Both = 2, Other = 3 };

  // What Yellow paints ImgBtnBg with.
  static constexpr glm::vec4 kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  explicit BtnCommon(Color color = Color::Yellow, Type type = Type::Text) : _btnColor(color), _btnType(type) {}

  // Builds the template above under `parent`, `size` big, and adds the button.
  static BtnCommon& Build(SceneObject& parent, std::string name, glm::vec2 size, Color color = Color::Yellow,
                          Type type = Type::Text);

  // [SECTION] Plain button
  Color BtnColor() const { return _btnColor; }
  void SetBtnColor(Color color);
  Size BtnSize() const { return _btnSize; }
  void SetBtnSize(Size size) { _btnSize = size; }
  Type BtnType() const { return _btnType; }
  void SetBtnType(Type type);
  bool ClickAnimation() const { return _clickAnimation; }
  void SetClickAnimation(bool on) { _clickAnimation = on; }

  // Enabled: clickable, cover hidden, background on and recoloured. Disabled: the reverse.
  void Interactable(bool enable);
  void RefreshBtnType();
  void RefreshBtnIcon();
  void RefreshBtnSize() {}

  // [SECTION] Rewarded-video mode
  void AddRewardedVideoListener(RewardedVideoType type, std::function<void(bool)> callBack, bool haveAdAnimal);
  void RemoveRewardedVideoListener();
  void CheckRewardedVideo(const GEvent_Ad_Rewarded_Check& event);
  void RewardedVideoReady(const GEvent_Ad_Rewarded_Video_Loaded& event);
  // The click of a rewarded-video button.
  void ShowRewardedVideo();
  bool InRewardedVideoMode() const { return _adStatus; }
  RewardedVideoType VideoType() const { return _videoType; }

  // [SECTION] Breathing animation
  void AddAdAnimation();
  // Every tween with this button's animation id jumps back to its start and is killed.
  void RestoreAnimation();
  // Breathes until the first click (buttons that breathe without a video).
  void Animated();
  const std::string& AniName() const { return _aniName; }

  // [SECTION] Elements
  Button* Btn = nullptr;
  Image* ImgBtnAnimation = nullptr;
  Image* ImgBtnBg = nullptr;
  Image* ImgCustom = nullptr;
  RectTransform* RTContentBg = nullptr;
  Image* ImgIcon = nullptr;
  TextBase* TextTitle = nullptr;
  Image* ImgBtnInteractable = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnPress(bool down);
  void OnRewardedVideoResult(bool result);
  void UnregisterAdEvents();
  void RemoveClickHandler(uint64_t& id);

  Color _btnColor = Color::Yellow;
  Size _btnSize = Size::Big;
  Type _btnType = Type::Text;
  bool _clickAnimation = true;

  RewardedVideoType _videoType = RewardedVideoType::None;
  std::function<void(bool)> _videoCallBack;
  bool _haveAdAnimal = false;
  std::string _aniName;
  bool _adStatus = false;

  uint64_t _showVideoClick = 0;  // ShowRewardedVideo on Btn's click
  uint64_t _restoreClick = 0;    // RestoreAnimation on Btn's click (Animated)
};

}  // namespace orbix
