#pragma once
// GlProgram: one linked vertex + fragment shader program.
//
// Build compiles and links; a failure logs the driver's message once (with the program's
// name) and leaves the program invalid, so callers can skip drawing instead of crashing.
// Uniform locations are looked up by name on each call: programs here have a handful of
// uniforms set once per draw batch, so a cache would buy nothing. Needs a current GL
// context for every call, including the destructor (destroy before the context goes).

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace orbix {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram() { Destroy(); }
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;

  // Replaces any previous program. False (and one log line) on a compile or link error.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  void Destroy();

  bool Valid() const { return _id != 0; }
  unsigned Id() const { return _id; }
  const std::string& Name() const { return _name; }
  void Use() const;

  // -1 when the program has no such active uniform (the setters then do nothing, as GL does).
  int Location(const char* uniform) const;
  // The setters use the program first, so they can be called without Use.
  void Set(const char* uniform, int value) const;
  void Set(const char* uniform, float value) const;
  void Set(const char* uniform, const glm::vec2& value) const;
  void Set(const char* uniform, const glm::vec3& value) const;
  void Set(const char* uniform, const glm::vec4& value) const;
  void Set(const char* uniform, const glm::mat3& value) const;
  void Set(const char* uniform, const glm::mat4& value) const;

 private:
  unsigned _id = 0;
  std::string _name;
};

}  // namespace orbix
