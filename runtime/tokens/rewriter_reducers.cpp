// The unary and binary reductions of the expression rewriter: the operator's records are placed
// around or between the operand runs in vesk, with brackets where binding needs them.
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/tokens/rewriter_runs.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqstack.hpp"

using namespace rewriter_codes;
using rewriter_runs::top_class;
using rewriter_runs::top_type;
using tokens_detail::stop;

namespace {

// Reduces the operator on top of the operator stack with the one or two values on top of the value
// stack, leaving one value. Both reducers check types and classes first, make room in vesk, shift
// the operand runs up, fill the gaps with the operator's records from oesk and any brackets, and
// then update the value entry and pop the operator. jqrwou decides its cases in code, while jqrwob
// looks them up in binary_rules. The operand runs must be the topmost records of vesk, ending at
// tpvesk.
bool one_of(const FixedText<6>& op, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (op == n) return true;
  return false;
}

// The blank class of a call that jqrwof has not closed is refused here, so an unfinished call
// cannot become an operand.
bool valid_class(char c) { return c == product || c == term || c == compound; }

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

void set_type(std::int32_t k, char t) { jqstack::vtsk(k) = std::string_view(&t, 1); }
void set_class(std::int32_t k, char c) { jqstack::ecsk(k) = std::string_view(&c, 1); }

}  // namespace

// Puts a sign or NOT in front of the top value's run. For -(a+b) with one-record tokens, the run a
// + b at records 1 to 3 moves to 3 to 5, the sign goes to 1 and the brackets to 2 and 6, so the
// length grows from 3 to 6.
void jqrwou(std::string_view op_in, bool /*useisk*/, bool useintvt, ErrorText& errmes) {
  static constexpr std::string_view name = "JQRWOU";
  kq_callinfo::Frame frame(name);
  using namespace jqstack;
  const FixedText<6> op(op_in);
  if (!one_of(op, {"RP", "RN", "VP", "VN", "NOT"}))
    return stop(name, errmes, cat_text("E-UNEXPECTED OPERATION [2]:", op.view()));
  if (tpvtsk < 1 || tpopsk < 1) return stop(name, errmes, "E-TOO FEW VALUES ON STACK");
  const char own_type = top_type(tpvtsk);
  char vt = own_type;
  const bool converted = jqrw.arefixing && one_of(op, {"RP", "RN"}) && (vt == variable_term || vt == zero_vector);
  if (converted) {
    // Under "fix" a real sign on a vector operand becomes the vector operation.
    std::int32_t n1 = 0, n2 = 0;
    // The new operator is packed over the old one inside oesk, so both spellings must take the
    // same number of records, or the neighbouring records and oelsk would no longer fit.
    jqttk0(0, mmoesk, "MMOESK", oesk, 1, "op", 0, "RP", n1, true, errmes);
    jqttk0(0, mmoesk, "MMOESK", oesk, 1, "op", 0, "VP", n2, true, errmes);
    if (n1 != n2) return stop(name, errmes, "E-ConvertROPtoVOP problem [1]");
    jqttk0(0, mmoesk, "MMOESK", oesk, 1, "op", 0, "RN", n1, true, errmes);
    jqttk0(0, mmoesk, "MMOESK", oesk, 1, "op", 0, "VN", n2, true, errmes);
    if (n1 != n2) return stop(name, errmes, "E-ConvertROPtoVOP problem [2]");
    if (!(op == "RN")) return stop(name, errmes, "E-Unexpected OP to be converted");
    std::int32_t nrec = 0;
    jqttk(0, mmoesk, "MMOESK", oesk, tpoesk - oelsk(tpopsk) + 1, "op", 0, "VN", nrec, errmes);
    if (is_error(errmes)) return;
    // The real counterpart lets the checks below accept the operand; own_type is put back at the
    // end.
    vt = vt == variable_term ? real : zero_real;
  }

  const bool real_sign = one_of(op, {"RP", "RN"});
  const bool vector_sign = one_of(op, {"VP", "VN"});
  if (real_sign) {
    if (!(vt == real || vt == zero_real || vt == one || (useintvt && vt == integer))) {
      kq_output::kq_to_out('t', 0, "AreFixing is ", jqrw.arefixing ? "True" : "False");
      kq_output::kq_to_out('t', 0, "VT=", quoted(std::string_view(&vt, 1)), ", OP=", quoted(op.trimmed()));
      return stop(name, errmes,
                  cat_text(useintvt ? "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [1]:"
                                    : "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:",
                           std::string_view(&vt, 1)));
    }
  } else if (vector_sign) {
    if (vt != variable_term && vt != zero_vector)
      return stop(name, errmes, cat_text("E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:", std::string_view(&vt, 1)));
  } else if (vt != logical) {
    return stop(name, errmes, cat_text("E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:", std::string_view(&vt, 1)));
  }
  const char ec = top_class(tpvtsk);
  if (!valid_class(ec)) return stop(name, errmes, "E-Unexpected expression complexity");
  const std::int32_t v = velsk(tpvtsk);
  // A zero has no records at all, so its length must be 0.
  if ((vt == zero_vector || vt == zero_real) && v != 0) return stop(name, errmes, "E-length error");

  const std::int32_t l = oelsk(tpopsk);
  // A plus sign changes nothing and minus zero is zero, so in these cases the run stays as it is
  // and only the operator is popped.
  const bool drop = one_of(op, {"RP", "VP"}) || vt == zero_vector || (op == "RN" && vt == zero_real);
  if (!drop) {
    // For -(c*x) the sign is attached to the real factor c, so one RN token replaces the
    // operator's records and no brackets are needed.
    const bool negated_product = op == "VN" && ec == product;
    const bool bracketed = !negated_product && ec == compound && one_of(op, {"RN", "VN"});
    if (op == "NOT" && ec != term) return stop(name, errmes, "E-NOT only applies to t");
    const std::int32_t a = negated_product ? 1 : bracketed ? l + 2 : l;
    // Room comes before the shift, since move_up writes above tpvesk without checking the
    // capacity.
    if (!rewriter_runs::vesk_room(tpvesk + a, errmes)) return;
    const std::int32_t start = tpvesk - v + 1;
    rewriter_runs::move_up(start, tpvesk, bracketed ? l + 1 : a);
    if (negated_product) {
      // The product reads as the negated real factor times the rest.
      if (!rewriter_runs::pack_operator(start, "RN", errmes)) return;
    } else {
      rewriter_runs::copy_operator_records(l, start);
    }
    if (bracketed) {
      if (!rewriter_runs::pack_operator(start + l, "(", errmes)) return;
      if (!rewriter_runs::pack_operator(tpvesk + a, ")", errmes)) return;
      set_class(tpvtsk, term);
    }
    tpvesk += a;
    velsk(tpvtsk) = v + a;
    // A negated one is no longer one, so its type becomes real.
    if (op == "RN") set_type(tpvtsk, useintvt && vt == integer ? integer : real);
    if (op == "VN") set_type(tpvtsk, variable_term);
  }
  tpoesk -= l;
  tpopsk -= 1;
  if (converted) set_type(tpvtsk, own_type);
}

namespace {

// The rules of one binary operator: accepted operand types, when each run is bracketed, the
// result's type and class.
struct BinaryRule {
  std::string_view op;
  char left, right;        // accepted types; 0 in right: see the assignment
  char bracket_left;       // 'n' never, 'a' always, or the class that gets brackets
  std::string_view bracket_right;  // "n" never, "a" always, or the classes that get brackets
  char result_type;        // 0: the left type
  char result_class;
};

// The left operand of a sum or difference needs no brackets because a+b-c reads from the left,
// while the right of R- does: a-(b+c). Division also brackets a product on its right, as a/(b*c)
// differs from a/b*c. The power operator brackets both sides whatever their class.
constexpr BinaryRule binary_rules[] = {
    {"*", real, real, compound, "w", real, product},
    {"/", real, real, compound, "sw", real, product},
    {"^", real, real, 'a', "a", real, compound},
    {"R+", real, real, 'n', "n", real, compound},
    {"R-", real, real, 'n', "w", real, compound},
    {"LT", real, real, 'n', "n", logical, term},
    {"LE", real, real, 'n', "n", logical, term},
    {"GT", real, real, 'n', "n", logical, term},
    {"GE", real, real, 'n', "n", logical, term},
    {"NE", real, real, 'n', "n", logical, term},
    {"EQ", real, real, 'n', "n", logical, term},
    {"SM", real, variable_term, compound, "w", variable_term, product},
    {"V+", variable_term, variable_term, 'n', "n", variable_term, compound},
    {"V-", variable_term, variable_term, 'n', "w", variable_term, compound},
    {":=", 0, 0, 'n', "n", 0, compound},
    {"AND", logical, logical, 'n', "n", logical, product},
    {"OR", logical, logical, 'n', "n", logical, compound},
};

// The zero types in the := row are not compared: a real target takes a real, a variable term takes
// a real or a variable term, and other left types pass with any right type.
bool types_fit(const BinaryRule& r, char t1, char t2) {
  if (r.op == ":=") {
    if (t1 == real) return t2 == real;
    if (t1 == variable_term) return t2 == real || t2 == variable_term;
    return true;
  }
  return t1 == r.left && t2 == r.right;
}

bool brackets(char rule, char c) { return rule == 'a' || rule == c; }
bool brackets(std::string_view rule, char c) {
  return rule == "a" || (rule != "n" && rule.find(c) != std::string_view::npos);
}

}  // namespace

// Joins the two topmost runs into the lower entry. For (a+b)*c with one-record tokens, l1 is 3, l2
// is 1 and a is 3: c moves from record 4 to 7, a+b from records 1 to 3 to records 2 to 4, the
// brackets go to 1 and 5 and the operator to 6, so the new length is 7.
void jqrwob(std::string_view op_in, bool /*dzfat*/, bool& isdvbz, bool /*useisk*/, bool /*useintvt*/,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQRWOB";
  using namespace jqstack;
  isdvbz = false;
  const FixedText<6> op(op_in);
  const BinaryRule* rule = nullptr;
  for (const BinaryRule& r : binary_rules)
    if (op == r.op) rule = &r;
  if (rule == nullptr) return stop(name, errmes, cat_text("E-UNEXPECTED OPERATION [2]:", op.view()));
  if (tpvtsk < 2 || tpopsk < 1) return stop(name, errmes, "E-TOO FEW VALUES ON STACK");
  const std::int32_t l1 = velsk(tpvtsk - 1), l2 = velsk(tpvtsk);
  const char t1 = top_type(tpvtsk - 1), t2 = top_type(tpvtsk);
  if (!types_fit(*rule, t1, t2)) {
    kq_output::kq_to_out('t', 0, "LV1=", std::to_string(l1), ", LV2=", std::to_string(l2));
    for (std::int32_t i = tpvesk - l1 - l2 + 1; i <= tpvesk; ++i)
      kq_output::kq_to_out('t', 0, "VESK(", std::to_string(i), ")=", quoted(vesk(i).trimmed()));
    kq_output::kq_to_out('t', 0, " JQRWOB. OP=", quoted(op.trimmed()));
    kq_output::kq_to_out('t', 0, " JQRWOB. VT1=", quoted(std::string_view(&t1, 1)), ", VT2=",
                         quoted(std::string_view(&t2, 1)));
    return stop(name, errmes, "E-Unexpected value types");
  }
  const std::int32_t n = oelsk(tpopsk);
  const char c1 = top_class(tpvtsk - 1), c2 = top_class(tpvtsk);
  if (!valid_class(c1) || !valid_class(c2)) return stop(name, errmes, "E-unexpected expression complexity");
  // The AND row writes no brackets, so an OR beneath it would read with the wrong binding.
  if (op == "AND" && (c1 == compound || c2 == compound)) return stop(name, errmes, "E-Unexpected EC for AND");
  if (l1 < 0 || l2 < 0) return stop(name, errmes, "E-LV error");

  const bool b1 = brackets(rule->bracket_left, c1);
  const bool b2 = brackets(rule->bracket_right, c2);
  // For c times (d times x) the text is c * d times x: the real factors are multiplied first and
  // the product's own operator still stands before the variable.
  const bool star = op == "SM" && c2 == product;  // one "*" token in place of the operator's records
  const std::int32_t m = star ? 1 : n;
  const std::int32_t a = (b1 ? 2 : 0) + m + (b2 ? 2 : 0);
  if (!rewriter_runs::vesk_room(tpvesk + a, errmes)) return;

  const std::int32_t s = tpvesk - l1 - l2 + 1;
  // The right run moves first, into free records; moving the left run first would overwrite its
  // beginning.
  rewriter_runs::move_up(s + l1, tpvesk, (b1 ? 2 : 0) + m + (b2 ? 1 : 0));
  if (b1) {
    rewriter_runs::move_up(s, s + l1 - 1, 1);
    if (!rewriter_runs::pack_operator(s, "(", errmes)) return;
    if (!rewriter_runs::pack_operator(s + l1 + 1, ")", errmes)) return;
  }
  const std::int32_t middle = s + l1 + (b1 ? 2 : 0);
  if (star) {
    if (!rewriter_runs::pack_operator(middle, "*", errmes)) return;
  } else {
    rewriter_runs::copy_operator_records(n, middle);
  }
  if (b2) {
    if (!rewriter_runs::pack_operator(middle + m, "(", errmes)) return;
    if (!rewriter_runs::pack_operator(tpvesk + a, ")", errmes)) return;
  }
  tpvesk += a;

  set_type(tpvtsk - 1, rule->result_type == 0 ? t1 : rule->result_type);
  set_class(tpvtsk - 1, rule->result_class);
  velsk(tpvtsk - 1) = l1 + l2 + a;
  tpvtsk -= 1;
  tpoesk -= n;
  tpopsk -= 1;
  if (velsk(tpvtsk) < 0) return stop(name, errmes, "E-New LV error");
}
