// The compatibility check of a stored closure's variables with the model's, and its report.
#include "cmf/compat.hpp"

#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace {

// Checks two variable tables against each other and puts the verdict into a character reply.
// compat first settles how the current side is called, then reduces the comparison to one kind of
// difference and one variable position. The report works from those two values and does not
// compare again. The reply is written last: at once for agreement, after the terminal text for a
// difference, and not at all when eqssuf is refused.
void set_reply(std::span<char> reply, std::string_view value) {
  // A longer reply is filled with blanks and a shorter one cuts the value: "ok" becomes "ok  " in
  // four characters and "o" in one.
  for (std::size_t k = 0; k < reply.size(); ++k) reply[k] = k < value.size() ? value[k] : ' ';
}

}  // namespace

void compat(std::string_view, std::int32_t, std::int32_t nvar, TextArrayView var, I4View vectle, std::string_view,
            std::int32_t, std::int32_t nvold, TextArrayView oldvar, I4View oldvec, std::string_view eqssuf,
            std::string_view oldfil, std::string_view, std::span<char> reply, ErrorText& errmes) {
  const std::string_view e = trim_right(eqssuf);
  const bool equations = e == "Equations";
  if (!equations && e != "current model") {
    errmes = cat_text("E-unexpected EQSSUF: ", eqssuf);
    termination::error_stop("COMPAT", errmes.view(), termination::prog_err_id);
    return;
  }
  // kind is 0 for agreement, 1 for different variable counts, 2 for a name and 3 for a component
  // count; at stays 0 for kinds 0 and 1.
  int kind = 0;
  std::int32_t at = 0;
  // The counts must agree before the loop, because it indexes both tables with the same i up to
  // nvar.
  if (nvold != nvar) {
    kind = 1;
  } else {
    for (std::int32_t i = 1; i <= nvar && kind == 0; ++i) {
      bool same = false;
      // The name is tested before the component count, so a variable differing in both is reported
      // as kind 2.
      iccheq(var(i), oldvar(i), same, errmes);
      if (!same) {
        kind = 2;
        at = i;
      } else if (vectle(i) != oldvec(i)) {
        kind = 3;
        at = i;
      }
    }
  }
  if (kind == 0) {
    set_reply(reply, "ok");
    return;
  }
  const std::string_view f = trim_right(oldfil);
  const std::string n = std::to_string(nvar), nold = std::to_string(nvold), i = std::to_string(at);
  // With kind 1 there is no position, and at = 0 would lie before the first element of these
  // tables, which count from 1.
  const std::string_view name = kind > 1 ? trim_right(var(at)) : std::string_view();
  const std::string_view oldname = kind > 1 ? trim_right(oldvar(at)) : std::string_view();
  const std::string len = kind == 3 ? std::to_string(vectle(at)) : "", oldlen = kind == 3 ? std::to_string(oldvec(at)) : "";
  using kq_output::kq_to_out;
  kq_to_out('t', 0, "\\\\n  %% ERROR reading old economic environment.");
  // Both branches give the same facts in opposite order: here the current side comes first, in the
  // other branch the old file.
  if (equations) {
    kq_to_out('t', 0, " Some information on the old file '", f, "'");
    kq_to_out('t', 0, " is incompatible with the corresponding ");
    kq_to_out('t', 0, " information on the original '", e, "' file.");
    if (kind == 1) {
      kq_to_out('t', 0, " The '", e, "' file shows the model has ", n, " vector variables ");
      kq_to_out('t', 0, "  but the information on old file '", f, "' ");
      kq_to_out('t', 0, " is that there are ", nold, " vector variables.");
    } else if (kind == 2) {
      kq_to_out('t', 0, " The '", e, "' file indicates that variable number ", i);
      kq_to_out('t', 0, " has name '", name, "'");
      kq_to_out('t', 0, "  but the information on old file '", f, "' ");
      kq_to_out('t', 0, " is that its name is '", oldname, "'.");
    } else {
      kq_to_out('t', 0, "\\\\n The '", e, "' file indicates that variable '", name, "'");
      kq_to_out('t', 0, " has length ", len);
      kq_to_out('t', 0, "  but the information on old file '", f, "' ");
      kq_to_out('t', 0, " is that its length is ", oldlen);
    }
  } else {
    kq_to_out('t', 0, " Some information on the old file '", f, "' is incompatible with");
    kq_to_out('t', 0, " the corresponding information in the current model.");
    if (kind == 1) {
      kq_to_out('t', 0, " The environment read from the file indicates there are\\\\n   ", nold,
                " vector variables\\\\n but the current model has\\\\n   ", n, " vector variables");
    } else if (kind == 2) {
      kq_to_out('t', 0, " The environment read from the file indicates that\\\\n   variable number ", i, " has name '",
                oldname, "'\\\\n ", "but in the current model\\\\n   variable number ", i, " has name '", name, "'.");
    } else {
      // One name serves for both sides, since kind 3 is reached only after the names matched.
      kq_to_out('t', 0, " The environment read from the file indicates that\\\\n   variable '", name, "' has length ",
                oldlen, "\\\\n but in the current model\\\\n   variable '", name, "' has", " length ", len, ".");
    }
  }
  set_reply(reply, "no");
}
