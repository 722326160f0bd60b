// The own sparse LU beside the sparse solvers found on the system (KLU, UMFPACK, SuperLU, MUMPS) on a generated
// system shaped like the model's LHS: analyse, factorise, refactorise on the next pass, solve of four right-hand
// sides (the total and three subtotals), with the fill and the scaled residual, and a closing table of ratios.
//
// Options (before the Google Benchmark ones): --rows=N (default 300000), --seed=S, --entries-per-row=E,
// --threads=N|all (default 1: every solver and the BLAS on one thread), --solver-limit=S (seconds a solver may
// take, default 900), --store=F (the own LU's store as F entries per entry of A; default: the least it needs),
// --matrix=FILE (run on a Matrix Market file, coordinate real general, instead of the generated system),
// --save-matrix=FILE (write the first pass's matrix to a Matrix Market file before the run), --check
// (exit status 1 when a residual is over its bound or the generator misbehaves). A value that is not a number of
// its range, or an option that is neither these nor Google Benchmark's (--benchmark_..., --v=, --help), stops the
// program with one "E-..." line and exit status 2.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "bench/bench_support.hpp"
#include "bench/lu_model_matrix.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/matrix_market.hpp"
#include "lu/xqmnz.hpp"

#ifdef FENMOR_HAVE_KLU
#include <klu.h>
#endif
#ifdef FENMOR_HAVE_UMFPACK
#include <umfpack.h>
#endif
#ifdef FENMOR_HAVE_SUPERLU
#include <slu_sdefs.h>
#endif
#ifdef FENMOR_HAVE_MUMPS
#include <mpi.h>
#include <smumps_c.h>
#endif

namespace {

using lu_model_matrix::Matrix;
constexpr int kRhs = 4;  // the total and three subtotal columns

// The process's resident set and its peak since the last reset, in MB (Linux /proc; 0 where not available).
double status_mb(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return 0.0;
  char line[256];
  double kb = 0.0;
  const std::size_t len = std::strlen(key);
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, key, len) == 0 && line[len] == ':') kb = std::atof(line + len + 1);
  std::fclose(f);
  return kb / 1024.0;
}
double rss_mb() { return status_mb("VmRSS"); }
double peak_mb() { return status_mb("VmHWM"); }
// Sets the peak back to the resident set now.
void reset_peak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
// Runs f and returns its wall-clock seconds.
double timed(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return seconds_since(t0);
}

// The three matrices with their right-hand sides: b = A x for seeded x, rounded to single precision.
struct Problem {
  Matrix first, next, changed;
  std::vector<float> b_first, b_next, b_changed;  // n by kRhs, by columns
};

std::vector<float> rhs_for(const Matrix& a, std::uint64_t seed) {
  std::vector<double> x(static_cast<std::size_t>(a.n) * kRhs), b(x.size(), 0.0);
  std::uint64_t s = seed;
  for (double& v : x) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    v = static_cast<double>(s >> 11) * 0x1.0p-52 - 1.0;
  }
  for (int c = 0; c < kRhs; ++c) {
    const std::size_t off = static_cast<std::size_t>(c) * a.n;
    for (const auto& t : a.entries) b[off + t.row - 1] += t.value * x[off + t.col - 1];
  }
  return std::vector<float>(b.begin(), b.end());
}

// The errors of a solution, the worst over the columns: the scaled residual ||A x - b||inf / (||A||inf ||x||inf)
// and the componentwise backward error max_i |b - A x|_i / (|A| |x| + |b|)_i, in double.
struct Errors {
  double residual = 0, backward = 0;
};
Errors errors_of(const Matrix& a, const std::vector<double>& x, const std::vector<float>& b) {
  std::vector<double> rowsum(a.n, 0.0);
  for (const auto& t : a.entries) rowsum[t.row - 1] += std::fabs(t.value);
  const double anorm = *std::max_element(rowsum.begin(), rowsum.end());
  auto finite = [](double v) { return std::isfinite(v) ? v : HUGE_VAL; };
  Errors worst;
  std::vector<double> r(a.n), scale(a.n);
  for (int c = 0; c < kRhs; ++c) {
    const std::size_t off = static_cast<std::size_t>(c) * a.n;
    for (std::int32_t i = 0; i < a.n; ++i) {
      r[i] = -static_cast<double>(b[off + i]);
      scale[i] = std::fabs(static_cast<double>(b[off + i]));
    }
    double xnorm = 0.0;
    for (std::int32_t i = 0; i < a.n; ++i) xnorm = std::max(xnorm, std::fabs(x[off + i]));
    for (const auto& t : a.entries) {
      r[t.row - 1] += t.value * x[off + t.col - 1];
      scale[t.row - 1] += std::fabs(t.value * x[off + t.col - 1]);
    }
    double rn = 0.0;
    for (std::int32_t i = 0; i < a.n; ++i) {
      const double ri = finite(std::fabs(r[i]));
      rn = std::max(rn, ri);
      if (ri > 0.0) worst.backward = std::max(worst.backward, scale[i] > 0.0 ? finite(ri / scale[i]) : HUGE_VAL);
    }
    worst.residual = std::max(worst.residual, finite(rn / (anorm * std::max(xnorm, 1e-300))));
  }
  return worst;
}

// One solver's figures.
struct Figures {
  std::string name, precision;
  double analyse = 0, factor = 0, refactor = 0, solve = 0, changed = 0;  // seconds
  double refactor_analyse = 0, refactor_factor = 0;  // the own LU's next pass: its analyse and its factorize
  double fill = 0;      // factor entries / entries of A
  double residual = 0;  // the worst scaled residual of every solve
  double backward = 0;  // the worst componentwise backward error of every solve
  double bound = 0;     // the residual bound of its precision
  double memory = 0;    // MB: the peak resident set of its process above the one it started with (the problem)
  std::int64_t redo_store = 0;  // the own LU's store grew to this: the case is redone
  std::string note;
  bool ran = false;
  double total() const { return analyse + factor + refactor + solve; }
};

// Figures of a solver in the precision given ("single" or "double"), with that precision's residual bound.
Figures named(const char* name, const char* precision) {
  Figures f;
  f.name = name;
  f.precision = precision;
  f.bound = std::strcmp(precision, "single") == 0 ? 1e-4 : 1e-10;
  return f;
}

// Keeps the worse errors.
void record(Figures& f, const Errors& e) {
  f.residual = std::max(f.residual, e.residual);
  f.backward = std::max(f.backward, e.backward);
}

// The columns by compressed columns, with the entry each position came from (the next pass keeps the order).
struct Csc {
  std::vector<std::int32_t> p, i, from;
  template <typename T>
  std::vector<T> values(const Matrix& a) const {
    std::vector<T> v(from.size());
    for (std::size_t k = 0; k < from.size(); ++k) v[k] = static_cast<T>(a.entries[from[k]].value);
    return v;
  }
};
[[maybe_unused]] Csc csc_of(const Matrix& a) {  // unused when no comparator is found
  Csc c;
  c.p.assign(a.n + 1, 0);
  for (const auto& t : a.entries) ++c.p[t.col];
  std::partial_sum(c.p.begin(), c.p.end(), c.p.begin());
  std::vector<std::int32_t> next(c.p.begin(), c.p.end() - 1);
  c.i.resize(a.entries.size());
  c.from.resize(a.entries.size());
  for (std::size_t k = 0; k < a.entries.size(); ++k) {
    const auto& t = a.entries[k];
    const std::int32_t at = next[t.col - 1]++;
    c.i[at] = t.row - 1;
    c.from[at] = static_cast<std::int32_t>(k);
  }
  return c;
}

template <typename T>
std::vector<double> widened(const std::vector<T>& x) {
  return std::vector<double>(x.begin(), x.end());
}

// ---- the own LU: analyse, the growable factorize on the store, the solve ----

// Keeps the last of the LU's terminal lines while it runs, to show them when it stops.
class QuietConsole final : public console::Console {
 public:
  std::vector<std::string> last;
  void terminal_line(std::string_view line) override { keep(line); }
  void stdout_write(std::string_view text) override { keep(text); }
  void stderr_write(std::string_view text) override { keep(text); }
  bool stdin_line(std::string&) override { return false; }

 private:
  void keep(std::string_view text) {
    last.emplace_back(text);
    if (last.size() > 12) last.erase(last.begin());
  }
};

template <typename T>
FArrayView<T, 1> view(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}
template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

struct OwnRun {
  Figures main, job2;         // refactorised by a reanalysis with reuse and JOB 1; by JOB 2
  std::int64_t grown_to = 0;  // nonzero: the store outgrew its size, the case must be redone
  std::int64_t least = 0;     // the least store of every analyse and factorize (INFO(3), INFO(4))
  std::string failure;
};

class OwnLu {
 public:
  // len: the store's values and rows; col_len: its columns (which the factorize does not grow).
  OwnLu(std::int64_t len, std::int64_t col_len) : len_(len), col_len_(col_len) {}

  OwnRun run(const Problem& p) {
    OwnRun out;
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    const std::int32_t n = p.first.n;
    cntl_.assign(5, 0.0F);
    icntl_.assign(9, 0);
    ma48i(view(cntl_), view(icntl_));
    Figures& f = out.main;
    f = named("own LU", "single");
    auto fail = [&](const char* what) {
      out.failure = std::string(what) + " INFO(1) = " + std::to_string(info_[0]);
      return out;
    };
    // First pass.
    watched("load", [&] { load(p.first); });
    watched("analyse", [&] {
      clear_for_analyse(n);
      f.analyse = timed([&] { analyse(p.first); });
    });
    mix_keep();
    if (info_[0] == -3) return grow(out);
    if (info_[0] < 0) return fail("analyse");
    grown(out);
    const std::int32_t analyse_needs = info_[3];
    watched("factorize", [&] { f.factor = timed([&] { factorize(n, p.first, 1); }); });
    const std::int32_t factorize_needs = info_[3];
    grown(out);
    if (info_[0] < 0) return fail("factorize");
    f.fill = static_cast<double>(static_cast<std::int64_t>(xqma48b1.totnzludiag) + xqma48a2.totnztriangblocks +
                                 xqma48a2.totnzoffdiagonal) /
             static_cast<double>(p.first.entries.size());
    std::vector<double> x;
    watched("solve", [&] { f.solve = timed([&] { x = solve(n, p.b_first, 2); }); });
    mix(x);
    record(f, errors_of(p.first, x, p.b_first));
    const double estimate = timed([&] { x = solve(n, p.b_first, 4); });
    mix(x);
    // The next pass by JOB 2: the previous pivot sequence on the new values.
    for (std::size_t k = 0; k < p.next.entries.size(); ++k)
      xqmnz::eqcoef(static_cast<std::int64_t>(k) + 1) = static_cast<float>(p.next.entries[k].value);
    const double job2_s = timed([&] { factorize(n, p.next, 2); });
    grown(out);
    Errors job2_errors{HUGE_VAL, HUGE_VAL};
    if (info_[0] >= 0) job2_errors = errors_of(p.next, mix(solve(n, p.b_next, 2)), p.b_next);
    // The next pass as the program does it: reanalysed with the kept structure and pivots, then JOB 1.
    watched("reload", [&] { load(p.next); });
    watched("next pass", [&] {
      clear_for_analyse(n);
      f.refactor_analyse = timed([&] { analyse(p.next); });
      mix_keep();
      if (info_[0] >= 0) f.refactor_factor = timed([&] { factorize(n, p.next, 1); });
      f.refactor = f.refactor_analyse + f.refactor_factor;
    });
    if (info_[0] == -3) return grow(out);
    grown(out);
    if (info_[0] < 0) return fail("refactorize");
    record(f, errors_of(p.next, mix(solve(n, p.b_next, 2)), p.b_next));
    // The variant with entries below the block diagonal: the reuse fails and the structure is recomputed.
    load(p.changed);
    clear_for_analyse(n);
    f.changed = timed([&] { analyse(p.changed); });
    mix_keep();
    if (info_[0] >= 0) f.changed += timed([&] { factorize(n, p.changed, 1); });
    if (info_[0] == -3) return grow(out);
    grown(out);
    if (info_[0] < 0) return fail("new entries");
    if (out.grown_to != 0) return out;
    record(f, errors_of(p.changed, mix(solve(n, p.b_changed, 2)), p.b_changed));
    char note[256];
    std::snprintf(note, sizeof note,
                  "JOB 4 solve %.3g s, store %lld and %lld columns (%.1f MB; least for the analyse %d, the "
                  "factorize %d), digest %016llx",
                  estimate, static_cast<long long>(len_), static_cast<long long>(col_len_),
                  static_cast<double>(8 * len_ + 4 * col_len_) / kMb, analyse_needs, factorize_needs,
                  static_cast<unsigned long long>(digest_));
    f.note = note + memory_;
    f.ran = true;
    Figures& g = out.job2;
    g = f;
    g.name = "own LU JOB 2";
    g.refactor = job2_s;
    g.refactor_analyse = 0;
    g.refactor_factor = job2_s;
    record(g, job2_errors);
    g.note = "refactorise by JOB 2";
    return out;
  }

  std::int64_t len() const { return len_; }

 private:
  static constexpr double kMb = 1024.0 * 1024.0;
  // Runs step and notes its peak resident set above the one it started with, and what it leaves (MB).
  template <typename Step>
  void watched(const char* name, Step&& step) {
    reset_peak();
    const double start = rss_mb();
    step();
    char part[96];
    std::snprintf(part, sizeof part, "; %s +%.1f peak +%.1f", name, rss_mb() - start, peak_mb() - start);
    memory_ += part;
  }

  void load(const Matrix& a) {
    ErrorText e;
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", static_cast<std::int32_t>(len_), static_cast<std::int32_t>(len_),
                   static_cast<std::int32_t>(col_len_), e);
    for (std::size_t k = 0; k < a.entries.size(); ++k) {
      const auto kk = static_cast<std::int64_t>(k) + 1;
      xqmnz::eqcoef(kk) = static_cast<float>(a.entries[k].value);
      xqmnz::eqrow(kk) = a.entries[k].row;
      xqmnz::eqcol(kk) = a.entries[k].col;
    }
  }
  std::int32_t la() const {
    return static_cast<std::int32_t>(std::min(xqmnz::eqrow.size(), xqmnz::eqcoef.size()));
  }
  // KEEP cleared before each analyse, outside its time: the program's driver hands the analyse its KEEP as the
  // last one left it; cleared, every word the digest reads is the analyse's own.
  void clear_for_analyse(std::int32_t n) {
    keep_.assign(static_cast<std::size_t>(n) * 9 + 2, 0);
    info_.assign(12, 0);
    lindepj_.deallocate();
  }
  void analyse(const Matrix& a) {
    const std::int32_t n = a.n;
    float rinfo = 0.0F;
    ma48mod::ma48a_clean(n, n, static_cast<std::int32_t>(a.entries.size()), 1, la(), xqmnz::eqcoef.view(),
                         xqmnz::eqrow.view(), xqmnz::eqcol.view(), view(keep_), cview(cntl_), cview(icntl_),
                         view(info_), rinfo, lindepj_);
  }
  // The factorize's work arrays are held from pass to pass, as the program's driver holds its own: made (zeroed) at
  // the first factorize, which so touches their memory first, and handed to every later one as the last one left
  // them, so that a later pass's time holds no allocation or clearing the program's does not make.
  void factorize(std::int32_t n, const Matrix& a, std::int32_t job) {
    std::vector<float> c = cntl_;
    c[1] = 0.0F;  // the analysed pivots are kept
    factor_w_.resize(static_cast<std::size_t>(n));
    factor_iw_.resize(4 * static_cast<std::size_t>(n));
    float rinfo = 0.0F;
    ErrorText errmes;
    ma48bg(n, n, static_cast<std::int32_t>(a.entries.size()), job, lu_const(xqmnz::eqcol.view()), view(keep_),
           cview(c), cview(icntl_), view(factor_w_), view(factor_iw_), view(info_), rinfo, xqdebg::mmdebg,
           lu_const(xqdebg::debg_view()), errmes);
  }
  std::vector<double> solve(std::int32_t n, const std::vector<float>& b, std::int32_t job) {
    std::vector<double> x(b.size());
    std::vector<float> rhs(n), xs(n), error(3), w(6 * static_cast<std::size_t>(n));
    std::vector<std::int32_t> iw(n), sinfo(12, 0);
    for (int c = 0; c < kRhs; ++c) {
      const std::size_t off = static_cast<std::size_t>(c) * n;
      std::copy(b.begin() + off, b.begin() + off + n, rhs.begin());
      ma48c(n, n, false, job, la(), lu_const(xqmnz::eqcoef.view()), lu_const(xqmnz::eqrow.view()), cview(keep_),
            cview(cntl_), cview(icntl_), view(rhs), view(xs), view(error), view(w), view(iw), view(sinfo));
      std::copy(xs.begin(), xs.end(), x.begin() + off);
    }
    return x;
  }
  // A digest (FNV-1a) of every analysis's structure and every solution, to show two builds give the same answers bit
  // for bit. It is taken outside the timed steps (a byte at a time it takes some 20 ms at 400,000 rows).
  void mix(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < bytes; ++k) digest_ = (digest_ ^ p[k]) * 0x100000001B3ULL;
  }
  void mix_keep() { mix(keep_.data(), keep_.size() * sizeof(std::int32_t)); }
  const std::vector<double>& mix(const std::vector<double>& x) {
    mix(x.data(), x.size() * sizeof(double));
    return x;
  }
  // Notes the least store of the last analyse or factorize and whether the store grew; a grown store stays for the
  // rest of the run (whose figures are then dropped: the case is redone at its final store).
  void grown(OwnRun& out) {
    if (info_[0] >= 0) out.least = std::max<std::int64_t>({out.least, info_[2], info_[3]});
    const std::int64_t now = std::min(xqmnz::eqrow.size(), xqmnz::eqcoef.size());
    if (now > len_) {
      out.grown_to = now;
      len_ = now;
    }
  }
  OwnRun& grow(OwnRun& out) {
    out.grown_to = 2 * len_;
    return out;
  }

  std::int64_t len_, col_len_;
  std::uint64_t digest_ = 0xCBF29CE484222325ULL;
  std::string memory_;  // what each step left resident and its peak
  std::vector<float> cntl_;
  std::vector<std::int32_t> icntl_, keep_, info_;
  FArray<std::int32_t, 1> lindepj_;
  std::vector<float> factor_w_;           // the factorize's work arrays, held (see factorize)
  std::vector<std::int32_t> factor_iw_;
};

// The own LU's store: 0 sizes it by the LU's own need (2 NE + N entries, as the program starts; when the factorize
// grows it, the case is redone with the values and rows at the least store the analyses and factorizations
// reported and the columns at NE, which is all the LU reads of them), else this many entries per entry of A.
double own_store_per_entry = 0;
std::int64_t own_store_len = 0, own_store_cols = 0;  // the store of the next run (set before its process starts)

std::vector<Figures> run_own(const Problem& p) {
  QuietConsole quiet;
  OwnRun r;
  try {
    console::ScopedConsole scoped(quiet);
    r = OwnLu(own_store_len, own_store_cols).run(p);
  } catch (const RunEnd& end) {
    r.failure = "stopped with status " + std::to_string(end.status);
    for (const auto& line : quiet.last) std::fprintf(stderr, "own LU: %s\n", line.c_str());
  }
  if (r.grown_to != 0 || !r.failure.empty()) {
    Figures f;
    f.name = "own LU";
    f.note = r.failure;
    // Redone at the least store the LU reported (at the grown one when that was not more than the store it had).
    if (r.grown_to != 0)
      f.redo_store = own_store_per_entry > 0 ? r.grown_to + r.grown_to / 8
                     : r.least > own_store_len ? r.least
                                               : r.grown_to;
    return {f};
  }
  return {r.main, r.job2};
}

std::vector<Figures> isolated(const char* name, const Problem& p, std::vector<Figures> (*run)(const Problem&));

// The own LU in a process of its own for each store size: a case whose store grew is redone at the grown size in a
// fresh process, so that the figures (memory included) are those of a run at its final store.
std::vector<Figures> own_isolated(const Problem& p) {
  const auto ne = static_cast<std::int64_t>(p.changed.entries.size());
  own_store_len = own_store_per_entry > 0 ? std::max<std::int64_t>(std::llround(own_store_per_entry * ne), 50000)
                                          : 2 * ne + p.changed.n;
  own_store_cols = own_store_len;
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<Figures> fs = isolated("own LU", p, run_own);
    if (fs.size() != 1 || fs.front().redo_store == 0) return fs;
    const std::int64_t grown = fs.front().redo_store;
    std::fprintf(stderr, "own LU: the store grew from %lld to %lld entries; the case is redone\n",
                 static_cast<long long>(own_store_len), static_cast<long long>(grown));
    own_store_len = grown;
    own_store_cols = own_store_per_entry > 0 ? grown : ne;
  }
  return {};
}

// ---- KLU and UMFPACK (double) ----

#ifdef FENMOR_HAVE_KLU
Figures run_klu(const Problem& p) {
  Figures f = named("KLU", "double");
  const std::int32_t n = p.first.n;
  klu_common common;
  klu_defaults(&common);
  const Csc c = csc_of(p.first);
  std::vector<double> ax = c.values<double>(p.first);
  klu_symbolic* sym = nullptr;
  klu_numeric* num = nullptr;
  f.analyse = timed([&] { sym = klu_analyze(n, const_cast<int*>(c.p.data()), const_cast<int*>(c.i.data()), &common); });
  f.factor = timed([&] { num = klu_factor(const_cast<int*>(c.p.data()), const_cast<int*>(c.i.data()), ax.data(), sym, &common); });
  if (sym == nullptr || num == nullptr) {
    f.note = "failed, status " + std::to_string(common.status);
    return f;
  }
  f.fill = (static_cast<double>(num->lnz) + num->unz - n + num->nzoff) / static_cast<double>(ax.size());
  auto solve = [&](const std::vector<float>& b) {
    std::vector<double> x = widened(b);
    klu_solve(sym, num, n, kRhs, x.data(), &common);
    return x;
  };
  std::vector<double> x;
  f.solve = timed([&] { x = solve(p.b_first); });
  record(f, errors_of(p.first, x, p.b_first));
  std::vector<double> ax2 = c.values<double>(p.next);
  f.refactor = timed([&] { klu_refactor(const_cast<int*>(c.p.data()), const_cast<int*>(c.i.data()), ax2.data(), sym, num, &common); });
  record(f, errors_of(p.next, solve(p.b_next), p.b_next));
  klu_free_numeric(&num, &common);
  klu_free_symbolic(&sym, &common);
  const Csc v = csc_of(p.changed);
  std::vector<double> av = v.values<double>(p.changed);
  f.changed = timed([&] {
    sym = klu_analyze(n, const_cast<int*>(v.p.data()), const_cast<int*>(v.i.data()), &common);
    num = klu_factor(const_cast<int*>(v.p.data()), const_cast<int*>(v.i.data()), av.data(), sym, &common);
  });
  record(f, errors_of(p.changed, solve(p.b_changed), p.b_changed));
  klu_free_numeric(&num, &common);
  klu_free_symbolic(&sym, &common);
  f.ran = true;
  return f;
}
#endif

#ifdef FENMOR_HAVE_UMFPACK
Figures run_umfpack(const Problem& p) {
  Figures f = named("UMFPACK", "double");
  const std::int32_t n = p.first.n;
  double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
  umfpack_di_defaults(control);
  const Csc c = csc_of(p.first);
  std::vector<double> ax = c.values<double>(p.first);
  void* sym = nullptr;
  void* num = nullptr;
  int status = 0;
  f.analyse = timed([&] { status = umfpack_di_symbolic(n, n, c.p.data(), c.i.data(), ax.data(), &sym, control, info); });
  if (status == UMFPACK_OK)
    f.factor = timed([&] { status = umfpack_di_numeric(c.p.data(), c.i.data(), ax.data(), sym, &num, control, info); });
  if (status != UMFPACK_OK) {
    f.note = "failed, status " + std::to_string(status);
    return f;
  }
  auto fill_of = [&](void* numeric, double entries) {
    int lnz = 0, unz = 0, nr = 0, nc = 0, nzud = 0;
    umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, numeric);
    return (static_cast<double>(lnz) + unz - n) / entries;
  };
  f.fill = fill_of(num, static_cast<double>(ax.size()));
  auto solve = [&](const Csc& cc, const std::vector<double>& vals, const std::vector<float>& b) {
    std::vector<double> x(b.size()), bb = widened(b);
    for (int k = 0; k < kRhs; ++k) {
      const std::size_t off = static_cast<std::size_t>(k) * n;
      umfpack_di_solve(UMFPACK_A, cc.p.data(), cc.i.data(), vals.data(), x.data() + off, bb.data() + off, num,
                       control, info);
    }
    return x;
  };
  std::vector<double> x;
  f.solve = timed([&] { x = solve(c, ax, p.b_first); });
  record(f, errors_of(p.first, x, p.b_first));
  std::vector<double> ax2 = c.values<double>(p.next);
  f.refactor = timed([&] {
    umfpack_di_free_numeric(&num);
    umfpack_di_numeric(c.p.data(), c.i.data(), ax2.data(), sym, &num, control, info);
  });
  record(f, errors_of(p.next, solve(c, ax2, p.b_next), p.b_next));
  umfpack_di_free_numeric(&num);
  umfpack_di_free_symbolic(&sym);
  const Csc v = csc_of(p.changed);
  std::vector<double> av = v.values<double>(p.changed);
  f.changed = timed([&] {
    umfpack_di_symbolic(n, n, v.p.data(), v.i.data(), av.data(), &sym, control, info);
    umfpack_di_numeric(v.p.data(), v.i.data(), av.data(), sym, &num, control, info);
  });
  record(f, errors_of(p.changed, solve(v, av, p.b_changed), p.b_changed));
  umfpack_di_free_numeric(&num);
  umfpack_di_free_symbolic(&sym);
  f.ran = true;
  return f;
}
#endif

// ---- SuperLU, the single-precision expert driver ----

#ifdef FENMOR_HAVE_SUPERLU
Figures run_superlu(const Problem& p) {
  Figures f = named("SuperLU", "single");
  const int n = p.first.n;
  superlu_options_t options;
  set_default_options(&options);
  options.PrintStat = NO;
  SuperLUStat_t stat;
  StatInit(&stat);
  std::vector<int> perm_c(n), perm_r(n), etree(n);
  std::vector<float> r(n), cscale(n), ferr(kRhs), berr(kRhs);
  char equed[2] = "N";
  SuperMatrix l{}, u{};
  GlobalLU_t glu{};
  mem_usage_t mem{};
  float rpg = 0, rcond = 0;
  int info = 0;
  // The matrix (its values copied: equilibration scales them in place) and the right-hand sides.
  struct Sys {
    Csc c;
    std::vector<float> a;
    SuperMatrix m{};
  };
  auto make = [&](const Matrix& mat, const Csc* pattern) {
    Sys s;
    s.c = pattern != nullptr ? *pattern : csc_of(mat);
    s.a = s.c.values<float>(mat);
    sCreate_CompCol_Matrix(&s.m, n, n, static_cast<int>(s.a.size()), s.a.data(), s.c.i.data(), s.c.p.data(), SLU_NC,
                           SLU_S, SLU_GE);
    return s;
  };
  auto driver = [&](Sys& s, std::vector<float>& b, std::vector<float>& x, int nrhs) {
    SuperMatrix bm{}, xm{};
    sCreate_Dense_Matrix(&bm, n, nrhs, b.data(), n, SLU_DN, SLU_S, SLU_GE);
    sCreate_Dense_Matrix(&xm, n, nrhs, x.data(), n, SLU_DN, SLU_S, SLU_GE);
    sgssvx(&options, &s.m, perm_c.data(), perm_r.data(), etree.data(), equed, r.data(), cscale.data(), &l, &u,
           nullptr, 0, &bm, &xm, &rpg, &rcond, ferr.data(), berr.data(), &glu, &mem, &stat, &info);
    Destroy_SuperMatrix_Store(&bm);
    Destroy_SuperMatrix_Store(&xm);
  };
  auto solve = [&](Sys& s, const std::vector<float>& b) {
    options.Fact = FACTORED;
    std::vector<float> bb = b, x(b.size());
    driver(s, bb, x, kRhs);
    return widened(x);
  };
  std::vector<float> none(1), none_x(1);
  Sys first = make(p.first, nullptr);
  f.analyse = timed([&] {
    get_perm_c(COLAMD, &first.m, perm_c.data());
    options.ColPerm = MY_PERMC;
  });
  options.Fact = DOFACT;
  f.factor = timed([&] { driver(first, none, none_x, 0); });
  if (info != 0) {
    f.note = "failed, info " + std::to_string(info);
    return f;
  }
  auto fill_of = [&](double entries) {
    return (static_cast<double>(static_cast<SCformat*>(l.Store)->nnz) + static_cast<NCformat*>(u.Store)->nnz) / entries;
  };
  f.fill = fill_of(static_cast<double>(first.a.size()));
  std::vector<double> x;
  f.solve = timed([&] { x = solve(first, p.b_first); });
  record(f, errors_of(p.first, x, p.b_first));
  Sys next = make(p.next, &first.c);
  f.refactor = timed([&] {
    options.Fact = SamePattern_SameRowPerm;
    driver(next, none, none_x, 0);
  });
  record(f, errors_of(p.next, solve(next, p.b_next), p.b_next));
  Destroy_SuperNode_Matrix(&l);
  Destroy_CompCol_Matrix(&u);
  Sys changed = make(p.changed, nullptr);
  f.changed = timed([&] {
    get_perm_c(COLAMD, &changed.m, perm_c.data());
    options.Fact = DOFACT;
    driver(changed, none, none_x, 0);
  });
  record(f, errors_of(p.changed, solve(changed, p.b_changed), p.b_changed));
  Destroy_SuperNode_Matrix(&l);
  Destroy_CompCol_Matrix(&u);
  for (Sys* s : {&first, &next, &changed}) Destroy_SuperMatrix_Store(&s->m);
  StatFree(&stat);
  f.ran = info == 0;
  if (info != 0) f.note = "info " + std::to_string(info);
  return f;
}
#endif

// ---- MUMPS, single precision, sequential ----

#ifdef FENMOR_HAVE_MUMPS
Figures run_mumps(const Problem& p) {
  Figures f = named("MUMPS", "single");
  const std::int32_t n = p.first.n;
  SMUMPS_STRUC_C id{};
  id.comm_fortran = -987654;  // the communicator of the whole (one-process) world
  id.par = 1;
  id.sym = 0;
  id.job = -1;
  smumps_c(&id);
  id.icntl[0] = -1;  // no error, warning, diagnostic or global output
  id.icntl[1] = -1;
  id.icntl[2] = -1;
  id.icntl[3] = 0;
  std::vector<int> irn, jcn;
  std::vector<float> a;
  auto set = [&](const Matrix& m) {
    irn.clear();
    jcn.clear();
    a.clear();
    for (const auto& t : m.entries) {
      irn.push_back(t.row);
      jcn.push_back(t.col);
      a.push_back(static_cast<float>(t.value));
    }
    id.n = n;
    id.nnz = static_cast<MUMPS_INT8>(a.size());
    id.irn = irn.data();
    id.jcn = jcn.data();
    id.a = a.data();
  };
  // A factorize that runs out of its estimated workspace is retried with more room.
  auto factorize = [&] {
    for (int k = 0; k < 6; ++k) {
      id.job = 2;
      smumps_c(&id);
      if (id.infog[0] != -9 && id.infog[0] != -8) return;
      id.icntl[13] = std::max(id.icntl[13], 20) * 2;
    }
  };
  auto solve = [&](const std::vector<float>& b) {
    std::vector<float> x = b;
    id.rhs = x.data();
    id.nrhs = kRhs;
    id.lrhs = n;
    id.job = 3;
    smumps_c(&id);
    return widened(x);
  };
  set(p.first);
  f.analyse = timed([&] {
    id.job = 1;
    smumps_c(&id);
  });
  if (id.infog[0] >= 0) f.factor = timed(factorize);
  if (id.infog[0] < 0) {
    f.note = "failed, INFOG(1) = " + std::to_string(id.infog[0]);
    id.job = -2;
    smumps_c(&id);
    return f;
  }
  const double factors = id.infog[28] >= 0 ? id.infog[28] : -1e6 * id.infog[28];
  f.fill = factors / static_cast<double>(a.size());
  std::vector<double> x;
  f.solve = timed([&] { x = solve(p.b_first); });
  record(f, errors_of(p.first, x, p.b_first));
  for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>(p.next.entries[k].value);
  f.refactor = timed(factorize);
  record(f, errors_of(p.next, solve(p.b_next), p.b_next));
  set(p.changed);
  f.changed = timed([&] {
    id.job = 1;
    smumps_c(&id);
    factorize();
  });
  record(f, errors_of(p.changed, solve(p.b_changed), p.b_changed));
  f.ran = id.infog[0] >= 0;
  if (!f.ran) f.note = "INFOG(1) = " + std::to_string(id.infog[0]);
  id.job = -2;
  smumps_c(&id);
  return f;
}
#endif

// ---- the run ----

struct Options {
  lu_model_matrix::Settings gen;
  std::string matrix;  // a Matrix Market file to run on instead of the generated system
  std::string save;    // a Matrix Market file to write the first pass's matrix to
  std::string threads = "1";
  double next_change = 0.03;  // the next pass's largest relative change of a value
  bool check = false;
};

std::vector<Figures> results;

void report_counters(benchmark::State& state, const std::vector<Figures>& fs) {
  if (fs.empty()) return;
  const Figures& f = fs.front();
  state.counters["analyse_s"] = f.analyse;
  state.counters["factor_s"] = f.factor;
  state.counters["refactor_s"] = f.refactor;
  if (f.refactor_analyse > 0) {
    state.counters["refactor_analyse_s"] = f.refactor_analyse;
    state.counters["refactor_factor_s"] = f.refactor_factor;
  }
  state.counters["solve_s"] = f.solve;
  state.counters["new_entries_s"] = f.changed;
  state.counters["fill"] = f.fill;
  state.counters["residual"] = f.residual;
  state.counters["backward_error"] = f.backward;
  state.counters["memory_MB"] = f.memory;
  state.SetLabel(f.precision + (f.note.empty() ? "" : ", " + f.note));
}

// Figures through a pipe: per solver its three texts on lines of their own, then the numbers.
std::string encoded(const std::vector<Figures>& fs) {
  std::string out;
  char line[512];
  for (const Figures& f : fs) {
    out += f.name + "\n" + f.precision + "\n" + f.note + "\n";
    std::snprintf(line, sizeof line,
                  "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %lld %d\n", f.analyse,
                  f.factor, f.refactor, f.refactor_analyse, f.refactor_factor, f.solve, f.changed, f.fill,
                  f.residual, f.backward, f.bound, f.memory, static_cast<long long>(f.redo_store), f.ran ? 1 : 0);
    out += line;
  }
  return out;
}
std::vector<Figures> decoded(const std::string& text) {
  std::vector<Figures> fs;
  std::size_t at = 0;
  auto next_line = [&](std::string& line) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line = text.substr(at, end - at);
    at = end + 1;
    return true;
  };
  Figures f;
  std::string numbers;
  while (next_line(f.name) && next_line(f.precision) && next_line(f.note) && next_line(numbers)) {
    int ran = 0;
    long long redo = 0;
    if (std::sscanf(numbers.c_str(), "%lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lg %lld %d", &f.analyse,
                    &f.factor, &f.refactor, &f.refactor_analyse, &f.refactor_factor, &f.solve, &f.changed, &f.fill,
                    &f.residual, &f.backward, &f.bound, &f.memory, &redo, &ran) != 14)
      break;
    f.redo_store = redo;
    f.ran = ran != 0;
    fs.push_back(f);
  }
  return fs;
}

// Each solver runs in a child process, so that one that crashes or overruns the time limit loses only its own
// figures (and no solver's threads or state reach another).
double solver_limit_s = 900;
std::vector<Figures> isolated(const char* name, const Problem& p, std::vector<Figures> (*run)(const Problem&)) {
  int fd[2];
  if (pipe(fd) != 0) return run(p);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(fd[0]);
    close(fd[1]);
    return run(p);
  }
  if (child == 0) {
    close(fd[0]);
    reset_peak();
    const double start_mb = rss_mb();
    std::vector<Figures> fs = run(p);
    const double used_mb = peak_mb() - start_mb;
    for (Figures& f : fs) f.memory = used_mb;
    const std::string text = encoded(fs);
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t k = write(fd[1], text.data() + done, text.size() - done);
      if (k <= 0) break;
      done += static_cast<std::size_t>(k);
    }
    close(fd[1]);
    std::fflush(nullptr);
    _exit(0);
  }
  close(fd[1]);
  std::string text;
  const auto t0 = std::chrono::steady_clock::now();
  bool timed_out = false;
  char buf[4096];
  for (;;) {
    pollfd pfd{fd[0], POLLIN, 0};
    const double left = solver_limit_s - seconds_since(t0);
    if (left <= 0) {
      timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    const int ready = poll(&pfd, 1, static_cast<int>(std::min(left, 1.0) * 1000) + 1);
    if (ready <= 0) continue;
    const ssize_t k = read(fd[0], buf, sizeof buf);
    if (k <= 0) break;
    text.append(buf, static_cast<std::size_t>(k));
  }
  close(fd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<Figures> fs = decoded(text);
  if (fs.empty()) {
    Figures f;
    f.name = name;
    char note[96];
    if (timed_out) std::snprintf(note, sizeof note, "over the time limit of %.3g s", solver_limit_s);
    else std::snprintf(note, sizeof note, "no figures (exit status %d)", status);
    f.note = note;
    fs.push_back(f);
  }
  return fs;
}

// The benchmark `name` of the solver shown as `shown`; own runs the own LU (its redo at a grown store).
void add(const char* name, const char* shown, const Problem& p, std::vector<Figures> (*run)(const Problem&),
         bool own = false) {
  benchmark::RegisterBenchmark(name, [shown, &p, run, own](benchmark::State& state) {
    std::vector<Figures> fs;
    for (auto _ : state) {
      fs = own ? own_isolated(p) : isolated(shown, p, run);
      state.SetIterationTime(fs.empty() ? 0.0 : fs.front().total());
    }
    report_counters(state, fs);
    results.insert(results.end(), fs.begin(), fs.end());
  })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
}

template <Figures (*F)(const Problem&)>
std::vector<Figures> one(const Problem& p) {
  return {F(p)};
}

void print_tables(const std::vector<Figures>& fs, const Matrix& a) {
  const lu_model_matrix::Hardness h = lu_model_matrix::hardness(a);
  std::printf("\nOrder %d, %zu entries (%.2f a row); set sizes", a.n, a.entries.size(),
              static_cast<double>(a.entries.size()) / a.n);
  for (std::int32_t s : a.set_sizes) std::printf(" %d", s);
  std::printf("\nLargest strongly connected block %.1f %% of the rows (%d of %d), %.1f %% of the rows not diagonally "
              "dominant, magnitudes over %.1f orders\n",
              100.0 * h.largest_block_share, h.largest_block_rows, a.n, 100.0 * h.non_dominant_share,
              h.orders_of_magnitude);
  std::printf("\n%-14s %-7s %10s %10s %10s %10s %10s %10s %8s %10s %10s %9s  %s\n", "solver", "prec.", "total s",
              "analyse", "factor", "refactor", "solve", "new entr.", "fill", "residual", "backward", "memory MB",
              "note");
  for (const Figures& f : fs)
    std::printf("%-14s %-7s %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f %8.2f %10.2e %10.2e %9.1f  %s\n",
                f.name.c_str(), f.precision.c_str(), f.total(), f.analyse, f.factor, f.refactor, f.solve, f.changed,
                f.fill, f.residual, f.backward, f.memory, f.note.c_str());
  const Figures* own = nullptr;
  for (const Figures& f : fs)
    if (f.name == "own LU" && f.ran) own = &f;
  if (own == nullptr) {
    std::printf("\nNo figures of the own LU: no ratios.\n");
    return;
  }
  auto ratio = [](double x, double y) { return y > 0 ? x / y : 0.0; };
  std::printf("\nRatio to the own LU\n%-14s %-7s %10s %10s %10s %10s %10s %10s %8s %10s %10s %9s\n", "solver",
              "prec.", "total", "analyse", "factor", "refactor", "solve", "new entr.", "fill", "residual", "backward",
              "memory");
  for (const Figures& f : fs)
    std::printf("%-14s %-7s %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %8.3f %10.3g %10.3g %9.3f\n", f.name.c_str(),
                f.precision.c_str(), ratio(f.total(), own->total()), ratio(f.analyse, own->analyse),
                ratio(f.factor, own->factor), ratio(f.refactor, own->refactor), ratio(f.solve, own->solve),
                ratio(f.changed, own->changed), ratio(f.fill, own->fill), ratio(f.residual, own->residual),
                ratio(f.backward, own->backward), ratio(f.memory, own->memory));
  // The own LU's goals against KLU (the fastest anchor when KLU did not run): the next pass at most KLU's
  // refactorisation, the first pass at most half of its analyse and factor.
  const Figures* fast_refactor = nullptr;
  const Figures* fast_first = nullptr;
  for (const Figures& f : fs) {
    if (!f.ran || f.name.rfind("own LU", 0) == 0) continue;
    if (f.name == "KLU") {
      fast_refactor = fast_first = &f;
      break;
    }
    if (fast_refactor == nullptr || f.refactor < fast_refactor->refactor) fast_refactor = &f;
    if (fast_first == nullptr || f.analyse + f.factor < fast_first->analyse + fast_first->factor) fast_first = &f;
  }
  if (fast_refactor == nullptr) return;
  const Figures* lean = nullptr;
  for (const Figures& f : fs)
    if (f.ran && f.name.rfind("own LU", 0) != 0 && (lean == nullptr || f.memory < lean->memory)) lean = &f;
  std::printf("\nMemory: own LU %.1f MB = %.3f of %s's %.1f MB (the leanest anchor)\n", own->memory,
              ratio(own->memory, lean->memory), lean->name.c_str(), lean->memory);
  std::printf("\nGoals: next pass %.4f s = %.3f of %s's refactorisation (goal 1); first pass %.4f s = %.3f of "
              "%s's analyse and factor (goal 0.5)\n",
              own->refactor, ratio(own->refactor, fast_refactor->refactor), fast_refactor->name.c_str(),
              own->analyse + own->factor, ratio(own->analyse + own->factor, fast_first->analyse + fast_first->factor),
              fast_first->name.c_str());
  double job2 = 0;
  for (const Figures& f : fs)
    if (f.name == "own LU JOB 2" && f.ran) job2 = f.refactor;
  std::printf("Own LU steps: first pass analyse %.6f s, factorize %.6f s; next pass analyse %.6f s, factorize %.6f s "
              "(= %.3f of %s's refactorisation), by JOB 2 %.6f s\n",
              own->analyse, own->factor, own->refactor_analyse, own->refactor_factor,
              ratio(own->refactor_factor, fast_refactor->refactor), fast_refactor->name.c_str(), job2);
}

// The generator's promises: the same matrix from the same seed, another from another, a zero-free diagonal, the
// entry count from 5 % below its target to 60 % above it (the couplings that close the large strongly connected
// block come on top of the target), and that large block.
bool generator_holds(const Options& o, const Problem& p) {
  bool ok = true;
  auto say = [&](bool good, const char* what) {
    std::printf("%s: %s\n", good ? "ok" : "FAILED", what);
    ok = ok && good;
  };
  auto same = [](const Matrix& x, const Matrix& y) {
    return x.n == y.n && x.entries.size() == y.entries.size() &&
           std::equal(x.entries.begin(), x.entries.end(), y.entries.begin(), [](const auto& s, const auto& t) {
             return s.row == t.row && s.col == t.col && s.value == t.value;
           });
  };
  say(same(lu_model_matrix::generate(o.gen), p.first), "the same seed gives the same matrix");
  lu_model_matrix::Settings other = o.gen;
  other.seed += 1;
  say(!same(lu_model_matrix::generate(other), p.first), "another seed gives another matrix");
  say(lu_model_matrix::zero_free_diagonal(p.first) && lu_model_matrix::zero_free_diagonal(p.next) &&
          lu_model_matrix::zero_free_diagonal(p.changed),
      "zero-free diagonal in every matrix");
  const double share = static_cast<double>(p.first.entries.size()) / static_cast<double>(p.first.target_entries);
  say(share >= 0.95 && share <= 1.6, "entry count from 5 % below its target to 60 % above it");
  say(lu_model_matrix::hardness(p.first).largest_block_share >= 0.95 * o.gen.big_block_share,
      "one strongly connected block of nearly the share of rows asked for");
  say(p.next.entries.size() == p.first.entries.size() && p.changed.entries.size() > p.first.entries.size(),
      "the next pass keeps the pattern, the variant adds entries");
  return ok;
}

// The first pass's matrix from a Matrix Market file: square, entries at the same position added up (in the order
// of their first appearance). Returns "" or an "E-..." text.
std::string matrix_from_file(const std::string& path, Matrix& a) {
  matrix_market::Coordinate c;
  if (std::string e = matrix_market::read(path, c); !e.empty()) return e;
  if (c.rows != c.cols || c.rows < 1)
    return "E-The LU comparison needs a square matrix of order 1 or more: " + path + " is " + std::to_string(c.rows) +
           " by " + std::to_string(c.cols);
  if (c.entries.empty()) return "E-The Matrix Market file " + path + " has no entries";
  a = Matrix{};
  a.n = c.rows;
  // The entries by position, in file order among equals (a stable sort): a run's later entries add into its first.
  std::vector<std::size_t> order(c.entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const auto& s = c.entries[x];
    const auto& t = c.entries[y];
    return s.row != t.row ? s.row < t.row : s.col < t.col;
  });
  std::vector<char> later(c.entries.size(), 0);
  std::size_t added = 0;
  for (std::size_t k = 1, first = 0; k < order.size(); ++k) {
    auto& f = c.entries[order[first]];
    const auto& e = c.entries[order[k]];
    if (e.row == f.row && e.col == f.col) {
      f.value += e.value;
      later[order[k]] = 1;
      ++added;
    } else {
      first = k;
    }
  }
  for (std::size_t k = 0; k < c.entries.size(); ++k)
    if (later[k] == 0) a.entries.push_back({c.entries[k].row, c.entries[k].col, c.entries[k].value});
  a.target_entries = static_cast<std::int64_t>(a.entries.size());
  std::printf("Read %s: order %d, %zu entries (%zu more at the same positions added up)\n", path.c_str(), a.n,
              a.entries.size(), added);
  return {};
}

// Every solver and the BLAS on the asked number of threads: the libraries read it at start, so the program
// starts itself again with the environment set.
void settle_threads(const std::string& threads, char** argv) {
  const std::string want =
      threads == "all" ? std::to_string(std::max(1U, std::thread::hardware_concurrency())) : threads;
  const char* have = std::getenv("FENMOR_LU_BENCH_THREADS");
  if (have != nullptr && want == have) return;
  for (const char* name : {"FENMOR_LU_BENCH_THREADS", "OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS"})
    setenv(name, want.c_str(), 1);
  execv("/proc/self/exe", argv);
  std::perror("execv");  // only on failure: continue with the threads as they are
}

// The value of a number option, the whole text a finite number at least `least` (above it where `above`);
// otherwise fault names the option.
double number_option(const char* key, const char* text, double least, bool above, std::string& fault) {
  char* end = nullptr;
  const double x = std::strtod(text, &end);
  if (*text == '\0' || *end != '\0' || !std::isfinite(x) || x < least || (above && x == least)) {
    char bound[32];
    std::snprintf(bound, sizeof bound, "%g", least);
    fault = std::string("E-Expect ") + key + (above ? " above " : " at least ") + bound + ", not \"" + text + "\"";
    return least;
  }
  return x;
}

// A whole number option (digits only, at most 18 of them); otherwise fault names the option.
std::uint64_t whole_option(const char* key, const char* text, std::string& fault) {
  const std::size_t n = std::strlen(text);
  if (n == 0 || n > 18 || std::strspn(text, "0123456789") != n) {
    fault = std::string("E-Expect a whole number after ") + key + ", not \"" + text + "\"";
    return 0;
  }
  return std::strtoull(text, nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<char*> rest{argv[0]};
  std::string fault;  // the first option refused
  bool help = false;
  for (int k = 1; k < argc && fault.empty(); ++k) {
    const std::string a = argv[k];
    auto value = [&](const char* key) -> const char* {
      const std::size_t len = std::strlen(key);
      return a.compare(0, len, key) == 0 ? argv[k] + len : nullptr;
    };
    if (const char* v = value("--rows=")) {
      const std::uint64_t rows = whole_option("--rows=", v, fault);
      o.gen.rows = static_cast<std::int32_t>(std::min<std::uint64_t>(rows, 2000000000));
    } else if (const char* v2 = value("--seed=")) {
      o.gen.seed = whole_option("--seed=", v2, fault);
    } else if (const char* v3 = value("--entries-per-row=")) {
      o.gen.entries_per_row = number_option("--entries-per-row=", v3, 0, true, fault);
    } else if (const char* v4 = value("--threads=")) {
      o.threads = v4;
      if (o.threads != "all" && whole_option("--threads=", v4, fault) == 0 && fault.empty())
        fault = "E-Expect --threads= all or a whole number above 0, not \"0\"";
    } else if (const char* v5 = value("--solver-limit=")) {
      solver_limit_s = number_option("--solver-limit=", v5, 0, true, fault);
    } else if (const char* v6 = value("--store=")) {
      own_store_per_entry = number_option("--store=", v6, 0, true, fault);
    } else if (const char* v7 = value("--matrix=")) {
      o.matrix = v7;
    } else if (const char* v8 = value("--save-matrix=")) {
      o.save = v8;
    } else if (const char* v9 = value("--next-change=")) {
      o.next_change = number_option("--next-change=", v9, 0, false, fault);
      if (fault.empty() && o.next_change >= 1) fault = std::string("E-Expect --next-change= below 1, not \"") + v9 + "\"";
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--help") {
      help = true;
    } else if (a.starts_with("--benchmark_") || a.starts_with("--v=")) {
      rest.push_back(argv[k]);  // Google Benchmark's own
    } else {
      fault = "E-Unknown option \"" + a +
              "\" (the options: --rows=N --seed=S --entries-per-row=E --threads=N|all --solver-limit=S --store=F "
              "--matrix=FILE --save-matrix=FILE --next-change=F --check, and Google Benchmark's --benchmark_...)";
    }
  }
  if (!fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 2;
  }
  if (help) {
    // The comparison's options, then Google Benchmark's (which it prints before it ends the program).
    std::printf("bench_lu_compare_bench [--rows=N] [--seed=S] [--entries-per-row=E] [--threads=N|all] [--solver-limit=S]\n"
                "                       [--store=F] [--matrix=FILE] [--save-matrix=FILE] [--next-change=F] [--check]\n"
                "                       [Google Benchmark's options:]\n");
    int n = 2;
    char help_word[] = "--help";
    char* words[] = {argv[0], help_word, nullptr};
    benchmark::Initialize(&n, words);
    return 0;
  }
  settle_threads(o.threads, argv);
  if (o.matrix.empty() && o.gen.rows < 50) {
    std::fprintf(stderr, "E-Expect --rows= at least 50\n");
    return 2;
  }
#ifdef FENMOR_HAVE_MUMPS
  MPI_Init(&argc, &argv);
#endif
  // The LU's run state: run control at its start-up defaults (no LOG), the unit table, the store's work file.
  bench_support::fresh_run();
  const std::string work = bench_support::scratch_file("lu.w5k");
  kqbas1_variables::xqmnzworkfile = work;

  std::printf("Threads: %s\n", std::getenv("OMP_NUM_THREADS"));
  Problem p;
  std::string error;
  const double gen_s = timed([&] {
    if (o.matrix.empty()) {
      p.first = lu_model_matrix::generate(o.gen);
    } else if (error = matrix_from_file(o.matrix, p.first); !error.empty()) {
      return;
    }
    p.next = lu_model_matrix::next_pass(p.first, o.gen.seed, o.next_change);
    p.changed = lu_model_matrix::below_diagonal_variant(p.first, o.gen.seed);
    p.b_first = rhs_for(p.first, o.gen.seed + 11);
    p.b_next = rhs_for(p.next, o.gen.seed + 12);
    p.b_changed = rhs_for(p.changed, o.gen.seed + 13);
  });
  if (error.empty() && !o.save.empty()) {
    matrix_market::Coordinate c{p.first.n, p.first.n, {}};
    c.entries.reserve(p.first.entries.size());
    for (const auto& t : p.first.entries) c.entries.push_back({t.row, t.col, t.value});
    error = matrix_market::write(o.save, c, "The LU comparison's first-pass matrix");
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
#ifdef FENMOR_HAVE_MUMPS
    MPI_Finalize();
#endif
    return 2;
  }
  std::printf("%s order %d with %zu entries in %.2f s\n", o.matrix.empty() ? "Generated" : "Set up", p.first.n,
              p.first.entries.size(), gen_s);
  bool ok = !o.check || !o.matrix.empty() || generator_holds(o, p);

  add("own_lu", "own LU", p, run_own, true);
#ifdef FENMOR_HAVE_KLU
  add("klu", "KLU", p, one<run_klu>);
#endif
#ifdef FENMOR_HAVE_UMFPACK
  add("umfpack", "UMFPACK", p, one<run_umfpack>);
#endif
#ifdef FENMOR_HAVE_MUMPS
  add("mumps", "MUMPS", p, one<run_mumps>);
#endif
#ifdef FENMOR_HAVE_SUPERLU
  add("superlu", "SuperLU", p, one<run_superlu>);
#endif
  int bargc = static_cast<int>(rest.size());
  benchmark::Initialize(&bargc, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_tables(results, p.first);
  for (const Figures& f : results) {
    const bool good = f.ran && f.residual <= f.bound;
    if (!good) std::printf("%s: residual %.3g over its bound %.0e or the run failed %s\n", f.name.c_str(),
                           f.residual, f.bound, f.note.c_str());
    ok = ok && good;
  }
  std::filesystem::remove(work);
#ifdef FENMOR_HAVE_MUMPS
  MPI_Finalize();
#endif
  return o.check && !ok ? 1 : 0;
}
