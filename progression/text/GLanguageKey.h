#pragma once
// GLanguageKey: the text keys the code looks up (LanguageService::GetText), each a constant
// whose value is its own name, in their fixed declaration order. All lists them in that order.
// Keys built at run time (achievement texts, "feedback_cell_title_" + row) are not here.

#include <array>
#include <string_view>

namespace orbix {

// One entry per key, in declaration order; the constant and the list both come from it so a
// value can never drift from its name.
#define ORBIX_GLANGUAGE_KEYS(X) \
  X(common_stage) \
  X(common_loading) \
  X(common_free) \
  X(common_on) \
  X(common_off) \
  X(common_help) \
  X(common_sound) \
  X(common_vibration) \
  X(common_rate) \
  X(common_claim) \
  X(common_vip) \
  X(common_yes) \
  X(common_no) \
  X(common_later) \
  X(common_ok) \
  X(common_rate_des) \
  X(common_how_it_works) \
  X(common_got_it) \
  X(common_continue) \
  X(common_remove) \
  X(common_rocket) \
  X(common_music) \
  X(common_likeus) \
  X(common_lose) \
  X(common_max) \
  X(common_stage_text) \
  X(common_cancel) \
  X(common_submit) \
  X(common_next) \
  X(common_upgrade) \
  X(common_tap) \
  X(common_complete) \
  X(common_moves) \
  X(common_insufficient_coins) \
  X(common_unlock_lv) \
  X(common_unlock_random) \
  X(common_total) \
  X(common_bomb) \
  X(common_level_up_des) \
  X(common_out_of_moves) \
  X(common_fail) \
  X(common_reward) \
  X(common_restart) \
  X(common_back) \
  X(common_endless) \
  X(common_skin) \
  X(common_easy) \
  X(common_normal) \
  X(common_hard) \
  X(common_try) \
  X(common_first_win) \
  X(common_ad_parpare) \
  X(common_new_theme) \
  X(common_not_now) \
  X(common_close) \
  X(common_coins) \
  X(common_bombs) \
  X(common_day) \
  X(common_daily_reward) \
  X(setting_title) \
  X(setting_btn_about) \
  X(setting_btn_privacy) \
  X(feedback_title) \
  X(feedback_cell_title_) \
  X(feedback_cell_title_0) \
  X(feedback_cell_title_1) \
  X(feedback_cell_title_2) \
  X(feedback_cell_title_3) \
  X(feedback_intput_content_place_holder) \
  X(feedback_intput_email_place_holder) \
  X(feedback_message_email) \
  X(feedback_message_subtitle) \
  X(tutorial_steps_tip) \
  X(tutorial_cube_out) \
  X(tutorial_cubes_out) \
  X(tutorial_hit_blindbox) \
  X(tutorial_swipe_rotate) \
  X(tutorial_free_bomb) \
  X(tutorial_game_zoom) \
  X(toast_feedback_success) \
  X(toast_feedback_fail) \
  X(rate_us_title) \
  X(rate_us_content) \
  X(about_title) \
  X(about_term) \
  X(about_privacy) \
  X(about_version_upgrade) \
  X(userpolicy_title) \
  X(userpolicy_des) \
  X(userpolicy_accept) \
  X(privacy_settings) \
  X(notification_title) \
  X(notification_content) \
  X(notification_grant) \
  X(play_mode_title_tutorial) \
  X(play_mode_title_endless) \
  X(game_complete_title) \
  X(rocket_title) \
  X(rocket_watch_video) \
  X(rocket_coins) \
  X(theme_title)

class GLanguageKey {
 public:
#define ORBIX_GLANGUAGE_KEY_CONSTANT(name) static constexpr std::string_view name = #name;
  ORBIX_GLANGUAGE_KEYS(ORBIX_GLANGUAGE_KEY_CONSTANT)
#undef ORBIX_GLANGUAGE_KEY_CONSTANT

#define ORBIX_GLANGUAGE_KEY_ENTRY(name) std::string_view(#name),
  static constexpr std::array All{ORBIX_GLANGUAGE_KEYS(ORBIX_GLANGUAGE_KEY_ENTRY)};
#undef ORBIX_GLANGUAGE_KEY_ENTRY
};

static_assert(GLanguageKey::All.size() == 101, "GLanguageKey holds exactly 101 keys");

}  // namespace orbix
