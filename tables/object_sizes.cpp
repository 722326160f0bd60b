// Object sizes and array-size limits over the model tables.
#include "tables/object_sizes.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/hooks.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/xqbas1.hpp"

namespace {

// Products "wrap on overflow": the arithmetic is done unsigned and read back as signed, which keeps
// the two's-complement result the limit tests rely on without signed overflow.
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  // 50000 times 50000 is 2500000000 and reads back as -1794967296, but 65536 times 65536 reads
  // back as 0. A wrapped product is therefore not always negative, and a sign test alone does not
  // find every overflow.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int64_t wrap_mul(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Fills errmes first because error_stop takes its message from there. The callers return right
// after this call, so they do not depend on error_stop ending the run.
void stop(std::string_view routine, std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

// The object's argument sets: which table, its number of arguments and its first list position.
struct Object {
  bool found = false;
  bool coefficient = false;
  std::int32_t nind = 0;
  std::int32_t first = 0;
  // Points at the module's own csstn or vcstn and owns nothing; it stays null when find_object
  // fails.
  const FArray<std::int32_t, 1>* sets = nullptr;
  std::string description;  // "Coefficient <name>" or "Variable <name>", padded to 80 characters
};

// The range and kind checks shared by the size services; a failure has stopped (found false).
Object find_object(std::string_view routine, std::string_view csvctp, std::int32_t n, ErrorText& errmes) {
  using namespace jqxqcom1;
  Object o;
  if (text_equal(csvctp, "cs")) {
    // The number is checked against the count in use before any column is indexed with it.
    if (n < 1 || n > numcs) {
      stop(routine, "E - csno out of range", termination::prog_err_id, errmes);
      return o;
    }
    o.coefficient = true;
    o.nind = csnind(n);
    o.first = csstnp(n);
    o.sets = &csstn;
    o.description = cat_text("Coefficient ", csnam(n).view());
  } else if (text_equal(csvctp, "vc")) {
    if (n < 1 || n > numvc) {
      stop(routine, "E - vcno out of range", termination::prog_err_id, errmes);
      return o;
    }
    o.nind = vcnind(n);
    o.first = vcstnp(n);
    o.sets = &vcstn;
    o.description = cat_text("Variable ", vcnam(n).view());
  } else {
    stop(routine, "E-bad csvctp (cs/vc)", termination::prog_err_id, errmes);
    return o;
  }
  o.description.resize(80, ' ');
  // Set last, so an object with found true has all its other fields filled.
  o.found = true;
  return o;
}

// Size of argument j (1-based) of the object; a negative set size stops (false).
bool argument_size(std::string_view routine, const Object& o, std::int32_t j, std::int32_t& size,
                   ErrorText& errmes) {
  // The list entry is a set number, which ssz turns into a size. With first 12, argument 3 is
  // entry 14.
  size = jqxqcom1::ssz((*o.sets)(o.first + j - 1));
  if (size >= 0) return true;
  stop(routine, "E-Set size should not be negative", termination::prog_err_id, errmes);
  return false;
}

// The kind is tested first because n is a variable number for "vc" and must not index cstp.
bool string_valued(const Object& o, std::int32_t n) { return o.coefficient && jqxqcom1::cstp(n) == "s"; }

}  // namespace

void xqcvsizi8(std::string_view csvctp, std::int32_t csvcno, std::int64_t& size, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCVSIZI8");
  const Object o = find_object("XQCVSIZI8", csvctp, csvcno, errmes);
  // On this return, and on the one for a negative set size, the caller's size keeps its old value.
  if (!o.found) return;
  std::int64_t count = 1;
  for (std::int32_t j = 1; j <= o.nind; ++j) {
    std::int32_t s = 0;
    if (!argument_size("XQCVSIZI8", o, j, s, errmes)) return;
    count = wrap_mul(count, std::int64_t{s});
  }
  // Set sizes 3 and 4 with cschlen 12 give 3 * 4 * 12 = 144, so the result counts characters, not
  // strings.
  if (string_valued(o, csvcno)) count = wrap_mul(count, std::int64_t{jqxqcom1::cschlen(csvcno)});
  size = count;
}

void xqcvsiz(std::string_view csvctp, std::int32_t csvcno, std::int32_t& size, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCVSIZ");
  const Object o = find_object("XQCVSIZ", csvctp, csvcno, errmes);
  if (!o.found) return;
  // Argument sizes, then the string length as one more factor of a string-valued coefficient.
  std::array<std::int32_t, 8> dims{};
  std::int32_t ndim = 0;
  std::int32_t count = 1;
  // Stopping at 7 keeps the eighth slot of dims free for the string length added below.
  for (std::int32_t j = 1; j <= o.nind && ndim < 7; ++j) {
    if (!argument_size("XQCVSIZ", o, j, dims[static_cast<std::size_t>(ndim)], errmes)) return;
    count = wrap_mul(count, dims[static_cast<std::size_t>(ndim++)]);
  }
  if (string_valued(o, csvcno)) {
    dims[static_cast<std::size_t>(ndim++)] = jqxqcom1::cschlen(csvcno);
    count = wrap_mul(count, jqxqcom1::cschlen(csvcno));
  }
  // Substituted ("s") and omitted ("o") variables are never held, whatever their size.
  const bool checked = o.coefficient || std::string_view("cbB").find(jqxqcom1::vcstat(csvcno)(1)) != std::string_view::npos;
  if (checked) {
    std::int32_t total = 0;
    // Without arguments ndim is 0, the view is empty and the product is 1, which matches the
    // starting value of count.
    xqtarsz(ndim, FArrayView<const std::int32_t, 1>(dims.data(), {FBounds{1, std::max(ndim, 0)}}), o.description,
            total, errmes);
    if (is_error(errmes)) return;
    // Both values are wrapped products of the same factors, so they agree unless the two loops no
    // longer cover the same dimensions.
    if (total != count) return stop("XQCVSIZ", "E-SIZE1 problem", termination::prog_err_id, errmes);
  }
  // For a variable that skipped the check, this is the wrapped product with no limit test.
  size = count;
}

void xqtarsz(std::int32_t ndim, FArrayView<const std::int32_t, 1> dimsizes, std::string_view arraydescstring,
             std::int32_t& totalsize, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTARSZ");
  const std::string_view maxint_text = machine_facts::kqbnfc("max int");
  bool isint = false;
  std::int32_t maxint = 0;
  // The limit comes as text; the parsed number serves the test and the text itself goes into the
  // message.
  kqctip(maxint_text, isint, maxint, errmes);
  if (!isint) return stop("XQTARSZ", "E-Expect integer from max int call", termination::prog_err_id, errmes);
  std::int32_t product4 = 1;
  // The floating-point product catches overflows that wrap to a non-negative value: 65536 by 65536
  // leaves product4 at 0, while product8 is 4294967296 and far above the limit.
  double product8 = 1.0;
  bool too_big = false;
  for (std::int32_t j = 1; j <= ndim; ++j) {
    product4 = wrap_mul(product4, dimsizes(j));
    product8 *= static_cast<double>(dimsizes(j));
    // Tested after every factor, since a later one could make the wrapped product non-negative
    // again. Sizes 50000, 50000, 0 are thus refused at the second factor.
    if (product4 < 0) {
      too_big = true;
      break;
    }
  }
  // The extra 1% keeps rounding from refusing a product close to maxint. With a maxint of
  // 2147483647 it lets nothing larger through, because products from there up to the limit wrap to
  // negative and are caught in the loop.
  const float limit = static_cast<float>(maxint) * 1.01f;
  if (!too_big && product8 > static_cast<double>(limit)) too_big = true;
  if (!too_big) {
    totalsize = product4;
    return;
  }
  totalsize = 0;
  kq_output::kq_to_out('t', 0,
                       cat_text("\\\\n %% It seems that the array for ", trim_right(arraydescstring),
                                " has size\\\\n   larger than "),
                       cat_text(trim_right(maxint_text), ". At present KESTRAL does not allow such arrays."));
  base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", errmes);
  stop("XQTARSZ", "E-One array too large", termination::user_err_id, errmes);
  peret("XQTARSZ");
}

void xqcvsizbytes(std::string_view csvctp, std::int32_t csvcno, std::int64_t& sizebytes, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCVSIZBYTES");
  std::int64_t count = 0;
  xqcvsizi8(csvctp, csvcno, count, errmes);
  if (is_error(errmes)) return;
  // Variables take 4 bytes per element whatever usedoublec says; that switch matters only for real
  // coefficients.
  if (text_equal(csvctp, "vc")) {
    sizebytes = wrap_mul(count, std::int64_t{4});
    return;
  }
  switch (jqxqcom1::cstp(csvcno)(1)) {
    case 'r': sizebytes = wrap_mul(count, std::int64_t{xqbas1::usedoublec ? 8 : 4}); break;
    case 'i': sizebytes = wrap_mul(count, std::int64_t{4}); break;
    // count already contains the factor cschlen, so it is the number of bytes.
    case 's': sizebytes = count; break;
    default: sizebytes = 0; break;
  }
}

void xqtarsz2(std::string_view csvctp, std::int32_t csvcno, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTARSZ2");
  const Object o = find_object("XQTARSZ2", csvctp, csvcno, errmes);
  if (!o.found) return;
  // Variables keep this letter, in line with the 4 bytes per element that xqcvsizbytes gives them.
  char letter = 'r';
  if (o.coefficient) {
    const char tp = jqxqcom1::cstp(csvcno)(1);
    switch (tp) {
      case 'r': letter = xqbas1::usedoublec ? 'd' : 'r'; break;
      case 'i': letter = 'i'; break;
      case 's': letter = 'c'; break;
      default:
        return stop("XQTARSZ2", std::string("E-Unexpected CSTP: ") + tp, termination::prog_err_id, errmes);
    }
  }
  std::int64_t bytes = 0;
  // Runs after the type check above, because xqcvsizbytes gives an unknown type 0 bytes without an
  // error.
  xqcvsizbytes(csvctp, csvcno, bytes, errmes);
  if (is_error(errmes)) return;
  bool toobig = false;
  std::int64_t largest = 0;
  kqtoobigtoa(bytes, std::string_view(&letter, 1), toobig, largest, errmes);
  if (!toobig) return;
  kq_output::kq_to_out('t', 0, "\\\\n %% The array for ", trim_right(o.description), " has size ",
                       decimal_text(bytes), " bytes. The current",
                       "\\\\n   compiler does not allow arrays larger than ", decimal_text(largest), " bytes.");
  stop("XQTARSZ2", "E-One array too large", termination::user_err_id, errmes);
  peret("XQTARSZ2");
}

void xqobsz(std::int32_t, std::int32_t numob, FArrayView<const std::int32_t, 1> obnind, std::int32_t,
            FArrayView<const std::int32_t, 1> obstn, FArrayView<const FixedText<1>, 1> obinch, std::int32_t,
            FArrayView<const std::int32_t, 1> stsz, FArrayView<std::int32_t, 1> obsz, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQOBSZ");
  std::int32_t p = 0;
  for (std::int32_t i = 1; i <= numob; ++i) {
    const char inch = obinch(i)(1);
    if (inch == 'y') {
      std::int32_t product = 1;
      // p is the number of list entries before this object. With obnind 2, 1, 3 the third object
      // has p = 3 and reads obstn entries 4 to 6; an object without arguments keeps the product 1.
      for (std::int32_t j = 1; j <= obnind(i); ++j) product = wrap_mul(product, stsz(obstn(p + j)));
      obsz(i) = product;
    } else if (inch == 'n') {
      obsz(i) = 0;
    } else {
      return stop("XQOBSZ", "E-Unexpected OBINCH", termination::prog_err_id, errmes);
    }
    // Needed for "n" objects as well, or the later objects would read the wrong lists.
    p += obnind(i);
  }
}

std::int64_t xqcssizebytes(std::int32_t csno) {
  // Uses the recorded count, so a later change of a set size does not alter the result, unlike
  // xqcvsizbytes, which works from the current sizes.
  const std::int64_t n = jqxqcom1::cssize(csno);
  switch (jqxqcom1::cstp(csno)(1)) {
    case 'r': return wrap_mul(n, std::int64_t{xqbas1::usedoublec ? 8 : 4});
    case 'i': return wrap_mul(n, std::int64_t{4});
    case 's': return n;
    default: return 0;
  }
}

void xqcsmem(ErrorText&) {
  kq_callinfo::Frame frame("XQCSMEM");
  using namespace jqxqcom1;
  // The loop writes a total only when it counts a coefficient, so without this reset a group that
  // has become empty would keep its old figure.
  totucmem = 0;
  totprecsmemnow = 0;
  totpostcsmemnow = 0;
  std::int64_t pre = 0, post = 0;
  for (std::int32_t c = 1; c <= numcs; ++c) {
    if (cssize(c) <= 0 || !csisallocated(c)) continue;
    if (cspostsim(c) == "y") {
      post += xqcssizebytes(c);
      totpostcsmemnow = post;
    } else {
      pre += xqcssizebytes(c);
      totprecsmemnow = pre;
    }
  }
  // The maxima carry over from earlier calls: after 800 bytes, a call that finds 500 leaves 800.
  maxprecsmem = std::max(maxprecsmem, pre);
  maxpostcsmem = std::max(maxpostcsmem, post);
}

void xqchmmtog(ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCHMMTOG");
  // Starting at 1 keeps the first dimension valid when there are no such sets or all of them are
  // empty.
  std::int32_t m = 1;
  for (std::int32_t k = 1; k <= jqxqcom1::numst; ++k)
    if (jqxqcom1::stpostsim(k) == "n") m = std::max(m, jqxqcom1::ssz(k));
  // Sizes 12, 40 and 7 go on with 40; a single set of 101 elements leaves the stacks and dmmtog as
  // they are.
  if (m > 100) return;
  // allril gets no first dimension as an argument, so dmmtog has to be set before it is called.
  vqinc1b::dmmtog = m;
  vqinc1b::deallril(errmes);
  if (is_error(errmes)) return;
  vqinc1b::allril(vqinc1b::mmvqrs, vqinc1b::mmvqis, vqinc1b::mmvqlg, errmes);
}
