// Final updated data files and TRANSFER instruction groups.
#include "runtime/runfiles/final_updates.hpp"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/creation_records.hpp"
#include "har/har_files.hpp"
#include "har/header_queries.hpp"
#include "har/new_file_close.hpp"
#include "lu/solve_records.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/history_lines.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/sets/set_writers.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace {

// A misused call is the program's error (status 4); a file the system will not open (a full disk,
// an original data file gone) is the user's (status 1).
[[noreturn]] void stop(std::string_view rname, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  // The throw keeps the noreturn promise should error_stop come back, and carries the exit status:
  // 4 for prog_err_id, 1 for any other type.
  errmes = text;
  termination::error_stop(rname, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

// Compares two header names through iccheq, without their trailing blanks. The error text is
// local, so callers see only the answer.
bool same(std::string_view a, std::string_view b) {
  bool answer = false;
  ErrorText e;
  iccheq(trim_right(a), trim_right(b), answer, e);
  return answer;
}

// Used by xqtrhd to compare header names by plain string equality. The cast to unsigned char keeps
// toupper defined for characters above 127.
std::string upper(std::string_view s) {
  std::string u(trim_right(s));
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The history records of a created file.
void history(std::int32_t unit, std::string_view ftype, std::string_view prognv, ErrorText& errmes) {
  // The span covers the whole step-count array; nmstsl tells how many of its entries count.
  xqwhs(unit, ftype, prognv, vqinc5::dmstsl, vqinc5::nmstsl,
        std::span<const std::int32_t>(vqinc5::mstsl.data(), static_cast<std::size_t>(vqinc5::mstsl.size())),
        vqinc1::method.view(), errmes);
}

// Copies header h of the original file of entry k onto outun.
void copy_from_original(std::int32_t k, std::string_view h, std::int32_t origun, std::int32_t outun,
                        ErrorText& errmes) {
  // Version 1 of the entry is the original file. It is opened and closed again for each header, so
  // origun is free at the next call, while outun stays open on the file being written.
  bool ok = false;
  opflpn(origun, jqxqcom1::afn(k, 1).trimmed(), "old", "header", ok, errmes);
  if (!ok) stop("XQWFUDF", "E-Did not open original file", errmes, termination::user_err_id);
  kqtrhd(h, origun, outun, errmes);
  clseq(origun, "keep", errmes);
}

// One output file of xqwfudf. With neither flag set it is an ordinary data file; terminal and
// initial are never set together. With csdone_check a coefficient is written at most once to the
// file. The two units are obtained once and reused by each pass.
struct Pass {
  std::int32_t k = 0;  // file-table entry (the pass number for the formula-initial file)
  bool terminal = false, initial = false;
  bool csdone_check = false;
  std::int32_t outun = 0, origun = 0;
};

// The header key of a read: its file and its header, trailing blanks dropped and capitals in lower case
// (two reads name the same header when `same` holds for them).
std::string read_key(std::int32_t rd) {
  // File 3 with header "ABC " gives "3:abc". The colon keeps file 1 with header "2a" ("1:2a")
  // apart from file 12 with header "a" ("12:a").
  std::string key = std::to_string(jqxqcom1::rdfln(rd)) + ':';
  for (char c : trim_right(jqxqcom1::rdhd(rd).view()))
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

// For each read of a group, the lowest-numbered read of a group with its file and header: a read's
// updated values are written once, by the first of the reads of its header.
struct FirstReads {
  std::unordered_map<std::string, std::int32_t> least;
  FirstReads() {
    using namespace jqxqcom1;
    // The groups need not come in read order, so the smaller number wins: if read 7 is met before
    // read 4 with the same key, the entry ends as 4.
    for (std::int32_t g = 1; g <= numig; ++g) {
      if (igtp(g) != "rd") continue;
      const std::int32_t r = igtbn(g);
      auto [it, fresh] = least.try_emplace(read_key(r), r);
      if (!fresh) it->second = std::min(it->second, r);
    }
  }
  std::int32_t first_of(std::int32_t rd) const {
    const auto it = least.find(read_key(rd));
    // A read whose key is not in the map counts as its own first read, so it is not left out.
    return it == least.end() ? rd : it->second;
  }
};

// The statement pass: the updated values of the data of this file, in MRV order.
void statement_pass(const Pass& p, std::vector<char>& csdone, ErrorText& errmes) {
  using namespace jqxqcom1;
  const bool datafile = !p.terminal && !p.initial;
  const FirstReads first_reads;
  for (std::int32_t ig = 1; ig <= numig; ++ig) {
    if (igpostsim(ig) == "y") continue;
    std::int32_t c = 0, rd = 0, fm = 0;
    if (igtp(ig) == "fm") {
      fm = igtbn(ig);
      // A formula marked fminit goes either to the data file numbered fminitwrudvfileno, when
      // fminitwrudv is "y", or to the formula-initial file, when it is "n". It never belongs to
      // the terminal file.
      if (fminit(fm) != "y") continue;
      if (p.terminal) continue;
      if (datafile && !(fminitwrudv(fm) == "y" && fminitwrudvfileno(fm) == p.k)) continue;
      if (p.initial && fminitwrudv(fm) != "n") continue;
      // The group's coefficient is the first one listed for it; a group that lists none is
      // passed over rather than taking the next group's first coefficient.
      if (ncsrig(ig) < 1) continue;
      // csrig lists the coefficients of all groups one after another, and t counts those of the
      // groups before ig. With counts 2, 0, 3, group 3 gets t = 2 and takes csrig(3).
      std::int32_t t = 0;
      inttot(mmnig, ig - 1, std::as_const(ncsrig).view(), t, errmes);
      c = csrig(t + 1);
      if (c < 1) continue;
    } else if (igtp(ig) == "rd" && !p.initial) {
      rd = igtbn(ig);
      if (datafile && rdfln(rd) != p.k) continue;
      // Terminal data is recognised by file number -1, and only reads with rdinit "y" are written.
      if (p.terminal && !(rdfln(rd) == -1 && rdinit(rd) == "y")) continue;
      c = rdcsn(rd);
    } else {
      continue;
    }
    if (cssmch(c) != "y") continue;
    // Several statements can assign the same coefficient; the first group that reaches it writes
    // it and the later ones pass over it.
    if (p.csdone_check && csdone[static_cast<std::size_t>(c)] != 'n') continue;
    const bool har = p.initial || (datafile && flfm(p.k) == "h");
    // On a header array file a repeated read of the same header is left to the lowest-numbered
    // read. On a text file every read is written, since its data is not found by header name.
    if (rd > 0 && har && first_reads.first_of(rd) < rd) continue;
    const std::string_view writeto = har ? "har" : "txt";
    std::string_view txoo = "   ";
    if (!har) {
      // Terminal data is written by rows. A read from a text file keeps the order its rdtxor
      // gives, and an unknown order stops the run. For other text output, and for header array
      // files, txoo stays blank.
      if (p.terminal) {
        txoo = "row";
      } else if (rd > 0 && flfm(p.k) == "t") {
        const FixedText<1> o = rdtxor(rd);
        if (o == "c") txoo = "col";
        else if (o == "r") txoo = "row";
        else if (o == "s") txoo = "sso";
        else stop("XQWFUDF", cat_text("E-Unexpected RDTXOR: ", o.view()), errmes);
      }
    }
    // Terminal data has its table entry just after the real files, at numfl + 1. In the
    // formula-initial pass p.k is only a pass number, which is why flspsp is not looked up for it
    // and the comma stays.
    const std::int32_t kk = p.terminal ? numfl + 1 : p.k;
    std::string datsep = ",";
    if (!p.initial && flspsp(kk) != " ") datsep = std::string(flspsp(kk).view());
    FixedText<4> thisheader;
    FixedText<70> thislongname;
    std::array<std::int32_t, 7> argsetno{}, argeltno{};
    bool usearg = false;
    if (rd > 0) {
      thisheader = rdhd(rd);
      // A read without a long name of its own takes the first 70 characters of the coefficient's
      // label.
      thislongname = rdlnm(rd) == "" ? cslb(c).view().substr(0, 70) : rdlnm(rd).view();
      vqinc5::getrwdseteltargno("rd", "cs", rd, argsetno, argeltno, errmes);
      usearg = true;
    } else if (datafile) {
      thisheader = fminitwrudvheader(fm);
      thislongname = fminitwrudvlongname(fm) == "" ? cslb(c).view().substr(0, 70) : fminitwrudvlongname(fm).view();
    } else {
      char buf[16];
      // In the formula-initial file the header is the coefficient number, right-aligned in four
      // places: coefficient 37 gives "  37".
      std::snprintf(buf, sizeof buf, "%4d", c);
      thisheader = buf;
      thislongname = cslb(c).view().substr(0, 70);
    }
    std::array<std::int32_t, 15> set15{}, elt15{};
    // Only seven argument positions come from the read, while the writers take fifteen; the rest
    // stay 0.
    for (std::size_t i = 0; i < 7; ++i) set15[i] = argsetno[i], elt15[i] = argeltno[i];
    // This check comes before the write, so a value that is not finite stops the run before this
    // coefficient is put in the file.
    refuse_nonfinite_result("XQWFUDF", c, csiufm(c) == "y",
                            datafile ? cat_text("updated data file '", afn(p.k, 2).trimmed(), "'")
                                     : std::string("the updated data"),
                            "E-Updated data value is not a finite number", errmes);
    // Reads of type "e" go through xqwmap, which also gets the set of the coefficient's first
    // argument, or 0 if the coefficient has no arguments. The other values go through xqwcvva.
    if (rd > 0 && rdtp(rd) == "e") {
      std::array<std::int32_t, 15> full15{};
      if (csnind(c) >= 1) full15[0] = csstn(csstnp(c));
      xqwmap(p.k, thisheader.view(), 'c', c, set15[0], full15, set15, elt15, true, thislongname.view(), p.outun,
             xqrun1::neltx, txoo, numss, true, errmes);
    } else {
      xqwcvva("cs", c, csiufm(c) == "y", writeto, p.outun, thisheader.view(), thislongname.view(), true, txoo,
              datsep, true, 0, {}, 0, false, 0, {}, 0, false, 0, {}, 0, usearg, set15, elt15, true, numss, errmes);
    }
    if (p.csdone_check) csdone[static_cast<std::size_t>(c)] = 'y';
  }
}

// The element headers of the sets and subsets whose elements came from file k.
void element_headers(const Pass& p, ErrorText& errmes) {
  // Runs after the statement pass, so the element headers follow the data in the updated file.
  for (const FixedText<4>& h : original_element_headers(p.k)) copy_from_original(p.k, h.view(), p.origun, p.outun, errmes);
}

}  // namespace

std::vector<FixedText<4>> original_element_headers(std::int32_t k) {
  using namespace jqxqcom1;
  std::vector<FixedText<4>> heads;
  for (std::int32_t s = 1; s <= numst; ++s) {
    if (stelstorig(s) != "r" || stelfn(s) != k || stpostsim(s) != "n") continue;
    bool earlier = false;
    // Only earlier sets that pass the same three tests count, so the first of them supplies the
    // header: if sets 2 and 5 both take their elements from "SETA" of this file, it is listed
    // once, at set 2's place.
    for (std::int32_t t = 1; t < s && !earlier; ++t)
      earlier = stelstorig(t) == "r" && stelfn(t) == k && stpostsim(t) == "n" &&
                same(stelhd(t).view(), stelhd(s).view());
    if (!earlier) heads.push_back(stelhd(s));
  }
  for (std::int32_t s = 1; s <= numss; ++s) {
    if (sstp(s) != "n" || ssenfn(s) != k || sspostsim(s) != "n") continue;
    bool skip = false;
    for (std::int32_t t = 1; t < s && !skip; ++t)
      skip = sstp(t) == "n" && ssenfn(t) == k && sspostsim(t) == "n" && same(ssenhd(t).view(), ssenhd(s).view());
    // A subset header that is also read as data from this file is left out here, because it
    // belongs to the reads that statement_pass deals with.
    for (std::int32_t rd = 1; rd <= numrd && !skip; ++rd)
      skip = rdfln(rd) == k && same(rdhd(rd).view(), ssenhd(s).view());
    if (!skip) heads.push_back(ssenhd(s));
  }
  return heads;
}

// Each pass picks one output file, opens it, writes the creation and history records, then the
// values, then for a data file the element headers, and closes it. A file that will not open ends
// the run as a user error.
void xqwfudf(std::string_view prognv, bool extuf, bool suvfi, bool suvfiaskedbyuser, std::string_view suifil,
             ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQWFUDF");
  // Coefficients are numbered from 1, so the vector has one element more than mmncs and element 0
  // is unused.
  std::vector<char> csdone(static_cast<std::size_t>(std::max(mmncs, 1)) + 1, 'n');
  Pass base;
  kquni2("new", base.outun, "FUDUN ", errmes);
  kquni2("new", base.origun, "ORIGUN", errmes);
  const bool initialpass = suvfi && suvfiaskedbyuser;
  // The passes are the data files, then the terminal data, then the formula-initial file. With
  // numfl = 5 and both extras, npass is 7: pass 6 is the terminal data and pass 7 the
  // formula-initial file.
  const std::int32_t npass = numfl + (extuf ? 1 : 0) + (initialpass ? 1 : 0);
  for (std::int32_t k = 1; k <= npass; ++k) {
    Pass p = base;
    p.k = k;
    p.terminal = extuf && k == numfl + 1;
    p.initial = initialpass && k == npass;
    const std::int32_t entry = p.terminal ? numfl + 1 : k;
    if (!p.terminal && !p.initial) {
      // Other entries get no final write: a file must be of type "old" or "wuv", have flsm set and
      // have fludst "y".
      if (!((fltyp(k) == "old" || fltyp(k) == "wuv") && flsm(k) && fludst(k) == "y")) continue;
      xqcfn(mmnfl, afn, k, 2, errmes);
      p.csdone_check = fltyp(k) == "wuv";
    }
    if (p.initial) p.csdone_check = true;
    FixedText<512> savefilename = p.initial ? FixedText<512>(suifil) : afn(entry, 2);
    if (!p.initial && machine_facts::debg(224)) {
      // With this debug switch on, the updated file is first copied to a name with ".upd2", and
      // the header branch below writes into the copy. A name that comes back unchanged stops the
      // run, since the file would be copied onto itself.
      kqchsf(afn(entry, 2).trimmed(), ".upd", ".upd2", text_out(savefilename), errmes);
      if (savefilename == afn(entry, 2)) stop("XQWFUDF", "E-SaveFileName same as orig name", errmes);
      kqcpfl_or_stop(afn(entry, 2).trimmed(), savefilename.trimmed(), "XQWFUDF", errmes);
    }
    bool ok = false;
    const bool har = p.initial || (!p.terminal && flfm(k) == "h");
    if (p.initial) {
      opflpn(p.outun, savefilename.trimmed(), "new", "header", ok, errmes);
      if (!ok) stop("XQWFUDF", "E-SUIFIL not opened", errmes, termination::user_err_id);
      wrcref(p.outun, prognv, "header", errmes);
      history(p.outun, "header", prognv, errmes);
    } else if (har) {
      // The updated version may already hold headers that xqtrhd transferred in the first pass, so
      // this branch moves to the end of the file and adds to it. The other two branches open
      // theirs as "new".
      opflpn(p.outun, savefilename.trimmed(), "WRO", "header", ok, errmes);
      if (!ok) stop("XQWFUDF", "E-WRO header file not opened", errmes, termination::user_err_id);
      bool endok = false;
      endseq(p.outun, "header", endok, errmes);
      if (!endok) stop("XQWFUDF", "E-ENDSEQ failed", errmes);
      wrcref(p.outun, prognv, "header", errmes);
      history(p.outun, "header", prognv, errmes);
    } else {
      std::int32_t acrecl = 0;
      opsfpn(p.outun, afn(entry, 2).trimmed(), "new", "formatted", flrls(entry), acrecl, ok, errmes);
      if (!ok) stop("XQWFUDF", "E-New text file not opened", errmes, termination::user_err_id);
      // The table takes over the record length actually obtained when that is larger than the one
      // asked for.
      if (acrecl > flrls(entry)) flrls(entry) = acrecl;
      wrcref(p.outun, prognv, "print", errmes);
      history(p.outun, "text", prognv, errmes);
      if (p.terminal)
        kq_output::kq_to_out('f', p.outun, "\\\\n ! This file contains updated values of data read from the terminal\\\\n");
    }
    // The state is "w" while the file is open and "k" once it is closed. The formula-initial file
    // has no table entry, so it is left out at both places.
    if (!p.initial) afs(entry, 2) = "w";
    // The marks hold for one file only: a coefficient written to one file may still be due in the
    // next.
    if (p.csdone_check) std::fill(csdone.begin(), csdone.end(), 'n');
    statement_pass(p, csdone, errmes);
    if (!p.terminal && !p.initial) element_headers(p, errmes);
    // A header array file is closed through clnwhf and a text file through clseq, so this must
    // follow the same har flag as the opening.
    if (har)
      clnwhf(p.outun, "keep", errmes);
    else
      clseq(p.outun, "keep", errmes);
    if (!p.initial) afs(entry, 2) = "k";
    // The updated data file is complete: a later fatal end keeps it.
    if (!p.initial) termination_types::unregister_work_file(afn(entry, 2).trimmed());
  }
  kqunit("end", base.outun, errmes);
  kqunit("end", base.origun, errmes);
}

// ---------------------------------------------------------------------------------------------

void xqtrhd(std::string_view, std::int32_t igno, bool doud, ErrorText& errmes) {
  using namespace jqxqcom1;
  // Checks the group, connects the original file to the read unit, positions the output at its
  // end, copies one header or a selection, and closes the output. Anything wrong in the tables
  // stops the run before a file is touched.
  kq_callinfo::Frame frame("XQTRHD");
  if (igtp(igno) != "tr") stop("XQTRHD", "E-Expect transfer here", errmes);
  const std::int32_t tr = igtbn(igno);
  const std::int32_t fln1 = trfln1(tr), fln2 = trfln2(tr);
  const FixedText<4> h = trhd(tr);
  // Both file numbers must also name entries of the file table (extra transfers miss the check
  // made when the tables are loaded).
  if (fln1 < 1 || fln1 > numfl) stop("XQTRHD", "E-FLN1 problem", errmes);
  // A destination of -fln1 means the updated version of the same file: from 3 to -3 adds to
  // version 2 of file 3. Any other number below 1 is refused.
  if (!(fln2 >= 1 || fln2 == -fln1) || fln2 > numfl) stop("XQTRHD", "E-FLN2 problem", errmes);
  const bool updated = fln2 == -fln1;
  const bool compl_ok = !cplog1::cpdoap || cplog7::cpskac;
  // Transfers happen in the first pass only, so headers are not copied again in later ones. An
  // updated file also needs doud, a new file needs dowr, and with cpdoap set cpskac must be set
  // too.
  if (!(xqrun1::fstpas && (updated ? doud : xqrun1::dowr) && compl_ok)) return;
  if (flfm(fln1) != "h") stop("XQTRHD", "E-FLFM(FLN1) problem", errmes);
  if (!updated) {
    if (flfm(fln2) != "h") stop("XQTRHD", "E-FLFM(FLN2) problem", errmes);
    if (fltyp(fln2) != "new") stop("XQTRHD", "E-FLTYP(FLN2) problem", errmes);
  }
  if (fltyp(fln1) != "old") stop("XQTRHD", "E-FLTYP(FLN1) problem", errmes);
  // These two values of trhd are not header names: they select everything unread, or everything
  // unwritten, in the source file.
  const bool all_unread = h.view() == " % r";
  const bool all_unwritten = !updated && h.view() == " % w";
  const std::string_view hh = h.trimmed();
  if (!updated && !all_unread && !all_unwritten && hh.empty()) stop("XQTRHD", "E-TRHEAD is blank", errmes);
  if (vqinc1::echo1) {
    const std::string_view l1 = fllnam(fln1).trimmed();
    if (updated) {
      if (all_unread)
        kq_output::kq_to_out('t', 0, "Transferring unread from file '", l1, "' to updated file");
      else
        kq_output::kq_to_out('t', 0, "Transferring \"", hh, "\" from file '", l1, "' to updated file");
    } else {
      const std::string_view l2 = fllnam(fln2).trimmed();
      if (all_unread)
        kq_output::kq_to_out('t', 0, "Transferring unread from file '", l1, "' to file '", l2, "'");
      else if (all_unwritten)
        kq_output::kq_to_out('t', 0, "Transferring unwritten from file '", l1, "' to file '", l2, "'");
      else
        kq_output::kq_to_out('t', 0, "Transferring \"", hh, "\" from file '", l1, "' to file '", l2, "'");
    }
  }
  using namespace xqrun1;
  // The read unit stays on fln1 afterwards, so a following transfer from the same file does not
  // reopen it. The old form is passed as blank because xqcofl looks at it only when writing.
  if (lfnord != fln1) {
    xqcfn(mmnfl, afn, fln1, rdfsno, errmes);
    xqcofl(afn(fln1, rdfsno).view(), rdun, lfnord, " ", "r", flfm(fln1).view(), fln1, rdfsno, mmnfl, afs.view(), 0,
           errmes);
    if (is_error(errmes)) stop("XQTRHD", std::string(errmes.view()), errmes);
  }
  std::int32_t outun = 0;
  if (updated) {
    // An updated file gets a unit of its own, so the model's write unit and lfnowr stay as they
    // are.
    kquni2("new", outun, "TRUN  ", errmes);
    bool ok = false;
    opflpn(outun, afn(fln1, 2).trimmed(), "WRO", "header", ok, errmes);
    // endok stays false when the file did not open, so one test covers both failures; ok then
    // decides whether the user or the program is blamed.
    bool endok = false;
    if (ok) endseq(outun, "header", endok, errmes);
    if (!endok) stop("XQTRHD", "E-ENDSEQ failed", errmes, ok ? termination::prog_err_id : termination::user_err_id);
  } else {
    if (lfnowr != fln2) {
      xqcfn(mmnfl, afn, fln2, wrfsno, errmes);
      xqcofl(afn(fln2, wrfsno).view(), wrun, lfnowr, lffowr.view(), "w", flfm(fln2).view(), fln2, wrfsno, mmnfl,
             afs.view(), 0, errmes);
      if (is_error(errmes)) stop("XQTRHD", std::string(errmes.view()), errmes);
      // The form is remembered because xqcofl needs it to close this file the right way at the
      // next switch.
      lffowr = flfm(fln2);
    }
    outun = wrun;
  }
  if (!all_unread && !all_unwritten) {
    // Only a transfer marked trifheaderexists "y" looks for the header first and accepts its
    // absence; any other goes straight to the copy.
    if (trifheaderexists(tr) != "y" || har_files::file_has_header(rdun, h.view())) {
      kqtrhd(h.view(), rdun, outun, errmes);
      // Counts the headers transferred into the updated version of fln1.
      if (updated) ++flntru(fln1);
    } else if (vqinc1::echo1) {
      kq_output::kq_to_out('t', 0, "[Header \"", hh, "\" does not exist. Nothing to transfer.]");
    }
  } else {
    std::int32_t nhead = 0;
    // The first call only counts the headers, and the second fills an array of that size. The
    // array has at least one element even when the file holds no headers.
    lsthd2(rdun, true, true, 0, "MMHEAD", TextArraySpan(), nhead, errmes);
    std::vector<FixedText<40>> heads(static_cast<std::size_t>(std::max(nhead, 1)));
    lsthd2(rdun, false, true, nhead, "MMHEAD", TextArraySpan(std::span<FixedText<40>>(heads)), nhead, errmes);
    // reads collects the names this model takes from the source file: data, formula results
    // updated into it, and set and subset elements. skips collects the names that writes or
    // transfers put into the same destination, even if their group comes later.
    std::vector<std::string> reads, skips;
    for (std::int32_t rd = 1; rd <= numrd; ++rd)
      if (rdfln(rd) == fln1) reads.push_back(upper(rdhd(rd).view()));
    for (std::int32_t fm = 1; fm <= numfm; ++fm)
      if (fminitwrudv(fm) != "n" && fminitwrudvfileno(fm) == fln1) reads.push_back(upper(fminitwrudvheader(fm).view()));
    for (std::int32_t s = 1; s <= numst; ++s)
      if (stelfn(s) == fln1 && stelhd(s) != "") reads.push_back(upper(stelhd(s).view()));
    for (std::int32_t s = 1; s <= numss; ++s)
      if (ssenfn(s) == fln1 && ssenhd(s) != "") reads.push_back(upper(ssenhd(s).view()));
    for (std::int32_t wr = 1; wr <= numwr; ++wr)
      if (!updated && wrfln(wr) == fln2) skips.push_back(upper(wrhd(wr).view()));
    for (std::int32_t t = 1; t <= numtr; ++t)
      if (trfln2(t) == fln2) skips.push_back(upper(trhd(t).view()));
    auto in = [](const std::vector<std::string>& v, const std::string& x) {
      return std::find(v.begin(), v.end(), x) != v.end();
    };
    for (std::int32_t i = 0; i < nhead; ++i) {
      const std::string name = upper(heads[static_cast<std::size_t>(i)].view());
      // Headers whose names begin with "XX", such as the history header "XXHS", are not carried
      // over.
      if (name.compare(0, 2, "XX") == 0) continue;
      // Suppose the file holds A, B and C, where A is read and C is written to the destination.
      // The unread transfer copies only B; the unwritten one copies A and B.
      if (all_unread && in(reads, name)) continue;
      if (in(skips, name)) continue;
      // The entries are 40 characters wide, and the first four are the header name.
      kqtrhd(heads[static_cast<std::size_t>(i)].view().substr(0, 4), rdun, outun, errmes);
      if (updated) ++flntru(fln1);
    }
  }
  if (updated) {
    clnwhf(outun, "keep", errmes);
    kqunit("end", outun, errmes);
  } else {
    // The new file is closed after each transfer and reopened at its end for later writes. lfnowr
    // is set to 0 first so that xqcofl does not close the unit a second time.
    clnwhf(wrun, "keep", errmes);
    lfnowr = 0;
    xqcofl(afn(fln2, wrfsno).view(), wrun, lfnowr, " ", "w", flfm(fln2).view(), fln2, wrfsno, mmnfl, afs.view(), 0,
           errmes);
    if (is_error(errmes)) stop("XQTRHD", std::string(errmes.view()), errmes);
    lffowr = flfm(fln2);
  }
}
