// The Data Work file writer and the current-value dumps.
#include "solver/data_work_file.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "har/array_writers.hpp"
#include "cmf/run_records.hpp"
#include "har/direct_vectors.hpp"
#include "lu/solve_records.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/xqbas1.hpp"

namespace {

// Writes coefficient and variable values to files in two independent ways. xqwdwk stores
// coefficients at their fixed positions in the Data Work file, for those that have one. xqdcuvalls
// dumps current or updated coefficients, or variables, as header array records whose names start
// with the position in the run, built by dump_prefix. Both stop at the first write that reports an
// error, so the file may then hold only part of the values.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

}  // namespace

void xqwdwk(std::int32_t dwkun, bool pcshm, std::int32_t, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWDWK");
  using namespace jqxqcom1;
  if (vqinc1::echo1)
    kq_output::kq_to_out('t', 0,
                         pcshm ? "\\\\n (Writing the Data Work file.)"
                               : "\\\\n (Storing coefficient values for update at next step.)");
  if (!pcshm) return stop("XQWDWK", "E-Expect PCSHM to be true", errmes);
  for (std::int32_t c = 1; c <= numcs; ++c) {
    // A position below 1 means that the coefficient has no place in the file.
    if (dwkpos(c) < 1) continue;
    if (csow(c)) return stop("XQWDWK", "E-Expect CSOW false", errmes);
    xqbas1::tpcsvcrpointers cvrp;
    xqbas1::tpcsvcdpointers cvdp;
    xqbas1::tpcsvcipointers cvip;
    xqbas1::tpcscpointers cvcp;
    tables_hooks::xqctp(c, cvrp, cvdp, cvip, cvcp, errmes);
    std::int32_t rank = 0;
    xqptrdim("cs", c, rank, errmes);
    std::int64_t n = 0;
    xqcvsizi8("cs", c, n, errmes);
    if (rank < 1 || rank > 11) return stop("XQWDWK", "E-Not implemented for PointerDim > 11", errmes);
    FArrayView<float, 1> r_ptr;
    FArrayView<double, 1> d_ptr;
    FArrayView<std::int32_t, 1> i_ptr;
    // Presents an array of rank 1 to 11 as one run of n values, so that a single write call serves
    // each rank.
    array_utils::flatten_ptr_array(cvrp, cvdp, cvip, r_ptr, d_ptr, i_ptr, rank);
    // One switch sets the precision for the whole file; the kind not written is passed as an empty
    // span with count 0.
    if (xqbas1::usedoublec)
      wrvda(dwkun, dwkpos(c), n, false, 0, {}, true, n,
            std::span<const double>(d_ptr.data(), static_cast<std::size_t>(n)), errmes);
    else
      wrvda(dwkun, dwkpos(c), n, true, n, std::span<const float>(r_ptr.data(), static_cast<std::size_t>(n)), false,
            0, {}, errmes);
    if (is_error(errmes)) return;
  }
}

// Subinterval 2, calculation 1, step 3 gives "I2M1S3", or "I2M1AP3" when cpdoap is set. A
// post-simulation job has only the step, as in "PSJS3".
std::string dump_prefix(const DumpPosition& at) {
  const std::string_view step = at.cpdoap ? "AP" : "S";
  if (at.postsimjob) return cat_text("PSJ", step, decimal_text(at.kstepa));
  return cat_text("I", decimal_text(at.ksinta), "M", decimal_text(at.kmstsl), step, decimal_text(at.kstepa));
}

DumpPosition current_dump_position() {
  // The values are matched by place, so their order must follow the fields of DumpPosition.
  return {xqrun1::ksinta, xqrun1::kmstsl, xqrun1::kstepa, psimmod1::postsimjob, psimmod1::postsimpass3, cplog1::cpdoap};
}

// Uses the run's own position and dump unit; the longer form lets a caller supply both.
void xqdcuvalls(std::string_view csvctp, ErrorText& errmes) {
  xqdcuvalls(csvctp, current_dump_position(), xqrun1::dumpcuvallstepsunit, errmes);
}

void xqdcuvalls(std::string_view csvctp, const DumpPosition& at, std::int32_t dumpun, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQDCUVALLS");
  using namespace jqxqcom1;
  const std::string prefix = dump_prefix(at);
  const bool current = text_equal(csvctp, "cs"), updated = text_equal(csvctp, "uc");
  if (current || updated) {
    for (std::int32_t c = 1; c <= numcs; ++c) {
      if (cssmch(c) == "n") continue;
      if (current) {
        // Post-simulation coefficients are dumped only in pass 3 and the others only outside it.
        // Unallocated ones have no values to write.
        const bool post = cspostsim(c) == "y";
        if (post != at.postsimpass3 || !csisallocated(c)) continue;
      } else if (csiufm(c) != "y") {
        continue;
      }
      // The letter and the number keep names apart within one position: coefficient 14 gives
      // "I2M1S3C14" as current and "I2M1S3U14" as updated value.
      const std::string head = cat_text(prefix, current ? "C" : "U", decimal_text(c));
      xqwcuvv(current ? "cs" : "uc", c, "har", dumpun, head, csnam(c).view(), false, false, errmes);
      if (is_error(errmes)) return;
    }
    return;
  }
  // Here "vc" runs over the model variables of jqxqcom1, not over the condensed list that xqcvac
  // means by it. Only backsolved and condensed ones are written, numbered by their place in the
  // full table.
  if (text_equal(csvctp, "vc")) {
    for (std::int32_t v = 1; v <= numvc; ++v) {
      if (vcstat(v) != "b" && vcstat(v) != "c") continue;
      xqwcuvv("vc", v, "har", dumpun, cat_text(prefix, "V", decimal_text(v)), vcnam(v).view(), false, false, errmes);
      if (is_error(errmes)) return;
    }
    return;
  }
  stop("XQDCUVALLS", cat_text("E-Unexpected CSVCTP: ", csvctp), errmes);
}
