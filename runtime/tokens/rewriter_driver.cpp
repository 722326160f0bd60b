// The expression rewriter's driver jqrwov2 (with the translator's entry jqrwovc), the operator
// precedence jqprec and the operator push jqpsop: one stored statement re-read token by token and
// rebuilt on the operator and value stacks, optionally stopping at a failing operation.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/output/kq_output.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/tokens/rewriter_runs.hpp"
#include "runtime/tokens/token_records.hpp"
#include "runtime/tokens/token_tables.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqvqim.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_variables.hpp"

using namespace rewriter_codes;
using tokens_detail::stop;

namespace {

// A larger number binds more loosely: reduce_to works off the operator on top as long as the
// incoming number is at least as large as the top's.
struct Precedence {
  std::string_view op;
  std::int32_t prec;
};

// An opener's number is larger than that of its own closer, as 102 for "(" against 100 for ")", or
// 90 for RSUM against 80 for ESUM. A closer therefore reduces the operators inside its construct
// and stops at the opener. Any change to a number must keep that order.
constexpr Precedence precedences[] = {
    {"^", 5},      {"/", 40},     {"*", 40},     {")", 100},    {"(", 102},    {"RN", 10},    {"VN", 10},
    {"RP", 20},    {"VP", 20},    {"SM", 40},    {"R-", 60},    {"V-", 60},    {"R+", 70},    {"V+", 70},
    {"LT", 72},    {"LE", 72},    {"EQ", 72},    {"NE", 72},    {"GT", 72},    {"GE", 72},    {"OR", 78},
    {":=", 113},   {"NOT", 74},   {"AND", 76},   {"ALL", 130},  {"EEQ", 140},  {"EFM", 140},  {"EUD", 140},
    {"BEQ", 150},  {"BFM", 150},  {"BUD", 150},  {"ECE", 80},   {"BCE", 90},   {"ESUM", 80},  {"RSUM", 90},
    {"VSUM", 90},  {"VSU(", 90},  {"EALL", 120}, {"MAXS", 90},  {"MINS", 90},  {"ECOND", 105}, {"BCOND", 106},
    {"EFARG", 111}, {"BFARG", 112}, {"RPROD", 88}, {"EPROD", 82}, {"EMAXS", 80}, {"EMINS", 80},
};

bool one_of(const FixedText<6>& op, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (op == n) return true;
  return false;
}

std::string num(std::int64_t n) { return std::to_string(n); }

// Grows a stack through its allocator before a push finds it full.
using Allocator = void (*)(std::string_view, std::int32_t, const std::int32_t&, ErrorText&);
// Doubling keeps the number of reallocations low, and minval covers the empty stack, where
// doubling gives 0. At top 100 of 100 it asks for 200 and needs 101; at top 0 of 0 both numbers
// are 1.
bool room_for_push(Allocator alloc, std::int32_t top, std::int32_t capacity, ErrorText& errmes) {
  if (top < capacity) return true;
  const std::int32_t minval = top + 1;
  alloc("d", std::max(2 * top, minval), minval, errmes);
  return !is_error(errmes);
}

// One re-reading of a statement: the arguments of jqrwov2 and the driver's locals.
class Driver {
 public:
  static constexpr std::string_view name = "JQRWOV2";

  // Results go straight into the caller's variables through the references, also when the
  // re-reading stops halfway. The text views are not copied either, so all the arguments must
  // outlive the driver.
  Driver(std::string_view caller, std::string_view igtype, std::int32_t rdunit, std::int32_t rdst,
         std::int32_t rdend, std::string_view vkeep, bool dzfat, bool& isdvbz, std::int32_t veskip,
         std::int32_t& anxst, std::int32_t& anxend, std::int32_t inskip, std::int32_t& nquant,
         const TokenTables& tables, TextArrayView cstp, bool useintvt, bool search, std::string_view type,
         const ArithErrorOrdinals& ordinals, ArithErrorFound& found, ErrorText& errmes)
      : caller_(caller), igtype_(igtype), rdunit_(rdunit), rdst_(rdst), rdend_(rdend), vkeep_(vkeep),
        dzfat_(dzfat), isdvbz_(isdvbz), veskip_(veskip), anxst_(anxst), anxend_(anxend), inskip_(inskip),
        nquant_(nquant), tables_(tables), cstp_(cstp), useintvt_(useintvt), search_(search), type_(type),
        ord_(ordinals), found_(found), errmes_(errmes) {
    // These spans point into this object's own arrays, into which the token reader puts its
    // results. A copied Driver would still point at the arrays of the first one.
    item_.stmap = std::span<std::int32_t>(stmap_);
    item_.mapos = std::span<std::int32_t>(mapos_);
    item_.dname = "DSTMAP local to JQRWOV";
    item_.chr = std::span<char>(chr_);
  }

  void run();

 private:
  bool failed() const { return is_error(errmes_); }
  void fail(std::string_view text, std::int32_t kind = termination::prog_err_id) { stop(name, errmes_, text, kind); }
  TextArrayView input() const { return TextArrayView(jqstack::vesk); }
  // With unit 0 the statement is read from vesk, the same array that receives the output, and its
  // capacity bounds the reading. With another unit the records come through jqgtrc and the
  // dimension is passed as 0.
  std::int32_t input_dim() const { return rdunit_ == 0 ? jqstack::mmvesk : 0; }
  // Input record K.
  bool input_record(std::int32_t k, FixedText<4>& rec) {
    if (rdunit_ == 0) {
      rec = jqstack::vesk(k);
      return true;
    }
    std::array<char, 4> r{' ', ' ', ' ', ' '};
    jqgtrc(rdunit_, k, std::span<char>(r), errmes_);
    rec = std::string_view(r.data(), r.size());
    return !failed();
  }
  // Appends the records of the current token to the output.
  bool append_token() {
    // nxtpos_ is the first record after the token, so a token at 20 with nxtpos_ 23 has 3 records.
    const std::int32_t n = nxtpos_ - stpos_;
    if (!rewriter_runs::vesk_room(jqstack::tpvesk + n, errmes_)) return false;
    FixedText<4> rec;
    for (std::int32_t k = 0; k < n; ++k) {
      if (!input_record(stpos_ + k, rec)) return false;
      jqstack::vesk(jqstack::tpvesk + 1 + k) = rec.view();
    }
    // The top moves after the last record is in, so a failed read leaves the output as it was. No
    // value is entered here: the caller does that with push_value, or first appends further tokens
    // to the same value.
    jqstack::tpvesk += n;
    return true;
  }
  // The records must already be on vesk. The values lie there one after another with the top one
  // ending at tpvesk, so a wrong count here would shift the start of this value and of those below
  // it.
  bool push_value(char type, char cls, std::int32_t records) {
    using namespace jqstack;
    if (!room_for_push(&jqavtk, tpvtsk, mmvtsk, errmes_)) return false;
    ++tpvtsk;
    vtsk(tpvtsk) = std::string_view(&type, 1);
    ecsk(tpvtsk) = std::string_view(&cls, 1);
    velsk(tpvtsk) = records;
    return true;
  }
  // Pushes the current operator token: its text on opsk and its records on oesk.
  bool push_operator() {
    using namespace jqstack;
    if (!room_for_push(&jqaopk, tpopsk, mmopsk, errmes_)) return false;
    // jqpsop stores the record count at oelsk(tpopsk), so the top has to be raised before the
    // call.
    ++tpopsk;
    opsk(tpopsk) = item_.tkop.view();
    jqpsop(rdunit_, input_dim(), input(), stpos_, nxtpos_, errmes_);
    return !failed();
  }
  // The mode stack remembers which constructs are open, beside the operator stack. Conditional
  // ALL, BCE, MAXS, MINS, RPROD, the sums and BCOND enter a letter, and after_operand takes it off
  // at the matching closer.
  bool push_mode(char m) {
    using namespace jqstack;
    if (!room_for_push(&jqamok, tpmosk, mmmosk, errmes_)) return false;
    ++tpmosk;
    mosk(tpmosk) = std::string_view(&m, 1);
    return true;
  }
  char mode(std::int32_t k) const { return jqstack::mosk(k)(1); }
  bool index_room(std::int32_t pos) {
    if (pos <= jqstack::mminsk) return true;
    jqstack::jqaink("d", 2 * (inskip_ + nquant_) + 2, pos, errmes_);
    return !failed();
  }
  // Used for the index of a VSUM, which lies above the quantifier indices and is dropped again at
  // its ESUM.
  bool push_index() {
    using namespace jqstack;
    if (!index_room(localtpinsk_ + 1)) return false;
    ++localtpinsk_;
    innisk(localtpinsk_) = item_.tkindn;
    stnisk(localtpinsk_) = item_.tksetn;
    return true;
  }
  bool kind_is(std::initializer_list<std::string_view> kinds) const {
    for (std::string_view k : kinds)
      if (kind_ == k) return true;
    return false;
  }

  void begin();
  void quantifiers();
  void operand();
  void after_operand();
  bool reduce_to(std::int32_t prec);
  bool binary_search_step();
  bool function_search_step();
  void end_of_statement();
  void vsum_index_in_use(std::int32_t pos);

  // Arguments.
  std::string_view caller_, igtype_;
  // Both ends belong to the statement: a complete reading leaves nxtpos_ at rdend_ + 1.
  std::int32_t rdunit_, rdst_, rdend_;
  // One character per variable, found by its number from 1: 'k' is accepted and 'o' is refused.
  std::string_view vkeep_;
  bool dzfat_;
  bool& isdvbz_;
  // The first veskip_ records of vesk belong to the caller, and the output begins right after
  // them.
  std::int32_t veskip_;
  // First and last vesk record of the statement's body, without the begin and ALL operators before
  // it.
  std::int32_t& anxst_;
  std::int32_t& anxend_;
  // Entries of the index stack that were there before this statement and are left alone; its own
  // indices start at inskip_ + 1.
  std::int32_t inskip_;
  std::int32_t& nquant_;
  const TokenTables& tables_;
  TextArrayView cstp_;
  bool useintvt_, search_;
  std::string_view type_;
  const ArithErrorOrdinals& ord_;
  ArithErrorFound& found_;
  ErrorText& errmes_;

  // Locals.
  FixedText<2> kind_;  // the accepted statement kind ("" when refused)
  TokenItem item_;
  FixedText<2> raw_tktp_;  // the token's type before "rc" is read as "rv"
  std::array<std::int32_t, 100> stmap_{}, mapos_{};
  std::array<char, 24> chr_{};
  // state_ says what the next token may be: -1 the begin operator, 0 an ALL, 1 an operand or
  // opener, 2 an operator after an operand, 6 to 8 parts of a function call, 16 BCOND, 26 IN and
  // 27 the set. pstate_ is the state in which the token before was handled.
  std::int32_t state_ = -1, pstate_ = -1, stpos_ = 0, nxtpos_ = 0;
  // localtpinsk_ is the top of the index stack, neall_ counts closed quantifiers and nvsum_ the
  // VSUMs now open. leqexp_ is the body's length in records and iestart_ the first output record
  // of an index-in-set condition.
  std::int32_t localtpinsk_ = 0, neall_ = 0, nvsum_ = 0, leqexp_ = 0, iestart_ = 0;
  // lhsnxt_ demands the left-hand side as the next operand, assnxt_ then demands ":=", and finexp_
  // says that the body's length has been taken.
  bool lhsnxt_ = false, assnxt_ = false, finexp_ = false;
  bool done_ = false;  // the re-reading has ended (statement end, operation found, RAS_MATRIX)
  // Operations of each sort met so far in a search, compared with the wanted ordinal in ord_.
  std::int32_t thisdivno_ = 0, thispowerno_ = 0, thislog10no_ = 0, thislogeno_ = 0, thissqrtno_ = 0,
               thislognormalno_ = 0, thiscumlognormalno_ = 0;
};

void Driver::run() {
  using namespace jqstack;
  // Set-up.
  found_ = ArithErrorFound{};
  if (search_) {
    const FixedText<5> t(type_);
    bool known = false;
    for (std::string_view k : {"divz", "power", "log10", "loge", "sqrt", "logn", "clogn"})
      if (t == k) known = true;
    if (!known) return fail(cat_text("E-Unexpected ArithErrorType: ", type_));
    constexpr std::int32_t start = 10000;
    for (Allocator a : {&jqaopk, &jqavtk, &jqamok, &jqaink, &jqaoek, &jqvqim::jqafsk}) {
      a("p", start, start, errmes_);
      if (failed()) return;
    }
    // A refused allocation that returns (under a special handling) may leave the buffer blank and
    // a stack smaller than its capacity says.
    if (opsk.size() < start || vtsk.size() < start || mosk.size() < start || innisk.size() < start ||
        oesk.size() < start || jqvqim::fnsk.size() < start)
      return fail("E-Stacks of the statement reader not allocated");
    // operand() pushes a name for each function and function_search_step takes it off, so the
    // search must begin with none left over.
    jqvqim::tpfsk = 0;
  }
  // Calls unfinished in an earlier statement must not count in this one: end_of_statement expects
  // this top to be back at 0.
  jqvqim::tpfskjqrwof = 0;
  if (jqvqim::mmfskjqrwof == 0) {
    jqvqim::jqafskjqrwof("p", 100, 100, errmes_);
    if (failed()) return;
  }
  tpncsk = 0;
  localtpinsk_ = inskip_;
  // The statement kind, after the stacks are set up.
  const FixedText<2> igtype(igtype_);
  // For "morva" a kind other than eq, ud or fm stops here. For the other caller a kind not in its
  // list, eq included, leaves kind_ blank, and begin() then refuses the statement because no begin
  // operator fits.
  if (caller_ == std::string_view("morva")) {
    if (!one_of(FixedText<6>(igtype.view()), {"eq", "ud", "fm"}))
      return fail(cat_text("E-Unexpected type:", igtype.view()));
    kind_ = igtype.view();
  } else if (one_of(FixedText<6>(igtype.view()), {"ud", "fm", "bs", "sm"})) {
    kind_ = igtype.view();
  }
  state_ = pstate_ = -1;
  // The output top starts at veskip_ and not at 0, which keeps the caller's records; the value,
  // operator and mode stacks start empty.
  tpvesk = veskip_;
  tpvtsk = tpopsk = tpoesk = tpmosk = 0;
  nxtpos_ = rdst_;

  // The token loop: it ends only by returning.
  for (;;) {
    // Each round starts where the last token ended. A handler that sets nxtpos_ back to stpos_ has
    // the same token read again in the new state.
    stpos_ = nxtpos_;
    jqnxt3(caller_, rdunit_, input_dim(), input(), stpos_, rdend_, nxtpos_, item_, tables_, errmes_);
    if (failed()) return;
    // Without integer types a constant is handled as "rv" from here on, but the left-hand side of
    // a formula or update must still tell the two apart.
    raw_tktp_ = item_.tktp;
    if (item_.tktp == "rc" && !useintvt_) item_.tktp = "rv";
    // Kept before the switch, as the handlers change state_. The test for an index after BCOND and
    // the one for ECOND after the set both need to know where the token before was handled.
    const std::int32_t handled_in = state_;
    switch (state_) {
      case -1: begin(); break;
      case 0: quantifiers(); break;
      case 1: operand(); break;
      case 2: after_operand(); break;
      case 6:
      case 7:
      case 8:
        // The search looks at the call before jqrwof reduces it, while the argument is still the
        // top value by itself. A false result can also mean a stop, hence the test of failed()
        // that follows.
        if (state_ == 8 && search_ && item_.tktp == "op" && item_.tkop == ")" && function_search_step()) return;
        if (failed()) return;
        // Driver itself sets only state 8 of these three, at EFARG; state_ is handed over so that
        // jqrwof can take the call from one part to the next. The text is cut to the 24 characters
        // of chr_, but the length is passed as read.
        jqrwof(state_, item_.tktp.view(), item_.tkop.view(),
               std::string_view(chr_.data(), static_cast<std::size_t>(std::clamp(item_.lchar, 0, 24))),
               item_.lchar, false, useintvt_, errmes_);
        break;
      case 16:
        if (item_.tktp != "op" || item_.tkop != "BCOND") return fail("E-Expected BCOND");
        if (!push_operator() || !push_mode(in_condition)) return;
        state_ = 1;
        break;
      case 26:
        if (item_.tktp != "op" || item_.tkop != "IN") return fail("E-Expected IN");
        if (!append_token()) return;
        if (tpmosk < 2) return fail("E-Unexpected TPMOSK");
        if (mode(tpmosk - 1) != bce_open) return fail("E-Expect e on MOSK");
        // The top entry is the condition's, so the BCE's own entry lies one below it. Capital E
        // records that its index has been read, and the closers accept either letter.
        mosk(tpmosk - 1) = "E";
        state_ = 27;
        break;
      case 27:
        if (item_.tktp != "st") return fail("E-Expected set");
        if (!append_token()) return;
        // Index, IN and set form one logical value. With iestart_ = 21 and tpvesk = 26 after the
        // set it has 6 records.
        if (!push_value(logical, product, tpvesk - iestart_ + 1)) return;
        state_ = 2;
        break;
      default:
        return fail("E-Unexpected state");
    }
    if (failed() || done_) return;
    pstate_ = handled_in;
  }
}

void Driver::begin() {
  if (item_.tktp != "op") return fail("E-BEQ operator expected", termination::user_err_id);
  // Backsolve and sm statements open with BEQ just as equations do, while formulas and updates
  // have begin operators of their own.
  const bool fits = (kind_is({"eq", "bs", "sm"}) && item_.tkop == "BEQ") || (kind_ == "fm" && item_.tkop == "BFM") ||
                    (kind_ == "ud" && item_.tkop == "BUD");
  if (!fits) return fail(cat_text("E-Begin operator expected. TKOP=", item_.tkop.view()));
  if (!push_operator()) return;
  state_ = 0;
  neall_ = nvsum_ = nquant_ = 0;
  finexp_ = false;
  // Each ALL and begin operator wrapped around the body later moves this start up by its own
  // records.
  anxst_ = veskip_ + 1;
}

void Driver::quantifiers() {
  using namespace jqstack;
  if (item_.tktp == "op" && item_.tkop == "ALL") {
    if (!push_operator()) return;
    ++nquant_;
    if (!index_room(inskip_ + nquant_)) return;
    // The index is stored by quantifier number, so with inskip_ = 2 the first ALL uses entry 3.
    // The state stays 0, which lets further ALLs follow.
    innisk(inskip_ + nquant_) = item_.tkindn;
    stnisk(inskip_ + nquant_) = item_.tksetn;
    localtpinsk_ = inskip_ + nquant_;
    if (item_.tkcond) {
      if (!kind_is({"fm", "ud"})) return fail("E-ALL condition not allowed in eq/bs");
      // This entry lies below the one that BCOND adds. ECOND recognises the pair and returns to
      // the quantifiers, not to an operand.
      if (!push_mode(all_condition)) return;
      state_ = 16;
    }
    return;
  }
  // The token is not an ALL, so it is given back and read again as the start of the body.
  nxtpos_ = stpos_;
  if (kind_is({"bs", "fm", "ud"})) lhsnxt_ = true;
  state_ = 1;
}

void Driver::vsum_index_in_use(std::int32_t pos) {
  using namespace jqstack;
  kq_output::kq_to_out('t', 0, " INSKIP=", num(inskip_), ", TKINDN=", num(item_.tkindn), ", TKSETN=", num(item_.tksetn),
                       ", NVSUM=", num(nvsum_), ", NQUANT=", num(nquant_));
  kq_output::kq_to_out('t', 0, " POS=", num(pos), ", INPOS=", num(inskip_ + pos));
  for (std::int32_t k = 1; k <= localtpinsk_; ++k) {
    const std::int32_t set = stnisk(k);
    // The number is tested against the table first, so a set outside it prints an empty name.
    const std::string_view setname = set >= 1 && set <= tables_.stnam.count ? trim_right(tables_.stnam(set)) : "";
    kq_output::kq_to_out('t', 0, " INNISK(", num(k), ")=", num(innisk(k)), ", STNISK(", num(k), ")=", num(set), " ",
                         setname);
  }
  fail("E-VSUM Index TKINDN is already on index stack");
}

void Driver::operand() {
  using namespace jqstack;
  const FixedText<2>& tktp = item_.tktp;
  // The test runs on every token while the left-hand side is due, so an opening bracket or a
  // constant in its place is refused too.
  if (lhsnxt_ && kind_is({"fm", "ud"}) && raw_tktp_ != "rv") return fail("E-Expected LHS of update/formula");
  if (lhsnxt_ && kind_ == "bs" && tktp != "vv") return fail("E-Expected LHS of backsolve");
  if (tktp == "op") {
    const FixedText<6>& op = item_.tkop;
    // These operators come before their operand, so the state stays 1 unless a condition follows.
    // The closers and binary operators belong to state 2.
    if (!one_of(op, {"(", "BCE", "MAXS", "MINS", "NOT", "RN", "RP", "RPROD", "RSUM", "VN", "VP", "VSUM"}))
      return fail(cat_text("E-Invalid operator for state 1: ", op.view()), termination::user_err_id);
    if (!push_operator()) return;
    char m = 0;
    if (op == "BCE") m = bce_open;
    if (op == "MAXS") m = maxs;
    if (op == "MINS") m = mins;
    if (op == "RPROD") m = prod;
    if (op == "RSUM" || op == "VSUM") m = sum;
    if (m != 0 && !push_mode(m)) return;
    if (op == "VSUM") {
      // The new VSUM is counted first, hence the - 1 in the loop: with 2 quantifiers and no VSUM
      // open, entries 1 and 2 are compared and the new index becomes the third. An index already
      // in use by a quantifier or an outer VSUM is an error.
      ++nvsum_;
      for (std::int32_t pos = 1; pos <= nquant_ + nvsum_ - 1; ++pos)
        if (innisk(inskip_ + pos) == item_.tkindn) return vsum_index_in_use(pos);
      if (!push_index()) return;
    }
    // m is 0 for a bracket, NOT and the unary and power operators, which cannot carry a condition.
    if (m != 0 && item_.tkcond) state_ = 16;
    return;
  }
  if (tktp == "rv" || tktp == "vv" || tktp == "rc" || tktp == "$p") {
    char type = real;
    if (tktp == "rv") {
      const std::int32_t cs = item_.tkint;
      // The number is checked against the table before the lookup, and a constant read as "rv" is
      // kept out by its raw type; both stay real.
      if (useintvt_ && raw_tktp_ == "rv" && cs >= 1 && cs <= cstp_.count && cstp_(cs)[0] == 'i') type = integer;
    } else if (tktp == "rc") {
      // A constant without a decimal point counts as integer: "12" is integer, "1.5" is real.
      if (useintvt_ && std::string_view(chr_.data(), static_cast<std::size_t>(std::clamp(item_.lchar, 0, 24)))
                               .find('.') == std::string_view::npos)
        type = integer;
    } else if (tktp == "$p") {
      if (useintvt_) type = integer;
    } else {
      const std::int32_t v = item_.tkint;
      // A variable number outside vkeep_ gives a blank, which the test for 'k' below turns into an
      // error.
      const char keep = v >= 1 && v <= static_cast<std::int32_t>(vkeep_.size()) ? vkeep_[static_cast<std::size_t>(v - 1)] : ' ';
      if (keep == 'o') return fail("E-Omitted variables are not rewritten by this program");
      if (keep != 'k') return fail(cat_text("E-unexpected keep character:", std::string_view(&keep, 1)));
      // In an equation or sm statement a variable makes a linear-term value; in the other kinds it
      // stands for its number and is real.
      type = kind_is({"eq", "sm"}) ? variable_term : real;
    }
    if (!append_token()) return;
    if (!push_value(type, term, nxtpos_ - stpos_)) return;
    // The first operand of these kinds is the left-hand side, so the next operator has to be ":=".
    if (kind_is({"bs", "fm", "ud"}) && lhsnxt_) {
      assnxt_ = true;
      lhsnxt_ = false;
    }
    state_ = 2;
    return;
  }
  if (tktp == "fn") {
    // The text of a token fills its last record with blanks.
    const std::string_view text(chr_.data(), static_cast<std::size_t>(std::clamp(item_.lchar, 0, 24)));
    const std::string_view fname = trim_right(text);
    if (search_) {
      if (jqvqim::tpfsk >= jqvqim::mmfsk) {
        jqvqim::jqafsk("d", 2 * jqvqim::tpfsk + 2, jqvqim::tpfsk + 1, errmes_);
        if (failed()) return;
      }
      // Names are stacked because calls nest: in LOGE(SQRT(x)) the first ")" belongs to SQRT, the
      // name on top.
      ++jqvqim::tpfsk;
      jqvqim::fnsk(jqvqim::tpfsk) = fname;
    }
    if (fname == "RAS_MATRIX") {
      // The whole statement unchanged after vesk(veskip).
      const std::int32_t n = rdend_ - rdst_ + 1;
      if (!rewriter_runs::vesk_room(veskip_ + n, errmes_)) return;
      // All records are read before one is written, as with unit 0 source and target are both in
      // vesk and may overlap. What had been built for this statement so far is overwritten.
      std::vector<FixedText<4>> recs(static_cast<std::size_t>(n));
      for (std::int32_t k = 0; k < n; ++k)
        if (!input_record(rdst_ + k, recs[static_cast<std::size_t>(k)])) return;
      for (std::int32_t k = 0; k < n; ++k) vesk(veskip_ + 1 + k) = recs[static_cast<std::size_t>(k)].view();
      tpvesk = anxend_ = veskip_ + n;
      done_ = true;
      return;
    }
    jqrwof(state_, tktp.view(), item_.tkop.view(), text, item_.lchar, false, useintvt_, errmes_);
    return;
  }
  if (tktp == "ie") {
    // The index must come directly after the BCOND of a BCE: pstate_ 16 shows the former and the
    // mode below the condition's the latter.
    if (!(pstate_ == 16 && tpmosk >= 2 && mode(tpmosk - 1) == bce_open)) return fail("E-IE not allowed here");
    // Taken before the token is appended, so the later count includes the index's own records.
    iestart_ = tpvesk + 1;
    if (!append_token()) return;
    if (item_.isinel[0] != "i") return fail("E-Expect index here");
    state_ = 26;
    return;
  }
  fail("E-Invalid token type", termination::user_err_id);
}

// The binary step of the error search before the top operator is reduced; true when found.
bool Driver::binary_search_step() {
  using namespace jqstack;
  const FixedText<5> type(type_);
  bool hit = false;
  // The counter moves only when both type and operator match. An ordinal of 2 therefore means the
  // second division in order of reduction, which need not be the second in the text.
  if (type == "divz" && opsk(tpopsk) == "/") hit = ++thisdivno_ == ord_.errordivno;
  if (type == "power" && opsk(tpopsk) == "^") hit = ++thispowerno_ == ord_.errorpowerno;
  if (!hit) return false;
  found_.errorfound = true;
  // The operands are still two separate values and lie next to each other. With an end of 30 and
  // lengths 4 and 3, the first is in records 24..27 and the second in 28..30.
  found_.errorexpend = tpvesk;
  found_.lenerrorexp1 = velsk(tpvtsk - 1);
  found_.lenerrorexp2 = velsk(tpvtsk);
  return true;
}

// The function step of the error search at the ")" of a call; true when found.
bool Driver::function_search_step() {
  using namespace jqstack;
  if (jqvqim::tpfsk < 1) {
    fail("E-Expect TPFSK>=1");
    return false;
  }
  const FixedText<12> fname = jqvqim::fnsk(jqvqim::tpfsk);
  // The name goes even when the function is not the one searched for; otherwise the ")" of the
  // outer call would meet the wrong name.
  --jqvqim::tpfsk;
  const FixedText<5> type(type_);
  struct Kind {
    std::string_view type, function;
    // A reference, so that counting through the constant table below changes the driver's own
    // counter.
    std::int32_t& count;
    std::int32_t wanted;
  };
  const Kind kinds[] = {{"log10", "LOG10", thislog10no_, ord_.errorlog10no},
                        {"loge", "LOGE", thislogeno_, ord_.errorlogeno},
                        {"sqrt", "SQRT", thissqrtno_, ord_.errorsqrtno},
                        {"logn", "LOGNORMAL", thislognormalno_, ord_.errorlognormalno},
                        {"clogn", "CUMLOGNORMAL", thiscumlognormalno_, ord_.errorcumlognormalno}};
  for (const Kind& k : kinds) {
    // The order of the tests matters: the counter rises only for a call of the wanted function in
    // a search of its type.
    if (type == k.type && fname.view() == FixedText<12>(k.function).view() && ++k.count == k.wanted) {
      found_.errorfound = true;
      found_.errorexpend = tpvesk;
      found_.lenerrorexp2 = velsk(tpvtsk);
      // A function has one argument, the value on top, so the first length is 0.
      found_.lenerrorexp1 = 0;
      return true;
    }
  }
  return false;
}

// Reduces every operator on top that binds at least as tightly as PREC; false when the re-reading
// ends (a stop, the operation found, a division by a zero value).
bool Driver::reduce_to(std::int32_t prec) {
  using namespace jqstack;
  for (;;) {
    if (tpopsk < 1) {
      fail("E- No operators in stack", termination::user_err_id);
      return false;
    }
    // A copy, because the reduction takes the operator off the stack while its text is still in
    // use.
    const FixedText<6> top = opsk(tpopsk);
    const std::int32_t top_prec = jqprec(top.view(), errmes_);
    if (failed()) return false;
    // With R+ (70) on top, an incoming "*" (40) waits for its operand. An incoming EEQ (140)
    // reduces "*" and then R+, and stops at BEQ (150). Equal numbers reduce, so a run of the same
    // operator is grouped from the left.
    if (prec < top_prec) return true;
    if (one_of(top, {"*", "/", ":=", "AND", "EQ", "GE", "GT", "LE", "LT", "NE", "OR", "R+", "R-", "SM", "V+", "V-", "^"})) {
      // Must come before jqrwob, which joins the two operands into one value.
      if (search_ && binary_search_step()) {
        done_ = true;
        return false;
      }
      jqrwob(top.view(), dzfat_, isdvbz_, false, useintvt_, errmes_);
      if (failed()) return false;
      if (isdvbz_) {
        done_ = true;
        return false;
      }
    } else if (one_of(top, {"NOT", "RN", "RP", "VN", "VP"})) {
      jqrwou(top.view(), false, useintvt_, errmes_);
      if (failed()) return false;
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n [TOPOP=\"", top.trimmed(), "\"]");
      // Reached when a closer meets a foreign opener that binds more tightly, such as ")" (100)
      // over an open RSUM (90).
      fail("E-Invalid use of an operation", termination::user_err_id);
      return false;
    }
  }
}

void Driver::after_operand() {
  using namespace jqstack;
  if (item_.tktp != "op") return fail("E-Expected OP in state 2");
  const FixedText<6> op = item_.tkop;
  // State 27 has just built an index-in-set condition, which must stand alone: no AND or OR may
  // extend it.
  if (pstate_ == 27 && op != "ECOND") return fail("E-Expect ECOND");
  if (kind_is({"bs", "fm", "ud"}) && assnxt_) {
    if (op != ":=") return fail("E-Expected :=");
    assnxt_ = false;
  }
  const std::int32_t prec = jqprec(op.view(), errmes_);
  if (failed()) return;
  if (!reduce_to(prec)) return;
  // Copied before the closing pops it, as the ESUM branch still asks whether a VSUM was closed.
  const FixedText<6> opener = opsk(tpopsk);
  auto close = [&] {
    jqrwoe(opener.view(), op.view(), rdunit_, stpos_, nxtpos_, anxst_, false, useintvt_, errmes_);
    return !failed();
  };
  auto pop_mode = [&](std::string_view accepted) {
    if (tpmosk < 1 || accepted.find(mode(tpmosk)) == std::string_view::npos) {
      fail("E-Expect s/e/p/x/n on MOSK");
      return false;
    }
    --tpmosk;
    return true;
  };
  // The state stays 2 after this and most other closers, since the closed construct is itself an
  // operand.
  if (op == ")") {
    close();
  } else if (op == "EALL") {
    // At the innermost EALL vesk holds the bare body above veskip_, because the openers are still
    // on oesk. The flag keeps the outer EALLs from measuring the body again with the ALLs around
    // it.
    if (!finexp_) leqexp_ = tpvesk - veskip_;
    finexp_ = true;
    ++neall_;
    close();
  } else if (op == "ECE") {
    if (close()) pop_mode("eE");
  } else if (op == "ECOND") {
    if (!close()) return;
    if (tpmosk < 2) return fail("E-TPMOSK too small at ECOND");
    const char below = mode(tpmosk - 1);
    if (mode(tpmosk) == in_condition && below == all_condition) {
      // An unconditional ALL has no mode, so both entries go at the end of the condition and
      // another ALL may follow.
      tpmosk -= 2;
      state_ = 0;
    } else if (mode(tpmosk) == in_condition && std::string_view("Eenpsx").find(below) != std::string_view::npos) {
      // Only the condition's entry goes; that of the sum, product, maximum, minimum or BCE stays
      // until its own closer, and its body is read next.
      tpmosk -= 1;
      state_ = 1;
    } else {
      fail("E-Expect 'c' and 's/a/e' on MOSK");
    }
  } else if (op == "EFARG") {
    if (close()) state_ = 8;
  } else if (op == "EMAXS" || op == "EMINS" || op == "EPROD") {
    if (close()) pop_mode(op == "EMAXS" ? "x" : op == "EMINS" ? "n" : "p");
  } else if (op == "ESUM") {
    const bool vsum = opener == "VSUM";
    if (vsum) --nvsum_;
    // Dropping the index lets a later VSUM beside this one use it again.
    if (close() && pop_mode("s") && vsum) --localtpinsk_;
  } else if (one_of(op, {"EEQ", "EFM", "EUD"})) {
    end_of_statement();
  } else if (push_operator()) {
    state_ = 1;
  }
}

void Driver::end_of_statement() {
  using namespace jqstack;
  // Without quantifiers no EALL has measured the body, so it is done here, before the begin
  // operator is wrapped around it.
  if (!finexp_) leqexp_ = tpvesk - veskip_;
  // The closing of a formula leaves the body's start at its begin operator: the body starts after
  // that operator's records, as after the closing of an equation or update.
  const std::int32_t begin_records = oelsk(tpopsk);
  const std::int32_t before = anxst_;
  jqrwoe(opsk(tpopsk).view(), item_.tkop.view(), rdunit_, stpos_, nxtpos_, anxst_, false, useintvt_, errmes_);
  if (failed()) return;
  if (anxst_ == before) anxst_ += begin_records;
  // A complete statement has no operator left, one EALL for each ALL, exactly one value, and its
  // last token ending at rdend_.
  if (tpopsk != 0 || neall_ != nquant_ || nxtpos_ != rdend_ + 1 || tpvtsk != 1) {
    kq_output::kq_to_out('t', 0, "TPOPSK=", num(tpopsk), ", TPVTSK=", num(tpvtsk));
    kq_output::kq_to_out('t', 0, "NEALL=", num(neall_), ", NQUANT=", num(nquant_));
    kq_output::kq_to_out('t', 0, "NXTPOS=", num(nxtpos_), ", RDEND=", num(rdend_));
    return fail("E-problem at EEQ");
  }
  // With veskip_ = 0, a BEQ of 1 record, an ALL of 3 and a body of 12, the body runs from 5 to 16.
  anxend_ = anxst_ + leqexp_ - 1;
  if (!search_ && !isdvbz_ && jqvqim::tpfskjqrwof != 0) {
    kq_output::kq_to_out('t', 0, "\\\\n  tpfskJQRWOF=", num(jqvqim::tpfskjqrwof));
    return fail("E-Expect tpfskJQRWOF=0 at end of JQRWOV2");
  }
  done_ = true;
}

}  // namespace

std::int32_t jqprec(std::string_view op_in, ErrorText& errmes) {
  static constexpr std::string_view name = "JQPREC";
  const FixedText<6> op(op_in);
  // These two spellings bind like R+ and V+ and are answered before the table is searched.
  if (op == "-+" || op == "++") return 70;
  const std::size_t blank = op.view().find(' ');
  const std::size_t length = blank == std::string_view::npos ? 6 : blank;
  // A word has 1 to 5 characters followed by a blank; an empty operator, or one that fills all six
  // places, is refused.
  if (length == 0 || length == 6) {
    stop(name, errmes, cat_text("E-Length error for '", op.view(), "'"));
    // The 0 is no precedence, so callers must test errmes before they use the result.
    return 0;
  }
  const std::string_view word = op.view().substr(0, length);
  for (const Precedence& p : precedences)
    if (p.op == word) return p.prec;
  stop(name, errmes, cat_text("E-Unknown operator: ", op.view()));
  return 0;
}

// The operator must already be entered on opsk, since its record count is stored at the present
// tpopsk.
void jqpsop(std::int32_t rdunit, std::int32_t rddim, TextArrayView rdarr, std::int32_t stpos, std::int32_t nxtpos,
            ErrorText& errmes) {
  using namespace jqstack;
  const std::int32_t n = nxtpos - stpos;
  if (!rewriter_runs::oesk_room(tpoesk + n, errmes)) return;
  for (std::int32_t k = 0; k < n; ++k) {
    if (rdunit != 0) {
      std::array<char, 4> r{' ', ' ', ' ', ' '};
      jqgtrc(rdunit, stpos + k, std::span<char>(r), errmes);
      if (is_error(errmes)) return;
      oesk(tpoesk + 1 + k) = std::string_view(r.data(), r.size());
    } else {
      // These bounds concern records read from memory; for a unit the position goes to jqgtrc.
      if (stpos + k < 1 || stpos + k > rddim || stpos + k > rdarr.count)
        return stop("JQPSOP", errmes, "E-Position outside the records");
      oesk(tpoesk + 1 + k) = rdarr(stpos + k).substr(0, 4);
    }
  }
  // The top moves once all records are in, so a failed read leaves no part of an operator counted
  // on oesk.
  tpoesk += n;
  oelsk(tpopsk) = n;
}

void jqrwov2(std::string_view caller, std::int32_t /*igno*/, std::string_view igtype, std::int32_t rdunit,
             bool checkargsareasexpected, std::string_view checkfixaction, std::int32_t rdst, std::int32_t rdend,
             std::int32_t /*nvar*/, std::string_view vkeep, bool dzfat, bool& isdvbz, std::int32_t veskip,
             std::int32_t& anxst, std::int32_t& anxend, std::int32_t inskip, std::int32_t& nquant,
             const TokenTables& tables, TextArrayView cstp, bool useintvt, bool findaritherrorexp,
             std::string_view aritherrortype, const ArithErrorOrdinals& ordinals, ArithErrorFound& found,
             ErrorText& errmes) {
  static constexpr std::string_view name = Driver::name;
  isdvbz = false;
  if (caller != std::string_view("morva") && caller != std::string_view("xqvq"))
    return stop(name, errmes, cat_text("E-unexpected caller: ", caller));
  if (caller == std::string_view("xqvq") && checkargsareasexpected)
    return stop(name, errmes, "E-Expect IsMORVA true when CheckForNewMFActions is true");
  if (caller == std::string_view("morva") && checkargsareasexpected)
    return stop(name, errmes, "E-Argument checking is the translator's and is not done by this program");
  const FixedText<5> action(checkfixaction);
  if (action == "check") {
    jqrw.arefixing = false;
  } else if (action == "fix") {
    jqrw.arefixing = true;
    return stop(name, errmes, "E-The action fix is the translator's and is not done by this program");
  } else {
    return stop(name, errmes, cat_text("E-Unexpected CheckFixACTION:", checkfixaction));
  }
  // A new Driver for each call starts the search counters and flags afresh, while the jqstack
  // stacks are shared and are reset in run().
  Driver d(caller, igtype, rdunit, rdst, rdend, vkeep, dzfat, isdvbz, veskip, anxst, anxend, inskip, nquant, tables,
           cstp, useintvt, findaritherrorexp, aritherrortype, ordinals, found, errmes);
  d.run();
}

void jqrwovc(std::int32_t igno, std::int32_t rdunit, std::int32_t rdst, std::int32_t rdend, std::int32_t veskip,
             std::int32_t inskip, ErrorText& errmes) {
  // Every variable is marked as kept. The max stops a negative count from turning into a huge
  // length in the cast.
  const std::string vkeep(static_cast<std::size_t>(std::max(jqxqcom1::mmnvc, 0)), 'k');
  // An igno outside the table gives a blank kind in place of a read past its end.
  const FixedText<2> igtype = igno >= 1 && igno <= jqxqcom1::igtp.size() ? jqxqcom1::igtp(igno) : FixedText<2>();
  bool isdvbz = false;
  std::int32_t anxst = 0, anxend = 0, nquant = 0;
  ArithErrorFound found;
  jqrwov2("morva", igno, igtype.view(), rdunit, true, "check", rdst, rdend, jqxqcom1::mmnvc, vkeep, false, isdvbz,
          veskip, anxst, anxend, inskip, nquant, jqxqcom1_token_tables(), jqxqcom1::cstp, false, false, "", {}, found,
          errmes);
}
