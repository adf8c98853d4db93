/*
 * Turns a source tree into layering messages in two steps: one function collects the #include
 * lines as records, the other judges them. A record is first matched against the library table,
 * then by the folders at its two ends, and the first rule it breaks gives its one message.
 * Includes between folders that break nothing become edges of a graph, which is searched for loops
 * once all records are judged. The graph points into the caller's records, so these must stay in
 * place during the check.
 */
#include "include_rules.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string_view>

namespace layout {

namespace {

// Third-party libraries by the headers they ship.
struct Library {
  const char* name;
  // Compared with the start of the target as written, so "btBullet" covers
  // btBulletDynamicsCommon.h.
  std::vector<std::string_view> prefixes;
  const char* only_in = nullptr;  // the one platform folder that may use it; null: all of platform/
};
const std::vector<Library>& libraries() {
  // Built once and kept for the whole run, so the pointers library_of hands out stay valid.
  static const std::vector<Library> all{
      {"Bullet",
       {"btBullet", "BulletCollision/", "BulletDynamics/", "BulletSoftBody/", "LinearMath/", "bullet/"}},
      {"SQLite", {"sqlite3.h", "sqlite3ext.h"}},
      {"nlohmann", {"nlohmann/"}},
      {"CLI11", {"CLI/"}},
      // The desktop player's window, graphics, text, picture and debug-interface libraries.
      {"SDL2", {"SDL.h", "SDL_", "SDL2/"}, "platform/desktop"},
      {"OpenGL", {"epoxy/", "GL/", "GLES", "KHR/"}, "platform/desktop"},
      {"libpng", {"png.h", "pngconf.h"}, "platform/desktop"},
      {"Dear ImGui", {"imgui", "backends/imgui"}, "platform/desktop"},
  };
  return all;
}

// The first table entry with a matching prefix, or null. Quotes and brackets count alike, so a
// quoted "nlohmann/json.hpp" is a library too.
const Library* library_of(const Include& inc) {
  for (const Library& lib : libraries())
    for (std::string_view prefix : lib.prefixes)
      if (std::string_view(inc.target).starts_with(prefix)) return &lib;
  return nullptr;
}

// "platform/engine/x.hpp" -> "platform/engine"; "core/x.hpp" -> "core"; "app/main/x.cpp" -> "app".
std::string folder_of(const std::string& path) {
  const size_t first = path.find('/');
  // A file directly in the root has no folder; layer_of then counts it as game code.
  if (first == std::string::npos) return "";
  const std::string top = path.substr(0, first);
  if (top != "platform") return top;
  const size_t second = path.find('/', first + 1);
  // "platform/x.hpp" has no second slash and belongs to "platform" itself.
  return second == std::string::npos ? top : path.substr(0, second);
}

// The slash in the prefix keeps a folder such as "platforms" out.
bool in_platform(const std::string& folder) {
  return folder == "platform" || folder.starts_with("platform/");
}

// The program over the game, from the bottom: one game state, the headless scenario runner, the desktop
// player, the command line. Each includes the layers below its own, never one above.
struct ProgramLayer {
  const char* folder;
  // Empty for the top layer: nothing lies above it, so layer_rule is not asked about it.
  const char* keeps;  // why nothing above it may be included
};
const std::vector<ProgramLayer>& program_layers() {
  static const std::vector<ProgramLayer> all{
      {"session",
       "session/ is what any front end links, with neither the scenario runner, the window nor "
       "the command line"},
      {"scenario", "scenario/ runs headless, with neither the window nor the command line"},
      {"desktop_player", "desktop_player/ runs without the command line"},
      {"app", ""},
  };
  return all;
}

// 0 for platform/, 1 for the game folders, then 2 and up for the program's layers in order.
int layer_of(const std::string& folder) {
  if (in_platform(folder)) return 0;
  const auto& layers = program_layers();
  // session gives 2, scenario 3, desktop_player 4 and app 5; reordering the table reorders the
  // layers.
  for (size_t i = 0; i < layers.size(); ++i)
    if (folder == layers[i].folder) return static_cast<int>(i) + 2;
  return 1;
}

// Why `from` may not include a folder of a higher layer.
std::string layer_rule(const std::string& from) {
  const int layer = layer_of(from);
  if (layer == 0) return "platform/ includes nothing from the game";
  if (layer == 1)
    return from +
           "/ is game code: it includes nothing of the program over it (session/, scenario/, "
           "desktop_player/, app/)";
  // Undoes the offset of layer_of: scenario is layer 3, so its reason is entry 1.
  return program_layers()[layer - 2].keeps;
}

// "platform/physics/detail/world_impl.hpp": a header its folder keeps to itself.
bool in_detail(const std::string& path) {
  return path.starts_with("detail/") || path.find("/detail/") != std::string::npos;
}

std::string where(const Include& inc) {
  const char open = inc.angled ? '<' : '"';
  const char close = inc.angled ? '>' : '"';
  return "src/" + inc.file + ":" + std::to_string(inc.line) + " includes " + open + inc.target + close;
}

// The folder a quoted include reaches: our includes are written from the source root.
std::optional<std::string> target_folder(const Include& inc) {
  // An angled include outside the library table is taken for a system header and has no folder to
  // judge.
  if (inc.angled || library_of(inc)) return std::nullopt;
  std::string folder = folder_of(inc.target);
  if (folder.empty()) return std::nullopt;
  return folder;
}

// Folder dependencies, each with the first include that makes it.
using Graph = std::map<std::string, std::map<std::string, const Include*>>;

// The strongly connected groups of the graph (Tarjan), each in a stable order.
std::vector<std::vector<std::string>> loops(const Graph& graph) {
  // index numbers folders in visiting order; low is the smallest index found reachable among
  // folders still on the stack.
  std::map<std::string, int> index, low;
  std::set<std::string> on_stack;
  std::vector<std::string> stack;
  std::vector<std::vector<std::string>> out;
  int next = 0;
  // A std::function because the lambda calls itself. With ads -> core -> ads, ads gets 0 and core
  // 1; core's edge back lowers low[core] to 0, so core stays on the stack and ads pops both as one
  // group.
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    if (auto it = graph.find(v); it != graph.end())
      for (const auto& [w, _] : it->second) {
        if (!index.contains(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (on_stack.contains(w)) {
          // A visited folder that has left the stack belongs to a finished group; counting it
          // would merge separate groups.
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::vector<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      group.push_back(w);
    } while (w != v);
    // A folder alone is no loop, and check_includes adds no edge from a folder to itself.
    if (group.size() > 1) {
      std::sort(group.begin(), group.end());
      out.push_back(std::move(group));
    }
  };
  for (const auto& [v, _] : graph)
    if (!index.contains(v)) visit(v);
  return out;
}

// A shortest way around the loop from its first folder back to it, staying inside the group.
std::vector<std::string> cycle_through(const Graph& graph, const std::vector<std::string>& group) {
  const std::set<std::string> members(group.begin(), group.end());
  // Groups are sorted, so the path starts at the alphabetically first folder and the message is
  // the same on each run.
  const std::string& start = group.front();
  std::map<std::string, std::string> came_from;
  std::vector<std::string> queue{start};
  for (size_t i = 0; i < queue.size(); ++i) {
    // A copy, because push_back below may move the queue's strings.
    const std::string v = queue[i];
    for (const auto& [w, _] : graph.at(v)) {
      if (!members.contains(w)) continue;
      if (w == start) {
        std::vector<std::string> path{start};
        // Walks back from the last folder, inserting behind the start. For ads -> menus -> core ->
        // ads it inserts core, then menus before it, giving ads, menus, core.
        for (std::string at = v; at != start; at = came_from[at]) path.insert(path.begin() + 1, at);
        path.push_back(start);
        return path;
      }
      // Breadth first, so the first arrival is along a shortest way and must not be overwritten.
      if (came_from.contains(w)) continue;
      came_from[w] = v;
      queue.push_back(w);
    }
  }
  return group;  // unreachable for a true loop
}

}  // namespace

std::vector<Include> read_includes(const std::filesystem::path& root) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".hpp")) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting makes the messages, and the first include kept
  // for an edge, repeatable.
  std::sort(files.begin(), files.end());
  std::vector<Include> out;
  for (const auto& path : files) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot read the file");
    // Forward slashes on any system, as folder_of splits at '/'.
    const std::string relative = path.lexically_relative(root).generic_string();
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, directive)) out.push_back({relative, line, m[2], m[1] == "<"});
    }
  }
  return out;
}

std::vector<std::string> check_includes(const std::vector<Include>& includes) {
  std::vector<std::string> problems;
  Graph graph;
  for (const Include& inc : includes) {
    const std::string from = folder_of(inc.file);
    if (const Library* lib = library_of(inc)) {
      if (lib->only_in) {
        // An exact match, so other platform folders are refused here as well.
        if (from != lib->only_in)
          problems.push_back(where(inc) + ": only " + lib->only_in + "/ uses " + lib->name + "; " +
                             (from == "desktop_player" || from == "app"
                                  ? from + "/ reaches it through " + lib->only_in + "/'s own headers"
                                  : from + "/ runs without a window"));
        continue;
      }
      if (in_platform(from)) continue;
      // Compared as string_view, since == on two char pointers would compare addresses.
      if (from == "app" && std::string_view(lib->name) == "CLI11") continue;
      problems.push_back(where(inc) + ": " + from + "/ reaches " + lib->name +
                         " only through platform/, never through its headers");
      continue;
    }
    const std::optional<std::string> to = target_folder(inc);
    if (!to || *to == from) continue;
    // Includes within one folder were passed above, so physics files still reach their own detail/
    // headers.
    if (in_detail(inc.target)) {
      problems.push_back(where(inc) + ": a detail/ header is private to " + *to + "/; " + from + "/ uses " +
                         *to + "/'s other headers");
      continue;
    }
    if (*to == "platform/desktop" && from != "desktop_player") {
      problems.push_back(where(inc) +
                         ": only the desktop player in desktop_player/ includes platform/desktop/; " + from +
                         "/ runs without a window");
      continue;
    }
    if (*to == "platform/sim" && layer_of(from) == 1) {
      problems.push_back(where(inc) + ": " + from +
                         "/ reaches the platform's services through their interfaces; only platform/ and the "
                         "program that puts a game state together (session/, scenario/, desktop_player/, "
                         "app/) include platform/sim/");
      continue;
    }
    if (layer_of(*to) > layer_of(from)) {
      problems.push_back(where(inc) + ": " + layer_rule(from));
      continue;
    }
    // Refused includes never get here, so a broken rule is not reported a second time as a loop.
    graph[from].emplace(*to, &inc);  // keeps the first include of each edge
    graph[*to];
  }
  // Edges lead to the same layer or a lower one, so a loop can only join platform folders or game
  // folders. One loop is printed per group; a group with several may show another after the first
  // is broken.
  for (const auto& group : loops(graph)) {
    const std::vector<std::string> path = cycle_through(graph, group);
    std::string loop, lines;
    // The path ends with its start again, so the pairs i, i + 1 cover the closing edge too: ads,
    // core, ads gives two lines.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      loop += path[i] + " -> ";
      lines += "\n  " + where(*graph.at(path[i]).at(path[i + 1]));
    }
    problems.push_back("folders include each other: " + loop + path.back() + lines);
  }
  return problems;
}

}  // namespace layout
