#pragma once
// GlBuffer and GlVertexArray: thin owners of a buffer object and a vertex array object.
//
// A GlBuffer grows its storage only when asked for more than it has, so a per-frame
// stream of vertices stops allocating once the largest frame has been seen. Move-only;
// need a current GL context for every call, including the destructors.

#include <cstddef>

namespace orbix {

class GlBuffer {
 public:
  // `target` is GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER (as an unsigned so this header
  // needs no GL include).
  explicit GlBuffer(unsigned target = 0x8892 /* GL_ARRAY_BUFFER */) : _target(target) {}
  ~GlBuffer() { Destroy(); }
  GlBuffer(const GlBuffer&) = delete;
  GlBuffer& operator=(const GlBuffer&) = delete;
  GlBuffer(GlBuffer&& other) noexcept;
  GlBuffer& operator=(GlBuffer&& other) noexcept;

  // Binds and writes `bytes` at offset 0; reallocates (dynamic draw) only when it grows.
  void Stream(const void* data, size_t bytes);
  // Binds and sets the whole store once (static draw).
  void Static(const void* data, size_t bytes);
  void Bind() const;
  void Destroy();

  bool Valid() const { return _id != 0; }
  unsigned Id() const { return _id; }
  size_t Capacity() const { return _capacity; }

 private:
  void Create();

  unsigned _target;
  unsigned _id = 0;
  size_t _capacity = 0;
};

class GlVertexArray {
 public:
  GlVertexArray() = default;
  ~GlVertexArray() { Destroy(); }
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;
  GlVertexArray(GlVertexArray&& other) noexcept;
  GlVertexArray& operator=(GlVertexArray&& other) noexcept;

  // Creates on first use.
  void Bind();
  // Float attribute from the bound array buffer. `normalizedBytes`: the data is unsigned
  // bytes mapped to 0..1 (colours), otherwise floats.
  void Attribute(unsigned index, int components, size_t stride, size_t offset, bool normalizedBytes = false);
  void Destroy();
  bool Valid() const { return _id != 0; }

 private:
  unsigned _id = 0;
};

}  // namespace orbix
