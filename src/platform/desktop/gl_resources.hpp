// Small owners of GL objects for the renderer: programs built from source, and vertex arrays of shapes.
// All need the window's context current.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "platform/desktop/shape_geometry.hpp"

namespace stv::gl {

// Compiles and links; throws std::runtime_error with the driver's log naming `name` on a failure.
class Program {
 public:
  Program(const std::string& name, const char* vertex_source, const char* fragment_source);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  GLuint id() const { return id_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

// Interleaved positions (location 0) and normals (location 1) with their triangle indices.
class GpuMesh {
 public:
  explicit GpuMesh(const ShapeGeometry& geometry);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void draw() const;

 private:
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  GLsizei count_ = 0;
};

}  // namespace stv::gl
