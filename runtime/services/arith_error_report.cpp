// The arithmetic-error report: the statement and kind of error, the active indices, the failing
// sub-expression and the whole statement rebuilt from its token records, the values of the objects
// it uses, and the end of the run.
#include "runtime/services/arith_error_report.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_queries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "runtime/services/value_writer.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/tokens/statement_text.hpp"
#include "runtime/tokens/token_decoding.hpp"
#include "runtime/tokens/token_tables.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc3.hpp"

namespace {

namespace ae = aritherror;
constexpr std::string_view me = "XQIER";

// The text is put in errmes before the stop, so that if error_stop comes back the caller still
// sees the error there. Code that calls this therefore has to return at once or test errmes.
void stop(std::string_view routine, ErrorText& errmes, std::string_view text, std::int32_t kind,
          std::optional<std::int32_t> status = std::nullopt) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind, status);
}

// Twelve characters hold any 32-bit number, as the longest, -2147483648, takes eleven. The
// conversion has an error text of its own, so it cannot overwrite the error being reported.
std::string digits(std::int32_t n) {
  std::array<char, 12> c{};
  std::int32_t l = 0;
  ErrorText own;
  kqaitc(n, std::span<char>(c), l, own);
  return std::string(c.data(), static_cast<std::size_t>(l));
}

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

// One failure code: its heading, value line, stop text and the rewriter's error type.
struct Code {
  std::int32_t ier;
  std::string_view heading;
  char value;  // '-' none, '1' OP1, '2' OP2, 'b' both
  // The second text is used only with 'b', between the two values. For '2' the label still stands
  // in the first text although the value printed is OP2.
  std::string_view value_text1, value_text2;
  std::string_view stop_text;
  // Tells the rewriter which kind of operation to look for, and decides in failing_subexpression
  // whether one or two operands are printed.
  std::string_view type;
};

constexpr std::string_view first_when = "\\\\n    This occurred first when:\\\\n";

// Looked up by ier alone, so the order of the rows is free. Several pairs, such as 11 and 21,
// share their texts. The rows for -100 and -120 have an empty heading, which keeps opening from
// printing a heading or the "occurred first when" line for them.
const Code codes[] = {
    {2, "\\\\n    Division by zero when this is not allowed.", '1', "    numerator=", "", "E-Division by zero", "divz"},
    {3, "\\\\n    Division of zero by zero when this is not allowed.", '-', "", "",
     "E-Unexpected division of zero by zero", "divz"},
    {4, "\\\\n    Division of a nonzero by zero when this is not allowed.", '1', "    nonzero numerator=", "",
     "E-Unexpected division of nonzero by zero", "divz"},
    {11, "\\\\n    Zero raised to the power zero.", '-', "", "", "E-Zero raised to power zero", "power"},
    {21, "\\\\n    Zero raised to the power zero.", '-', "", "", "E-Zero raised to power zero", "power"},
    {12, "\\\\n    Zero raised to a negative power.", '2', "    power = ", "", "E-Zero raised to negative power", "power"},
    {22, "\\\\n    Zero raised to a negative power.", '2', "    power = ", "", "E-Zero raised to negative power", "power"},
    {13, "\\\\n    Negative number raised to the power zero.", '1', "    negative number = ", "",
     "E-Negative number raised to power zero", "power"},
    {23, "\\\\n    Negative number raised to the power zero.", '1', "    negative number = ", "",
     "E-Negative number raised to power zero", "power"},
    {14, "\\\\n    Negative number raised to non-integer power.", 'b', "    negative = ", ", non-integer power= ",
     "E-Negative raised to non-integer power", "power"},
    {24, "\\\\n    Integer raised to negative power in an integer expression.", 'b', "    integer = ",
     ", negative power = ", "E-integer raised to negative power in int expression", "power"},
    {31, "\\\\n    Attempt to take square root of a negative number.", '1', "    value of square root argument is ", "",
     "E-square root of a negative number", "sqrt"},
    {32, "\\\\n    Attempt to take LOGE of zero or of a negative number.", '1', "    value of LOGE argument is ", "",
     "E-loge of zero or of a negative number", "loge"},
    {33, "\\\\n    Attempt to take LOG10 of zero or of a negative number.", '1', "    value of LOG10 argument is ", "",
     "E-log10 of zero or of a negative number", "log10"},
    {34, "\\\\n    Attempt to take LOGNORMAL of zero or of a negative number.", '1',
     "    value of LOGNORMAL argument is ", "", "E-LOGNORMAL of zero or of a negative number", "logn"},
    {35, "\\\\n    Attempt to take CUMLOGNORMAL of zero or of a negative number.", '1',
     "    value of CUMLOGNORMAL argument is ", "", "E-CUMLOGNORMAL of zero or of a negative number", "clogn"},
    {-100, "", '-', "", "", "E-Arithmetic error", ""},
    {-120, "", '-', "", "", "E-Arithmetic error", ""},
};

// Returns a pointer into the constant table, or null for a code it lacks. opening turns null into
// a stop, and the later steps use code_ without testing it again.
const Code* code_of(std::int32_t ier) {
  for (const Code& c : codes)
    if (c.ier == ier) return &c;
  return nullptr;
}

// The report's work: the statement's token records and what it learns about them.
class Report {
 public:
  // errmes is kept by reference, so every step reports into the caller's text, and that text has
  // to outlive the report.
  Report(std::int32_t ier, std::int32_t axtun, ErrorText& errmes) : ier_(ier), axtun_(axtun), errmes_(errmes) {}
  void run();

 private:
  // Only an error ends the report. The warning that failing_subexpression may leave behind must
  // not count as one, or the rest of the report would be lost.
  bool failed() const { return is_error(errmes_); }
  void fail(std::string_view text, std::int32_t kind = termination::prog_err_id) { stop(me, errmes_, text, kind); }
  static std::string_view trimmed(const FixedText<120>& t) { return t.trimmed(); }

  bool opening();
  void index_details();
  bool token_records();
  void failing_subexpression(std::string_view type);
  void print_records(TextArrayView recs, std::int32_t dim, std::int32_t first, std::int32_t last);
  bool referenced_objects();
  bool update_objects();
  void write_values();
  void closing();

  std::int32_t ier_, axtun_;
  ErrorText& errmes_;
  const Code* code_ = nullptr;
  // The kind under which the statement's records are stored, which can differ from the kind of the
  // current action. token_records sets it, and the later steps test it for "sm".
  FixedText<2> kind_;  // header kind
  FixedText<40> header_;
  // The statement's records, four characters each. The token routines count them from 1 while the
  // vector counts from 0. referenced_objects empties it once it has been scanned.
  std::vector<FixedText<4>> records_;
  // Objects whose values are to be written: a positive entry is a coefficient number and a
  // negative one a variable number, so 5 means coefficient 5 and -5 variable 5. Zero stands for
  // nothing and is refused by write_values.
  std::vector<std::int32_t> list_;
  TokenTables tables_;
};

bool Report::opening() {
  // Three ranges of codes lead to three openings. From -99 up the full report begins with its
  // title, -120 says the error came while completing an action, and the remaining codes get the
  // shorter "occurred doing" text.
  if (ier_ >= -99) {
    kq_output::kq_to_out('t', 0, "\\\\n    Arithmetic error report\\\\n    -----------------------");
    kq_output::kq_to_out('t', 0, "\\\\n %% Error doing ", trimmed(ae::currentaction), ",\\\\n    ",
                         trimmed(ae::currentaction2), ".");
  } else if (ier_ == -120) {
    kq_output::kq_to_out('t', 0, "\\\\n   This occurred while completing ", trimmed(ae::currentaction), ".");
  } else {
    kq_output::kq_to_out('t', 0, "\\\\n   This occurred doing ", trimmed(ae::currentaction), ",\\\\n    ",
                         trimmed(ae::currentaction2), ".");
  }
  code_ = code_of(ier_);
  // An unknown code stops here, after the opening lines but before anything is read from the table
  // row.
  if (code_ == nullptr) {
    fail(cat_text("E-Unexpected IER=", digits(ier_)));
    return false;
  }
  if (!code_->heading.empty()) kq_output::kq_to_out('t', 0, code_->heading, first_when);
  // Both values are turned into text whatever the code. The switch then picks the ones that mean
  // something for it, and a row marked '-' prints none.
  const m_str::str op1 = m_str::str_from_re(ae::errorrval1), op2 = m_str::str_from_re(ae::errorrval2);
  switch (code_->value) {
    case '1': kq_output::kq_to_out('t', 0, code_->value_text1, op1); break;
    case '2': kq_output::kq_to_out('t', 0, code_->value_text1, op2); break;
    case 'b': kq_output::kq_to_out('t', 0, code_->value_text1, op1, code_->value_text2, op2); break;
    default: break;
  }
  return true;
}

void Report::index_details() {
  // The count is checked against the size of the arrays before they are read. Zero is valid and
  // prints nothing, as for a statement without active indices.
  const std::int32_t n = ae::numactiveind;
  if (n < 0 || n > ae::maxactiveind)
    return fail(cat_text("E-Unexpected number of active indices: ", digits(n)));
  if (n == 1) kq_output::kq_to_out('t', 0, "    (There is 1 active index)");
  if (n > 1) kq_output::kq_to_out('t', 0, "    (There are ", digits(n), " active indices)");
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t set = ae::errorindsetno[static_cast<std::size_t>(k - 1)];
    const std::int32_t val = ae::errorindval[static_cast<std::size_t>(k)];
    // The set number is used below as a 1-based subscript of the set tables, so it is checked
    // against both the number of sets and the size of the name table.
    if (set < 1 || set > jqxqcom1::numst || set > jqxqcom1::stnam.size())
      return fail(cat_text("E-Unexpected set number of an active index: ", digits(set)));
    std::array<char, 200> text{};
    std::int32_t ltext = 0;
    const std::array<std::int32_t, 1> arg{val}, argset{set};
    // kqatc2 works on lists of arguments, so the single index is passed as a list of one, with
    // bounds 1 to 1. It turns the element's position in the set into the element's name.
    kqatc2(1, 1, FArrayView<const std::int32_t, 1>(arg.data(), {FBounds{1, 1}}),
           FArrayView<const std::int32_t, 1>(argset.data(), {FBounds{1, 1}}), jqxqcom1::mmnst, jqxqcom1::stelst,
           FArrayView<const std::int32_t, 1>(jqxqcom1::stadd.data(), {FBounds{1, jqxqcom1::stadd.size()}}),
           vqinc3::mmel, vqinc3::stel, ",", false, std::span<char>(text), ltext, errmes_);
    if (failed()) return;
    const std::string_view element = trim_right(std::string_view(text.data(), static_cast<std::size_t>(ltext)));
    kq_output::kq_to_out('t', 0, "    index ", quoted(ae::errorindname[static_cast<std::size_t>(k - 1)].trimmed()),
                         " from set ", quoted(jqxqcom1::stnam(set).trimmed()), ", value ", quoted(element),
                         " (element ", digits(val), ")");
  }
}

bool Report::token_records() {
  const FixedText<2>& tp = ae::currentigtp;
  bool known = false;
  for (std::string_view k : {"fm", "ud", "sm", "bs", "as", "st", "cy", "br"})
    if (tp.view() == FixedText<2>(k).view()) known = true;
  if (!known) {
    fail(cat_text("E-Unexpected currentIGTP:", tp.view()));
    return false;
  }
  // Assignments and the kinds "st", "cy" and "br" have their records under the headers of
  // formulas. An "as" action with first number 12 is therefore looked up as "FM12", while "ud",
  // "sm" and "bs" keep headers of their own.
  kind_ = tp == "as" || tp == "st" || tp == "cy" || tp == "br" ? FixedText<2>("fm") : tp;
  std::int32_t lheader = 0;
  xqierheader(kind_.view(), ae::currentactno1, ae::currentactno2, std::span<char>(header_.data(), 40), lheader,
              errmes_);
  if (failed()) return false;
  const std::string_view header = header_.trimmed();
  char founddatatp1 = ' ';
  std::int32_t numdim = 0, lenstrings = 0;
  std::array<std::int64_t, 15> dimsz{};
  std::int64_t totalhere = 0;
  kqbas1_procedures::tphabasicinfo info;
  // Asks for the shape of the header before reading it, so that the size of records_ comes from
  // the file itself.
  hahmdv3(axtun_, header, true, false, true, "c", founddatatp1, numdim, dimsz, totalhere, info, lenstrings, errmes_);
  if (failed()) return false;
  // The value-element array takes ten times the records: their count must keep that in range.
  const std::int64_t n = dimsz[0];
  // The records must be one list of 4-character strings with at least one entry. The last test
  // allows up to 214748364 records, since ten times that still fits in 32 bits.
  if (numdim != 1 || lenstrings != 4 || n < 1 || 10 * n > std::numeric_limits<std::int32_t>::max()) {
    fail("E-Unexpected NUMDIM or LenStrings");
    return false;
  }
  // A failed allocation is turned into an ordinary stop with its own error kind, so no exception
  // leaves the report.
  try {
    records_.assign(static_cast<std::size_t>(n), FixedText<4>());
  } catch (const std::bad_alloc&) {
    stop(me, errmes_, "E-Allocation failed", termination::alloc_err_id, 5014);
    return false;
  }
  // The first extent is the number of records and the other fourteen are 1. With all the starts at
  // 1, the call reads the whole list in one go.
  const std::array<std::int64_t, 15> dims{n, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<std::int64_t, 15> starts;
  starts.fill(1);
  FixedText<70> lname;
  getv3cvc(axtun_, header, dims, n, 1, 4, 1, 4, starts, dims, false, std::span<char>(lname.data(), 70), errmes_,
           std::span<FixedText<4>>(records_));
  return !failed();
}

// Prints records first to last, both included and counted from 1, at the terminal. A failure of
// the printing lands in errmes_ and so ends the report at the next test.
void Report::print_records(TextArrayView recs, std::int32_t dim, std::int32_t first, std::int32_t last) {
  jqcndm2("xqvq", 0, dim, recs, first, last, "TER", 0, tables_, errmes_);
}

// Runs the rewriter over the statement again in check mode. The ordinals noted at the time of the
// error tell it which division, power or function call failed, and it returns the position and
// lengths of the operands in the value-element array.
void Report::failing_subexpression(std::string_view type) {
  const auto n = static_cast<std::int32_t>(records_.size());
  // One 'k' for each possible variable. The lower limit of 0 keeps a negative table size from
  // becoming a huge string length.
  const std::string vkeep(static_cast<std::size_t>(std::max(jqxqcom1::mmnvc, 0)), 'k');
  const ArithErrorOrdinals ordinals{ae::errordivno,  ae::errorpowerno,     ae::errorlog10no,       ae::errorlogeno,
                                    ae::errorsqrtno, ae::errorlognormalno, ae::errorcumlognormalno};
  ArithErrorFound found;
  bool isdvbz = false;
  // Results of the rewriter that its interface asks for and that nothing below reads. Only found
  // is used.
  std::int32_t anxst = 0, anxend = 0, nquant = 0;
  // A stop of the allocators or the rewriter returns here and the report goes on without the
  // sub-expression. The output goes after the N input records, so that the rebuilt expression,
  // which may gain brackets, never overwrites records still to be read.
  termination_types::activate_error_handling(xqier_rewriter_handling);
  jqstack::jqavek("p", 10 * n, 10 * n, errmes_);
  // A refused allocation that returns may leave the buffer blank and the array as it was.
  if (!failed() && jqstack::vesk.size() < 10 * static_cast<std::int64_t>(n))
    errmes_ = "E-Value-element array not allocated";
  if (!failed()) {
    // The input fills positions 1 to n of the shared array. The rewriter is given n as the end of
    // its input and puts its output behind it.
    for (std::int32_t k = 1; k <= n; ++k) jqstack::vesk(k) = records_[static_cast<std::size_t>(k - 1)].view();
    jqrwov2("xqvq", ae::currentigno, kind_.view(), 0, false, "check", 1, n, jqxqcom1::mmnvc, vkeep, false, isdvbz, n,
            anxst, anxend, 1, nquant, tables_, jqxqcom1::cstp, false, true, type, ordinals, found, errmes_);
  }
  // Reached on both paths, whether or not the rewriter was called, so the special handling never
  // outlasts this function and later stops act as usual.
  termination_types::deactivate_error_handling(xqier_rewriter_handling);
  if (is_error(errmes_)) {
    termination::kqwrn("in", 1);
    // The error is replaced by a warning so that failed() lets the report continue. Resetting
    // found makes sure that half-filled positions are not printed, and the "not found" message
    // follows instead.
    errmes_ = "W-Fatal error from JQRWOV2. Please notify suppliers of this code.";
    kq_output::kq_to_out('t', 0, "\\\\n  %", "\\", "0INFORMATION. Suppressing the fatal error from JQRWOV2 so that this "
                                                  "error report can be completed.\\\\n");
    found = ArithErrorFound{};
  }
  // The two operands lie next to each other and end at last. With an end of 50 and lengths of 4
  // and 6, numend is 44 and numstart 41, so the first operand is 41 to 44 and the second 45 to 50.
  const std::int32_t last = found.errorexpend;
  const std::int32_t numend = last - found.lenerrorexp2;
  const std::int32_t numstart = last - found.lenerrorexp1 - found.lenerrorexp2 + 1;
  const TextArrayView vesk(jqstack::vesk);
  // Positions are trusted only if they lie within the used part of the array. The last condition
  // says that the first length is not negative: a length of 0 gives numend equal to numstart - 1,
  // which is allowed because a function has just one argument.
  const bool inside = found.errorfound && numstart >= 1 && last <= jqstack::tpvesk && numend >= numstart - 1;
  if (inside) {
    if (type == "divz" || type == "power") {
      kq_output::kq_to_out('t', 0,
                           type == "divz" ? "\\\\n    Expression for numerator is:\\\\n"
                                          : "\\\\n    Expression for value being raised to power is:\\\\n");
      print_records(vesk, jqstack::mmvesk, numstart, numend);
      kq_output::kq_to_out('t', 0,
                           type == "divz" ? "\\\\n    Expression for the denominator is:\\\\n"
                                          : "\\\\n    Expression for the power is:\\\\n");
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n    Expression for the function argument is:\\\\n");
    }
    // Shared by both cases: it prints the denominator or the power after the heading above, or the
    // argument of a function.
    print_records(vesk, jqstack::mmvesk, numend + 1, last);
    return;
  }
  kq_output::kq_to_out('t', 0, " [Extra info about the error not found in JQRWOV2]");
  // Switch 45 adds the ordinal that was searched for. A type matches at most one row, so at most
  // one extra line appears.
  if (xqdebg::debg[45] != 0) {
    struct Ordinal {
      std::string_view type, label;
      std::int32_t value;
    };
    const Ordinal ords[] = {{"divz", " [ErrorDivNo=", ae::errordivno},      {"power", " [ErrorPowerNo=", ae::errorpowerno},
                            {"sqrt", " [ErrorSqrtNo=", ae::errorsqrtno},    {"loge", " [ErrorLogeNo=", ae::errorlogeno},
                            {"log10", " [ErrorLog10No=", ae::errorlog10no}, {"logn", " [ErrorLogNormalNo=", ae::errorlognormalno},
                            {"clogn", " [ErrorCumLogNormalNo=", ae::errorcumlognormalno}};
    for (const Ordinal& o : ords)
      if (type == o.type) kq_output::kq_to_out('t', 0, o.label, digits(o.value), "]");
  }
}

// Finds the coefficients and variables on the right-hand side and lists them for write_values. It
// empties records_ on the way, so the statement must have been printed before.
bool Report::referenced_objects() {
  const auto n = static_cast<std::int32_t>(records_.size());
  const TextArrayView recs = std::span<const FixedText<4>>(records_);
  // An "sm" statement is scanned from its first record. For the other kinds rhs is set to 0,
  // meaning not found, until the assignment sign has been met.
  std::int32_t rhs = 1;
  if (kind_ != "sm") {
    rhs = 0;
    std::int32_t pos = 1, nxtpos = 0, tkint = 0, tkos = 0, lchar = 0;
    FixedText<2> tktp;
    FixedText<6> tkop;
    std::array<char, 256> chr{};
    while (pos <= n) {
      jqnxpt(0, n, recs, pos, n, nxtpos, tktp, tkint, tkop, tkos, std::span<char>(chr), lchar, errmes_);
      if (failed()) return false;
      if (tktp == "op" && tkop == ":=") {
        // The scan starts at the token after the sign, so the object being assigned to is listed
        // only if it is also used on the right.
        rhs = nxtpos;
        break;
      }
      pos = nxtpos;
    }
    if (rhs == 0) {
      fail("E-Did not find assignment operator");
      return false;
    }
  }
  // One flag for each possible number, so an object used several times in the expression is listed
  // once.
  std::vector<FixedText<1>> csflag(static_cast<std::size_t>(std::max(jqxqcom1::mmncs, 0)), FixedText<1>("n"));
  std::vector<FixedText<1>> vcflag(static_cast<std::size_t>(std::max(jqxqcom1::mmnvc, 0)), FixedText<1>("n"));
  // When the sign is the last token nothing follows it. The scan is then skipped and the list
  // stays empty.
  if (rhs <= n) {
    // Both token types refer to coefficients, so they mark the same set of flags. The second pass
    // adds to the first.
    for (std::string_view t : {"rv", "mp"}) {
      jqtoix(0, n, recs, rhs, n, t, "y", jqxqcom1::mmncs, std::span<FixedText<1>>(csflag), errmes_);
      if (failed()) return false;
    }
    if (kind_ != "sm") {
      jqtoix(0, n, recs, rhs, n, "vv", "y", jqxqcom1::mmnvc, std::span<FixedText<1>>(vcflag), errmes_);
      if (failed()) return false;
    }
  }
  records_.clear();
  // Flags are counted from 0 and objects from 1, hence the + 1. With coefficients 3 and 7 and
  // variable 2 marked, the list becomes 3, 7, -2, which is also the order in which the values are
  // written.
  for (std::size_t c = 0; c < csflag.size(); ++c)
    if (csflag[c] == "y") list_.push_back(static_cast<std::int32_t>(c + 1));
  for (std::size_t v = 0; v < vcflag.size(); ++v)
    if (vcflag[v] == "y") list_.push_back(-static_cast<std::int32_t>(v + 1));
  return true;
}

// Replaces the scan of the statement for code -120, where no records are read. It collects the
// entries of the updates whose udlscn equals axtun_, in the same signed form that
// referenced_objects uses.
bool Report::update_objects() {
  using namespace jqxqcom1;
  const std::int32_t c = axtun_;
  // The total number of entries of the matching updates. As duplicates are dropped, the list can
  // never rightly grow beyond it.
  std::int32_t room = 0;
  for (std::int32_t j = 1; j <= numud; ++j)
    if (udlscn(j) == c) room += udncvi(j);
  std::int32_t skip = 0;
  for (std::int32_t j = 1; j <= numud; ++j) {
    if (udlscn(j) == c) {
      for (std::int32_t e = 1; e <= udncvi(j); ++e) {
        // Checked against both the declared and the actual size before the read, so that counts
        // which do not fit the table end in a stop.
        if (skip + e > dimudcvi || skip + e > udcvi.size()) {
          fail("E-UDCVISkip problem");
          return false;
        }
        const std::int32_t entry = udcvi(skip + e);
        // Several updates may use the same object, and its values should be written only once.
        if (std::find(list_.begin(), list_.end(), entry) != list_.end()) continue;
        if (static_cast<std::int32_t>(list_.size()) >= room) {
          fail("E-NumCoefVar problem");
          return false;
        }
        list_.push_back(entry);
      }
    }
    // The entries of all updates lie one after another, so the offset moves on for updates that do
    // not match as well. With counts 3, 2 and 4, the third update starts at offset 5 and owns
    // entries 6 to 9.
    skip += udncvi(j);
  }
  return true;
}

void Report::write_values() {
  std::int32_t written = 0;
  FixedText<4> first, last;
  bool coefficients = false, variables = false, sorry = false;
  for (const std::int32_t e : list_) {
    if (e == 0) return fail("E-Unexpected ThisCVNO=0");
    const bool cs = e > 0;
    const std::string_view objname = cs ? jqxqcom1::csnam(e).trimmed() : jqxqcom1::vcnam(-e).trimmed();
    // Header names are four digits, so 9999 is the last one. Only the first object left out is
    // named in a message, and the others are passed over without one.
    if (xqbas1::numheadassertfailwritten >= 9999) {
      if (!sorry)
        kq_output::kq_to_out('t', 0, " [Sorry unable to write values of ", quoted(objname), " - have run out of headers]");
      sorry = true;
      continue;
    }
    // The counter is shared by the whole run, so the headers continue after those already in the
    // assertion-failure file and do not reuse their names.
    ++xqbas1::numheadassertfailwritten;
    ++written;
    std::array<char, 8> d{};
    std::int32_t ld = 0;
    kqpitc(xqbas1::numheadassertfailwritten, std::span<char>(d), ld, errmes_);
    // The length must be 1 to 4 for the padding below, because 4 - ld would otherwise turn into a
    // huge count.
    if (failed() || ld < 1 || ld > 4) return stop(me, errmes_, "E-Internal write error", termination::int_write_err_id);
    // Padded with zeros on the left to four characters: the counter 7 gives "0007" and 123 gives
    // "0123".
    const std::string header = std::string(static_cast<std::size_t>(4 - ld), '0') + std::string(d.data(), static_cast<std::size_t>(ld));
    if (written == 1) first = header;
    last = header;
    const FixedText<70> longname(cat_text("Values of ", objname));
    // The values go to the unit that rdt_and_assertion_files opened. The sign of the entry chooses
    // coefficient or variable, and the number is passed without its sign.
    xqwcuvv(cs ? "cs" : "vc", cs ? e : -e, "har", xqbas1::assertfailunit, header, longname.view(), false, true, errmes_);
    if (failed()) return;
    (cs ? coefficients : variables) = true;
  }
  // Without any values written there is no header or file to point to, so no message appears.
  if (written == 0) return;
  const std::string_view what = coefficients && variables ? "Coeff/Variable" : coefficients ? "Coefficient" : "Variable";
  if (written == 1)
    kq_output::kq_to_out('t', 0, " [Have written ", what, " values to header ", quoted(first.view()));
  else
    kq_output::kq_to_out('t', 0, " [Have written ", what, " values to headers ", quoted(first.view()), " to ",
                         quoted(last.view()));
  kq_output::kq_to_out('t', 0, "  of file ", quoted(xqbas1::assertfailfilename.trimmed()), ".]");
}

void Report::closing() {
  if (ier_ != -120)
    kq_output::kq_to_out('t', 0, "\\\\n    This occurred doing ", trimmed(ae::currentaction), ",\\\\n    ",
                         trimmed(ae::currentaction2), ".");
  // A separate text, so that trouble with the manual reference does not disturb the ending of the
  // report.
  ErrorText own;
  base_hooks::manreftt("kqd9.7.4", "[See section 7.4 of KQD-9.]", own);
  kq_output::kq_to_out('t', 0, "\\\\n    If you have a log file search for ", quoted("Arithmetic error report"),
                       " to locate the\\\\n    start of the report.");
  kq_output::kq_to_out('t', 0, "\\\\n    End of arithmetic error report\\\\n    ------------------------------");
  // The stop text of the code becomes the final error of the run. It counts as a user error,
  // whereas the internal checks of the report stop as program errors.
  errmes_ = code_->stop_text;
  termination::error_stop(me, errmes_.view(), termination::user_err_id);
}

void Report::run() {
  // Code 1 is refused before anything is printed, as it stands for no case this report handles.
  if (ier_ == 1) return fail("E-Do not expect IER=1 here");
  if (!opening()) return;
  // Catches an error that was already in the caller's text on entry, since opening itself returns
  // false when it fails.
  if (is_error(errmes_)) return;
  tables_ = jqxqcom1_token_tables();
  if (ier_ != -120) {
    // Codes below -99 come without the index details and without the search for the failing
    // operand, but still print the statement and its objects.
    if (ier_ >= -99) {
      index_details();
      if (failed()) return;
    }
    if (!token_records()) return;
    if (ier_ >= -99 && kind_ != "sm") failing_subexpression(code_->type);
    kq_output::kq_to_out('t', 0, "\\\\n    Expression being evaluated is:\\\\n");
    const auto n = static_cast<std::int32_t>(records_.size());
    // Printing the statement has an error text of its own, so a failure here does not keep the
    // values and the closing lines from being written.
    ErrorText printing;
    jqcndm2("xqvq", 0, n, std::span<const FixedText<4>>(records_), 1, n, "TER", 0, tables_, printing);
    if (!referenced_objects()) return;
  } else if (!update_objects()) {
    return;
  }
  write_values();
  if (failed()) return;
  closing();
}

}  // namespace

// Builds the header name from kind and numbers: "fm" with 12 gives "FM12", and "sm" with 3 and 7
// gives "SME3V7". The second number is ignored for "fm" and "ud". An unknown kind stops and leaves
// the name and its length unchanged.
void xqierheader(std::string_view actp, std::int32_t actno1, std::int32_t actno2, std::span<char> thisheader,
                 std::int32_t& lenthisheader, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQIERHEADER");
  const FixedText<2> kind(actp);
  std::string h;
  if (kind == "fm") h = "FM" + digits(actno1);
  else if (kind == "sm") h = "SME" + digits(actno1) + "V" + digits(actno2);
  else if (kind == "bs") h = "BSE" + digits(actno1) + "V" + digits(actno2);
  else if (kind == "ud") h = "UD" + digits(actno1);
  else return stop("XQIERHEADER", errmes, cat_text("E-Unexpected ACTP: ", actp, " [Expect fm,sm,bs or ud]"),
                   termination::prog_err_id);
  // The buffer is blanked first so that nothing of an earlier name remains behind a shorter one.
  // Copy and length are both limited to the size of the buffer.
  std::fill(thisheader.begin(), thisheader.end(), ' ');
  std::copy_n(h.begin(), std::min(h.size(), thisheader.size()), thisheader.begin());
  lenthisheader = static_cast<std::int32_t>(std::min(h.size(), thisheader.size()));
}

// The report lives only for this call and works on the caller's errmes. If the final stop comes
// back, the caller finds the stop text there and must not carry on as though the calculation had
// succeeded.
void xqier(std::int32_t ier, std::int32_t axtun, ErrorText& errmes) {
  kq_callinfo::Frame frame(me);
  Report(ier, axtun, errmes).run();
}
