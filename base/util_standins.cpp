// Stand-ins until the owning modules land: the platform word and machine facts of the run
// environment, and the component text of the text-output layer.
#include "base/util_standins.hpp"



#include "base/kq_output.hpp"
#include "base/termination.hpp"

namespace util_standins {

// ---- env helper (stand-in until the owning module lands) ----

std::string_view kqwopsys() { return "unix   "; }
char dirsep() { return '/'; }
char tab_char() { return '\t'; }
std::string_view kqbnfc(std::string_view key) {
  const std::string_view k = trim_right(key);
  if (k == "max int") return "2147483647";
  if (k == "min int") return "-2147483647";
  return " ";
}
std::string_view kqccmp() { return "GF64"; }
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

