// The pivot search and sparse elimination shared by the fixed-space and resumable block analyses.
#pragma once

#include <cstdint>

#include "lu/ma50_record.hpp"

// The arrays of one call of the block analyse (all owned by the caller).
struct Ma50aArrays {
  std::int32_t m = 0, n = 0, ne = 0, la = 0;
  F1 a;        // la, column file values
  I1 irn;      // la, column file row indices (0: free)
  I1 jcn;      // la, row file column indices (0: free)
  I1 iq;       // n, column starts; out: column in each position
  CF1 cntl;    // 4
  CI1 icntl;   // 7
  I1 ip;       // m, row starts; out: position of each row
  I1 jfirst;   // m, first column of each count
  I1 lenr;     // m, row lengths
  I1 lastr;    // m, previous row of the same count
  I1 nextr;    // m, next row of the same count (the given row order under ICNTL(7) = 2)
  I1 iw;       // m, row marks
  I1 ifirst;   // n, first row of each count (the given column sequence under ICNTL(7) = 2)
  I1 lenc;     // n, column lengths
  I1 lastc;    // n, previous column of the same count
  I1 nextc;    // n, next column of the same count
  I1 info;     // 7
  float* rinfo = nullptr;
};

// The state of one analyse: every variable that a suspended step needs to go on. The two forms differ only in
// what happens when a file runs out of room (the virtual shortage) and in the dense-switch limit.
class Ma50aEngine {
 public:
  enum class Status { done, failed, suspended };
  enum class Kind { column = 1, row = 2 };

  explicit Ma50aEngine(const Ma50aArrays& arrays) : x(arrays) {}
  virtual ~Ma50aEngine() = default;

  // A fresh analyse: checks and input preparation, then the pivot steps. np receives the sparse steps.
  Status start(std::int32_t& np);
  // Resumes a suspended step of the given kind (the variables having been loaded), then the pivot steps.
  Status resume(Kind kind, std::int32_t& np);

  // ---- the variables (names as the analyse uses them) ----
  std::int32_t dispc = 0, dispr = 0;
  std::int32_t eye = 0;     // offset in the pivot row of the column being updated
  std::int32_t i = 0;       // row being extended
  std::int32_t ifill = 0;   // fill-ins still to place in column j
  std::int32_t ii = 0;      // offset in the pivot column of the row being examined for fill-in
  std::int32_t ipiv = 0, jpiv = 0;
  std::int32_t j = 0;       // column being extended
  std::int32_t jlast = 0;
  std::int32_t lenpiv = 0;  // entries of the pivot row other than the pivot
  std::int32_t lenpc = 0;   // entries of the pivot column
  std::int32_t lp = 0, mp = 0;
  std::int32_t minc = 1, mord = 0, msrch = 0;
  std::int32_t nc = 0, nr = 0;
  std::int32_t ndrop = 0;
  std::int64_t nefact = 0;
  std::int32_t nered = 0;
  std::int32_t nord = 0, nord1 = 0;
  std::int32_t nullc = 0, nulli = 0, nullj = 0;
  std::int32_t pivot = 1;
  std::int64_t minlanew = 0;
  std::int32_t dispcwas = 0;
  float amult = 0.0F, anew = 0.0F, cpiv = 0.0F, pivrat = 0.0F, u = 0.0F;

 protected:
  // Space ran out for a column (needed = DISPC + LENC(J) + IFILL) or a row (needed = DISPR + LENR(I)). Returns
  // true when room has been made (the search is then repeated); false ends the analyse with status set.
  virtual bool shortage(Kind kind, std::int64_t needed) = 0;
  // A list is about to be moved to the end of its file.
  virtual void at_end(Kind, std::int64_t) {}
  // Whether the dense switch may happen with nr rows left.
  virtual bool dense_allowed(std::int32_t) { return true; }
  // A column taken from a count list was already placed.
  virtual void placed_in_list() {}
  // No pivot was found: the warning written.
  virtual void no_pivot_message();
  // A pivot step begins.
  virtual void step_begin() {}

  // Compresses the column file (values and indices) or the row file.
  void compress(Kind kind);
  // Room for IFILL more entries of column j / one more entry of row i, without compressing.
  bool try_column_room();
  bool try_row_room();
  // The analyse fails with INFO(1) = -3 (message on LP as the fixed-space analyse gives it).
  void fail_length(std::int64_t needed);

  // The finishing steps are done.
  virtual void finished() {}

  Ma50aArrays x;
  Status status = Status::done;

 private:
  enum class Stage { update, column_room, fill };
  enum class Choice { found, none, error };
  Status steps(Stage stage, bool row_pending, std::int32_t& np, bool resumed);
  Choice choose_pivot();
  bool search_markowitz();  // false: no pivot found
  void begin_elimination();
  bool eliminate_columns(Stage stage, bool row_pending);  // false: stopped (failed or suspended)
  void end_step();
  void finish(std::int32_t& np);
  void place_empty_column(std::int32_t col);
  void check_jlast_switch();
  float column_max(std::int32_t col);
  void remove_from_row(std::int32_t row, std::int32_t col);
  void column_list_remove(std::int32_t col);
  void column_list_add(std::int32_t col);
  void row_list_remove(std::int32_t row);
  void row_list_add(std::int32_t row);
  bool take_row_room();  // places column j in row i, finding room (false: stopped)

 protected:
  void track_need(std::int64_t need);  // INFO(3) rises to need (saturating)
};
