// The platform word, machine facts, compiler code and debug switches in the short forms the utilities use.
#include "base/run/machine_facts.hpp"



#include <algorithm>

#include "base/platform/kq_os.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/xqdebg.hpp"
#include "base/output/termination.hpp"

namespace machine_facts {

// ---- platform word and machine facts, in the forms the utilities use ----

std::string_view kqwopsys() {
  static FixedText<7> word;
  ::kqwopsys(word);
  return word.view();
}
char dirsep() {
  ErrorText e;
  std::int32_t code = '/';
  kqbnf1("dirsep", code, e);
  return static_cast<char>(code);
}
char tab_char() {
  // A fixed fact of the machine table, looked up once: the word readers ask for it on every word.
  static const char tab = [] {
    ErrorText e;
    std::int32_t code = 9;
    kqbnf1("tab", code, e);
    return static_cast<char>(code);
  }();
  return tab;
}
std::int32_t kqbnf1(std::string_view key) {
  ErrorText e;
  std::int32_t value = 0;
  ::kqbnf1(key, value, e);
  return value;
}
std::string_view kqbnfc(std::string_view key) {
  static FixedText<40> text;
  std::int32_t length = 0;
  ErrorText e;
  ::kqbnfc(key, std::span<char>(text.data(), text.size()), length, e);
  return text.view().substr(0, static_cast<std::size_t>(std::max(length, 1)));
}
std::string_view kqccmp() {
  static FixedText<6> code;
  ErrorText e;
  ::kqccmp(std::span<char>(code.data(), code.size()), e);
  return code.trimmed();
}
// Debug switch n of the run (module xqdebg); a number outside 1..400 is off.
bool debg(std::int32_t n) { return n >= 1 && n <= xqdebg::mmdebg && xqdebg::debg[n] != 0; }

void reset_for_tests() {}

}  // namespace machine_facts

