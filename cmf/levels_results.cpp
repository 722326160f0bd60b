// The levels results with the retained components of the CND work file.
#include "cmf/levels_results.hpp"

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "cmf/complist_records.hpp"
#include "har/levels_records.hpp"
#include "tables/xqmemwf.hpp"

// Adds one thing to the wrlsl4 overload that takes a reader: the callback that fetches the
// retained components. The other arguments pass through unchanged, and the work file is opened
// only if that overload calls the reader.
void wrlsl4(std::int32_t slnun, std::string_view writetype, std::string_view whichtowrite, std::int32_t numbvc,
            TextArrayView vclvc1, std::int32_t mbncol, std::int32_t tbcol, std::span<const float> endsol,
            std::int32_t mmlval, std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp, ErrorText& errmes) {
  // Captures by reference, so numbvc and bvcncp must outlive the call; they do, as the reader is
  // used as an argument of the call below.
  const auto read_retained = [&](I4Out cndcmp, std::int32_t& ncndlst, I4Out cndlst, ErrorText& e) {
    std::int32_t unit = 0;
    kquni2("new", unit, "CNDWK", e);
    bool ok = false;
    opflpn(unit, xqmemwf::cndwkfil.trimmed(), "old", "unformatted", ok, e);
    if (!ok) {
      e = "E-Unable to open CND Work file";
      termination::error_stop("WRLSL4", e.view(), termination::user_err_id);
      return;
    }
    // Gives the counts the 1-based bounds of an I4View. The upper bound is at least 1, even for an
    // empty bvcncp.
    const I4View counts(bvcncp.data(), {FBounds{1, static_cast<std::int64_t>(std::max<std::size_t>(bvcncp.size(), 1))}});
    rptrd(unit, "CMND", true, "ha", numbvc, counts, cndcmp, ncndlst, static_cast<std::int32_t>(cndlst.size()),
          "DCNDLST", cndlst, e);
    // The file is closed before its unit number is given back, and "keep" leaves it on disk for
    // later reads.
    clseq(unit, "keep", e);
    kqunit("end", unit, e);
  };
  wrlsl4(slnun, writetype, whichtowrite, numbvc, vclvc1, mbncol, tbcol, endsol, mmlval, tlval, prelev, pstlev, bvcncp,
         tcnlst, mmcomp, read_retained, errmes);
}
