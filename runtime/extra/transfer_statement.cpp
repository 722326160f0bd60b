// The "xtransfer" statement parser and the write-conflict test shared with the WRITE statement.
#include "runtime/extra/transfer_statement.hpp"

#include <string>
#include <utility>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_statements.hpp"

namespace {

// Parses a transfer statement into a trial entry just past the end of the transfer table, and
// tests planned header writes for duplicates. jqstr reads the statement token by token, looks up
// both files through transfer_file, and hands the trial entry to jqswtr. Only when that test
// leaves kqok true does numtr move up to take the entry in. jqswtr works purely on the arrays
// passed to it, so a WRITE statement can use it as well. The two marker texts stand in the header
// field for a transfer of all headers, and both functions recognise them by comparison.
constexpr std::string_view all_unread = " % r";
constexpr std::string_view all_unwritten = " % w";

// The comparison is left to icceq2. Its error text ends in the local e, so a failed comparison
// does not reach the caller's errmes and counts as "not the same" unless icceq2 has set the
// result.
bool same_header(std::string_view a, std::string_view b) {
  bool same = false;
  ErrorText e;
  icceq2(a, b, same, e);
  return same;
}

// Looks up the logical file named by TK for the transfer; ORIGIN "old" or "new" is required.
std::int32_t transfer_file(const Token& tk, std::string_view origin, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  bool found = false;
  std::int32_t pos = 0;
  gicfd(tk.text(), mmnfl, fllnam, 1, numfl, found, pos, errmes);
  if (!found) {
    semantic_error(tk.sttok, " Unknown logical file.", sc, errmes);
    // 0 is no file number: the tables here are searched from 1. The caller stores it in the trial
    // entry and goes on parsing, so that later mistakes in the statement are reported too.
    return 0;
  }
  if (!(flfm(pos) == "h"))
    semantic_error(tk.sttok,
                   cat_text(" Transfer statements only apply to Header Array files.\\\\n  Logical file \"",
                            fllnam(pos).trimmed(), "\" is not a Header Array file."),
                   sc, errmes);
  // A file of the wrong kind or age is reported, but its position is still returned, which lets
  // the rest of the statement be read.
  if (!(fltyp(pos) == origin)) semantic_error(tk.sttok, cat_text(" ", origin, " file required here."), sc, errmes);
  return pos;
}

}  // namespace

void jqstr(bool& eof, std::int32_t& flnum, const StatementContext& sc, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("JQSTR");
  eof = false;
  flnum = 0;
  // Entry n lies beyond numtr until the very end. A return on the way therefore leaves the table
  // as it was, and the next transfer statement fills the same entry again; this is why each of its
  // fields is reset here.
  const std::int32_t n = numtr + 1;
  incpar(n, mmntr, "MMNTR", errmes);
  trhd(n) = "";
  trfln1(n) = 0;
  trfln2(n) = 0;
  trifheaderexists(n) = "n";
  Token tk;
  auto next = [&] { jqsnt2(false, tk, sc, errmes); };
  // Both helpers hand eof on by reference, which is how an early end of the statement gets back to
  // the caller of jqstr.
  auto refuse = [&](std::string_view message) { refuse_token(tk, message, eof, sc, errmes); };
  auto word = [&](std::string_view w) {
    next();
    return expect_word(tk, w, eof, sc, errmes);
  };
  next();
  const bool qualified = tk.is_op("(");
  if (qualified) {
    next();
    if (tk.type != 'n') return refuse(" Expecting qualifier \"IFHEADEREXISTS\".");
    bool syer = false;
    jqsxw(tk, "IFHEADEREXISTS", syer, sc, errmes);
    if (syer) return;
    next();
    if (!tk.is_op(")")) return refuse(" Expecting ')'.");
    trifheaderexists(n) = "y";
    next();
  }
  if (tk.is_word("UNREAD") || tk.is_word("UNWRITTEN")) {
    trhd(n) = tk.is_word("UNREAD") ? all_unread : all_unwritten;
    // With the qualifier a single quoted header is required, since the condition concerns the
    // existence of one header.
    if (qualified) semantic_error(tk.sttok, " Expecting header after qualifier (IFHEADEREXISTS).", sc, errmes);
  } else if (tk.type == 'q') {
    if (tk.ltoken > 4) semantic_error(tk.sttok, " Headers are limited to 4 characters.", sc, errmes);
    // An empty header would reach the conflict test, which takes none.
    if (len_trim(tk.text()) == 0) semantic_error(tk.sttok, " Headers must contain an nonblank character.", sc, errmes);
    trhd(n) = tk.text();
  } else {
    return refuse(qualified ? " Expecting header."
                            : " Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\".");
  }
  if (!word("FROM") || !word("FILE")) return;
  next();
  if (tk.type != 'n') return refuse(" Expecting logical name of file original data is on.");
  trfln1(n) = transfer_file(tk, "old", sc, errmes);
  if (!word("TO")) return;
  next();
  const bool updated = tk.is_word("UPDATED");
  if (tk.is_word("FILE")) {
    next();
    if (tk.type != 'n') return refuse(" Expecting logical name of file data is to be transferred to.");
    trfln2(n) = transfer_file(tk, "new", sc, errmes);
  } else if (updated) {
    // A negative second number marks a transfer to the updated version of the old file. With old
    // file 3 the entry holds trfln1 = 3 and trfln2 = -3, and jqswtr tests for exactly this
    // relation.
    trfln2(n) = -trfln1(n);
    if (trhd(n) == all_unwritten)
      semantic_error(tk.sttok,
                     " \"Transfer Unwritten from File xx to Updated File\" is not allowed.\\\\n"
                     "  Use \"Transfer Unread (etc)\" instead.",
                     sc, errmes);
    if (!word("FILE")) return;
  } else {
    return refuse(" Expecting 'FILE' or 'UPDATED'.");
  }
  next();
  if (!tk.is_op(";")) return refuse(" Expecting ';'.");
  // An unknown file has left 0 in the entry, and jqswtr calls error_stop for a file number below
  // 1, so a statement already in error has to end here.
  if (!jqsdec::kqok) return;
  bool notok = false;
  // The const references give the read-only views that jqswtr takes for its number arrays.
  const FArray<std::int32_t, 1>& cwrfln = wrfln;
  const FArray<std::int32_t, 1>& ctrfln1 = trfln1;
  const FArray<std::int32_t, 1>& ctrfln2 = trfln2;
  const FArray<std::int32_t, 1>& crdfln = rdfln;
  // For an updated file the positive trfln1 is passed, because trfln2 is negative there. numtr has
  // not been raised yet, so the scans over 1..numtr do not compare the new entry with itself.
  jqswtr(updated ? trfln1(n) : trfln2(n), trhd(n).view(), updated ? 'u' : 'w', numwr, cwrfln.view(), wrhd, numtr,
         ctrfln1.view(), ctrfln2.view(), trhd, numrd, crdfln.view(), rdhd, fllnam, tk.sttok, sc, notok, errmes);
  if (jqsdec::kqok) {
    numtr = n;
    flnum = n;
  }
}

void jqswtr(std::int32_t wrflno, std::string_view wrhead, char wrfltp, std::int32_t numwr,
            FArrayView<const std::int32_t, 1> wrfln, TextArrayView wrhd, std::int32_t numtr,
            FArrayView<const std::int32_t, 1> trfln1, FArrayView<const std::int32_t, 1> trfln2, TextArrayView trhd,
            std::int32_t numrd, FArrayView<const std::int32_t, 1> rdfln, TextArrayView rdhd, TextArrayView fllnam,
            std::int32_t sttok, const StatementContext& sc, bool& notok, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSWTR");
  notok = false;
  if (wrflno < 1 || len_trim(wrhead) == 0) {
    errmes = "E-Unexpected WRFLNO/WRHEAD";
    termination::error_stop("JQSWTR", errmes.view(), termination::prog_err_id);
    return;
  }
  if (wrfltp != 'w' && wrfltp != 'u') {
    errmes = "E-Unexpected WRFLTP";
    termination::error_stop("JQSWTR", errmes.view(), termination::prog_err_id);
    return;
  }
  // Conflicts do not end the function. Each loop leaves at its first hit, so one statement gets at
  // most one message from writes or reads and one from transfers.
  auto conflict = [&](std::string_view message) {
    semantic_error(sttok, message, sc, errmes);
    notok = true;
  };
  auto name = [&](std::int32_t f) { return trim_right(fllnam(f)); };
  const std::string_view head = trim_right(wrhead);
  const bool all = text_equal(wrhead, all_unread) || text_equal(wrhead, all_unwritten);
  // " ... same header "HD" on this file 'NAME'." (or on updated file).
  auto same_header_text = [&](std::string_view previous, std::string_view where) {
    return cat_text(" A previous ", previous, " statement ", previous == "READ" ? "means is a write" : "writes",
                    " to the\\\\n  same header \"", head, "\" on ", where, " '", name(wrflno), "'.");
  };
  if (wrfltp == 'w' && all) {
    // The planned transfer is read from entry numtr+1, as its old file is not among the arguments.
    // The caller must have filled that entry before asking about an "all" header for a new file.
    const std::int32_t old = trfln1(numtr + 1);
    for (std::int32_t i = 1; i <= numtr; ++i) {
      const bool all_i = text_equal(trhd(i), all_unread) || text_equal(trhd(i), all_unwritten);
      // Only "all" transfers between the same two files count. An earlier all-unread from file 2
      // to file 5 meets a planned all-unwritten from 2 to 5, but not one from 3 to 5.
      if (!all_i || trfln1(i) != old || trfln2(i) != wrflno) continue;
      if (text_equal(trhd(i), wrhead)) {
        conflict(" A previous TRANSFER statement already does this.");
      } else {
        const bool unwritten = text_equal(wrhead, all_unwritten);
        conflict(cat_text(" This transfers ", unwritten ? "all unwritten" : "all unread", " from file \"", name(old),
                          "\" to file \"", name(wrflno), "\".\\\\n ", "A previous TRANSFER statement ",
                          unwritten ? "transfers all unread" : "transfers all unwritten",
                          "\\\\n  between the same files. \\\\n ",
                          "Together these will produce duplicate headers on the new file."));
      }
      break;
    }
  } else if (wrfltp == 'w') {
    for (std::int32_t j = 1; j <= numwr; ++j) {
      if (wrfln(j) == wrflno && same_header(wrhd(j), wrhead)) {
        conflict(same_header_text("WRITE", "this file"));
        break;
      }
    }
    for (std::int32_t i = 1; i <= numtr; ++i) {
      if (trfln2(i) == wrflno && same_header(trhd(i), wrhead)) {
        conflict(same_header_text("TRANSFER", "this file"));
        break;
      }
    }
  } else if (text_equal(wrhead, all_unread)) {
    for (std::int32_t i = 1; i <= numtr; ++i) {
      // Both conditions on the second number matter: for file 3 only an entry with 3 and -3 is a
      // repeat, while 3 and 5 is a transfer to another file.
      if (text_equal(trhd(i), all_unread) && trfln1(i) == wrflno && trfln2(i) == -trfln1(i)) {
        conflict(" A previous TRANSFER statement already does this.");
        break;
      }
    }
  } else if (!text_equal(wrhead, all_unwritten)) {
    // Reads are compared for updated files only, and an earlier read of the same header from the
    // old file counts as a write to the updated one.
    for (std::int32_t j = 1; j <= numrd; ++j) {
      if (rdfln(j) == wrflno && same_header(rdhd(j), wrhead)) {
        conflict(same_header_text("READ", "updated file"));
        break;
      }
    }
    for (std::int32_t i = 1; i <= numtr; ++i) {
      if (trfln2(i) < 0 && -trfln2(i) == wrflno && same_header(trhd(i), wrhead)) {
        conflict(same_header_text("TRANSFER", "updated file"));
        break;
      }
    }
  }
}
