// The frame of every compiled submatrix routine.
#include "model/frames/submatrix_frame.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/option_records.hpp"
#include "lu/simulation_standins.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace submatrix_frame {

// The text is exactly 32 characters: shorter ones are padded with blanks, longer ones cut. The
// prefix takes 10, so a variable name keeps at most its first 22 characters.
std::string label(std::string_view variable) {
  std::string t = cat_text("submatrix ", variable);
  t.resize(32, ' ');
  return t;
}

std::string check_text(std::string_view doing, std::string_view variable) {
  return cat_text(" ", doing, " submatrix for variable \"", variable, "\"");
}

std::string equation_text(std::string_view equation) { return cat_text(" in equation \"", equation, "\""); }

// check_numbers has to come first, because eqno and vcno index smnd and ceqrinfo below without
// another test.
void run_submatrix(const Submatrix& s, model_program::EquationArgs& a) {
  check_numbers(s);
  ErrorText& errmes = a.errmes;
  double t0 = 0.0;
  const bool timed = vqinc1::echo1 && xqrun1::rcpueachact;
  if (timed) services.xqicpu1act("sm", t0, errmes);
  // Declared before the frame so that it is destroyed after it.
  const std::string call_label = label(s.variable);  // the frame keeps a view of it
  kq_callinfo::Frame frame(call_label);
  const std::string eqtext = equation_text(s.equation);
  aritherror::currentaction = cat_text("submatrix for variable \"", s.variable, "\"");
  aritherror::currentaction2 = eqtext;
  aritherror::currentigno = s.igno;
  aritherror::currentigtp = "sm";
  aritherror::currentactno1 = s.eqno;
  aritherror::currentactno2 = s.vcno;
  services.kqaprw(check_text("before calculating", s.variable), eqtext, errmes);
  // A skipped submatrix leaves its ceqrinfo entry as it was and builds no rows.
  if (jqxqcom1::smnd(s.vcno) == FixedText<1>("n") || !a.pgdoeq) return;

  if (vqinc1::echo1) kq_output::kq_to_out('t', 0, "    Submatrix for variable '", s.variable, "'");
  RowBuilder b(s, a, false);
  b.run_rows();
  // The counts grow as rows are handed over, so they are read only after run_rows.
  const std::int32_t smnz = b.smnz(), rhsnz = b.rhsnz(), ier = b.ier();
  // With fmrhsc, 120 matrix entries and 5 right-hand-side entries are stored as 125; without it,
  // as 120.
  jqxqcom1::ceqrinfo(s.eqno, s.vcno) = static_cast<float>(vqinc1::fmrhsc ? smnz + rhsnz : smnz);
  if (vqinc1::echo1) {
    if (ier == 0) {
      if (vqinc1::fmrhsc)
        xqenz2(smnz, rhsnz, errmes);
      else
        jqecnz(smnz, errmes);
    }
    // Inside the echo1 test this is the condition of timed, so t0 has been through xqicpu1act.
    if (xqrun1::rcpueachact) services.xqcpu1act("sm", t0, s.igno, s.vcno, errmes);
  }
  // A guarded failure does not end the row loop by itself: ier is looked at only here, after the
  // count is stored.
  if (ier != 0) services.xqier(ier, a.axtun, errmes);
  services.kqaprw2(true, a.axtun, false, 0, check_text("while calculating", s.variable), eqtext, errmes);
}

}  // namespace submatrix_frame
