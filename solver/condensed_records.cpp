// The condensed-system records of the Equations and Solution files and the submatrix nonzeros file.
#include "solver/condensed_records.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/array_writers.hpp"
#include "har/equations_file.hpp"
#include "har/model_records_common.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "har/variable_records.hpp"
#include "runtime/services/set_element_info.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"

namespace {

// Picks the condensed system's variables and equations out of the full tables and writes them as
// records. xqwcva and xqwcei work alike: count the selected objects, copy their data into vectors
// in table order, compare the copies with the counts, renumber the sets if asked, then write.
// xqwceqinfo stands apart: it reads the shared tables directly and fills a file of its own, named
// by submatrix_nonzeros_file. A failed check sets errmes and leaves the routine at once.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Gives exactly n characters, cutting a longer text and filling a shorter one with blanks. The
// callers use 70 for long names and 12 for set elements.
std::string padded(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}

template <typename T>
FArrayView<const T, 1> whole(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// The copied argument sets renumbered without the post-simulation sets.
void renumber_sets(std::vector<std::int32_t>& sets, std::int32_t mmnst, std::int32_t numst,
                   FArrayView<const FixedText<1>, 1> stpostsim, ErrorText& errmes) {
  // At least one entry is kept so that the view has storage behind it when numst is 0.
  std::vector<std::int32_t> ord(static_cast<std::size_t>(std::max(numst, 1)), 0);
  ::xqords(mmnst, numst, stpostsim,
                          FArrayView<std::int32_t, 1>(ord.data(), {FBounds{1, static_cast<std::int64_t>(ord.size())}}),
                          errmes);
  // Only the copied lists change. If set 2 of three is a post-simulation set, the list 3, 1, 2
  // becomes 2, 1, 0. Numbers outside 1 to numst stay as they are, which also keeps the index into
  // ord in range.
  for (std::int32_t& s : sets)
    if (s >= 1 && s <= numst) s = ord[static_cast<std::size_t>(s - 1)];
}

}  // namespace

void xqwcva(std::string_view action, std::int32_t lunit, std::string_view writetype, std::int32_t numvc,
            FArrayView<const FixedText<1>, 1> vcstat, FArrayView<const std::int32_t, 1> vcnind, std::int32_t,
            FArrayView<const std::int32_t, 1> vcstn, FArrayView<const FixedText<80>, 1> vclb, bool ignorepostsimsets,
            std::int32_t mmnst, std::int32_t numst, FArrayView<const FixedText<1>, 1> stpostsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCVA");
  const bool cond = text_equal(action, "c");
  if (!cond && !text_equal(action, "b")) return stop("XQWCVA", "E-Unexpected ACTION", errmes);
  // Condensed variables are taken under both actions, backsolved ones only under "b". The counting
  // and the copying pass share this test, so their totals must agree.
  auto selected = [&](std::int32_t v) {
    const char s = vcstat(v)(1);
    return s == 'c' || (!cond && s == 'b');
  };
  std::int32_t nv = 0, na = 0;
  for (std::int32_t v = 1; v <= numvc; ++v)
    if (selected(v)) {
      ++nv;
      na += vcnind(v);
    }
  std::vector<std::int32_t> nind, sets;
  std::vector<FixedText<80>> labels;
  std::vector<FixedText<1>> status, vpq;
  std::int32_t at = 0;  // vcstn entries of the variables before v
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (selected(v)) {
      nind.push_back(vcnind(v));
      for (std::int32_t j = 1; j <= vcnind(v); ++j) sets.push_back(vcstn(at + j));
      labels.emplace_back(vclb(v).view());
      status.push_back(vcstat(v));
      // Read from the shared table by v, while the other data come from the arguments. The
      // caller's variables must therefore be numbered as in jqxqcom1.
      vpq.push_back(jqxqcom1::vcvpqtype(v));
    }
    // Advances for skipped variables too, because vcstn holds their sets as well. With counts 2,
    // 1, 3 and variable 2 skipped, variable 3 copies entries 4 to 6.
    at += vcnind(v);
  }
  if (static_cast<std::int32_t>(nind.size()) != nv || static_cast<std::int32_t>(sets.size()) != na)
    return stop("XQWCVA", "E-Count problem", errmes);
  if (ignorepostsimsets) renumber_sets(sets, mmnst, numst, stpostsim, errmes);
  if (nv == 0) return stop("XQWCVA", "E-Unexpected TempNUMVC", errmes);
  if (sets.empty()) sets.push_back(0);  // the argument-set record has at least one entry
  // The length passed is that of the vector, not na: when no selected variable has arguments, na
  // is 0 but one entry is written.
  wrvcal(lunit, writetype, cond ? 'c' : 'b', nv, nind, static_cast<std::int32_t>(sets.size()), sets,
         TextArrayView(std::span<const FixedText<80>>(labels)), errmes);
  // With action "c" the status would be the same for each variable, so the records end here.
  if (cond) return;
  wrvcst(lunit, writetype, nv, TextArrayView(std::span<const FixedText<1>>(status)), errmes);
  // putcv on a header array file; a "4b" Solution file takes the name record and array records.
  model_records::put_texts(lunit, "VPQT", TextArrayView(std::span<const FixedText<1>>(vpq)), nv, 1,
                           padded("VPQType(NUMBVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", 70), errmes);
}

// Same two passes as xqwcva, but only status "c" is selected. The sizes are checked during the
// copy, so a bad table stops the routine before a record is written.
void xqwcei(std::int32_t lunit, std::int32_t, std::int32_t numeq, FArrayView<const FixedText<1>, 1> eqstat,
            FArrayView<const FixedText<20>, 1> eqnam, FArrayView<const std::int32_t, 1> eqsz,
            FArrayView<const std::int32_t, 1> eqnind, std::int32_t, FArrayView<const std::int32_t, 1> eqstn,
            FArrayView<const FixedText<80>, 1> eqlb, std::int32_t, std::int32_t, bool ignorepostsimsets,
            std::int32_t mmnst, std::int32_t numst, FArrayView<const FixedText<1>, 1> stpostsim, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCEI");
  std::int32_t ne = 0, na = 0;
  for (std::int32_t q = 1; q <= numeq; ++q)
    if (eqstat(q)(1) == 'c') {
      ++ne;
      na += eqnind(q);
    }
  std::vector<FixedText<20>> names;
  std::vector<FixedText<80>> labels;
  std::vector<std::int32_t> sizes, nind, sets;
  std::int32_t at = 0;
  for (std::int32_t q = 1; q <= numeq; ++q) {
    if (eqstat(q)(1) == 'c') {
      if (eqsz(q) < 0) return stop("XQWCEI", "E-Expected EQSZ > 0", errmes);
      names.emplace_back(eqnam(q).view());
      sizes.push_back(eqsz(q));
      nind.push_back(eqnind(q));
      labels.emplace_back(eqlb(q).view());
      for (std::int32_t j = 1; j <= eqnind(q); ++j) sets.push_back(eqstn(at + j));
    } else if (eqstat(q)(1) != 'b' && eqsz(q) != 0) {
      // A backsolved equation may keep a nonzero size although it is not written; an equation of
      // another status may not.
      return stop("XQWCEI", "E-Expected EQSZ = 0", errmes);
    }
    // Has to move past unselected equations as well, or the next selected one would copy their
    // argument sets.
    at += eqnind(q);
  }
  if (static_cast<std::int32_t>(names.size()) != ne || static_cast<std::int32_t>(sets.size()) != na)
    return stop("XQWCEI", "E-Count problem", errmes);
  if (ignorepostsimsets) renumber_sets(sets, mmnst, numst, stpostsim, errmes);
  if (ne == 0) return stop("XQWCEI", "E-Unexpected TempNUMEQ2", errmes);
  if (sets.empty()) sets.push_back(0);
  wreqi(lunit, kqbas1_variables::programeqfilewritetype.view(), ne, TextArrayView(std::span<const FixedText<20>>(names)),
        sizes, nind, static_cast<std::int32_t>(sets.size()), sets, TextArrayView(std::span<const FixedText<80>>(labels)),
        errmes);
}

std::string submatrix_nonzeros_file() {
  std::string_view stem = xqrun1::smzfil.view();
  const std::size_t first = stem.find_first_not_of(' ');
  // The test for npos is needed because substr would throw on a blank name. A blank smzfil gives
  // the file name "-CEQNZ.har".
  stem = first == std::string_view::npos ? std::string_view() : trim_right(stem.substr(first));
  std::string fname = cat_text(stem, "-CEQNZ.har");
  if (fname.size() > 512) fname.resize(512);
  return fname;
}

void xqwceqinfo(std::string_view caller, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWCEQInfo");
  // Tested before wrsmz, so a wrong caller is reported even when the file was not requested.
  if (!text_equal(caller, "xq")) return stop("XQWCEQInfo", cat_text("E-Unexpected CALLER: ", caller), errmes);
  if (!xqrun1::wrsmz) return;
  const std::string fname = submatrix_nonzeros_file();
  using namespace jqxqcom1;
  const std::int32_t nq = numceq, nv = vqinc1::numcvc;
  std::int32_t unit = 0;
  kquni2("new", unit, "CEQInf", errmes);
  bool ok = false;
  // A result of the run like the others: an earlier file of the name stays whole until the run ends.
  stage_own_result_file(fname, {});
  opflpn(unit, fname, "new", "header", ok, errmes);
  if (!ok) {
    errmes = "E-Unable to open CEQInfo file";
    // Failure to open counts as a user error, unlike the program errors raised by stop.
    termination::error_stop("XQWCEQInfo", errmes.view(), termination::user_err_id);
    return;
  }
  // CNZ: nq x nv, -1 (nothing recorded) written as 0.
  std::vector<float> cnz(static_cast<std::size_t>(std::max(nq * nv, 1)), 0.0F);
  // The matrix is stored column by column, the equation number running fastest. With nq = 3,
  // equation 2 of variable 2 goes to index (2 - 1) * 3 + 2 - 1 = 4.
  for (std::int32_t j = 1; j <= nv; ++j)
    for (std::int32_t i = 1; i <= nq; ++i) {
      const float v = ceqrinfo(i, j);
      cnz[static_cast<std::size_t>((j - 1) * nq + i - 1)] = v == -1.0F ? 0.0F : v;
    }
  std::vector<std::string> elements;
  // One list serves both sets: first the nq equation names, then the nv variable names, each 12
  // characters. With nq = 3 the variables start at element 4, which is the nq + 1 in elad.
  for (std::int32_t i = 1; i <= nq; ++i) elements.push_back(padded(ceqnam(i).view(), 12));
  for (std::int32_t j = 1; j <= nv; ++j) elements.push_back(padded(vqinc1::cvcnam(j).view(), 12));
  // These views point into the strings of elements, so that vector must stay unchanged until
  // put7re has returned.
  const std::vector<std::string_view> stel(elements.begin(), elements.end());
  const std::array<std::string_view, 2> stname{"CondEqNames ", "CondVcNames "};
  const std::array<char, 2> stelst{'k', 'k'};
  const std::array<std::int32_t, 2> elno{0, 0}, elad{1, nq + 1};
  // The five unused dimensions hold 1, so the product of dims stays nq * nv.
  const std::array<std::int64_t, 7> dims{nq, nv, 1, 1, 1, 1, 1}, starts{1, 1, 1, 1, 1, 1, 1};
  const std::string lname = padded("Number of nonzeros in each submatrix in condensed system", 70);
  putheaders::put7re(unit, "CNZ ", cnz, dims, starts, dims, true, true, 2, "CREQInfo", true, 2, stname, stelst, elno,
                     elad, nq + nv, stel, lname, false, errmes);
  // The names are written again at widths 20 and 15, since the elements stored with CNZ are cut to
  // 12 characters and may no longer differ.
  putcv(unit, "CENM", TextArrayView(ceqnam), nq, 1, nq, 20, padded("Equations in condensed system", 70), errmes);
  putcv(unit, "CVNM", TextArrayView(vqinc1::cvcnam), nv, 1, nv, 15, padded("Variables in condensed system", 70),
        errmes);
  std::vector<std::int32_t> ncqb;
  // Keeps the order of the full equation table. putim is told to expect nq values, so the number
  // of equations with status "c" must equal numceq.
  for (std::int32_t q = 1; q <= numeq; ++q)
    if (eqstat(q)(1) == 'c') ncqb.push_back(neq(q));
  putim(unit, "NCQB", ncqb, nq, 1, nq, 1, padded("Number of equations in each block in condensed system", 70), errmes);
  putim(unit, "NCVB", std::span<const std::int32_t>(vqinc1::cvcncp.data(), static_cast<std::size_t>(nv)), nv, 1, nv, 1,
        padded("Number of components in variables in condensed system", 70), errmes);
  // The file is finished under its unit number first; only then is the unit given back.
  clnwhf(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}
