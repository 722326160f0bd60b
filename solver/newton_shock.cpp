// The Newton correction variable's shock.
#include "solver/newton_shock.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

// Finds the Newton variable by name and sets its entry in the shock list, whose entries run
// variable by variable in the order of cvcnam.
void xqnwsh(std::string_view action, std::int32_t numcvc, FArrayView<const FixedText<15>, 1> cvcnam,
            FArrayView<const std::int32_t, 1> shcmp, std::int32_t, std::int32_t tshock, FArrayView<float, 1> shock,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQNWSH");
  auto fail = [&](std::string_view text) {
    errmes = text;
    termination::error_stop("XQNWSH", errmes.view(), termination::prog_err_id);
  };
  bool found = false;
  std::int32_t k = 0;
  gicfd("$del_Newton", numcvc, std::span<const FixedText<15>>(cvcnam.data(), static_cast<std::size_t>(numcvc)), 1,
        numcvc, found, k, errmes);
  if (!found) return fail("E-Newton variable not found");
  std::int32_t nbef = 0;
  // The shocked components before it give the offset: with shcmp 3, 2, 1 and the Newton variable
  // third, nbef is 5 and entry 6 is set.
  for (std::int32_t v = 1; v < k; ++v) nbef += shcmp(v);
  // Entry nbef + 1 must still lie within the tshock entries in use.
  if (nbef >= tshock) return fail("E-NBEF problem");
  if (text_equal(action, "add")) {
    shock(nbef + 1) = 1.0F;
  } else if (text_equal(action, "only")) {
    for (std::int32_t i = 1; i <= tshock; ++i) shock(i) = i == nbef + 1 ? 1.0F : 0.0F;
  } else {
    fail("E-Unexpected ACTION");
  }
}
