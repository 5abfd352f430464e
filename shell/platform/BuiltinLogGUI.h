#pragma once
// BuiltinLogGUI: the development build's debug console, on the "TestManager" object.
//
// This part owns what the console shows, not how: the last MaxLogCount lines of the engine
// log (captured from the moment the component wakes), the filter and search over them, the
// registered debug buttons grouped by owner type, the information lines, the layout of
// every element for a screen size, the cheat button and the error mail. The on-screen
// window (platform/desktop/console) draws ShownLines(), DebugButtons(), InfoPanel() at the
// places of ComputeLayout(). In a product build Start stops the capture and deactivates
// the object; it draws nothing (IsShown() false) until something (the about panel's
// hidden code) activates it again, which restarts the capture.
//
// Layout numbers are pixels of the phone screen the console was laid out for (y down, top
// left origin); the window scales them to its own size.
//
// Log lines may arrive from any thread (the buffer has its own lock); everything else is
// main thread only. Instance is the first console created.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace orbix {

class BuiltinLogGUI final : public Component {
 public:
  static constexpr size_t MaxLogCount = 100;

  enum class LogInfoType { Log = 0, Warn = 1, Error = 2, Other = 3, All = 4 };
  struct LogInfo {
    std::string log;
    LogInfoType type = LogInfoType::Log;
  };
  struct GuiAction {
    std::string ActionName;
    std::function<void()> Action;
  };
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  struct GuiPanel {
    Rect Location;
    // Label and the function giving its current value, in registration order.
    std::vector<std::pair<std::string, std::function<std::string()>>> InfoDic;
  };

  BuiltinLogGUI();
  ~BuiltinLogGUI() override;

  // Null when no console exists.
  static BuiltinLogGUI* Instance() { return _instance; }

  // [SECTION] Log buffer
  static LogInfoType TypeOf(LogType type);
  // Appends a line, dropping the oldest beyond MaxLogCount. What the log capture calls.
  void AddLog(std::string_view message, LogType type);
  size_t LogBufferCount() const;
  // A copy, oldest first.
  std::vector<LogInfo> LogBuffer() const;

  // [SECTION] View state
  void SetFilter(LogInfoType filter) { _localLogState = filter; }
  LogInfoType Filter() const { return _localLogState; }
  void SetSearchText(std::string text) { _inputTxt = std::move(text); }
  const std::string& SearchText() const { return _inputTxt; }
  // "Search": the shown lines become the matches of the search text.
  void Search() { isSearch = true; }
  // "Clear": back to the filter, search text emptied.
  void ClearSearch();
  bool IsSearching() const { return isSearch; }
  // Searching: lines of any type whose lower-cased text contains the lower-cased search
  // text. Otherwise the lines of the filter's type, or all with the filter All.
  std::vector<LogInfo> ShownLines() const;
  // Text colour of a line: Log white, Warn yellow, Error red, others blue.
  static glm::vec4 LineColor(LogInfoType type);

  bool _isShowLogWindow = false;
  bool _isShowExtraButton = true;
  bool _isShowInfoPanel = false;

  // [SECTION] Debug buttons
  template <typename T>
  void RegisterOnGUIButton(std::string btnName, std::function<void()> callback) {
    AddButton(std::type_index(typeid(T)), std::move(btnName), std::move(callback));
  }
  // Owner type BuiltinLogGUI.
  void RegisterOnGUIButton(std::string btnName, std::function<void()> callback) {
    RegisterOnGUIButton<BuiltinLogGUI>(std::move(btnName), std::move(callback));
  }
  // Returns the group's actions to the pool and empties the group.
  template <typename T>
  void UnregisterOnGuiButton() {
    RemoveButtons(std::type_index(typeid(T)));
  }
  // Every button, group after group, in registration order. Valid until the next change.
  std::vector<const GuiAction*> DebugButtons() const;
  // Actions waiting in the shared pool.
  static size_t PooledActionCount();

  // [SECTION] Information panel
  // Adds the lines label preStr[i] with value fixStr[i] (pairs up to the shorter list).
  void RegisterTextPanel(const std::vector<std::string>& preStr, const std::vector<std::function<std::string()>>& fixStr);
  void UnRegisterTextPanel() { infoPanel.reset(); }
  // Null when no information lines are registered.
  const GuiPanel* InfoPanel() const { return infoPanel.get(); }

  // [SECTION] Drawing
  // Whether the console draws this frame: it exists, its object is active and it is enabled.
  bool IsShown() const;
  // Where everything goes on a screen of the given size.
  struct Layout {
    Rect toggle;                  // "Log信息"
    Rect cheat;                   // "作弊面板"
    Rect info;                    // "信息面板"
    Rect infoBox;                 // the information panel, titled "信息面板"
    std::vector<Rect> infoLines;  // one per registered line
    Rect window;                  // the log window, titled "ShowLog"
    // Inside the log window:
    Rect filters[4];              // All, Log, Warn, Error
    Rect search, searchButton, clearButton, scroll;
    std::vector<Rect> buttons;    // the debug buttons, all groups in order
  };
  Layout ComputeLayout(float screenWidth, float screenHeight) const;
  static constexpr std::string_view kToggleCaption = "<size=35>Log信息</size>";
  static constexpr std::string_view kCheatCaption = "<size=35>作弊面板</size>";
  static constexpr std::string_view kInfoCaption = "<size=30>信息面板</size>";
  static constexpr std::string_view kInfoTitle = "信息面板";
  static constexpr LogInfoType kFilterOrder[4] = {LogInfoType::All, LogInfoType::Log, LogInfoType::Warn,
                                                  LogInfoType::Error};
  static constexpr std::string_view kFilterNames[4] = {"All", "Log", "Warn", "Error"};
  // Taps of the three fixed buttons.
  void OnToggleButton() { _isShowLogWindow = !_isShowLogWindow; }
  // Opens the cheat panel while the extra buttons show (they come back when it closes),
  // closes it otherwise; then flips the extra buttons.
  void OnCheatButton();
  void OnInfoButton() { _isShowInfoPanel = !_isShowInfoPanel; }
  // The visible text of a "<size=..>" caption or a "<color=..>" line.
  static std::string StripRichText(std::string_view text);

  // [SECTION] Error mail
  // Sends "ErrorLog:\n" to `reciever` from the configured sender over the configured
  // server with TLS (certificate and host checked, TLS 1.2 at least), logging in with the
  // configured credentials. Sync: true when the server took it. Async: runs on Loom's
  // pool and answers whether it started. False (logged, without any credential) when the
  // settings are missing or an address is not a plain e-mail address.
  bool SendErrorEmail(const std::string& reciever, bool isSync);
  // The mail text as sent: headers (From, To, Subject with _preTitle) and the body.
  std::string BuildErrorMail(const std::string& reciever, std::string_view shortDate) const;
  // The configured server as a URL: "smtps://host" unless a scheme is given.
  std::string MailServerUrl() const;

  // [SECTION] Layout settings (pixels, for the on-screen window)
  glm::vec4 Padding{100.0f, 0.0f, 100.0f, 0.0f};
  glm::vec2 WindowPosition{0.0f, 400.0f};
  glm::vec2 MenuButtonPosition{880.0f, 600.0f};

  static constexpr std::string_view _colorWhite = "#ffffff";
  static constexpr std::string_view _colorBlue = "#66ccff";
  static constexpr std::string_view _colorYellow = "#ffcc66";
  static constexpr std::string_view _colorRed = "#ff0000";
  static constexpr std::string_view _colorGreen = "#00cc00";
  static constexpr std::string_view _colorFormatStr = "<color={0}>{1}</color>";
  static constexpr std::string_view _togShowLogStr = "ShowLog";
  static constexpr std::string_view _preTitle = "[GameLogEmail][Product:{0}][Time:{1}]";

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  using ActionList = std::vector<std::unique_ptr<GuiAction>>;
  static ActionList& SelfPool();

  void Subscribe();
  void Unsubscribe();
  void AddButton(std::type_index owner, std::string name, std::function<void()> callback);
  void RemoveButtons(std::type_index owner);

  static inline BuiltinLogGUI* _instance = nullptr;

  mutable std::mutex _bufferLock;
  std::deque<LogInfo> _logStrBuffer;
  uint64_t _listenerId = 0;

  LogInfoType _localLogState = LogInfoType::All;
  std::string _inputTxt = "Search for log";
  bool isSearch = false;

  std::vector<std::pair<std::type_index, ActionList>> _typeActionBuffer;
  std::unique_ptr<GuiPanel> infoPanel;

  // Error-mail settings of a development build (the password is a build secret).
  std::string _mailSender;
  std::string _smtpPwd;
  std::string _smtpServer;
};

}  // namespace orbix
