// Field fitting, number lists and position-range strings.
#include "base/text/kq_fields.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"

namespace {

// kind is passed by each caller here, because position_string reports a short field as user_err_id
// and bad arguments as prog_err_id.
void fail(std::string_view routine, std::string_view text, ErrorText& errmes, std::int32_t kind) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

// Touches only the columns it writes, so the caller must blank the field first.
void put(std::span<char> f, std::size_t col, std::string_view s) {  // col 1-based, cut at the field's end
  for (std::size_t k = 0; k < s.size() && col - 1 + k < f.size(); ++k) f[col - 1 + k] = s[k];
}

}  // namespace

void kqptcs2(char posch, std::string_view incs, std::span<char> outcs, char posellipsis, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPTCS2");
  const std::size_t w = outcs.size();
  // Two columns go to the ".." mark, so a field needs at least 3 to show any of the text.
  if (w <= 2) {
    fail("KQPTCS2", "E-WIDTH too small", errmes, termination::prog_err_id);
    return;
  }
  // An empty or all-blank input counts as one blank, so n is never 0. text is a copy of its own,
  // so clearing outcs below cannot disturb it even if both share storage.
  const std::size_t n = std::max<std::size_t>(len_trim(incs), 1);
  const std::string text = std::string(incs.substr(0, std::min(n, incs.size()))) +
                           std::string(n > incs.size() ? n - incs.size() : 0, ' ');
  if (n <= w) {
    switch (posch) {
      case 'l':
        assign_text(outcs, text);
        return;
      case 'c':
        assign_text(outcs, "");
        // An odd spare column ends up on the right: n = 3 in w = 10 starts at column 4, leaving 3
        // blanks before and 4 after.
        put(outcs, (w - n) / 2 + 1, text);
        return;
      case 'r':
        assign_text(outcs, "");
        put(outcs, w - n + 1, text);
        return;
      default:
        fail("KQPTCS2", "E-Unexpected POSCH", errmes, termination::prog_err_id);
        return;
    }
  }
  // From here the text is longer than the field. posch no longer matters and is not checked;
  // posellipsis decides which part is kept.
  char how = posellipsis;
  if (how == 'd') {
    // The suffix from the first point survives when it has 3 or more characters and leaves room.
    const std::size_t point = text.find('.');
    const std::size_t t = point == std::string::npos ? 0 : n - point - 1;
    // t counts the characters after the first point. The suffix with its point and the ".." take t
    // + 3 columns; when these do not fit, or t is below 3, the end is cut as for 'r'.
    if (point == std::string::npos || t < 3 || t + 3 > w) {
      how = 'r';
    } else {
      assign_text(outcs, "");
      // With "elasticities.har" and w = 10, t is 3: "elas" fills columns 1-4, ".." columns 5-6 and
      // ".har" columns 7-10.
      put(outcs, 1, std::string_view(text).substr(0, w - t - 3));
      put(outcs, w - t - 2, "..");
      put(outcs, w - t, std::string_view(text).substr(point));
      return;
    }
  }
  switch (how) {
    case 'l':
      assign_text(outcs, cat_text("..", std::string_view(text).substr(n - (w - 2))));
      return;
    case 'r':
      assign_text(outcs, cat_text(std::string_view(text).substr(0, w - 2), ".."));
      return;
    case 'c': {
      // The front part gets the odd character: w = 9 keeps 4 characters, "..", and the last 3.
      const std::size_t h = (w - 2) / 2, f = w - 2 - h;
      assign_text(outcs, cat_text(std::string_view(text).substr(0, f), "..", std::string_view(text).substr(n - h)));
      return;
    }
    default:
      return;  // the field is left as it was
  }
}

void kqptcs(char posch, std::string_view incs, std::span<char> outcs, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPTCS");
  kqptcs2(posch, incs, outcs, 'r', errmes);
}

// Adds one item, rngst alone or "rngst-rngend", to the line being built. curend is the used width
// and carries over between calls; the caller must keep line and curend together, with curend 0 for
// an empty line.
void kqlspr(std::int32_t lunit, std::span<char> line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLSPR");
  FixedText<80> item;
  std::int32_t l = 0;
  kqpitc(rngst, std::span<char>(item.data(), item.size()), l, errmes);
  if (rngend > rngst) {
    std::int32_t l2 = 0;
    // item(...) counts from 1 while data() counts from 0, so the "-" lands at offset l and the
    // second number starts at l + 1.
    item(static_cast<std::size_t>(l) + 1) = '-';
    kqpitc(rngend, std::span<char>(item.data() + l + 1, item.size() - static_cast<std::size_t>(l) - 1), l2, errmes);
    l += 1 + l2;
  }
  const std::string_view piece = item.view().substr(0, static_cast<std::size_t>(std::max(l, 0)));
  auto write = [&](std::int32_t upto) {
    const std::string_view text(line.data(), std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max(upto, 0))));
    kq_output::kq_to_out_1('u', lunit, trim_right(text));
  };
  // Appending ", " and the item brings the width to at most actwid - 1, which leaves one column
  // for the comma that ends a full line. With actwid 20 and curend 10, an item of 7 characters
  // fits (width 19) and one of 8 does not.
  if (curend + l + 1 < actwid - 1) {
    if (curend <= 0) {
      assign_text(line, cat_text(" ", piece));
      curend = l + 1;
    } else {
      assign_text(line.subspan(std::min<std::size_t>(line.size(), static_cast<std::size_t>(curend))), cat_text(", ", piece));
      curend += l + 2;
    }
  } else {
    // The full line is closed with a comma to show that the list goes on, then written; the item
    // opens the next line without the leading blank of a first line.
    if (curend >= 0 && static_cast<std::size_t>(curend) < line.size()) line[static_cast<std::size_t>(curend)] = ',';
    curend += 1;
    write(curend);
    assign_text(line, piece);
    curend = l;
  }
  // Forces out what is left, since a line is otherwise written only when the next item does not
  // fit.
  if (mustpr) {
    write(curend);
    curend = 0;
  }
}

// Fed one number per call, then called once with isnew false to finish. The run rngst..last is
// held back until a number breaks it, so islast, last, rngst and curend must survive between
// calls. Numbers 1, 2, 3, 7 and the closing call print " 1-3, 7".
void kqlstc(std::int32_t lunit, std::int32_t llwid, std::span<char> line, bool isnew, std::int32_t new_,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLSTC");
  const std::int32_t a = std::min<std::int32_t>(llwid, static_cast<std::int32_t>(line.size()));
  if (isnew) {
    if (!islast) {
      islast = true;
      rngst = last = new_;
      curend = 0;
    } else if (new_ == last + 1) {
      // Only the direct successor extends the run; a repeated or smaller number closes it and
      // starts another, so 4, 4 prints as "4, 4".
      last = new_;
    } else {
      kqlspr(lunit, line, a, curend, rngst, last, false, errmes);
      rngst = last = new_;
    }
    return;
  }
  // The closing call prints nothing when no number came in, and clearing islast makes the next
  // number start a new list.
  if (islast) kqlspr(lunit, line, a, curend, rngst, last, true, errmes);
  islast = false;
}

namespace {
// s holds start positions and n the sizes. Starts -1, 3, 2, 5 with sizes 1, 1, 4, 0 give "(%1, 3,
// 2-5, 0)": a negative start is a free marker whatever its size, and a size of 0 shows as 0
// without its start. lchar is set only once the ")" is in.
template <typename T>
void position_string(std::string_view routine, std::int32_t acdim, std::span<const T> s, std::span<const T> n,
                     std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  if (acdim < 1) {
    fail(routine, "E-Expected ACDIM at least 1", errmes, termination::prog_err_id);
    return;
  }
  const std::string_view negative_size = routine == "KQCPSZ" ? "E-Unexpected N value" : "E-Unexpected SizeArray value";
  assign_text(chr, "(");
  std::size_t p = 2;  // next free position, 1-based
  const std::size_t len = chr.size();
  std::int32_t k = 0;
  auto digits = [&](std::int64_t v) {
    std::int32_t l = 0;
    // p can pass the end of chr after a full field, so the offset is held to len to keep subspan
    // valid.
    const std::span<char> rest = chr.subspan(std::min(p - 1, len));
    if constexpr (sizeof(T) == 8)
      kqpi8tc(v, false, rest, l, errmes);
    else
      kqpitc(static_cast<std::int32_t>(v), rest, l, errmes);
    p += static_cast<std::size_t>(std::max(l, 0));
  };
  auto too_short = [&] { fail(routine, "E-CHAR not long enough", errmes, termination::user_err_id); };
  for (std::int32_t i = 1; i <= acdim; ++i) {
    const std::int64_t si = static_cast<std::int64_t>(s[static_cast<std::size_t>(i - 1)]);
    const std::int64_t ni = static_cast<std::int64_t>(n[static_cast<std::size_t>(i - 1)]);
    if (si < 0) {
      // With no position left for the "%", its number meets an empty field and kqpitc stops the run.
      if (p <= len) chr[p - 1] = '%';
      ++p;
      digits(++k);
    } else if (ni == 1) {
      digits(si);
    } else if (ni == 0) {
      if (p > len) return too_short();
      chr[p - 1] = '0';
      ++p;
    } else if (ni >= 2) {
      digits(si);
      if (p > len) return too_short();
      chr[p - 1] = '-';
      ++p;
      digits(si + ni - 1);
    } else {
      fail(routine, negative_size, errmes, termination::prog_err_id);
      return;
    }
    if (i < acdim) {
      // The separator takes two characters, at p and p + 1, so p must be below len here, where the
      // single characters need only p <= len.
      if (p >= len) return too_short();
      chr[p - 1] = ',';
      chr[p] = ' ';
      p += 2;
    } else {
      if (p > len) return too_short();
      chr[p - 1] = ')';
      lchar = static_cast<std::int32_t>(p);
    }
  }
}
}  // namespace

void kqcpsz(std::int32_t acdim, const std::array<std::int32_t, 7>& s, const std::array<std::int32_t, 7>& n,
            std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCPSZ");
  if (acdim > 7) {
    fail("KQCPSZ", "E-Cannot handle ACDIM>7. Use KQCPSZ2 instead?", errmes, termination::prog_err_id);
    return;
  }
  position_string<std::int32_t>("KQCPSZ", acdim, s, n, chr, lchar, errmes);
}

void kqcpsz2(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int32_t> startposarray,
             std::span<const std::int32_t> sizearray, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCPSZ2");
  // dimarrays is raised to 0 before the cast, as a negative value would become a huge size_t and
  // drop out of the min. Dimensions beyond the shortest of the three are left out; if none remain,
  // position_string stops on its ACDIM check.
  const auto m = static_cast<std::int32_t>(std::min({static_cast<std::size_t>(std::max(dimarrays, 0)),
                                                     startposarray.size(), sizearray.size()}));
  position_string<std::int32_t>("KQCPSZ2", std::min(acdim, m), startposarray, sizearray, chr, lchar, errmes);
}

void kqcpsz3(std::int32_t acdim, std::int32_t dimarrays, std::span<const std::int64_t> startposarray,
             std::span<const std::int64_t> sizearray, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCPSZ3");
  // Same limit as in kqcpsz2; the 64-bit element type makes position_string write its numbers
  // through kqpi8tc.
  const auto m = static_cast<std::int32_t>(std::min({static_cast<std::size_t>(std::max(dimarrays, 0)),
                                                     startposarray.size(), sizearray.size()}));
  position_string<std::int64_t>("KQCPSZ3", std::min(acdim, m), startposarray, sizearray, chr, lchar, errmes);
}
