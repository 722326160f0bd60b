// The Closure Information and Set/Variable Information text files in their fixed-column layout.
#include "cmf/enwcli.hpp"

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace {

// An integer right-justified in width columns (asterisks when it does not fit).
std::string iw(std::int64_t v, std::size_t width) {
  // A minus sign counts towards the width: iw(-1, 5) gives three blanks and "-1", while
  // iw(1234567, 5) gives "*****". The result has exactly width characters either way, so the
  // columns after it stay in place.
  std::string s = std::to_string(v);
  if (s.size() > width) return std::string(width, '*');
  return std::string(width - s.size(), ' ') + s;
}

// A plain formatted line; a failing write ends the run as a write error on the unit.
void plain(std::int32_t unit, std::string_view line, ErrorText& errmes) {
  const int ios = fio::write_line(unit, line);
  if (ios == 0) return;
  errmes = "E-WRITE ERROR";
  termination::error_stop("ENWCLI", errmes.view(), termination::write_err_id, ios, unit);
}

// Characters forty to a line.
void chars40(std::int32_t unit, const std::vector<char>& chars, ErrorText& errmes) {
  // With 95 characters the lines hold 40, 40 and 15; an empty vector writes no line.
  for (std::size_t k = 0; k < chars.size(); k += 40)
    plain(unit, std::string_view(chars.data() + k, std::min<std::size_t>(40, chars.size() - k)), errmes);
}

// A line built in the line buffer goes out through the output writer without trailing blanks.
void built(std::int32_t unit, const std::string& line) {
  // The cut at 200 characters comes before the trim, so blanks left at the end by the cut go too.
  kq_output::kq_to_out('u', unit, trim_right(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 200))));
}

}  // namespace

// Writes the sections in a fixed order: sets, variables, then the optional status, type and subset
// parts. Both actions share this path; "cli" differs only in the status letter and in the
// exogenous ranges that follow a partly exogenous variable.
void enwcli(std::string_view action, std::int32_t cliun, std::int32_t, std::int32_t numst, TextArrayView stnam,
            I4View ssz, TextArrayView stlb, FlagsIn stelst, I4View elad, I4View, std::int32_t, TextArrayView stel,
            std::int32_t, std::int32_t, std::int32_t numvc, TextArrayView vcnam, I4View vcnind, TextArrayView vclb,
            I4View vectle, I4View orexco, std::int32_t, I4View vcstn, std::int32_t, I4View orexli, bool wrstat,
            FlagsIn vcstat, FlagsIn vctp, bool wrss, std::int32_t, std::int32_t numss, I4View ssltsn, I4View ssbgsn,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("ENWCLI");
  const std::string_view act = trim_right(action);
  const bool cli = act == "cli";
  if (!cli && act != "svi") {
    errmes = "E-Unexpected ACTION";
    termination::error_stop("ENWCLI", errmes.view(), termination::prog_err_id);
    return;
  }
  plain(cliun, "#SETS", errmes);
  plain(cliun, iw(numst, 5), errmes);
  for (std::int32_t i = 1; i <= numst; ++i) {
    std::string line = iw(i, 5) + " " + std::string(stnam(i).substr(0, 12));
    // Five columns of number, a blank and up to twelve of name make 18, so a short name is padded
    // and the size starts in column 19.
    line.resize(18, ' ');
    // Any negative size is written as -1, whatever its value.
    line += iw(ssz(i) < 0 ? -1 : ssz(i), 10) + "  " + stelst(i) + std::string(stlb(i));
    built(cliun, line);
    // Elements follow only for a set with letter 'k' and a positive size. With elad(i) = 11 and
    // ssz(i) = 3 the lines are stel(11), stel(12) and stel(13).
    if (stelst(i) == 'k' && ssz(i) > 0)
      for (std::int32_t j = elad(i); j <= elad(i) + ssz(i) - 1; ++j) plain(cliun, stel(j), errmes);
  }
  plain(cliun, "#VARIABLES", errmes);
  plain(cliun, iw(numvc, 10), errmes);
  // argpos and listpos count the entries of vcstn and orexli used by earlier variables. Both
  // arrays are packed without an index, so the variables must be taken in order from 1.
  std::int32_t argpos = 0;
  std::int32_t listpos = 0;
  for (std::int32_t i = 1; i <= numvc; ++i) {
    char status = '?';
    // For a variable of 10 components, orexco 10 gives 'X', 0 gives 'N' and 4 gives 'x'. Equality
    // is tested first, so a variable with no components and no exogenous ones gets 'X'. The "svi"
    // form keeps '?'.
    if (cli) status = orexco(i) == vectle(i) ? 'X' : orexco(i) == 0 ? 'N' : 'x';
    built(cliun, iw(i, 5) + " " + std::string(vcnam(i)) + " " + iw(vectle(i), 10) + " " + iw(vcnind(i), 5) + " " +
                     status + std::string(vclb(i)));
    if (vcnind(i) > 0) {
      if (vcnind(i) > 7) {
        // The argument line's format holds seven numbers.
        errmes = "E-Internal write error";
        termination::error_stop("ENWCLI", errmes.view(), termination::int_write_err_id, 1, cliun);
        return;
      }
      std::string args;
      for (std::int32_t k = 1; k <= vcnind(i); ++k) args += iw(vcstn(argpos + k), 5);
      built(cliun, args);
    }
    // Moves on in both forms, since the argument lines do not depend on the action.
    argpos += vcnind(i);
    // Only a partly exogenous variable takes entries from orexli. Wholly exogenous or wholly
    // endogenous ones leave listpos alone, so the list must hold nothing for them or later
    // variables would read the wrong components.
    if (cli && orexco(i) > 0 && orexco(i) < vectle(i)) {
      plain(cliun, iw(orexco(i), 9), errmes);
      const std::int32_t n = orexco(i);
      std::int32_t first = orexli(listpos + 1);
      for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t cur = orexli(listpos + k);
        // Consecutive numbers are folded into first-last pairs: 2, 3, 4, 7 is written as 2 4 and
        // then 7 7. Testing k < n first keeps the look-ahead inside this variable's part of the
        // list.
        if (k < n && orexli(listpos + k + 1) == cur + 1) continue;
        plain(cliun, iw(first, 9) + iw(cur, 9), errmes);
        if (k < n) first = orexli(listpos + k + 1);
      }
      // A pair of zeros closes the ranges, as the count written above them is of components and
      // not of pairs.
      plain(cliun, iw(0, 9) + iw(0, 9), errmes);
      listpos += n;
    }
  }
  // The test on numvc also guards the look at vcstat(1) below.
  if (numvc > 0 && wrstat) {
    // A '?' for the first variable stands for the whole array and drops #VCSTAT; #VCTP is still
    // written.
    if (vcstat(1) != '?') {
      plain(cliun, "#VCSTAT", errmes);
      std::vector<char> st(static_cast<std::size_t>(numvc));
      // Status 'B' goes out as 's'; other letters are unchanged.
      for (std::int32_t i = 1; i <= numvc; ++i) st[static_cast<std::size_t>(i - 1)] = vcstat(i) == 'B' ? 's' : vcstat(i);
      chars40(cliun, st, errmes);
    }
    plain(cliun, "#VCTP", errmes);
    std::vector<char> tp(static_cast<std::size_t>(numvc));
    for (std::int32_t i = 1; i <= numvc; ++i) tp[static_cast<std::size_t>(i - 1)] = vctp(i);
    chars40(cliun, tp, errmes);
  }
  if (wrss) {
    plain(cliun, "#SUBSETS", errmes);
    plain(cliun, iw(numss, 6), errmes);
    for (std::int32_t i = 1; i <= numss; ++i) plain(cliun, iw(i, 6) + iw(ssltsn(i), 6) + iw(ssbgsn(i), 6), errmes);
  }
}
