// The platform word and machine facts in the forms the utilities use; stand-ins until their modules
// land for the debug switches and the component text of the text-output layer.
#include "base/util_standins.hpp"



#include <algorithm>

#include "base/kq_os.hpp"
#include "base/kq_output.hpp"
#include "env/kqmachine.hpp"
#include "env/kqstrt.hpp"
#include "base/termination.hpp"

namespace util_standins {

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
  ErrorText e;
  std::int32_t code = 9;
  kqbnf1("tab", code, e);
  return static_cast<char>(code);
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
// Stand-in until the debug switches (module xqdebg) land: none is on.
bool debg(std::int32_t) { return false; }

void reset_for_tests() {}

}  // namespace util_standins

// Stand-in until the text output layer lands: the component text with a guessed table layout.

void kqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t, std::int32_t numvc, TextArrayView vcnam,
            FArrayView<const std::int32_t, 1> vcnind, std::int32_t dvcstn, FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t, TextArrayView stelst, FArrayView<const std::int32_t, 1> ssz,
            FArrayView<const std::int32_t, 1> elad, std::int32_t, TextArrayView stel, std::string_view sep,
            bool addquo, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  if (vcno < 1 || vcno > numvc) {
    errmes = "E-VCNO out of range";
    termination::error_stop("KQCTA2", errmes.view(), termination::prog_err_id);
    return;
  }
  std::string text(trim_right(vcnam(vcno)));
  const std::int32_t narg = vcnind(vcno);
  if (narg > 0) {
    text += "(";
    std::int64_t rest = cmpno - 1;
    for (std::int32_t i = 1; i <= narg; ++i) {
      const std::int32_t s = vcstn(static_cast<std::int64_t>(vcno - 1) * dvcstn + i);
      const std::int32_t size = std::max<std::int32_t>(ssz(s), 1);
      const std::int32_t j = static_cast<std::int32_t>(rest % size) + 1;
      rest /= size;
      if (i > 1) text += sep;
      if (stelst(s)[0] == 'k') {
        const std::string_view e = trim_right(stel(elad(s) + j - 1));
        text += addquo ? cat_text(std::string_view("\""), e, std::string_view("\"")) : std::string(e);
      } else {
        text += std::to_string(j);
      }
    }
    text += ")";
  }
  assign_text(chr, text);
  lchar = static_cast<std::int32_t>(std::min(text.size(), chr.size()));
}

