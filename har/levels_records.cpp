// Levels results and accuracy summaries on the Solution file.
#include "har/levels_records.hpp"

#include <array>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_complists.hpp"
#include "har/creation_records.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"

namespace {

using model_records::filpb;
using model_records::internal_stop;

// Written in place of a level for a retained component whose variable is marked 'n' in vclvc1. All
// three STLV blocks carry it, so the block of changes holds this number too and not a difference
// of zero.
constexpr float kNoLevels = 1.0E10f;

// Puts one real vector on the file in either form: a name record followed by real records, or one
// putrv header. n is the number of values in use, while the dimension passed on comes from the
// span itself; lname goes only to the header array form and mmrlr only to the "4b" form.
void write_reals(std::int32_t unit, bool four_b, std::string_view header, std::span<const float> v, std::int32_t n,
                 std::string_view lname, std::int32_t mmrlr, ErrorText& errmes) {
  // An empty span may have no storage behind it, so a single zero stands in and the dimension
  // passed on is at least 1.
  static const float none[1] = {0.0f};
  const std::span<const float> arr = v.empty() ? std::span<const float>(none) : v;
  const std::int32_t dim = static_cast<std::int32_t>(arr.size());
  if (four_b) {
    records_4b::write_text_record("WRLSL4", unit, header, errmes);
    wr1r1b(unit, dim, arr, 1, n, mmrlr, filpb, errmes);
  } else {
    putrv(unit, header, arr, dim, 1, n, 1, lname, errmes);
  }
}

// One fixed "4b" record: the fill string and the 4-byte integers.
void write_fixed(std::int32_t unit, std::initializer_list<std::int32_t> values, ErrorText& errmes) {
  // The four fill characters come first and each integer adds its 4 bytes as they lie in memory,
  // so {0, k} makes 4 + 2 * 4 = 12 bytes.
  std::string rec(filpb);
  for (std::int32_t v : values) rec.append(reinterpret_cast<const char*>(&v), 4);
  const int ios = fio::write_record(unit, std::as_bytes(std::span<const char>(rec.data(), rec.size())));
  if (ios != 0) records_4b::stop_write("WRLSL4", unit, ios, errmes);
}

// The retained-components section: three blocks of the pre-simulation, post-simulation and changed
// levels of the components the simulation retained.
void write_retained(std::int32_t slnun, std::int32_t numbvc, TextArrayView vclvc1, std::int32_t tbcol,
                    std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
                    std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp,
                    const ReadRetainedComponents& read_retained, const model_records::Limits& lim, ErrorText& errmes) {
  // Sizes are raised to at least 1 so that the views with bounds 1..n never have an empty range;
  // the counts in use stay numbvc and tcnlst.
  const std::int32_t nv = std::max(numbvc, 1), nl = std::max(tcnlst, 1);
  std::vector<std::int32_t> cndcmp(static_cast<std::size_t>(nv), 0), cndlst(static_cast<std::size_t>(nl), 0);
  std::int32_t ncndlst = 0;
  read_retained(I4Out(cndcmp.data(), {FBounds{1, nv}}), ncndlst, I4Out(cndlst.data(), {FBounds{1, nl}}), errmes);
  // tcnlst is used below as the length of cndlst, so the list just read must have exactly that
  // many entries.
  if (ncndlst != tcnlst) return internal_stop("WRLSL4", "TCNLST problem", errmes);
  // The sum of the per-variable counts is the length of every block: counts 2, 0 and 3 give 5. It
  // is checked against the flags and again against the values gathered.
  std::int32_t totcumendogret = 0;
  for (std::int32_t i = 0; i < numbvc; ++i) totcumendogret += cndcmp[static_cast<std::size_t>(i)];
  // Flag 1 at the position (variable after variable, all components) of each retained component.
  const std::int32_t nf = std::max(tbcol, 1), nw = std::max(mmcomp, 1);
  std::vector<std::int32_t> flags(static_cast<std::size_t>(nf), 0), work(static_cast<std::size_t>(nw), 0);
  const std::int32_t nobig[1] = {0};
  std::int32_t nflags = 0, nones = 0;
  const I4View counts(bvcncp.data(), {FBounds{1, nv}});
  sbset(numbvc, counts, counts, nl, 0, I4View(nobig, {FBounds{1, 1}}), I4View(cndcmp.data(), {FBounds{1, nv}}),
        tcnlst, I4View(cndlst.data(), {FBounds{1, nl}}), nf, nw, I4Out(flags.data(), {FBounds{1, nf}}), nflags, nones,
        I4Out(work.data(), {FBounds{1, nw}}), errmes);
  // The flags must cover all tbcol components and hold as many ones as the counts add up to. The
  // loops below index flags by component, and the total goes on the file ahead of the values.
  if (nflags != tbcol || nones != totcumendogret) return internal_stop("WRLSL4", "E-Check after SBSET failed", errmes);

  // Order of the section: name, number of blocks, values per block, then for each block its
  // number, title, counts, component list and values. The 3 written here, the titles and the loop
  // bound have to change together.
  records_4b::write_text_record("WRLSL4", slnun, "STLV", errmes);
  write_fixed(slnun, {3}, errmes);
  write_fixed(slnun, {totcumendogret}, errmes);
  static constexpr std::array<std::string_view, 3> titles = {
      "Original (that is, pre-simulation) levels values", "Final (that is, post-simulation) levels values",
      "Changes in levels values"};
  for (std::int32_t k = 1; k <= 3; ++k) {
    write_fixed(slnun, {0, k}, errmes);
    std::string title(filpb);
    title += titles[static_cast<std::size_t>(k - 1)];
    // Each title is padded to 77 characters after the 4 fill characters, so the record has 81
    // bytes in every block; a longer title would be cut.
    title.resize(4 + 77, ' ');
    const int ios = fio::write_record(slnun, std::as_bytes(std::span<const char>(title.data(), title.size())));
    if (ios != 0) return records_4b::stop_write("WRLSL4", slnun, ios, errmes);
    // The section's integer arrays take the real-record limit, as its values do.
    wr1i1b(slnun, nv, cndcmp, 1, numbvc, lim.mmrlr, filpb, errmes);
    wr1i1b(slnun, nl, cndlst, 1, tcnlst, lim.mmrlr, filpb, errmes);
    std::vector<float> values;
    // Two positions run side by side because prelev and pstlev have no room for variables without
    // levels. With 3 components marked 'y', 2 marked 'n' and 4 marked 'y', the third variable
    // starts after cmpskip = 5 components but after only lvalskip = 3 levels.
    std::int32_t cmpskip = 0, lvalskip = 0;
    for (std::int32_t i = 1; i <= numbvc; ++i) {
      const std::int32_t n = bvcncp[static_cast<std::size_t>(i - 1)];
      const char has = vclvc1(i)[0];
      for (std::int32_t j = 1; j <= n; ++j) {
        if (flags[static_cast<std::size_t>(cmpskip + j - 1)] != 1) continue;
        if (has == 'y') {
          const float pre = prelev[static_cast<std::size_t>(lvalskip + j - 1)];
          const float post = pstlev[static_cast<std::size_t>(lvalskip + j - 1)];
          // Block 1 takes the value before, block 2 the value after and block 3 the difference:
          // 100 and 103 give 3.
          values.push_back(k == 1 ? pre : k == 2 ? post : post - pre);
        } else if (has == 'n') {
          values.push_back(kNoLevels);
        }
      }
      // Only a variable marked 'y' moves the level position, whether or not any of its components
      // is retained; the component position moves for each variable.
      if (has == 'y') lvalskip += n;
      cmpskip += n;
    }
    // A variable marked neither 'y' nor 'n' adds no value, so a retained component of such a
    // variable leaves the count short and ends here.
    if (static_cast<std::int32_t>(values.size()) != totcumendogret)
      return internal_stop("WRLSL4", "E-LevResXSkip problem", errmes);
    if (cmpskip != tbcol) return internal_stop("WRLSL4", "E-Cmpwk3Skip problem", errmes);
    if (lvalskip != tlval) return internal_stop("WRLSL4", "E-LvalSkip problem", errmes);
    // With nothing retained the writer still gets an array of dimension 1, while the count passed
    // stays 0. This has to follow the size check above, which would otherwise see one value too
    // many.
    if (values.empty()) values.push_back(0.0f);
    wr1r1b(slnun, static_cast<std::int32_t>(values.size()), values, 1, totcumendogret, lim.mmrlr, filpb, errmes);
  }
}

}  // namespace

// With "A" the parts follow in the order of the code: LV61, LVOK, LINS, LEVB, LEVA, STLV on a "4b"
// file, and LV61, LVOK, PLEV, LEVB, LEVA on a header array file. A single lower-case letter or "L"
// picks just its own part.
void wrlsl4(std::int32_t slnun, std::string_view writetype, std::string_view whichtowrite, std::int32_t numbvc,
            TextArrayView vclvc1, std::int32_t mbncol, std::int32_t tbcol, std::span<const float> endsol,
            std::int32_t, std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
            std::span<const std::int32_t> bvcncp, std::int32_t tcnlst, std::int32_t mmcomp,
            const ReadRetainedComponents& read_retained, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRLSL4");
  // Trailing blanks are dropped but case counts: "A" means everything and "a" only the levels
  // after the simulation.
  const std::string which = std::string(trim_right(whichtowrite));
  if (which != "A" && which != "L" && which != "b" && which != "a" && which != "v")
    return internal_stop("WRLSL4", cat_text("E-Unexpected WhichToWrite:", whichtowrite), errmes);
  const bool four_b = model_records::writes_4b("WRLSL4", writetype, errmes);
  const model_records::Limits lim = model_records::limits(errmes);
  const bool all = which == "A";
  if (all) {
    if (four_b) {
      records_4b::write_text_record("WRLSL4", slnun, "LV61", errmes);
    } else {
      // The marker has no values: a one-element array is passed to have something to point at,
      // with both counts 0.
      const std::int32_t none[1] = {0};
      putim(slnun, "LV61", none, 1, 1, 0, 0, "No data here. Just a marker on the file.", errmes);
    }
  }
  if (all || which == "v") {
    if (four_b) {
      records_4b::write_text_record("WRLSL4", slnun, "LVOK", errmes);
      wr1c1b(slnun, static_cast<std::int32_t>(vclvc1.count), vclvc1, 1, numbvc, lim.mmrlch, filpb, errmes);
    } else {
      putcv(slnun, "LVOK", vclvc1, static_cast<std::int32_t>(vclvc1.count), 1, numbvc, 1,
            "VCLVC1(NUMBVC) - which var [header VARS] have levels results available", errmes);
      // PLEV holds the 1-based place of a variable's first level and 0 for a variable without
      // levels. Component counts 3 ('y'), 2 ('n') and 4 ('y') give 1, 0, 4 and leave c at 7.
      std::vector<std::int32_t> plev(static_cast<std::size_t>(std::max(numbvc, 1)), 0);
      std::int32_t c = 0;
      for (std::int32_t i = 1; i <= numbvc; ++i) {
        if (vclvc1(i)[0] != 'y') continue;
        plev[static_cast<std::size_t>(i - 1)] = c + 1;
        c += bvcncp[static_cast<std::size_t>(i - 1)];
      }
      // The counts of the variables with levels must add up to tlval, the length of LEVB and LEVA,
      // or the pointers would not fit those arrays. The check comes before PLEV is written.
      if (c != tlval) {
        kq_output::kq_to_out('t', 0, "SKIP=", std::to_string(c), ", TLVAL=", std::to_string(tlval));
        return internal_stop("WRLSL4", "SKIP/TLVAL problem", errmes);
      }
      putiv(slnun, "PLEV", plev, static_cast<std::int32_t>(plev.size()), 1, numbvc, 1,
            "PLEV - pointer into LEVB/LEVA results for vars at header VARS", errmes);
    }
  }
  // On a header array file "L" passes the check of whichtowrite but writes nothing.
  if ((all || which == "L") && four_b) {
    records_4b::write_text_record("WRLSL4", slnun, "LINS", errmes);
    wr1r1b(slnun, std::max(mbncol, 1), endsol, 1, tbcol, lim.mmrlr, filpb, errmes);
  }
  if (all || which == "b")
    write_reals(slnun, four_b, "LEVB", prelev, tlval,
                "Pre-sim levels results for all levels variables (cond+backs, inc exog)", lim.mmrlr, errmes);
  if (all || which == "a")
    write_reals(slnun, four_b, "LEVA", pstlev, tlval,
                "Post-sim levels results for all levels variables (cond+backs, inc exog", lim.mmrlr, errmes);
  if (all && four_b)
    write_retained(slnun, numbvc, vclvc1, tbcol, tlval, prelev, pstlev, bvcncp, tcnlst, mmcomp, read_retained, lim,
                   errmes);
}

namespace {

// Writes one summary as a string header whose string length is that of its longest trimmed line.
void write_summary(std::int32_t unit, std::string_view header, TextArrayView lines, std::int32_t n, char type,
                   std::string_view one, std::string_view overall, std::string_view what, ErrorText& errmes) {
  // This comes before the type check, so the blank type that action "i" leaves together with a
  // zero count is no error and simply gives no header.
  if (n <= 0) return;
  std::string_view lname;
  if (type == '1')
    lname = one;
  else if (type == 'o')
    lname = overall;
  else
    return internal_stop("KQWIACS", cat_text("E-Unexpected ", what, ":", std::string_view(&type, 1)), errmes);
  // Starting at 1 keeps the string length positive when all lines are blank; trimmed lengths 12,
  // 30 and 7 give 30.
  std::int32_t chl = 1;
  for (std::int32_t i = 1; i <= n; ++i) chl = std::max<std::int32_t>(chl, static_cast<std::int32_t>(trim_right(lines(i)).size()));
  putcv(unit, header, lines, static_cast<std::int32_t>(lines.count), 1, n, chl, lname, errmes);
}

}  // namespace

// Action "i" uses only sums, "w" uses sums and writeun, and "rw" uses only the two units and
// leaves sums as it is.
void kqwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, const AccuracySummaries& sums,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("KQWIACS");
  FixedText<5> eha;
  kqeha(eha, errmes);
  kqseha("off", errmes);
  // The destructor puts back the echo setting read by kqeha on every return, so a new branch below
  // needs no restoring call of its own.
  struct Restore {
    FixedText<5>& eha;
    ErrorText& errmes;
    ~Restore() { kqseha(eha.trimmed(), errmes); }
  } restore{eha, errmes};
  const std::string_view act = trim_right(action);
  if (act == "i") {
    *sums.num_var = 0;
    *sums.num_data = 0;
    *sums.var_type = ' ';
    *sums.data_type = ' ';
  } else if (act == "w") {
    write_summary(writeun, "ACSV", sums.var_lines, *sums.num_var, *sums.var_type, "Variable Accuracy Summary",
                  "Overall Variable Accuracy Summary", "VarAccSumType", errmes);
    write_summary(writeun, "ACSD", sums.data_lines, *sums.num_data, *sums.data_type, "Updated Data Accuracy Summary",
                  "Overall Updated Data Accuracy Summary", "DataAccSumType", errmes);
  } else if (act == "rw") {
    for (std::string_view header : {"ACSV", "ACSD"}) {
      // The header index of a header array file; the name records of a "4b" file.
      std::int32_t ndata = 0;
      // Each header is looked up first, so one that is absent from readun is passed over without
      // an error and the other is still copied.
      if (model_records::has_header(readun, header, ndata, errmes)) kqtrhd(header, readun, writeun, errmes);
    }
  } else {
    internal_stop("KQWIACS", cat_text("E-Unexpected ACTION:", action), errmes);
  }
}
