/*
 * Builds shader programs from source and uploads shape geometry into vertex arrays, giving each GL
 * object one owner that deletes it. A program is compiled one stage at a time and then linked; a
 * failure at either step releases what was created so far and throws with the driver's log. A mesh
 * is uploaded once as static data, and drawing it later needs only its vertex array and index
 * count, with the program and its uniforms already set by the caller.
 */
#include "platform/desktop/gl_resources.hpp"

#include <stdexcept>
#include <vector>

namespace stv::gl {

namespace {

std::string log_of(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing null, and an empty log can report 0, so the buffer
  // keeps at least one byte. Returning through c_str() cuts the text at the first null.
  std::string text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.c_str();
}

GLuint compile(const std::string& name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = log_of(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("the " + name + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

Program::Program(const std::string& name, const char* vertex_source, const char* fragment_source) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    // A constructor that throws never reaches the destructor, so the finished vertex shader has to
    // be released here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // GL only marks an attached shader for deletion, so both live on until the program itself is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = log_of(id_, true);
    glDeleteProgram(id_);
    throw std::runtime_error("the " + name + " shaders do not link: " + log);
  }
}

Program::~Program() {
  glDeleteProgram(id_);
}

GpuMesh::GpuMesh(const ShapeGeometry& g) : count_(static_cast<GLsizei>(g.indices.size())) {
  // Each corner takes six floats, position then normal. Normals are read by the position's index,
  // so there must be at least as many of them as positions.
  std::vector<float> interleaved;
  interleaved.reserve(g.positions.size() * 6);
  for (size_t i = 0; i < g.positions.size(); ++i)
    interleaved.insert(interleaved.end(), {g.positions[i].x, g.positions[i].y, g.positions[i].z,
                                           g.normals[i].x, g.normals[i].y, g.normals[i].z});
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(uint32_t)),
               g.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // One corner spans 24 bytes, with the position at byte 0 and the normal at byte 12. The pointers
  // refer to the buffer bound to GL_ARRAY_BUFFER at the time of the call.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  // The vertex array remembers its index buffer, which is why draw() binds nothing else; unbinding
  // it here keeps later buffer bindings from altering this mesh.
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ebo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace stv::gl
