// The run-time SET statement: kinds, pass gate, sizes, run-time placing, element names by source,
// ranked sets and the layout check of the element store.
#include "runtime/sets/set_statement.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/sets/element_names.hpp"
#include "runtime/sets/intertemporal_sets.hpp"
#include "runtime/sets/ranked_sets.hpp"
#include "runtime/sets/set_expressions.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_stores.hpp"
#include "runtime/sets/product_names.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1_setexp.hpp"

namespace {

constexpr char rname[] = "XQST";
constexpr std::int32_t prog = termination::prog_err_id;

// KIND defaults to the program-error code. Callers pass termination::user_err_id where the cause
// lies in the table file or the user's data, so the choice decides whom the stop blames.
[[noreturn]] void fail(ErrorText& errmes, std::string_view text, std::int32_t kind = prog) {
  run_sets::stop(rname, errmes, text, kind);
}

template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

enum class Kind { plain, equality, product, condition, ranked, expression, unknown_complement };

// A kind other than plain needs both codes to be the same listed value. With -140 in both the set
// is a product; with -140 and -130 it falls back to plain, and work_out_size then goes by type,
// size source and element source.
Kind kind_of(std::int32_t setno) {
  const std::int32_t a = jqxqcom1::stiscn(setno), b = jqxqcom1::stiecn(setno);
  if (a != b) return Kind::plain;
  switch (a) {
    case -130: return Kind::equality;
    case -140: return Kind::product;
    case -200: return Kind::condition;
    case -210: return Kind::ranked;
    case -150: return Kind::expression;
    case -100: return Kind::unknown_complement;
    default: return Kind::plain;
  }
}

bool is(const FixedText<1>& t, char c) { return t(1) == c; }

// The element sources whose sets are placed at run time and get their names in xqst.
constexpr std::string_view named_sources = "=EFRipr";

// Carries out one SET statement against the shared tables: the size is worked out first, then a
// block of the element store is opened for it, then the names are written there, and last the
// store's layout is checked. The members hand results from step to step: nread_, start_, area_ and
// neweltstart_ are set while sizing and used while naming. An object serves a single run().
class SetStatement {
 public:
  SetStatement(std::string_view caller, std::int32_t igno, bool sertab, ErrorText& errmes)
      : caller_(caller), igno_(igno), sertab_(sertab), errmes_(errmes) {}

  // The order matters: place() needs the size from work_out_size(), and write_names() needs the
  // address from place(). check_kind() comes before the pass gate, so an inconsistent description
  // stops the run even in a pass that skips the statement.
  void run() {
    using namespace jqxqcom1;
    if (!(igtp(igno_).view() == std::string_view("st"))) fail(errmes_, "E-Expect set here");
    s_ = igtbn(igno_);
    // Kept because close() overwrites stszub with the actual size, while the sizing steps need the
    // bound as it stood on entry.
    szub0_ = stszub(s_);
    type_ = sttp(s_)(1);
    source_ = stelstorig(s_)(1);
    kind_ = kind_of(s_);
    check_kind();
    if (!pass_runs()) return;
    // Read before work_out_size() replaces ssz; place() tests this old value for -1 to tell
    // whether the set had been sized before.
    origsetsize_ = ssz(s_);
    say("Set '", stnam(s_).trimmed(), "'");
    work_out_size();
    place();
    write_names();
    close();
  }

 private:
  void check_kind() {
    using namespace jqxqcom1;
    if (kind_ == Kind::condition && type_ != 'n') fail(errmes_, "E-Unexpected ISCOMP/SETCND,TYPE");
    if (kind_ == Kind::unknown_complement && (!is(stelst(s_), 'u') || type_ != 'n'))
      fail(errmes_, "E-Expected simple KU set complement");
    // Of the special kinds, equality alone may be intertemporal, because work_out_size() can
    // convert between the two types there.
    if (kind_ != Kind::plain && kind_ != Kind::equality && type_ != 'n')
      fail(errmes_, "E-Unexpected ISCOMP/SETCND,TYPE");
  }

  // With flag 'n' the statement runs in the first pass if no preliminary pass came before it, or
  // in a later pass that is itself preliminary. With 'y' it waits for postsimpass2. With 'y' or
  // another flag, a first pass that follows a preliminary one is skipped.
  bool pass_runs() const {
    const char flag = jqxqcom1::igpostsim(igno_)(1);
    const bool first = xqrun1::fstpas, pre = vqinc1::prelim, didpre = vqinc1::didpre;
    if (flag == 'n') return (first && !didpre) || (!first && pre);
    if (flag == 'y' && !psimmod1::postsimpass2) return false;
    if (first && didpre) return false;
    return true;
  }

  // The type, size source and element source are the Auxiliary Table file's: a combination no set
  // statement writes comes of a damaged or foreign table file, the user's error.
  [[noreturn]] void unexpected_description() {
    using namespace jqxqcom1;
    say("TYPE=", quoted(sttp(s_).view()), ", SZST=", quoted(stszst(s_).view()));
    say("ELST=", quoted(stelstorig(s_).view()));
    fail(errmes_, "E-Unexpected TYPE, SZST and/or ELST", termination::user_err_id);
  }

  // A size worked out from data must be 0 or more and fit 4 bytes.
  void set_size(std::int64_t size) {
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) fail(errmes_, "E-SSZ(SETNO) problem");
    jqxqcom1::ssz(s_) = static_cast<std::int32_t>(size);
  }

  // A set or subset-relation number of the set's description (from the auxiliary table file) that
  // names none: a damaged or foreign file, the user's error, before any table is indexed by it.
  void check_number(std::string_view field, std::int32_t v, std::int32_t most) {
    if (v >= 1 && v <= most) return;
    say(" The description of set ", decimal_text(s_), " on the Auxiliary Table file gives ", field, " ",
        decimal_text(v), ", outside 1 to ", decimal_text(most), ".");
    fail(errmes_, "E-Index out of range on AXT file", termination::user_err_id);
  }

  // Sets ssz for the set and, on the way, the members that naming needs later. Equality, ranked,
  // product and condition sets take their size from other sets, expressions from evaluation, and
  // plain sets from the size source or the time range.
  void work_out_size() {
    using namespace jqxqcom1;
    // What these two numbers refer to depends on the kind: a product has two set numbers, a
    // condition a superset and a subset relation. For a ranked set the second is signed and is
    // left to rank() to check.
    const std::int32_t a = stisin(s_), b = stiein(s_);
    if (kind_ == Kind::equality || kind_ == Kind::ranked || kind_ == Kind::product || kind_ == Kind::condition)
      check_number("the set number", a, numst);
    if (kind_ == Kind::product) check_number("the set number", b, numst);
    if (kind_ == Kind::condition) check_number("the subset relation", b, numss);
    switch (kind_) {
      case Kind::equality: {
        set_size(ssz(a));
        const char old = sttp(a)(1);
        // Equal types need no message. Of the unequal pairs only 'i' with 'n', in either
        // direction, is a conversion; another mix stops the run.
        if (type_ != old) {
          if (type_ == 'i' && old == 'n')
            say("  [Converting non-intertemporal set to intertemporal]");
          else if (type_ == 'n' && old == 'i')
            say("  [Converting intertemporal set to non-intertemporal]");
          else
            fail(errmes_, "E-Unexpected STTP combination in Set Equality case");
        }
        return;
      }
      case Kind::ranked:
        set_size(ssz(a));
        return;
      case Kind::product:
        // Tested before multiplying, since two negative sizes would give a positive product: -1
        // times -1 would pass set_size() as 1.
        if (ssz(a) < 0 || ssz(b) < 0) fail(errmes_, "E-SSZ(SETNO) problem");
        // Multiplied in 64 bits so that set_size() sees the true value: 50000 by 50000 is
        // 2500000000, which does not fit 4 bytes and is stopped there instead of wrapping.
        set_size(static_cast<std::int64_t>(ssz(a)) * ssz(b));
        return;
      case Kind::condition:
        return condition_size();
      case Kind::expression:
      case Kind::unknown_complement:
        return expression_size();
      case Kind::plain:
        break;
    }
    if (type_ == 'n') {
      const char szst = stszst(s_)(1);
      if (szst == 'f') {
        set_size(szub0_);
      } else if (szst == 'c') {
        if (stszcn(s_) < 1) fail(errmes_, "E-Unexpected SZCN");
        set_size(integer_coefficient_value(stszcn(s_), errmes_));
      } else if (szst != 'e') {
        unexpected_description();
      }
      if (source_ == 'r') {
        // Counted whatever the size source is, because read_set_elements() is given this count
        // later. It becomes the set's size only for size source 'e'.
        nread_ = count_set_elements(s_, errmes_);
        if (szst == 'e') set_size(nread_);
      } else if (szst == 'e' && named_sources.find(source_) != std::string_view::npos) {
        // Names made from other sets, with kind codes of no such kind (one code of a condition,
        // product or equality changed): nothing gives the set its size.
        say(" The description of set ", decimal_text(s_), " on the Auxiliary Table file has the kind codes ",
            decimal_text(stiscn(s_)), " and ", decimal_text(stiecn(s_)),
            ", of no set statement that makes its names from element source ", quoted(std::string_view(&source_, 1)),
            ".");
        unexpected_description();
      }
      return;
    }
    if (type_ == 'i') {
      if (source_ == 'i') {
        const TimeRange r = intertemporal_range(s_, errmes_);
        // The range start is wider than 4 bytes, so it is held to that range here before
        // name_intertemporal_set() builds names from it.
        if (r.start < std::numeric_limits<std::int32_t>::min() || r.start > std::numeric_limits<std::int32_t>::max())
          fail(errmes_, "E-SSZ(SETNO) problem");
        start_ = r.start;
        set_size(r.size());
      } else if (source_ == 'f') {
        set_size(szub0_);
      } else {
        unexpected_description();
      }
      // With size source 'f' the bound is itself the size, so a time range that gives another
      // length contradicts the description.
      if (is(stszst(s_), 'f') && ssz(s_) != szub0_) fail(errmes_, "E-Size and Max size expected equal");
      return;
    }
    unexpected_description();
  }

  // The membership entries of the superset, 1 for members, rewritten into the subset map. An area
  // that does not lie in the map comes of a set description whose subset relation or superset is
  // not the one its set formula wrote (a damaged or foreign Auxiliary Table file): the user's error.
  void condition_size() {
    using namespace jqxqcom1;
    const std::int32_t superset = stisin(s_);
    const std::int64_t pos = ssmpst(stiein(s_));
    const std::int64_t n = ssz(superset);
    if (n < 0) fail(errmes_, "E-SSZ(SETNO) problem");
    // An empty superset has no entries to touch, so its position is not checked. Otherwise both
    // the first and the last entry must lie within 1 to dssmp before the loops index the map.
    if (n > 0 && (pos < 1 || pos + n - 1 > vqinc6::dssmp)) {
      say("SSMPST=", decimal_text(pos), ", superset size ", decimal_text(n), ", DSSMP=",
          decimal_text(vqinc6::dssmp));
      fail(errmes_, "E-Membership area outside the subset map", termination::user_err_id);
    }
    std::int64_t members = 0;
    // Compacts in place: flags 1,0,1,1 become the superset positions 1,3,4 and the next loop
    // clears the rest, giving 1,3,4,0. Writing into the area being read works because at entry k
    // at most k-1 members have been stored, so the write position has already been read. The area
    // must hold flags on entry, not positions.
    for (std::int64_t k = 1; k <= n; ++k)
      if (vqinc6::ssmp(pos + k - 1) == 1) vqinc6::ssmp(pos + members++) = k;
    for (std::int64_t k = members + 1; k <= n; ++k) vqinc6::ssmp(pos + k - 1) = 0;
    set_size(members);
    // Counts the entries used in the subset map: the actual size in a preliminary pass or in
    // postsimpass2, otherwise the bound the set had on entry.
    vqinc6::nssmp += (vqinc1::prelim || psimmod1::postsimpass2) ? ssz(s_) : szub0_;
    area_ = pos;
  }

  // Finds the size of an expression set either by plain subtraction, when the second operand has
  // no known elements, or by evaluating the expression with xqstexp. Only the second way leaves
  // names on the stacks and sets evaluated_, which write_names() tests before copying.
  void expression_size() {
    using namespace jqxqcom1;
    std::int32_t skip = 0;
    // The terms of all sets lie one after another in setexparray, so this set's terms start after
    // the total of the earlier ones. With counts 3 and 5 before it, its first term is number 9.
    for (std::int32_t k = 1; k < s_; ++k) skip += xqbas1::ntermssetexp(k);
    if (xqbas1::ntermssetexp(s_) == 3) {
      const std::int32_t big = xqbas1::setexparray(skip + 1), op = xqbas1::setexparray(skip + 2),
                         small = xqbas1::setexparray(skip + 3);
      // Positive terms are set numbers and negative ones operators, so this picks out two sets
      // joined by operator code -6, where the elements of the second alone are unknown. With no
      // names to compare, only the sizes can be used.
      if (big > 0 && small > 0 && op == -6 && is(stelst(small), 'u') && !is(stelst(big), 'u')) {
        if (!is(stelst(s_), 'u')) {
          say("BIGSETNO=", decimal_text(big), ", LITSETNO=", decimal_text(small), ",\\\\n STELST(BIGSETNO)=",
              std::string(stelst(big).view()), ", STELST(LITSETNO)=", std::string(stelst(small).view()));
          say("STELST(SETNO)=", std::string(stelst(s_).view()), ", SETNO=", decimal_text(s_));
          fail(errmes_, "E-Expect stelstUnknown");
        }
        if (sttp(big)(1) != 'n' || sttp(small)(1) != 'n') fail(errmes_, "E-Expect Non-Intertemporal sets");
        // Sizes 10 and 4 give 6. A second set larger than the first gives a negative number, which
        // set_size() stops.
        set_size(static_cast<std::int64_t>(ssz(big)) - ssz(small));
        return;
      }
    }
    bool doneok = false;
    FixedText<20> errortype;
    std::int32_t setsize = 0;
    const StatementContext none;
    // The names stay on xqbas1's element stacks, starting at neweltstart_, until write_names()
    // copies them. They cannot go to the element store yet, because place() needs the size first.
    xqstexp("xq", s_, 0, true, false, 0, false, 0, 0, none, doneok, errortype, setsize, neweltstart_, errmes_);
    if (!doneok) fail(errmes_, "E-Expect DoneOK true [1]");
    evaluated_ = true;
    set_size(setsize);
  }

  // Opens a gap of ssz entries in the element store and moves the sets after it up. Example: size
  // 3, the next placed set at 11 and tpstel 20; the new set takes 11 to 13, the old entries 11 to
  // 20 move to 14 to 23, and tpstel becomes 23.
  void place() {
    using namespace jqxqcom1;
    // In postsimpass2 only a set that still had size -1 is placed. A set sized earlier keeps its
    // address, so its names are written over the same entries.
    const bool now = vqinc1::prelim || (psimmod1::postsimpass2 && origsetsize_ == -1);
    if (!now || named_sources.find(source_) == std::string_view::npos) return;
    // Provisional address just past the last used entry. It stands if no later set has a place;
    // otherwise the address of the next placed set replaces it below.
    stadd(s_) = vqinc1::tpstel + 1;
    const std::int32_t n = ssz(s_);
    if (n < 0) fail(errmes_, "E-SSZ(SETNO) problem");
    const std::int64_t top = static_cast<std::int64_t>(vqinc1::tpstel) + n;
    if (top > std::numeric_limits<std::int32_t>::max()) fail(errmes_, "E-SSZ(SETNO) problem");
    vqinc1::tpstel = static_cast<std::int32_t>(top);
    // Room up to the new top must exist before the shift, since the last entry moves to that
    // position.
    make_element_room(vqinc1::tpstel, errmes_);
    std::int32_t j = 0;
    for (std::int32_t k = s_ + 1; k <= numst && j == 0; ++k)
      if (stadd(k) > 0) j = k;
    // Nothing has to move when no later set is placed or the set is empty. An empty set shares the
    // address of the next placed set, which is the position check_element_layout() expects of it.
    if (j == 0 || n == 0) {
      if (j != 0) stadd(s_) = stadd(j);
      return;
    }
    stadd(s_) = stadd(j);
    // Runs from the last set to the first and from the last entry to the first, so that every
    // entry is copied before the one n places below it is written over it. The length moved is
    // stszub, the space reserved for the set, not its current size.
    for (std::int32_t k = numst; k >= j; --k) {
      if (stadd(k) <= 0) continue;
      for (std::int32_t e = stadd(k) + stszub(k) - 1; e >= stadd(k); --e) {
        vqinc3::stel(e + n) = vqinc3::stel(e);
        vqinc3::longstel(e + n) = vqinc3::longstel(e);
      }
      stadd(k) += n;
    }
  }

  void copy_name(std::int32_t to, std::int32_t from) {
    vqinc3::stel(to) = FixedText<12>(vqinc3::stel(from));
    vqinc3::longstel(to) = FixedText<40>(vqinc3::longstel(from));
  }

  // Dispatches on the element source after the place is known. A source outside the cases, or an
  // expression that was sized by subtraction, leaves the element store as it is.
  void write_names() {
    using namespace jqxqcom1;
    const std::int32_t e0 = stadd(s_);
    const std::int32_t n = ssz(s_);
    // A set that gets names here must have a place for them (one not placed in this pass keeps
    // the place the auxiliary table file gave it, which may be none).
    if (named_sources.find(source_) != std::string_view::npos && !(source_ == 'E' && !evaluated_))
      check_names_source(rname, s_, errmes_);
    // Returns before stist is reset below, so that reset does not apply to sets named from a time
    // range.
    if (type_ == 'i' && source_ == 'i') return name_intertemporal_set(s_, start_, errmes_);
    stist(s_) = 0;
    switch (source_) {
      case 'r':
        if (type_ == 'n') read_set_elements(s_, nread_, sertab_, errmes_);
        return;
      case 'E':
        if (!evaluated_) return;
        // The last entry needed is e0 + n - 1, added in 64 bits so that the sum cannot wrap before
        // the room check.
        make_element_room(static_cast<std::int64_t>(e0) + n - 1, errmes_);
        for (std::int32_t i = 1; i <= n; ++i) {
          vqinc3::stel(e0 + i - 1) = FixedText<12>(xqbas1::setexpeltstack(neweltstart_ + i - 1));
          vqinc3::longstel(e0 + i - 1) = FixedText<40>(xqbas1::setexplongeltstack(neweltstart_ + i - 1));
        }
        return;
      case '=':
        return copy_equal_set(e0, n);
      case 'F':
        return copy_members(e0);
      case 'p':
        return name_product(e0, n);
      case 'R':
        return rank(e0);
      default:
        return;
    }
  }

  void copy_equal_set(std::int32_t e0, std::int32_t n) {
    using namespace jqxqcom1;
    const std::int32_t from = stisin(s_);
    check_names_source(rname, from, errmes_);
    make_element_room(static_cast<std::int64_t>(e0) + n - 1, errmes_);
    // Brackets are dropped only when an intertemporal set becomes non-intertemporal, and the first
    // element decides for the whole set. The test n > 0 comes first, so an empty source set is not
    // read. A name such as "p[2]" becomes "p2".
    const bool strip = type_ == 'n' && sttp(from)(1) == 'i' && n > 0 &&
                       vqinc3::stel(stadd(from)).view().find('[') != std::string_view::npos;
    for (std::int32_t i = 1; i <= n; ++i) {
      copy_name(e0 + i - 1, stadd(from) + i - 1);
      if (!strip) continue;
      std::string name(vqinc3::stel(e0 + i - 1).view());
      const std::size_t open = name.find('[');
      if (open != std::string::npos) name.erase(open, 1);
      const std::size_t close = name.find(']');
      if (close != std::string::npos) name.erase(close, 1);
      vqinc3::stel(e0 + i - 1) = name;
    }
  }

  // Reads the superset positions that condition_size() left from area_ on, so that step must have
  // run in the same pass. With the superset at 21 and entries 1,3,4,0, the names at 21, 23 and 24
  // go to e0, e0+1 and e0+2.
  void copy_members(std::int32_t e0) {
    using namespace jqxqcom1;
    if (kind_ != Kind::condition) fail(errmes_, "E-Expect SETCND");
    const std::int32_t superset = stisin(s_);
    check_names_source(rname, superset, errmes_);
    std::int32_t next = e0;
    for (std::int32_t k = 1; k <= ssz(superset); ++k) {
      const std::int64_t e = vqinc6::ssmp(area_ + k - 1);
      // Zeros fill the area after the last member and stand for no element.
      if (e <= 0) continue;
      make_element_room(next, errmes_);
      copy_name(next, stadd(superset) + static_cast<std::int32_t>(e) - 1);
      ++next;
    }
  }

  // Lets xqelpr combine the names of the two sets into those of the product. If it reports
  // failure, the message is built from the two clashing elements it returns, and the run stops as
  // a user error.
  void name_product(std::int32_t e0, std::int32_t n) {
    using namespace jqxqcom1;
    const std::int32_t a = stisin(s_), b = stiein(s_);
    check_names_source(rname, a, errmes_);
    check_names_source(rname, b, errmes_);
    make_element_room(static_cast<std::int64_t>(e0) + n - 1, errmes_);
    bool doneok = true;
    FixedText<12> prbel1, prbel2, orig1, orig2;
    std::int64_t prben1 = 0, prben2 = 0;
    std::int32_t probsetno = 0;
    xqelpr(0, vqinc3::mmel, vqinc3::stel, stnam(a), stnam(b), stnam(s_), stadd(a), stadd(b), e0, ssz(a), ssz(b),
           doneok, prbel1, prbel2, prben1, prben2, probsetno, orig1, orig2, errmes_);
    if (doneok) return;
    std::string which;
    if (probsetno == 1)
      which = "first ";
    else if (probsetno == 2)
      which = "second";
    else
      fail(errmes_, "E-Unexpected ProbSetNo");
    say(" Unable to assign names for elements of Set product.\\\\n [Problem occurs with elements ",
        quoted(orig1.view()), " (number ", decimal_text(prben1), " and\\\\n   ", quoted(orig2.view()),
        " (number ", decimal_text(prben2), ") of the ", which, " set.");
    say("  When trying to assign elements, these elements are both\\\\n   truncated to ", quoted(prbel1.trimmed()),
        ".]");
    base_hooks::manreftt("kqd2.4.6.10", "[See Section 4.6.10 of KQD-2.]", errmes_);
    fail(errmes_, "E-Product not set up", termination::user_err_id);
  }

  // Fetches one value for each element of the source set and has xqstrnk write the source names at
  // e0 in the order of those values. The result has the size of the source set, as work_out_size()
  // set it.
  void rank(std::int32_t e0) {
    using namespace jqxqcom1;
    const std::int32_t from = stisin(s_);
    const std::int32_t n = ssz(from);
    check_names_source(rname, from, errmes_);
    make_element_room(static_cast<std::int64_t>(n) + e0, errmes_);
    const std::int32_t iein = stiein(s_);
    // The sign of this number selects where the values come from and its absolute value is the
    // number there: 7 asks for "cs" 7, -7 for "vc" 7. Zero can mean neither, so it stops the run.
    if (iein == 0) fail(errmes_, "E-Unexpected IEIN value for ranked set");
    std::vector<float> values;
    try {
      // At least one value is allocated, so the fetch below has a non-empty buffer even for an
      // empty set.
      values.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0F);
    } catch (const std::bad_alloc&) {
      run_sets::stop(rname, errmes_, "E-Allocation failure for the ranking values", termination::alloc_err_id, 5014);
    }
    std::int32_t unused = 0;
    runtime_hooks::xqcuvtv(caller_, iein > 0 ? "cs" : "vc", iein > 0 ? iein : -iein, false,
                           static_cast<std::int64_t>(values.size()), values, 1, 1, std::span<std::int32_t>(&unused, 1),
                           1, errmes_);
    const FixedText<6>& stem = stistm(s_);
    // The direction is stored padded with blanks to six characters, so the comparison strings
    // carry the blanks too. A value other than these two stops the run instead of picking a
    // default order.
    const bool down = stem.view() == std::string_view("d     ");
    if (!down && !(stem.view() == std::string_view("u     ")))
      fail(errmes_, cat_text("E-Unexpected ISTEM value for Set Ranked:", stem.view()));
    xqstrnk(n, down, stadd(from), e0, vqinc3::mmel, vqinc3::stel,
            FArrayView<const float, 1>(values.data(), {FBounds{1, n}}), errmes_);
  }

  // Finishes the set once names are in place: fills missing long names, checks the whole store and
  // fixes the bound.
  void close() {
    using namespace jqxqcom1;
    const std::int32_t e0 = stadd(s_);
    if (e0 > 0) make_element_room(e0, errmes_);
    say("  [Set has size ", decimal_text(ssz(s_)), ".]");
    // Sources that supply only short names leave the long ones blank; the short name then serves
    // as the long one. Sets with unknown elements or without a place have no entries to fill.
    if (!is(stelst(s_), 'u') && e0 > 0)
      for (std::int32_t i = 1; i <= ssz(s_); ++i)
        if (vqinc3::longstel(e0 + i - 1).len_trim() == 0) vqinc3::longstel(e0 + i - 1) = vqinc3::stel(e0 + i - 1).view();
    check_element_layout(errmes_);
    // The bound becomes the actual size. A later place() call that shifts this set moves stszub
    // entries, so this must agree with the space the set really takes up.
    stszub(s_) = ssz(s_);
  }

  std::string_view caller_;
  std::int32_t igno_;
  bool sertab_;
  ErrorText& errmes_;
  // s_ is the set's number, and szub0_ and origsetsize_ hold its bound and size from before this
  // run changed them.
  std::int32_t s_ = 0, szub0_ = 0, origsetsize_ = 0, nread_ = 0, neweltstart_ = 0;
  char type_ = ' ', source_ = ' ';
  Kind kind_ = Kind::plain;
  // start_ is the first time value of an intertemporal set, area_ the first subset-map entry of a
  // condition set. Each is meaningful only for its own kind.
  std::int64_t start_ = 0, area_ = 0;
  // True only after xqstexp has left names on the element stacks; a size found by subtraction
  // keeps it false.
  bool evaluated_ = false;
};

}  // namespace

// A fresh object for each call, so only the shared tables carry results from one statement to the
// next.
void xqst(std::string_view caller, std::int32_t igno, bool sertab, ErrorText& errmes) {
  SetStatement(caller, igno, sertab, errmes).run();
}

// The element positions (ELAD), sizes and element-list kinds of the sets are the Auxiliary Table
// file's: a layout that does not add up comes of a damaged or foreign table file, the user's error.
void check_element_layout(ErrorText& errmes) {
  using namespace jqxqcom1;
  // Running total of entries taken by the sets so far; each set must start right after it. Sizes
  // 3, 0 and 4 need addresses 1, 4 and 4 and leave tpstel at 7.
  std::int64_t skip = 0;
  for (std::int32_t k = 1; k <= numst; ++k) {
    if (!is(stelst(k), 'k')) continue;
    // A set with neither a size nor a place has not been set up yet and takes no entries.
    if (ssz(k) < 0 && stadd(k) <= 0) continue;
    if (stadd(k) != skip + 1) {
      say("\\\\n %% For set number ", decimal_text(k), ", ELAD is ", decimal_text(stadd(k)),
          " but it should be ", decimal_text(skip + 1), ".");
      fail(errmes, "E-ELAD,SSZ,STELST not consistent", termination::user_err_id);
    }
    // A set that has a place but no size yet still reserves its bound, so that is what counts for
    // the sets after it.
    skip += ssz(k) >= 0 ? ssz(k) : stszub(k);
  }
  // tpstel is kept by the run itself as sets are placed, so a mismatch here stops as a program
  // error, unlike a wrong address above.
  if (vqinc1::tpstel != skip) {
    say("XQST, end. TPSTEL=", decimal_text(vqinc1::tpstel), ", SKIP=", decimal_text(skip));
    fail(errmes, "E-Expect TPSTEL=SKIP");
  }
}
