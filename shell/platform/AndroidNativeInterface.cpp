/*
 * Forwards calls to the helper class through the engine's bridge as a method name plus text
 * arguments. Apart from GetUUID, the wrappers go through CallWithContext, which puts the context
 * in front; AskBool builds on it to turn a text answer into a bool. The constructor settles once
 * whether a helper exists, and the calls then rely on that flag.
 */
#include "shell/platform/AndroidNativeInterface.h"

#include "engine/core/NativeBridge.h"
#include "shell/platform/DesktopOrbixHelper.h"

namespace orbix {

AndroidNativeInterface::AndroidNativeInterface() : context(DesktopContext) {
  NativeBridge& bridge = NativeBridge::Instance();
  if (!bridge.HasTarget(HelperClass)) DesktopOrbixHelper::Install();
  // Asked again after the install, so the flag records what the bridge really holds, whoever
  // registered it.
  commonPlugin = bridge.HasTarget(HelperClass);
}

std::optional<std::string> AndroidNativeInterface::CallWithContext(std::string_view method,
                                                                   std::vector<std::string> args) {
  if (!commonPlugin) return std::nullopt;
  // ScanFile("/a") thus reaches the bridge with the arguments "currentActivity" and "/a".
  args.insert(args.begin(), context);
  return NativeBridge::Instance().Call(std::string(HelperClass), std::string(method), std::move(args));
}

bool AndroidNativeInterface::AskBool(std::string_view method) {
  std::optional<std::string> answer = CallWithContext(method);
  // Only the exact text "true" counts as yes; "True", "1" or no answer at all give false.
  return answer && *answer == "true";
}

void AndroidNativeInterface::Home() { CallWithContext("Home"); }
void AndroidNativeInterface::ShareGame(std::string_view text) { CallWithContext("ShareGame", {std::string(text)}); }
void AndroidNativeInterface::ShareText(std::string_view text) { CallWithContext("ShareText", {std::string(text)}); }
void AndroidNativeInterface::RateUs() { CallWithContext("RateUs"); }
void AndroidNativeInterface::OpenUrl(std::string_view url) { CallWithContext("OpenUrl", {std::string(url)}); }
bool AndroidNativeInterface::HaveNotificatoinPermission() { return AskBool("HaveNotificatoinPermission"); }
void AndroidNativeInterface::RequestNotificationPermission() { CallWithContext("RequestNotificationPermission"); }
// Numbers cross the bridge as decimal text, so 50 is sent as "50".
void AndroidNativeInterface::Vibrate(int milliseconds) { CallWithContext("Vibrate", {std::to_string(milliseconds)}); }
void AndroidNativeInterface::ShowOption() { CallWithContext("ShowOption"); }

std::optional<std::string> AndroidNativeInterface::GetUUID() {
  // The one method called without the context.
  if (!commonPlugin) return std::nullopt;
  return NativeBridge::Instance().Call(std::string(HelperClass), "GetUUID");
}

void AndroidNativeInterface::RequestWritePermission() { CallWithContext("RequestWritePermission"); }
bool AndroidNativeInterface::HaveWritePermission() { return AskBool("HaveWritePermission"); }
void AndroidNativeInterface::ScanFile(std::string_view path) { CallWithContext("ScanFile", {std::string(path)}); }
void AndroidNativeInterface::InstallReferrer() { CallWithContext("InstallReferrer"); }

}  // namespace orbix
