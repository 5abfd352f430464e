/*
 * Carries app-open ad requests to the native side and its answers back to static callbacks.
 * InitManager creates a scene object whose Awake registers the instance and checks for the native
 * target; the calls depend on that check. Native answers arrive in OnMessage, which picks the
 * handler by name, and the handlers update IsOpenAdsShowing before telling subscribers.
 */
#include "ads/policy/VantManager.h"

#include "engine/core/Engine.h"
#include "engine/core/NativeBridge.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// Set in Awake and cleared in OnDestroy; it does not own the component, which belongs to its scene
// object.
VantManager* g_instance = nullptr;

}  // namespace

VantManager* VantManager::Instance() { return g_instance; }

void VantManager::InitManager() {
  VantLog::StaticLog("", "VantManager=====================================InitManager()");
  if (g_instance) return;
  Scene& scene = Engine::Get().GetScene();
  SceneObject& object = scene.CreateObject(std::string(ObjectName));
  object.AddComponent<VantManager>();
}

void VantManager::Awake() {
  // Set up on waking, not at Start: the ad policy asks for an app-open ad in the same frame
  // the object is made.
  if (g_instance && g_instance != this) {
    // The duplicate leaves before touching g_instance or _hasManager, so the first instance keeps
    // its place.
    Engine::Get().GetScene().Destroy(Owner());
    return;
  }
  g_instance = this;
  // Looked up once on waking; the request, show and readiness calls rely on this stored answer.
  _hasManager = NativeBridge::Instance().HasTarget(AndroidJavaClazzName);
  // Only an object without a parent is marked to survive scene changes.
  if (!Owner().Parent()) Engine::Get().GetScene().DontDestroyOnLoad(Owner());
}

void VantManager::OnDestroy() {
  // The test matters for a destroyed duplicate, which must not clear the live instance.
  if (g_instance == this) g_instance = nullptr;
}

// The names must match the native messages exactly; other names are ignored. The argument is
// copied into a string, which the handlers take.
void VantManager::OnMessage(std::string_view name, std::string_view argument) {
  const std::string text(argument);
  if (name == "EmitGoogleOpenAdsShowEvent")
    EmitGoogleOpenAdsShowEvent(text);
  else if (name == "EmitGoogleOpenAdsDismissEvent")
    EmitGoogleOpenAdsDismissEvent(text);
  else if (name == "EmitTrackingAgreeEvent")
    EmitTrackingAgreeEvent(text);
}

void VantManager::openAdRequest() {
  if (_hasManager) NativeBridge::Instance().Call(std::string(AndroidJavaClazzName), "fetchAd");
}

void VantManager::openAdShow() {
  if (!_hasManager) return;
  // Set before the native call, so a dismiss message arriving during it has the last word.
  IsOpenAdsShowing = true;
  NativeBridge::Instance().Call(std::string(AndroidJavaClazzName), "showAdIfAvailable");
}

bool VantManager::openAdIsReady() {
  if (!_hasManager) return false;
  auto answer = NativeBridge::Instance().Call(std::string(AndroidJavaClazzName), "isAdAvailable");
  // No answer, or any text other than exactly "true", counts as not ready.
  return answer && *answer == "true";
}

void VantManager::EmitGoogleOpenAdsShowEvent(const std::string& msg) {
  IsOpenAdsShowing = true;
  if (GoogleOpenAdShowCallBack.HasSubscribers()) GoogleOpenAdShowCallBack.Invoke(msg);
}

void VantManager::EmitGoogleOpenAdsDismissEvent(const std::string& msg) {
  IsOpenAdsShowing = false;
  VantLog::Log(this, "EmitGoogleOpenAdsShowEvent", "GoogleOpenAds dismissAD");
  if (GoogleOpenAdDismissCallBack.HasSubscribers()) GoogleOpenAdDismissCallBack.Invoke(msg);
}

void VantManager::EmitTrackingAgreeEvent(const std::string& trackState) {
  VantLog::Log(this, "ATT state", "{0}", trackState);
  if (IdfaTrackStateCallBack.HasSubscribers()) IdfaTrackStateCallBack.Invoke(trackState);
}

}  // namespace orbix
