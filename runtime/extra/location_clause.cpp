// The file-location clause parser: the sub-states of FROM/TO FILE name HEADER "..." LONGNAME "...".
#include "runtime/extra/location_clause.hpp"

#include <cctype>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"

// Consumes one token of a file-location clause per call, so the clause's progress lives in the
// caller's variables: subst, fileno, header and lname must survive unchanged between calls. Each
// call starts by assuming a syntax error, and the branch for the current sub-state clears syer
// when the token fits. Branches that leave it set fall through to a common message at the end.
// Semantic errors are only reported and do not stop the clause.
void jqsloc(char& loctp, std::int32_t& subst, const Token& tk, bool hdreq, std::int32_t& fileno, FixedText<4>& header,
            FixedText<70>& lname, bool& done, bool& syer, bool& tkproc, std::int32_t mmnfl, std::int32_t numfl,
            TextArrayView fllnam, TextArrayView fltyp, TextArrayView flfm, const StatementContext& sc,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSLOC");
  done = false;
  syer = true;
  tkproc = true;
  const bool all_sets = loctp == 'S';
  if (all_sets) loctp = 'w';
  if (loctp != 'r' && loctp != 'w') {
    errmes = "E-Unexpected type";
    termination::error_stop("JQSLOC", errmes.view(), termination::prog_err_id);
    return;
  }
  const bool semchk = jqpflags::semchk;
  // The range test comes first because fileno can be 0 (unknown) or -1 (TERMINAL), which must not
  // index flfm. For those values both flags are false and the form checks below stay silent.
  const bool header_file = fileno >= 1 && fileno <= numfl && text_equal(flfm(fileno), "h");
  const bool other_file = fileno >= 1 && fileno <= numfl && !header_file;
  auto semantic = [&](std::string_view message) { semantic_error(tk.sttok, message, sc, errmes); };
  const std::int32_t entry = subst;
  switch (entry) {
    case 1:
      header = "";
      fileno = 0;
      lname = "";
      // jqsxw decides syer for the keyword, and the return bypasses the common message below.
      jqsxw(tk, loctp == 'r' ? "FROM" : "TO", syer, sc, errmes);
      if (!syer) subst = 2;
      return;
    case 2:
      if (tk.is_word("FILE")) {
        subst = 3;
        syer = false;
      } else if (tk.is_word("TERMINAL")) {
        syer = false;
        fileno = -1;
        done = true;
        if (hdreq) {
          syntax_error(tk.sttok, " Header Array file required here.", sc, errmes);
          syer = true;
        }
      }
      break;
    case 3:
      if (tk.type == 'n') {
        // Without semantic checking the name is not looked up and fileno keeps the 0 set in
        // sub-state 1.
        if (semchk) {
          bool found = false;
          std::int32_t pos = 0;
          gicfd(tk.text(), mmnfl, fllnam, 1, numfl, found, pos, errmes);
          if (found) {
            fileno = pos;
            if (loctp == 'r' && !text_equal(fltyp(pos), "old")) semantic(" Wrong file type to read from.");
            if (loctp == 'w' && !text_equal(fltyp(pos), "new")) semantic(" Wrong file type to write to.");
            if (hdreq && !text_equal(flfm(pos), "h")) semantic(" Header Array file expected.");
          } else {
            fileno = 0;
            semantic(" Unknown logical file.");
          }
        }
        // Reached for unknown or unsuitable files too, so that the rest of the clause is still
        // parsed.
        subst = 4;
        syer = false;
      }
      break;
    case 4:
      // HEADER is optional, so the flags are preset to hand the token back. In TO FILE out ; the
      // first three tokens lead to sub-states 2, 3 and 4, and the ";" then ends the clause with
      // tkproc false.
      syer = false;
      tkproc = false;
      // With all sets the clause ends after the file name, whatever this token is.
      if (all_sets) break;
      if (tk.is_word("HEADER")) {
        subst = 5;
        tkproc = true;
        if (semchk && other_file) semantic(" Header specified but file is not Header Array file.");
      } else {
        if (semchk && header_file) semantic(" Header not specified but file is Header Array file.");
      }
      break;
    case 5:
      if (tk.type == 'q') {
        if (semchk) {
          if (tk.ltoken > 4) semantic(" Headers must not have more than 4 characters.");
          if (len_trim(tk.text()) == 0) {
            // token() counts from 1; the length test keeps a one-character header from being read
            // at position 2.
            semantic(" Headers must contain an nonblank character.");
          } else if (tk.ltoken >= 2 && std::toupper(static_cast<unsigned char>(tk.token(1))) == 'X' &&
                     std::toupper(static_cast<unsigned char>(tk.token(2))) == 'X') {
            semantic(" Headers beginning with XX are reserved for system use.");
          }
        }
        header = tk.text();
        syer = false;
        // Reading ends with the header; a write goes on to look for LONGNAME.
        if (loctp == 'r')
          done = true;
        else
          subst = 6;
      }
      break;
    case 6:
      syer = false;
      tkproc = false;
      // Optional like HEADER: any other token keeps tkproc false and goes back to the caller.
      if (tk.is_word("LONGNAME")) {
        subst = 7;
        tkproc = true;
        if (semchk && other_file) semantic(" Longname specified but file is not Header Array file.");
      }
      break;
    case 7:
      if (tk.type == 'q') {
        if (semchk && tk.ltoken > 70) semantic(" Long names must not have more than 70 characters.");
        lname = tk.text();
        // A write is not left with a blank long name; this text takes its place.
        if (loctp == 'w' && lname.blank()) lname = " % Blank long name %";
        syer = false;
        done = true;
      }
      break;
    default:
      errmes = "E-Unexpected substate";
      termination::error_stop("JQSLOC", errmes.view(), termination::prog_err_id);
      return;
  }
  if (syer) {
    std::string_view item;
    switch (entry) {
      case 2: item = "'FILE' or 'TERMINAL'"; break;
      case 3: item = "a logical file name"; break;
      case 5: item = "a header"; break;
      // Only sub-state 7 gets here: 1 has already returned, while 4 and 6 clear syer.
      default: item = "a long name"; break;
    }
    syntax_error(tk.sttok, cat_text(" Expecting ", item, "."), sc, errmes);
  }
  // A token handed back also marks the end of the clause.
  if (!tkproc) done = true;
}
