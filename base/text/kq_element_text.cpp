// Element tuples, element-position strings, size strings and component labels.
#include "base/text/kq_element_text.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"

namespace {

// The text goes into errmes first and is passed on from there, so the caller's buffer and the stop
// message agree. Callers return straight after fail, so nothing below a failed check runs if
// control comes back.
void fail(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

// A name without its trailing blanks, at least one character (an all-blank name is one blank).
std::string_view name_of(std::string_view s) {
  // The result is a view into the caller's text or a literal, not a copy, so it must not outlive
  // that text.
  const std::string_view t = trim_right(s);
  return t.empty() ? std::string_view(" ") : t;
}

// Writes pieces into a caller's field from its start; numbers through kqpitc/kqpi8tc, which stop
// the run themselves when the rest of the field cannot hold the digits.
class FieldWriter {
 public:
  // Blanking the whole field first makes everything past the last piece read as padding, so no
  // caller has to clear the tail.
  explicit FieldWriter(std::span<char> f) : f_(f) { std::fill(f_.begin(), f_.end(), ' '); }
  // A piece goes in whole or not at all. With 3 characters left, a 4-character piece returns false
  // and leaves p_ where it was, so a shorter piece tried later can still be added.
  bool put(std::string_view s) {
    if (p_ + s.size() > f_.size()) return false;
    std::copy(s.begin(), s.end(), f_.begin() + static_cast<std::ptrdiff_t>(p_));
    p_ += s.size();
    return true;
  }
  void put_int(std::int64_t v, bool eight, ErrorText& errmes) {
    std::int32_t len = 0;
    // The offset is held to the field's size because subspan past the end is undefined; a full
    // field hands the number writer an empty span.
    const std::span<char> rest = f_.subspan(std::min(p_, f_.size()));
    if (eight)
      kqpi8tc(v, false, rest, len, errmes);
    else
      kqpitc(static_cast<std::int32_t>(v), rest, len, errmes);
    // A negative length counts as 0, since the cast to size_t would turn it into a huge position.
    p_ += static_cast<std::size_t>(std::max(len, 0));
  }
  std::int32_t length() const { return static_cast<std::int32_t>(p_); }
  std::size_t pos() const { return p_; }

 private:
  std::span<char> f_;
  std::size_t p_ = 0;
};

// One argument of a tuple: a known name (quoted when asked) or a number.
struct TupleArg {
  // name is a view into the caller's name table, which must stay alive until the tuple is written.
  // number is filled in for named arguments too, but write_tuple reads it only when named is
  // false.
  bool named = false;
  std::string_view name;
  std::int64_t number = 0;
};

// lchar stays 0 until the last piece is in, so a failed put leaves length 0 beside a partly filled
// chr. The name usa and the number 3 with sep "," and addquo give ("usa",3) and lchar 9.
void write_tuple(std::string_view routine, const std::vector<TupleArg>& args, std::string_view sep, bool addquo,
                 bool eight, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  FieldWriter w(chr);
  lchar = 0;
  const std::size_t n = args.size();
  // Raises the error itself, so the calls below need only return on false.
  auto put = [&](std::string_view s) {
    if (!w.put(s)) {
      fail(routine, "E-CHAR too short", errmes);
      return false;
    }
    return true;
  };
  if (n >= 2 && !put("(")) return;
  for (std::size_t i = 0; i < n; ++i) {
    const TupleArg& a = args[i];
    if (a.named) {
      if (addquo && !put("\"")) return;
      if (!put(name_of(a.name))) return;
      if (addquo && !put("\"")) return;
    } else {
      w.put_int(a.number, eight, errmes);
    }
    if (i + 1 < n && !put(sep)) return;
  }
  if (n >= 2 && !put(")")) return;
  lchar = w.length();
}

// Collects the arguments first and leaves the layout to write_tuple. Elad is a template parameter
// because the two callers pass tables of different integer widths. With usesetandeltinfo false,
// argset, stelst, elad and stel are never read and each argument is written as a number.
template <typename Pos, typename Elad>
void kqatc3(std::string_view routine, std::int32_t narg, std::span<const Pos> argpos, bool usesetandeltinfo,
            std::span<const std::int32_t> argset, TextArrayView stelst, const Elad& elad, std::int32_t lenstringsinstel,
            TextArrayView stel, std::string_view sep, bool addquo, bool useargeltnam, TextArrayView argeltnamarray,
            std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  if (lenstringsinstel > 40) {
    fail(routine, "E-ELTNAM is too short", errmes);
    return;
  }
  if (narg == 0) {
    FieldWriter w(chr);
    if (!w.put("1")) fail(routine, "E-CHAR too short", errmes);
    lchar = 1;
    return;
  }
  if (narg < 0) {
    lchar = 0;
    return;
  }
  std::vector<TupleArg> args;
  // Counts the "e" arguments, not the argument positions: for statuses k, e, e the second argument
  // takes name 1 of argeltnamarray and the third takes name 2.
  std::int64_t next_name = 1;
  for (std::int32_t i = 1; i <= narg; ++i) {
    TupleArg a;
    a.number = static_cast<std::int64_t>(argpos[static_cast<std::size_t>(i - 1)]);
    if (usesetandeltinfo) {
      const std::int32_t s = argset[static_cast<std::size_t>(i - 1)];
      // An empty status entry is treated as a blank, because element 0 of an empty view must not
      // be read. A blank status leaves the argument a number.
      const char status = stelst(s).empty() ? ' ' : stelst(s)[0];
      if (status == 'k') {
        a.named = true;
        // elad(s) is the place of the set's first element and positions count from 1, hence the
        // -1: with elad(s) = 11, position 3 is entry 13 of stel. The sum is made in 64 bits.
        a.name = stel(static_cast<std::int64_t>(elad(s)) + a.number - 1);
      } else if (status == 'e') {
        if (!useargeltnam) {
          fail(routine, "E-STELST=\"e\" not allowed here", errmes);
          return;
        }
        a.named = true;
        a.name = argeltnamarray(next_name++).substr(0, 40);
      }
    }
    args.push_back(a);
  }
  // The width of the position type selects the number writer: 8-byte positions go through kqpi8tc,
  // 4-byte ones through kqpitc.
  write_tuple(routine, args, sep, addquo, sizeof(Pos) == 8, chr, lchar, errmes);
}

// Element-position strings; stn and eln 0-based spans of actdim entries.
template <typename Eln, typename Elad>
void kqses(std::string_view routine, std::int32_t actdim, std::string_view sep, std::span<const std::int32_t> stn,
           std::span<const Eln> eln, TextArrayView stnm, TextArrayView stelst, const Elad& elad, TextArrayView stel,
           std::span<char> sech, std::int32_t& lsech, ErrorText& errmes) {
  FieldWriter w(sech);
  if (actdim <= 0) {
    w.put(" ");
    lsech = 1;
    return;
  }
  // From here on a piece that does not fit only sets too_long; the loop carries on and the error
  // is raised once, after the last dimension.
  bool too_long = !w.put("(");
  std::int32_t free_positions = 0;
  const char between = sep.empty() ? ' ' : sep[0];
  for (std::int32_t i = 1; i <= actdim; ++i) {
    const std::int32_t s = stn[static_cast<std::size_t>(i - 1)];
    const std::int64_t e = static_cast<std::int64_t>(eln[static_cast<std::size_t>(i - 1)]);
    if (e == 0) {
      // The put stands to the left of || so that it runs even when too_long is already true; the
      // other order would skip the write.
      too_long = !w.put(name_of(stnm(s))) || too_long;
    } else if (e < 0) {
      // Markers are numbered in order of appearance and the negative value itself is not used:
      // entries -1, 3, -1 with numbers shown give (%1,3,%2).
      ++free_positions;
      too_long = !w.put("%") || too_long;
      w.put_int(free_positions, false, errmes);
    } else if (!stelst(s).empty() && stelst(s)[0] == 'k') {
      // Unlike in the tuples above, the name is quoted without a switch, and it is cut to 40
      // characters before its trailing blanks go.
      const std::string_view nm = name_of(stel(static_cast<std::int64_t>(elad(s)) + e - 1).substr(0, 40));
      too_long = !w.put(cat_text("\"", nm, "\"")) || too_long;
    } else {
      w.put_int(e, sizeof(Eln) == 8, errmes);
    }
    const char c = i < actdim ? between : ')';
    too_long = !w.put(std::string_view(&c, 1)) || too_long;
  }
  // Set before the length error is raised, so lsech counts the pieces that did go in.
  lsech = w.length();
  if (too_long) fail(routine, "E-SECH too small", errmes);
}

// Size strings from the sizes given; 8-byte sizes are written by kqpi8tc, the others by kqpitc,
// which stop the run themselves on a negative size or digits that do not fit.
template <typename Size>
void size_string(std::string_view routine, std::int32_t& acdim, std::span<const Size> sizes, std::span<char> chr,
                 std::int32_t& lchar, ErrorText& errmes) {
  const auto given = static_cast<std::int32_t>(sizes.size());
  // A negative acdim means the count is found here. Each size that is 0 or at least 2 moves it up,
  // so inner 1s are kept and trailing 1s dropped: 3, 1, 4, 1, 1, 1, 1 gives acdim 3 and "3x1x4". A
  // negative size does not move it.
  if (acdim < 0) {
    acdim = 0;
    for (std::int32_t d = 1; d <= given; ++d) {
      const auto v = static_cast<std::int64_t>(sizes[static_cast<std::size_t>(d - 1)]);
      if (v == 0 || v >= 2) acdim = d;
    }
  }
  // Keeps the loop below inside sizes when the caller asks for more dimensions than were given.
  acdim = std::min(acdim, given);
  FieldWriter w(chr);
  // Reached for acdim 0 and also when every size looked at was 1. The caller gets acdim back as 1,
  // not 0, to match the single "1" written.
  if (acdim == 0) {
    w.put("1");
    lchar = 1;
    acdim = 1;
    return;
  }
  for (std::int32_t d = 1; d <= acdim; ++d) {
    if (d > 1 && !w.put("x")) {
      fail(routine, "E-CHAR is not long enough (case 1)", errmes);
      return;
    }
    // Tested before the number is written so that a field that is already full stops with this
    // routine's message and not inside the number writer.
    if (w.pos() >= chr.size()) {
      fail(routine, "E-CHAR is not long enough (case 2)", errmes);
      return;
    }
    w.put_int(static_cast<std::int64_t>(sizes[static_cast<std::size_t>(d - 1)]), sizeof(Size) == 8, errmes);
  }
  lchar = w.length();
}

}  // namespace

// Unlike kqatc3, it has no switch for the set tables: stelst is consulted for each argument, and
// any status other than "k", including "e", leaves a number.
void kqatc2(std::int32_t narg, std::int32_t darg, FArrayView<const std::int32_t, 1> arg,
            FArrayView<const std::int32_t, 1> argset, std::int32_t, TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad, std::int32_t, TextArrayView stel, std::string_view sep, bool addquo,
            std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  // darg is the size of arg and argset, so this check keeps the loop below from indexing past
  // them.
  if (darg < narg) {
    fail("KQATC2", "DARG < NARG", errmes);
    return;
  }
  if (stel.len > 40) {
    fail("KQATC2", "LEN(ELTNAM) < LEN(STEL(1))", errmes);
    return;
  }
  if (narg == 0) {
    FieldWriter w(chr);
    if (!w.put("1")) fail("KQATC2", "E-CHAR too short", errmes);
    lchar = 1;
    return;
  }
  if (narg < 0) {
    lchar = 0;
    return;
  }
  std::vector<TupleArg> args;
  for (std::int32_t i = 1; i <= narg; ++i) {
    TupleArg a;
    a.number = arg(i);
    const std::int32_t s = argset(i);
    if (!stelst(s).empty() && stelst(s)[0] == 'k') {
      a.named = true;
      // Same 1-based lookup as in kqatc3: the element number is added to the set's first place,
      // less 1.
      a.name = stel(static_cast<std::int64_t>(elad(s)) + arg(i) - 1);
    }
    args.push_back(a);
  }
  write_tuple("KQATC2", args, sep, addquo, false, chr, lchar, errmes);
}

void kqatc3i8(std::int32_t narg, std::span<const std::int64_t> argposi8, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t, TextArrayView stelst,
              FArrayView<const std::int64_t, 1> eladi8, std::int64_t, std::int32_t lenstringsinstel, TextArrayView stel,
              std::string_view sep, bool addquo, bool useargeltnam, TextArrayView argeltnamarray, std::span<char> chr,
              std::int32_t& lchar, ErrorText& errmes) {
  kqatc3<std::int64_t>("KQATC3I8", narg, argposi8, usesetandeltinfo, argset, stelst, eladi8, lenstringsinstel, stel,
                       sep, addquo, useargeltnam, argeltnamarray, chr, lchar, errmes);
}

void kqatc3i4(std::int32_t narg, std::span<const std::int32_t> argposi4, bool usesetandeltinfo,
              std::span<const std::int32_t> argset, std::int32_t, TextArrayView stelst,
              FArrayView<const std::int32_t, 1> eladi4, std::int32_t, std::int32_t lenstringsinstel, TextArrayView stel,
              std::string_view sep, bool addquo, bool useargeltnam, TextArrayView argeltnamarray, std::span<char> chr,
              std::int32_t& lchar, ErrorText& errmes) {
  kqatc3<std::int32_t>("KQATC3I4", narg, argposi4, usesetandeltinfo, argset, stelst, eladi4, lenstringsinstel, stel,
                       sep, addquo, useargeltnam, argeltnamarray, chr, lchar, errmes);
}

void kqses2(std::int32_t actdim, std::string_view sep, const std::array<std::int32_t, 7>& stn,
            const std::array<std::int32_t, 7>& eln, std::int32_t, TextArrayView stnm, TextArrayView stelst,
            FArrayView<const std::int32_t, 1> elad, std::int32_t, TextArrayView stel, std::span<char> sech,
            std::int32_t& lsech, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSES2");
  if (actdim > 7) {
    fail("KQSES2", "E-Cannot handle ACTDIM>7. Use KQSES3 instead?", errmes);
    return;
  }
  kqses<std::int32_t>("KQSES2", actdim, sep, stn, eln, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void kqses3(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
            std::span<const std::int32_t> stnarray, std::span<const std::int32_t> elnarray, std::int32_t,
            TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t,
            TextArrayView stel, std::span<char> sech, std::int32_t& lsech, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSES3");
  // The smaller count wins, so dimensions beyond the arrays are left out of the string without an
  // error. A result of 0 or less gives the single blank.
  const std::int32_t n = std::min(actdim, dimstnelnarrays);
  kqses<std::int32_t>("KQSES3", n, sep, stnarray, elnarray, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void kqses3i8(std::int32_t actdim, std::string_view sep, std::int32_t dimstnelnarrays,
              std::span<const std::int32_t> stnarray, std::span<const std::int64_t> elnarray, std::int32_t,
              TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad, std::int64_t,
              TextArrayView stel, std::span<char> sech, std::int32_t& lsech, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSES3I8");
  const std::int32_t n = std::min(actdim, dimstnelnarrays);
  kqses<std::int64_t>("KQSES3I8", n, sep, stnarray, elnarray, stnm, stelst, elad, stel, sech, lsech, errmes);
}

void kqcxsz(std::int32_t acdim, const std::array<std::int32_t, 7>& d, std::span<char> chr, std::int32_t& lchar,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCXSZ");
  if (acdim > 7) {
    fail("KQCXSZ", "E-Cannot handle ACDIM>7. Use KQCXSZ3 instead?", errmes);
    return;
  }
  if (acdim < 0) {
    fail("KQCXSZ", "E-ACDIM is out of range", errmes);
    return;
  }
  std::array<std::int32_t, 7> sizes{};
  // Sizes past acdim are set to 1, so whatever the caller left in the rest of d never reaches
  // kqcxsz2.
  sizes.fill(1);
  for (std::int32_t k = 0; k < acdim; ++k) sizes[static_cast<std::size_t>(k)] = d[static_cast<std::size_t>(k)];
  // kqcxsz2 may change its count (0 comes back as 1), so it gets a local copy. Negative counts
  // were refused above, so its search for the number of dimensions is not started from here.
  std::int32_t a = acdim;
  kqcxsz2(a, sizes, chr, lchar, errmes);
}

void kqcxsz2(std::int32_t& acdim, const std::array<std::int32_t, 7>& d, std::span<char> chr, std::int32_t& lchar,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCXSZ2");
  if (acdim > 7) {
    fail("KQCXSZ2", "E-Cannot handle ACDIM>7. Use KQCXSZ3 instead?", errmes);
    return;
  }
  size_string<std::int32_t>("KQCXSZ2", acdim, d, chr, lchar, errmes);
}

void kqcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, std::span<char> chr, std::int32_t& lchar,
               ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCXSZ2I8");
  // At most 15 sizes are passed on; size_string then lowers a larger acdim to the number it was
  // given.
  size_string<std::int64_t>("KQCXSZ2I8", acdim, dimarray.subspan(0, std::min<std::size_t>(dimarray.size(), 15)), chr,
                            lchar, errmes);
}

void kqcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCXSZ3");
  // Clamping at 0 keeps a negative dimsizearray from becoming a huge size_t, and the upper bound
  // keeps subspan within the array.
  const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(dimsizearray, 0, static_cast<std::int64_t>(sizearray.size())));
  size_string<std::int32_t>("KQCXSZ3", acdim, sizearray.subspan(0, n), chr, lchar, errmes);
}

void kqcnta(std::int32_t cmpno, std::int32_t narg, std::int32_t, FArrayView<const std::int32_t, 1> setsz,
            FArrayView<std::int32_t, 1> arg, ErrorText& errmes) {
  if (narg > 7) {
    fail("KQCNTA", "E-NARG too big", errmes);
    return;
  }
  if (narg <= 0) return;
  // p[i] is the number of components spanned by the first i arguments, so p[j-1] is the step
  // between neighbours in argument j. Sizes 3, 4, 2 give 1, 3, 12, 24.
  std::array<std::int32_t, 8> p{};
  p[0] = 1;
  for (std::int32_t i = 1; i <= narg; ++i)
    p[static_cast<std::size_t>(i)] =
        static_cast<std::int32_t>(static_cast<std::int64_t>(setsz(i)) * p[static_cast<std::size_t>(i - 1)]);
  // Works from the slowest argument down on a 0-based number. With sizes 3, 4, 2 and cmpno 18, n
  // is 17: 17/12 = 1 gives arg(3) = 2, the rest 5/3 = 1 gives arg(2) = 2, and the rest 2 gives
  // arg(1) = 3.
  std::int32_t n = cmpno - 1;
  for (std::int32_t j = narg; j >= 1; --j) {
    const std::int32_t d = p[static_cast<std::size_t>(j - 1)];
    // A size of 0 makes all later products 0, so this stops the division by zero for the arguments
    // after it.
    if (d <= 0) {
      fail("KQCNTA", "E-Cannot divide by DIV here", errmes);
      return;
    }
    const std::int32_t k = n / d;
    // Only the last argument can show that cmpno is past the end, since the others are remainders
    // below their step. The values go to the output before the stop.
    if (j == narg && k >= setsz(narg)) {
      kq_output::kq_to_out_1('t', 0, cat_text("CMPNO=", std::to_string(cmpno), ", NARG=", std::to_string(narg),
                                              ", N1=", m_str::str_from_re(static_cast<float>(k)).view(),
                                              ", SETSZ(NARG)=", m_str::str_from_re(static_cast<float>(setsz(narg))).view()));
      fail("KQCNTA", "E-CMPNO too big", errmes);
      return;
    }
    arg(j) = k + 1;
    // Catches a cmpno below 1. With sizes 3, 4 and cmpno 0, n is -1: -1/3 truncates to 0 and
    // passes for argument 2, the remainder stays -1, and argument 1 then has k = -1.
    if (k < 0 || k + 1 > setsz(j)) {
      fail("KQCNTA", "E-Argument out of range", errmes);
      return;
    }
    n = n % d;
  }
}

void kqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t, std::int32_t numvc, TextArrayView vcnam,
            FArrayView<const std::int32_t, 1> vcnind, std::int32_t, FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t mmnst, TextArrayView stelst, FArrayView<const std::int32_t, 1> ssz,
            FArrayView<const std::int32_t, 1> elad, std::int32_t mmel, TextArrayView stel, std::string_view sep,
            bool addquo, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCTA2");
  if (vcno < 1 || vcno > numvc) {
    fail("KQCTA2", "E-VCNO out of range", errmes);
    return;
  }
  // The argument sets of all variables lie end to end in vcstn, so the counts of the variables
  // before vcno give the offset of its first set.
  std::int32_t before = 0;
  inttot(numvc, vcno - 1, vcnind, before, errmes);
  const std::int32_t n = vcnind(vcno);
  std::array<std::int32_t, 7> sets{}, sizes{}, args{};
  // The local arrays hold 7 entries, so the copy stops there; kqcnta below gets the full n and
  // refuses more than 7.
  for (std::int32_t i = 1; i <= std::min(n, 7); ++i) {
    sets[static_cast<std::size_t>(i - 1)] = vcstn(before + i);
    sizes[static_cast<std::size_t>(i - 1)] = ssz(vcstn(before + i));
  }
  std::string tuple;
  if (n > 0) {
    kqcnta(cmpno, n, 7, FArrayView<const std::int32_t, 1>(sizes.data(), {FBounds{1, 7}}),
           FArrayView<std::int32_t, 1>(args.data(), {FBounds{1, 7}}), errmes);
    std::array<char, 100> work{};
    std::int32_t lw = 0;
    kqatc2(std::min(n, 7), 7, FArrayView<const std::int32_t, 1>(args.data(), {FBounds{1, 7}}),
           FArrayView<const std::int32_t, 1>(sets.data(), {FBounds{1, 7}}), mmnst, stelst, elad, mmel, stel, sep,
           addquo, work, lw, errmes);
    tuple.assign(work.data(), static_cast<std::size_t>(std::max(lw, 0)));
    // kqatc2 writes a single argument without parentheses, but a label needs them: qo with the one
    // argument food becomes "qo(food)". With no arguments tuple stays empty and the label is the
    // bare name.
    if (n == 1) tuple = cat_text("(", tuple, ")");
  }
  // The label is assembled in full before it is put into chr, so a field that is too short
  // receives none of it.
  const std::string label = cat_text(name_of(vcnam(vcno).substr(0, 20)), tuple);
  FieldWriter w(chr);
  if (!w.put(label)) {
    fail("KQCTA2", "E-CHAR too short", errmes);
    return;
  }
  lchar = w.length();
}
