// Messages, stops and time stamps of the phases of one simulation step.
#include "model/main/step_common.hpp"

#include <cstdio>
#include <span>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "cmf/run_records.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tables/vqinc5.hpp"

namespace step_common {

// Refills both the CPU and the elapsed part, so an earlier stamp in the same object is lost and
// later differences count from the latest call.
void Stamp::take() {
  kqcpu(cpu, kqmain1::errmes);
  kqielaps(clock[0], clock[1], clock[2], kqmain1::errmes);
}

float Stamp::cpu_since() const {
  float now = 0.0f;
  kqcpu(now, kqmain1::errmes);
  return now - cpu;
}

void Stamp::report_elapsed(std::string_view line1) const {
  kqrelaps(line1, " ", " ", " ", clock[0], clock[1], clock[2], kqmain1::errmes);
}

// The array is indexed by switch number, so the view begins at element 1 with bounds 1..mmdebg:
// element 131 of the view is debg[131].
FArrayView<const std::int32_t, 1> debug_switches() {
  return FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}});
}

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }

bool debg(int n) { return xqdebg::debg[n] != 0; }

std::string num(std::int64_t v) { return std::to_string(v); }

// Twelve is a minimum width: 2.5 becomes eight blanks and "2.50". A longer number widens the
// field, and snprintf cuts it at 31 characters.
std::string f12_2(float x) {
  char b[32];
  std::snprintf(b, sizeof b, "%12.2f", static_cast<double>(x));
  return b;
}

void stamp_line(std::string_view marker) {
  FixedText<40> t;
  kqtdc(std::span<char>(t.data(), 40), kqmain1::errmes);
  say(cat_text(t.trimmed(), marker));
}

namespace {
// A caller may pass errmes.view() itself. Such a text already lies in the buffer, so the copy is
// left out and the buffer is never assigned from its own characters.
[[noreturn]] void stop_as(std::string_view text, std::int32_t kind) {
  if (text.data() != kqmain1::errmes.data()) kqmain1::errmes = text;
  termination::final_error_stop(xqprog::progname, kqmain1::errmes.view(), kind);
}
}  // namespace

void program_fatal(std::string_view text) { stop_as(text, termination::prog_err_id); }
void user_fatal(std::string_view text) { stop_as(text, termination::user_err_id); }

bool extrapolation_or_closing() { return vqinc1::isextp || (vqinc5::nmstsl == 1 && xqrun1::kmstsl == 2); }

void reset_for_tests() { st = StepState{}; }

}  // namespace step_common
