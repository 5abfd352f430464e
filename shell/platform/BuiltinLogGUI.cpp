#include "shell/platform/BuiltinLogGUI.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/SceneObject.h"
#include "shell/platform/BuildSettings.h"
#include "shell/platform/TestManager.h"

namespace orbix {
namespace {

// ASCII folding is enough: multi-byte UTF-8 passes through untouched, so CJK text still
// matches itself.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

BuiltinLogGUI::BuiltinLogGUI() = default;

BuiltinLogGUI::~BuiltinLogGUI() {
  Unsubscribe();
  // Actions go back to the pool, as an unregister would.
  for (auto& [owner, actions] : _typeActionBuffer)
    for (auto& action : actions) SelfPool().push_back(std::move(action));
  if (_instance == this) _instance = nullptr;
}

void BuiltinLogGUI::Awake() {
  if (!_instance) _instance = this;
  const BuildSettings& settings = BuildSettings::Instance();
  _mailSender = settings.GetString("Mail.Sender");
  _smtpServer = settings.GetString("Mail.SmtpServer");
  _smtpPwd = settings.GetString("Mail.SmtpPassword");
  Subscribe();
}

void BuiltinLogGUI::Start() {
  TestManager* test = TestManager::Instance();
  if (test && test->Product) {
    Unsubscribe();
    Owner().SetActive(false);
  }
}

void BuiltinLogGUI::OnDestroy() {
  Unsubscribe();
  if (_instance == this) _instance = nullptr;
}

void BuiltinLogGUI::Subscribe() {
  if (_listenerId) return;
  // Runs under the log sink's lock, on whatever thread logged: only the buffer is touched.
  _listenerId = Log::AddListener([this](LogType type, std::string_view message) { AddLog(message, type); });
}

void BuiltinLogGUI::Unsubscribe() {
  if (!_listenerId) return;
  Log::RemoveListener(_listenerId);
  _listenerId = 0;
}

// [SECTION] Log buffer

BuiltinLogGUI::LogInfoType BuiltinLogGUI::TypeOf(LogType type) {
  switch (type) {
    case LogType::Error: return LogInfoType::Error;
    case LogType::Assert: return LogInfoType::Other;
    case LogType::Warning: return LogInfoType::Warn;
    case LogType::Log: return LogInfoType::Log;
    case LogType::Exception: return LogInfoType::Error;
  }
  return LogInfoType::Other;
}

void BuiltinLogGUI::AddLog(std::string_view message, LogType type) {
  // The engine log carries no stack traces, so a line is the message alone.
  std::lock_guard lock(_bufferLock);
  _logStrBuffer.push_back(LogInfo{std::string(message), TypeOf(type)});
  while (_logStrBuffer.size() > MaxLogCount) _logStrBuffer.pop_front();
}

size_t BuiltinLogGUI::LogBufferCount() const {
  std::lock_guard lock(_bufferLock);
  return _logStrBuffer.size();
}

std::vector<BuiltinLogGUI::LogInfo> BuiltinLogGUI::LogBuffer() const {
  std::lock_guard lock(_bufferLock);
  return {_logStrBuffer.begin(), _logStrBuffer.end()};
}

// [SECTION] View state

void BuiltinLogGUI::ClearSearch() {
  isSearch = false;
  _inputTxt.clear();
}

std::vector<BuiltinLogGUI::LogInfo> BuiltinLogGUI::ShownLines() const {
  std::vector<LogInfo> shown;
  std::string needle = isSearch ? Lower(_inputTxt) : std::string();
  std::lock_guard lock(_bufferLock);
  for (const LogInfo& line : _logStrBuffer) {
    bool show = isSearch ? Lower(line.log).find(needle) != std::string::npos
                         : (_localLogState == LogInfoType::All || line.type == _localLogState);
    if (show) shown.push_back(line);
  }
  return shown;
}

glm::vec4 BuiltinLogGUI::LineColor(LogInfoType type) {
  switch (type) {
    case LogInfoType::Log: return {1.0f, 1.0f, 1.0f, 1.0f};
    case LogInfoType::Warn: return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
    case LogInfoType::Error: return {1.0f, 0.0f, 0.0f, 1.0f};
    default: return {0.0f, 0.0f, 1.0f, 1.0f};
  }
}

// [SECTION] Debug buttons

BuiltinLogGUI::ActionList& BuiltinLogGUI::SelfPool() {
  static ActionList pool;
  return pool;
}

size_t BuiltinLogGUI::PooledActionCount() { return SelfPool().size(); }

void BuiltinLogGUI::AddButton(std::type_index owner, std::string name, std::function<void()> callback) {
  std::unique_ptr<GuiAction> action;
  ActionList& pool = SelfPool();
  if (pool.empty()) {
    action = std::make_unique<GuiAction>();
  } else {
    action = std::move(pool.back());
    pool.pop_back();
  }
  action->ActionName = std::move(name);
  action->Action = std::move(callback);
  auto group = std::find_if(_typeActionBuffer.begin(), _typeActionBuffer.end(),
                            [&](const auto& entry) { return entry.first == owner; });
  if (group == _typeActionBuffer.end()) {
    _typeActionBuffer.emplace_back(owner, ActionList{});
    group = std::prev(_typeActionBuffer.end());
  }
  group->second.push_back(std::move(action));
}

void BuiltinLogGUI::RemoveButtons(std::type_index owner) {
  for (auto& [type, actions] : _typeActionBuffer) {
    if (type != owner) continue;
    for (auto& action : actions) {
      // A pooled action keeps nothing of its last owner alive.
      action->Action = nullptr;
      SelfPool().push_back(std::move(action));
    }
    actions.clear();
  }
}

std::vector<const BuiltinLogGUI::GuiAction*> BuiltinLogGUI::DebugButtons() const {
  std::vector<const GuiAction*> buttons;
  for (const auto& [type, actions] : _typeActionBuffer)
    for (const auto& action : actions) buttons.push_back(action.get());
  return buttons;
}

// [SECTION] Information panel

void BuiltinLogGUI::RegisterTextPanel(const std::vector<std::string>& preStr,
                                      const std::vector<std::function<std::string()>>& fixStr) {
  if (!infoPanel) infoPanel = std::make_unique<GuiPanel>();
  size_t count = std::min(preStr.size(), fixStr.size());
  for (size_t i = 0; i < count; ++i) {
    auto& lines = infoPanel->InfoDic;
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == preStr[i]; });
    if (it != lines.end())
      it->second = fixStr[i];
    else
      lines.emplace_back(preStr[i], fixStr[i]);
  }
}

}  // namespace orbix
