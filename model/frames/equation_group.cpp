// The equation group routine.
#include "model/frames/equation_group.hpp"

#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "lu/simulation_standins.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"

namespace equation_group {
namespace {

// The equation a generic call builds for, while the call runs.
struct Building {
  // The number is tied to the object's lifetime, so the reset to 0 also happens when the call
  // leaves by an exception. Copying is deleted because a copy's destructor would clear the number
  // early.
  explicit Building(std::int32_t eqno) { building_equation = eqno; }
  ~Building() { building_equation = 0; }
  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;
};

}  // namespace

void run_group(const Group& g, model_program::EquationArgs& a) {
  for (const Equation& e : g.equations) {
    if (a.pgdoeq && vqinc1::echo1) kq_output::kq_to_out('t', 0, "\\\\n Equation '", e.name, "'");
    std::string label = cat_text("Equation ", e.name);
    // Exactly 32 characters: a longer name is cut, a shorter one padded with blanks.
    label.resize(32, ' ');
    kq_callinfo::Frame frame(label);
    for (const submatrix_frame::Submatrix* s : e.places) {
      if (s) {
        submatrix_frame::run_submatrix(*s, a);
        continue;
      }
      const bool svef = !vqinc1::fmrhsc;
      // Lives to the end of this loop pass, so compiled submatrices, which leave through the
      // continue above, run with no equation number set here.
      const Building building(e.number);
      // Generic places take their descriptions in sequence, so skipping a call when pgdoeq is
      // false would leave the next generic place reading the wrong one.
      submatrix_frame::services.xqcsm2w(a.pgdoeq, a.axsun, a.kstepa, vqinc1::echo1, a.ewkun, vqinc1::kzc, a.ndewk,
                                        svef, a.strhs, a.strhnz, false, 0, a.errmes);
    }
  }
}

}  // namespace equation_group
