// Lists module variables defined in two headers: an inline variable of one namespace and name
// defined twice is one object to the linker (whatever its types), so the second silently aliases
// the first. Scans the library folders' headers; exit 1 and one line per clash when any is found, 2 when
// the root given holds none of them.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The names an "inline <type> a = 1, b, c{};" declaration defines (not functions).
std::vector<std::string> names_of(const std::string& decl) {
  std::vector<std::string> out;
  if (decl.find('(') != std::string::npos && decl.find('=') == std::string::npos) return out;  // a function
  // Drop initialisers: everything after "=" or "{" up to the next top-level comma.
  std::string s;
  int depth = 0;
  bool skipping = false;
  for (char c : decl) {
    if (c == '(' || c == '{' || c == '<' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == '>' || c == ']') --depth;
    if (depth == 0 && c == '=') skipping = true;
    if (depth == 0 && c == ',') {  // a comma between declarators, not inside a template
      skipping = false;
      s += '\x01';
      continue;
    }
    if (!skipping) s += c;
  }
  std::stringstream parts(s);
  std::string part;
  const std::regex last_word(R"((\w+)\s*(\{[^}]*\})?\s*$)");
  bool first = true;
  while (std::getline(parts, part, '\x01')) {
    std::smatch m;
    if (first) {
      // The first part holds the type: the name is its last word (before any braces).
      const auto brace = part.find('{');
      if (brace != std::string::npos) part = part.substr(0, brace);
    }
    first = false;
    if (std::regex_search(part, m, last_word)) out.push_back(m[1]);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : ".";
  const char* folders[] = {"base", "env", "har", "tables", "cmf", "lu", "runtime", "solver", "results", "manual", "model"};
  std::map<std::pair<std::string, std::string>, std::set<std::string>> where;
  const std::regex ns_open(R"(^\s*namespace\s+(\w+)\s*\{)");
  const std::regex ns_close(R"(^\s*\}\s*//\s*namespace\s+(\w+))");
  const std::regex inline_var(R"(^\s*inline\s+(?!constexpr)(.*))");
  std::int64_t headers = 0;  // headers scanned: none means the root named is not the source tree
  for (const char* f : folders) {
    const fs::path dir = root / f;
    if (!fs::exists(dir)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file() || e.path().extension() != ".hpp") continue;
      ++headers;
      std::ifstream in(e.path());
      std::vector<std::string> stack;
      std::string line, pending;
      while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, ns_open)) {
          stack.push_back(m[1]);
          continue;
        }
        if (std::regex_search(line, m, ns_close)) {
          if (!stack.empty()) stack.pop_back();
          continue;
        }
        if (stack.empty() || stack.back().empty()) continue;
        if (pending.empty() && !std::regex_search(line, m, inline_var)) continue;
        pending += (pending.empty() ? std::string(m[1]) : line) + " ";
        const auto comment = pending.find("//");
        if (comment != std::string::npos) pending = pending.substr(0, comment);
        if (pending.find(';') == std::string::npos) continue;
        const std::string decl = pending.substr(0, pending.find(';'));
        pending.clear();
        if (decl.find('(') != std::string::npos && decl.find('=') == std::string::npos &&
            decl.find('{') == std::string::npos)
          continue;  // an inline function declaration
        for (const auto& n : names_of(decl)) where[{stack.back(), n}].insert(fs::relative(e.path(), root).string());
      }
    }
  }
  if (headers == 0) {
    std::cerr << "E-No library headers under " << root.string() << ": give the top of the source tree\n";
    return 2;
  }
  int clashes = 0;
  for (const auto& [key, files] : where) {
    if (files.size() < 2) continue;
    ++clashes;
    std::cout << key.first << "::" << key.second << " is defined in";
    for (const auto& f : files) std::cout << " " << f;
    std::cout << "\n";
  }
  if (clashes) std::cout << clashes << " module variables defined in more than one header\n";
  return clashes ? 1 : 0;
}
