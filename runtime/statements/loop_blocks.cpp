// xqloop: the iterations of a LOOP block over its own copy of the auxiliary
// statement file, CYCLE and BREAK, the echo switch across iterations, and the
// check that the file is in step.
#include "runtime/statements/loop_blocks.hpp"

#include <array>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/m_str.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"

namespace loop_blocks {
namespace {

constexpr std::string_view routine = "XQLOOP";

// Per loop record: its end record holds an echo switch saved in the current run
// of the loop.
std::vector<bool> echo_saved(jqxqcom1::mmnloopig + 1, false);

// Thrown after a stop report that returned (a survivable handling is active).
struct Stopped {};

[[noreturn]] void stop(ErrorText& errmes, std::string_view text, std::int32_t type = termination::prog_err_id,
                       std::optional<std::int32_t> status = std::nullopt,
                       std::optional<std::int32_t> unit = std::nullopt) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type, status, unit);
  throw Stopped{};
}

// A LOOP record of the auxiliary statement file: the prefix, the kind and, when
// asked for, the statement number (the letter after it is not read).
struct LoopRecord {
  FixedText<2> kind;
  std::int32_t igno = 0;
};

void check_read(int ios, std::int32_t unit, ErrorText& errmes) {
  if (ios == 0) return;
  if (ios < 0) stop(errmes, "E-End of file on AXS file", termination::end_in_read_err_id, std::nullopt, unit);
  stop(errmes, "E-Read error on AXS file", termination::read_err_id, ios, unit);
}

LoopRecord read_record(std::int32_t unit, bool with_number, ErrorText& errmes) {
  std::array<std::byte, 10> b{};
  const std::size_t n = with_number ? 10 : 6;
  check_read(fio::read_record_into(unit, std::span<std::byte>(b.data(), n)), unit, errmes);
  std::memcpy(kqbas1_variables::tfilpb.data(), b.data(), 4);
  LoopRecord r;
  r.kind = std::string_view(reinterpret_cast<const char*>(b.data()) + 4, 2);
  if (with_number) std::memcpy(&r.igno, b.data() + 6, 4);
  return r;
}

void rewind_unit(std::int32_t unit, ErrorText& errmes) {
  const int ios = fio::rewind(unit);
  if (ios != 0) stop(errmes, "E-Read error on AXS file", termination::read_err_id, ios, unit);
}

// Reads past the LOOP record of statement last: records are read by prefix and
// kind, and a LOOP record once more with its number.
void skip_past(std::int32_t unit, std::int32_t last, ErrorText& errmes) {
  for (;;) {
    if (read_record(unit, false, errmes).kind != "lp") continue;
    const int ios = fio::backspace(unit);
    if (ios != 0) stop(errmes, "E-Read error on AXS file", termination::read_err_id, ios, unit);
    if (read_record(unit, true, errmes).igno == last) return;
  }
}

jqxqcom1::tploopig& record_of(std::int32_t igno) { return jqxqcom1::loopigarray(jqxqcom1::igtbn(igno)); }

std::string quoted(std::string_view s) { return cat_text("\"", trim_right(s), "\""); }

// Element i of the loop's set: its name, or its number when the set has no
// names.
std::string element_text(std::int32_t set, std::int32_t i) {
  if (jqxqcom1::stelst(set) == "k" && jqxqcom1::stadd(set) >= 1)
    return std::string(vqinc3::stel(jqxqcom1::stadd(set) + i - 1).view());
  return std::to_string(i);
}

void triggered_line(std::string_view what, const jqxqcom1::tploopig& r) {
  kq_output::kq_to_out('t', 0, what, quoted(r.loopname.view()), " at index ",
                       quoted(element_text(r.setnumber, r.loopvalue)), "\\\\n");
}
void end_line(const jqxqcom1::tploopig& r) {
  if (vqinc1::echo1) kq_output::kq_to_out('t', 0, "End of Loop:", quoted(r.loopname.view()), "\\\\n");
}

// Records from loop record a to loop record b (or strictly between) go idle.
void idle(std::int32_t a, std::int32_t b, bool strictly) {
  for (std::int32_t k = strictly ? a + 1 : a; k <= (strictly ? b - 1 : b); ++k) {
    jqxqcom1::loopigarray(k).loopvalue = -1;
    echo_saved[static_cast<std::size_t>(k)] = false;
  }
}

// The loop ends: the echo switch goes back to what its end record saved in this
// run of the loop.
void restore_echo(std::int32_t e) {
  if (!echo_saved[static_cast<std::size_t>(e)]) return;
  vqinc1::echo1 = jqxqcom1::loopigarray(e).echostatus;
  echo_saved[static_cast<std::size_t>(e)] = false;
}

void run(std::int32_t& axsun, std::int32_t thisigno, std::int32_t indexvalue, bool& is_cycle, bool& is_break,
         ErrorText& errmes) {
  const std::int32_t ri = jqxqcom1::igtbn(thisigno);
  jqxqcom1::tploopig& r = jqxqcom1::loopigarray(ri);
  const bool xqprog = xqbas1::isxqprog != 0;

  // An end statement is called only after its begin statement ran: the begin's flag decides.
  if (r.beginendtype == "b" && jqxqcom1::doig(r.igno) == "n") {
    // The loop does not run: its records are passed over. In the whole file
    // they run to its end record; in an enclosing loop's copy a nested loop is
    // its begin record alone.
    if (!xqprog) return;
    if (r.looplevel <= 1)
      skip_past(axsun, r.matchingigno, errmes);
    else
      read_record(axsun, true, errmes);
    return;
  }

  if (is_cycle || is_break) {
    const std::int32_t ei = jqxqcom1::igtbn(r.matchingigno);
    jqxqcom1::tploopig& e = jqxqcom1::loopigarray(ei);
    if (is_cycle) {
      triggered_line("CYCLE triggered for Loop ", r);
      is_cycle = false;
      if (r.loopvalue != jqxqcom1::ssz(r.setnumber)) {
        idle(ri, ei, true);
        axsun = r.switch_axsun;
        rewind_unit(axsun, errmes);
        return;
      }
      rewind_unit(axsun, errmes);
      restore_echo(ei);
      end_line(r);
    } else {
      triggered_line("BREAK triggered for Loop ", r);
      is_break = false;
      restore_echo(ei);
    }
    idle(ri, ei, false);
    axsun = e.switch_axsun;
    return;
  }

  if (xqprog) {
    const LoopRecord lr = read_record(axsun, true, errmes);
    if (lr.kind != "lp") stop(errmes, cat_text("E-Expect lp, found: ", lr.kind.view()));
    if (lr.igno != thisigno)
      stop(errmes,
           cat_text("E-Unexpected IGNO: This IGNO=", std::to_string(lr.igno), " ThisIGNO=", std::to_string(thisigno)));
  }
  if (r.beginendtype == "b") {
    jqxqcom1::tploopig& e = record_of(r.matchingigno);
    if (r.loopvalue >= 0) {
      r.loopvalue += 1;
    } else {
      if (r.looplevel <= 1 && xqprog) skip_past(axsun, r.matchingigno, errmes);
      axsun = r.switch_axsun;
      rewind_unit(axsun, errmes);
      if (xqprog) read_record(axsun, true, errmes);
      if (vqinc1::echo1) kq_output::kq_to_out('t', 0, "\\\\n", "Starting Loop:", quoted(r.loopname.view()));
      r.loopvalue = 1;
      echo_saved[static_cast<std::size_t>(jqxqcom1::igtbn(r.matchingigno))] = false;
    }
    e.loopvalue = r.loopvalue;
    if (xqprog && r.loopvalue != indexvalue) stop(errmes, "E-IndexValue/LoopValue problem");
  } else if (r.beginendtype == "e") {
    jqxqcom1::tploopig& b = record_of(r.matchingigno);
    rewind_unit(axsun, errmes);
    if (r.loopvalue == jqxqcom1::ssz(r.setnumber)) {
      restore_echo(ri);
      b.loopvalue = -1;
      r.loopvalue = -1;  // both records idle, as after a CYCLE or BREAK that ends the loop
      end_line(r);
      axsun = r.switch_axsun;
    } else if (r.loopvalue == 1) {
      r.echostatus = vqinc1::echo1;
      echo_saved[static_cast<std::size_t>(ri)] = true;
      vqinc1::echo1 = false;
    }
  }
}

}  // namespace

void reset_for_tests() { std::fill(echo_saved.begin(), echo_saved.end(), false); }

}  // namespace loop_blocks

void xqloop(std::int32_t& axsun, std::int32_t thisigno, std::int32_t& indexvalue, bool& is_cycle, bool& is_break,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQLOOP");
  try {
    loop_blocks::run(axsun, thisigno, indexvalue, is_cycle, is_break, errmes);
  } catch (const loop_blocks::Stopped&) {
  }
}
