// The compiled submatrix as a row of a table and the row builder under its body: rows numbered
// over the equation's sets, mapped positions, the candidates of a row in body order with the keep
// test, the guards and the shock-column filter, and one hand-over of every row to the store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "lu/nz_entry.hpp"
#include "model/frames/arith.hpp"
#include "model/frames/kernel.hpp"
#include "model/iface/model_program.hpp"

namespace submatrix_frame {

// Equation indices and summation indices of one submatrix together.
inline constexpr int max_indices = 8;
inline constexpr int max_equation_indices = 4;
inline constexpr int max_coefficients = 15;  // the fifteen level shares of a nest's price rows

// One index: its name, its set and, where it stands for an element of a bigger set, the subset
// whose map gives the position there (0: none); the same as a formula's index.
using Index = arith::Index;

class RowBuilder;
// The entries of one row, appended in the body's order.
using Body = void (*)(RowBuilder& b);

// Order of the indices in a failure record: loops from the outermost inwards, then the summation
// indices; or the order the instance lists.
enum class FailureOrder : std::uint8_t { outermost_first, listed };

// One compiled submatrix routine.
struct Submatrix {
  std::int32_t number = 0;  // the routine s followed by five digits
  std::string_view equation;
  std::int32_t eqno = 0;
  std::int32_t igno = 0;  // the equation's statement number
  std::string_view variable;
  std::int32_t vcno = 0;
  std::int32_t neq = 0;   // indices[0, neq): the equation's indices, first fastest
  std::int32_t nsum = 0;  // indices[neq, neq + nsum): summation indices of the body
  std::array<Index, max_indices> indices{};
  // Per argument of the variable, the equation index (from 1) whose mapped position it takes, for
  // the default column; 0 past the last.
  std::array<std::int8_t, 4> var_args{};
  std::array<std::int32_t, max_coefficients> coefs{};  // coefficients the body reads; 0 past the last
  Body body = nullptr;     // none: one constant entry per row at the default column
  float constant = 0.0F;   // that constant (a constant zero is kept only with kzc)
  bool merged = false;     // candidates of one row on one column are summed into one entry
  FailureOrder failure_order = FailureOrder::outermost_first;
  std::array<std::int8_t, max_indices> listed{};  // FailureOrder::listed: index slots from 1
  // Loop nesting, outermost first, as equation indices from 1; all 0: the last index outermost.
  std::array<std::int8_t, max_equation_indices> nest{};
};

// The services a submatrix calls besides the store; tests put recorders in their place.
struct Services {
  void (*xqicpu1act)(std::string_view acttp, double& startcpuvalue, ErrorText& errmes);
  void (*xqcpu1act)(std::string_view acttp, double startcpuvalue, std::int32_t igno, std::int32_t vcno,
                    ErrorText& errmes);
  void (*kqaprw)(std::string_view prbln1, std::string_view prbln2, ErrorText& errmes);
  void (*kqaprw2)(bool calltgier, std::int32_t axtun, bool whilecompletingupdate, std::int32_t updatecsno,
                  std::string_view prbln1, std::string_view prbln2, ErrorText& errmes);
  void (*xqier)(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);
  void (*xqcsm2w)(bool doeq, std::int32_t axsun, std::int32_t kstepa, bool echo1, std::int32_t ewkun, bool kzc,
                  bool ndewk, bool svef, bool strhs, std::int32_t& strhnz, bool calcnewterr, std::int32_t delnewtvcno,
                  ErrorText& errmes);
};
Services real_services();
inline Services services = real_services();

// Stops the run with a program error when the numbers of s (equation, variable, sets, subset maps)
// lie outside the model tables that the run has read.
void check_numbers(const Submatrix& s);

// Where rows go instead of the store (tests record them).
class RowSink {
 public:
  virtual ~RowSink() = default;
  // As xqanz2w: takes ent[0, nz), icn[0, nz) of local row `row`, adds to smnz and rhsnz, sets nz to 0.
  virtual void take(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn,
                    std::int32_t nrowbf, std::int32_t ncolbf, std::int32_t& smnz, std::int32_t& rhsnz) = 0;
};
inline RowSink* row_sink = nullptr;  // null: the equations-matrix store

// The rows of one submatrix. Made by the frame once per call: it binds the store, the row buffer,
// the set sizes, the subset maps, the coefficients and the column statuses, then runs the rows.
class RowBuilder {
 public:
  RowBuilder(const Submatrix& s, model_program::EquationArgs& a, bool calcnewterrsubmatrix);
  RowBuilder(const RowBuilder&) = delete;
  RowBuilder& operator=(const RowBuilder&) = delete;

  // Every row of the equation, each handed over; a set of size 0 gives none.
  void run_rows();
  std::int32_t smnz() const { return smnz_; }
  std::int32_t rhsnz() const { return rhsnz_; }
  std::int32_t ier() const { return ier_; }

  // ---- for bodies ----
  const Submatrix& submatrix() const { return s_; }
  std::int32_t row() const { return row_; }
  // Index slot k (from 1): its position in its own set, and in the bigger set of its map.
  std::int32_t i(int k) const { return i_[k - 1]; }
  std::int32_t j(int k) const { return j_[k - 1]; }
  std::int32_t size(int k) const { return n_[k - 1]; }  // size of slot k's set (0 for none)
  // The k-th coefficient of the row as a view of rank R (0 for one element) over the current sizes
  // of its argument sets, bound when the builder was made; a coefficient of another rank or type
  // stops the run before anything is read.
  template <std::size_t R>
  kernel::View<const float, R> coef(int k) const {
    return kernel::View<const float, R>(c_[checked_slot(k, R, false)], extents<R>(k), coefficient_what);
  }
  template <std::size_t R>
  kernel::View<const std::int32_t, R> int_coef(int k) const {
    return kernel::View<const std::int32_t, R>(ic_[checked_slot(k, R, true)], extents<R>(k), coefficient_what);
  }
  // Position of element pos of subset `subset` in its bigger set. pos must be an element of the
  // subset's small set: one outside stops the run as kernel::map does (E-Element J outside subset K).
  std::int32_t map(std::int32_t subset, std::int32_t pos) const {
    if (static_cast<std::uint64_t>(subset - ssmpst_lo_) >= static_cast<std::uint64_t>(nssmpst_)) [[unlikely]]
      map_outside(subset);
    if (!kernel::in_small_set(subset, pos)) [[unlikely]]
      element_outside(subset, pos);
    const std::int64_t p = ssmpst_[subset - ssmpst_lo_] + pos - 1;
    if (p < 1 || p > ssmp_end_) map_outside(subset);
    return static_cast<std::int32_t>(ssmp_[p - ssmp_lo_]);
  }
  // Stops the run unless values 1 to n of the k-th coefficient (integer, rank 1) are elements of
  // the small set of subset `subset`: a coefficient read from the data that the body takes as
  // element numbers of the subset, checked before the first row.
  void check_element_numbers(int k, std::int32_t n, std::int32_t subset) const;
  // A summation index's current value; it is part of the failure record until the row ends.
  void sum_index(int slot, std::int32_t value) {
    i_[slot - 1] = value;
    active_[slot - 1] = true;
  }
  // The column of the variable's component at argument positions a1, a2, ... (first fastest).
  std::int32_t column(std::int32_t a1) const { return a1; }
  std::int32_t column(std::int32_t a1, std::int32_t a2) const { return a1 + vs_[0] * (a2 - 1); }
  std::int32_t column(std::int32_t a1, std::int32_t a2, std::int32_t a3) const {
    return a1 + vs_[0] * ((a2 - 1) + vs_[1] * (a3 - 1));
  }
  std::int32_t column(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4) const {
    return a1 + vs_[0] * ((a2 - 1) + vs_[1] * ((a3 - 1) + vs_[2] * (a4 - 1)));
  }
  // Stops the run with a fault of the routine's data (an E- text of at most 70 characters).
  [[noreturn]] void fail(const std::string& text) const;
  std::int32_t default_column() const {
    std::int32_t col = 1, stride = 1;
    for (int k = 0; k < nvar_; ++k) {
      col += (j_[column_slot_[k]] - 1) * stride;
      stride *= vs_[k];
    }
    return col;
  }

  // Candidates. A computed value is kept when it is not zero (a NaN is not zero) or with kzc.
  void add(std::int32_t col, float x) {
    substituted_ = false;
    if (x == 0.0F && !kzc_) return;
    keep(col, x);
  }
  // The value is a guarded quotient or power: after a failure it is 1.0 and skips the zero test.
  void add_guarded(std::int32_t col, float x) {
    const bool sub = substituted_;
    substituted_ = false;
    if (!sub && x == 0.0F && !kzc_) return;
    keep(col, x);
  }
  // A constant of the routine: a nonzero one is always kept, zero only with kzc.
  void add_constant(std::int32_t col, float x) {
    if (x == 0.0F && !kzc_) return;
    keep(col, x);
  }
  // A conditional entry: a failing condition gives the constant 0.
  void add_if(bool holds, std::int32_t col, float x) {
    if (holds)
      add(col, x);
    else
      add_constant(col, 0.0F);
  }

  // Guards, in double precision. A zero divisor (either sign; a NaN divides) records the first
  // failure and gives 1.0; so does an undefined power; LOGE of a value not above zero records and
  // calls the arithmetic-error report at once.
  double divide(std::int32_t divno, double num, double den) {
    if (arith::is_zero(den)) return divide_failed(divno, num, den);
    return num / den;
  }
  double power(std::int32_t powno, double base, double exponent);
  // A power the body found undefined: records the first failure with `code` and gives 1.0.
  double power_failed(std::int32_t powno, std::int32_t code, double base, double exponent);
  double loge(std::int32_t logeno, double x);

 private:
  void keep(std::int32_t col, float x) {
    if (static_cast<std::uint32_t>(col - 1) >= static_cast<std::uint32_t>(ncp_)) bad_column(col);
    if (fmrhsc_ && status_[colbf_ + col - 1] == 'x') return;
    if (merged_) return merge(col, x);
    append(col, x);
  }
  void append(std::int32_t col, float x) {
    if (nz_ == mco_) too_long();
    ent_[nz_] = x;
    icn_[nz_] = col;
    ++nz_;
  }
  void merge(std::int32_t col, float x);
  static constexpr std::string_view coefficient_what = "a coefficient of a submatrix";
  // Slot k - 1 when coefficient k is bound with rank `rank` and the type asked for; else the stop.
  std::size_t checked_slot(int k, std::size_t rank, bool integer) const {
    const auto u = static_cast<std::size_t>(k - 1);
    if (k < 1 || k > max_coefficients || crank_[u] != static_cast<std::int32_t>(rank) || cint_[u] != integer)
      [[unlikely]] kernel::storage_stop(coefficient_what);
    return u;
  }
  template <std::size_t R>
  std::array<std::int64_t, R> extents(int k) const {
    std::array<std::int64_t, R> e{};
    for (std::size_t d = 0; d < R; ++d) e[d] = cext_[static_cast<std::size_t>(k - 1)][d];
    return e;
  }
  [[noreturn]] void too_long() const;
  [[noreturn]] void bad_column(std::int32_t col) const;
  [[noreturn]] void map_outside(std::int32_t subset) const;
  [[noreturn]] void element_outside(std::int32_t subset, std::int64_t pos) const;
  double divide_failed(std::int32_t divno, double num, double den);
  // Records the first failure: its code, the counter field, the operands and the active indices.
  void record(std::int32_t code, std::int32_t& counter, std::int32_t number, double v1, double v2, bool two);
  void end_row() {
    if (sink_)
      sink_->take(nz_, row_, ent_, icn_, rowbf_, colbf_, smnz_, rhsnz_);
    else
      entry_.row(nz_, row_, ent_, icn_, rowbf_, colbf_, *eqnz_, smnz_, rhsnz_, a_.strhnz, calcnewterr_, a_.errmes);
  }

  const Submatrix& s_;
  model_program::EquationArgs& a_;
  RowEntry entry_;
  RowSink* sink_;
  std::int32_t* eqnz_;  // the store's running total
  bool calcnewterr_;
  float* ent_;
  std::int32_t* icn_;
  std::int32_t mco_;
  std::int32_t* adr_ = nullptr;
  std::int32_t* lrw_ = nullptr;
  std::int32_t ncp_ = 0;
  bool kzc_, fmrhsc_, merged_;
  const char* status_ = nullptr;  // shenv(., 1)
  std::int32_t rowbf_, colbf_;
  std::int32_t smnz_ = 0, rhsnz_ = 0, nz_ = 0, row_ = 0, ier_ = 0;
  bool substituted_ = false;
  std::array<std::int32_t, max_indices> i_{}, n_{};
  std::array<std::int32_t, max_indices + 1> j_{};  // j_[max_indices] is 1: an argument without an index
  std::array<std::int32_t, 4> column_slot_{};      // the slot of j_ each argument of the variable takes
  std::array<bool, max_indices> active_{};
  std::array<const std::int64_t*, max_indices> map_{};  // map of slot k: element 1 at [0]
  // The subset maps' starts and the maps, as map() reads them: element i of each at [i - lo].
  const std::int64_t* ssmpst_ = nullptr;
  std::int64_t ssmpst_lo_ = 1;
  std::int64_t nssmpst_ = 0;
  const std::int64_t* ssmp_ = nullptr;
  std::int64_t ssmp_lo_ = 1;
  std::int64_t ssmp_end_ = 0;  // the last position a map may reach
  std::array<const float*, max_coefficients> c_{};
  std::array<const std::int32_t*, max_coefficients> ic_{};
  std::array<std::int32_t, max_coefficients> crank_{};  // a coefficient's number of arguments; -1 none
  std::array<bool, max_coefficients> cint_{};
  std::array<std::array<std::int64_t, kernel::max_rank>, max_coefficients> cext_{};  // its sets' sizes
  std::array<std::int32_t, 4> vs_{};  // sizes of the variable's argument sets
  std::int32_t nvar_ = 0;
};

}  // namespace submatrix_frame
