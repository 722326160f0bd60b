// The closure statements of a Command file, exactly 10^3, 10^4 and 10^5 of them, applied by enincf
// to a fresh closure: "rest endogenous", then per variable its "exogenous" statements of ten
// component runs each, three "endogenous" statements turning a component back and two swaps with the
// next variable. Two shapes: the variables grow with the statements (25 statements and 700
// components a variable), or 40 variables grow in components (30 a statement). Linear work keeps the
// time per character flat in both (and nearly so per statement: the component numbers of the big
// variables have one digit more at 10^5, the statements a fifth more characters).
//
// The shock check after a calculation (xqcshs) at 10^3, 10^4 and 10^5 listed components: variables
// of 1,000 components, half of them exogenous and shocked (every other one, so the lists name them
// one by one), each result equal to its shock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <filesystem>

#include <unistd.h>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqrun.hpp"
#include "bench/bench_support.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/enincf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrcmf.hpp"
#include "har/records_4b.hpp"
#include "solver/shock_checks.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace {

using bench_support::cview;
using bench_support::view;

void start_up() {
  static bool done = false;
  if (done) return;
  done = true;
  bench_support::quiet_start();
  ErrorText e;
  kqsrec(false, e);
  kqscmf(true, e);
}

// The closure's shape: nvar variables, exo "exogenous" statements a variable but the last `fewer`
// variables, which have one less, so that the statements number exactly what is asked.
struct Shape {
  std::int32_t nvar, exo, fewer = 0;
  std::int32_t per_variable() const { return exo + 5; }
  std::int32_t exogenous_of(std::int32_t v) const { return v > nvar - fewer ? exo - 1 : exo; }
  std::int32_t statements() const { return 1 + nvar * per_variable() - fewer; }
  // Components 1..30*exo in runs of two with a gap of one, then 100 that only swaps name.
  std::int32_t components() const { return 30 * exo + 100; }
  static Shape many_variables(std::int32_t statements) {
    const std::int32_t nvar = std::max(1, (statements - 1 + 24) / 25);
    return {nvar, 20, std::clamp(nvar * 25 - (statements - 1), 0, nvar)};
  }
  static Shape big_variables(std::int32_t statements) {
    const std::int32_t per = std::max(9, (statements - 1 + 39) / 40);
    return {40, per - 5, std::clamp(40 * per - (statements - 1), 0, 40)};
  }
};

// The Command file's lines: statement 1 "rest endogenous ;", then the statements of each variable.
std::vector<std::string> closure_lines(const Shape& shape) {
  std::vector<std::string> lines{"rest endogenous ;"};
  for (std::int32_t v = 1; v <= shape.nvar; ++v) {
    const std::string name = cat_text("v", std::to_string(v));
    for (std::int32_t s = 0; s < shape.exogenous_of(v); ++s) {
      std::string list;
      for (std::int32_t r = 0; r < 10; ++r) {
        const std::int32_t first = 30 * s + 3 * r + 1;
        list += cat_text(r > 0 ? "," : "", std::to_string(first), "-", std::to_string(first + 1));
      }
      lines.push_back(cat_text("exogenous ", name, " ", list, " ;"));
    }
    for (std::int32_t k = 0; k < 3; ++k) lines.push_back(cat_text("endogenous ", name, " ", std::to_string(30 * k + 1), " ;"));
    // Two exogenous components of v swapped with components of the next variable that no other
    // statement names.
    const std::string next = cat_text("v", std::to_string(v % shape.nvar + 1));
    for (std::int32_t k = 0; k < 2; ++k)
      lines.push_back(cat_text("swap ", name, " ", std::to_string(100 + 3 * k + 1), " = ", next, " ",
                               std::to_string(30 * shape.exo + 1 + k), " ;"));
  }
  return lines;
}

class ClosureFile {
 public:
  explicit ClosureFile(const Shape& shape) : nvar_(shape.nvar), components_(shape.components()) {
    start_up();
    names_.resize(static_cast<std::size_t>(nvar_));
    for (std::int32_t v = 1; v <= nvar_; ++v) names_[static_cast<std::size_t>(v - 1)] = cat_text("v", std::to_string(v));
    ncomp_.assign(static_cast<std::size_t>(nvar_), components_);
    colbf_.resize(static_cast<std::size_t>(nvar_));
    for (std::int32_t v = 0; v < nvar_; ++v) colbf_[static_cast<std::size_t>(v)] = v * components_;
    ncol_ = nvar_ * components_;
    one_.assign(1, 1);
    m_.nvar = nvar_;
    m_.vcnam = TextArrayView(std::span<const FixedText<15>>(names_));
    m_.ncomp = cview(ncomp_);
    m_.vcnind = m_.ssz = m_.elad = m_.vcstn = cview(one_);
    m_.ssios = m_.ssltsn = m_.ssbgsn = m_.ssmpst = m_.ssmp = cview(one_);
    m_.levok = false;
    const std::vector<std::string> lines = closure_lines(shape);
    for (const std::string& line : lines) characters_ += static_cast<std::int64_t>(line.size());
    read(lines);
  }

  // One closure from a fresh start: every statement untaken, every flag "u".
  void reset() {
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i) kqcm::cmst(i) = std::abs(kqcm::cmst(i));
    subset_.assign(static_cast<std::size_t>(ncol_), 'u');
    exog_.assign(static_cast<std::size_t>(nvar_), 0);
    endog_.assign(static_cast<std::size_t>(nvar_), 0);
    exlst_.assign(static_cast<std::size_t>(ncol_), 0);
    endlst_.assign(static_cast<std::size_t>(ncol_), 0);
    comps_.assign(static_cast<std::size_t>(components_), 0);
    comp2_.assign(static_cast<std::size_t>(components_), 0);
    cl_ = ClosureLists{};
    cl_.mmlist = ncol_;
    cl_.exog = view(exog_);
    cl_.endog = view(endog_);
    cl_.exlst = view(exlst_);
    cl_.endlst = view(endlst_);
  }
  void apply() {
    ErrorText e;
    enincf(m_, ncol_, cview(colbf_), ncol_, 0, view(subset_), components_, "MMCOMP", 0, view(comps_), view(comp2_),
           cl_, 78, false, e);
  }
  std::int32_t statements() const { return kqcm::ncm; }
  // The statements' characters: the component numbers and variable names lengthen with the size.
  std::int64_t characters() const { return characters_; }
  std::int32_t exogenous() const { return cl_.texlst; }

 private:
  // Both passes of the Command-file reader over the lines.
  static void read(const std::vector<std::string>& lines) {
    ErrorText e;
    kqcm::reset_for_tests();
    kqcm::kqalcmfl(static_cast<std::int32_t>(lines.size()), e);
    kqcm::numcmflines = static_cast<std::int32_t>(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) kqcm::cmflines(static_cast<std::int64_t>(k + 1)) = lines[k];
    const std::vector<StatementPattern> table = command_file_patterns();
    const TextArrayView scmd{std::span<const StatementPattern>(table)};
    const auto n = static_cast<std::int32_t>(table.size());
    kqcm::kqalcm("p", 1, 1, e);
    bool doneok = false;
    cmrdf(0, n, scmd, true, doneok, e);
    kqcm::kqalcm("d", kqcm::ncm, kqcm::cmst(1), e);
    cmrdf(0, n, scmd, false, doneok, e);
  }

  std::int32_t nvar_, components_, ncol_ = 0;
  std::int64_t characters_ = 0;
  std::vector<FixedText<15>> names_;
  std::vector<std::int32_t> ncomp_, colbf_, one_;
  ClosureModel m_;
  ClosureLists cl_;
  std::vector<char> subset_;
  std::vector<std::int32_t> exog_, endog_, exlst_, endlst_, comps_, comp2_;
};

void closure(benchmark::State& state, const Shape& shape) {
  ClosureFile file(shape);
  if (file.statements() != state.range(0)) {
    state.SkipWithError("the Command file read holds another number of statements than asked");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    file.reset();
    state.ResumeTiming();
    file.apply();
  }
  state.counters["statements"] = file.statements();
  state.counters["exogenous_list"] = file.exogenous();
  // Time per statement and per character of the statements.
  auto per = [](double n) {
    return benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  };
  state.counters["per_statement"] = per(file.statements());
  state.counters["per_character"] = per(static_cast<double>(file.characters()));
}

void BM_ClosureManyVariables(benchmark::State& state) {
  closure(state, Shape::many_variables(static_cast<std::int32_t>(state.range(0))));
}
void BM_ClosureBigVariables(benchmark::State& state) {
  closure(state, Shape::big_variables(static_cast<std::int32_t>(state.range(0))));
}
// With --benchmark_repetitions, the least of the runs beside the mean and median: on a shared machine
// the other sessions only ever add time.
double least(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_ClosureManyVariables)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", least);
BENCHMARK(BM_ClosureBigVariables)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", least);

// ---- the shock check ----

// The condensed variables, their exogenous and shocked lists and the SWK file of the check.
class ShockedModel {
 public:
  static constexpr std::int32_t per_variable = 1000;  // components, every other one shocked

  explicit ShockedModel(std::int32_t listed) : nvar_(std::max(1, listed / (per_variable / 2))) {
    start_up();
    ErrorText e;
    const std::int32_t shocked = per_variable / 2;
    {
      using namespace jqxqcom1;
      numvc = nvar_;
      vcnam.allocate(nvar_), vcstat.allocate(nvar_), ncp.allocate(nvar_);
      for (std::int32_t v = 1; v <= nvar_; ++v) {
        vcnam(v) = cat_text("v", std::to_string(v));
        vcstat(v) = "c";
        ncp(v) = per_variable;
      }
    }
    {
      using namespace vqinc1;
      numcvc = nvar_;
      cvcnam.allocate(nvar_), cvcncp.allocate(nvar_), excmp.allocate(nvar_), endcmp.allocate(nvar_);
      shcomp.allocate(nvar_), cvctp.allocate(nvar_);
      for (std::int32_t v = 1; v <= nvar_; ++v) {
        cvcnam(v) = jqxqcom1::vcnam(v);
        cvcncp(v) = per_variable;
        excmp(v) = endcmp(v) = shcomp(v) = shocked;
        cvctp(v) = "p";
      }
    }
    using namespace vqinc5;
    const std::int32_t total = nvar_ * shocked;
    mmshk = mmlist = texlst = tshlst = total;
    tbcol = mbncol = nvar_ * per_variable;
    shock.allocate(mmshk), exlst.allocate(mmlist), shlst.allocate(mmlist), endsol.allocate(tbcol);
    for (std::int32_t v = 0, k = 0; v < nvar_; ++v)
      for (std::int32_t c = 1; c <= per_variable; ++c) {
        const bool exo = c % 2 == 1;
        const float value = exo ? 0.5F + static_cast<float>(c) / 1000.0F : 3.0F;
        endsol(v * per_variable + c) = value;
        if (!exo) continue;
        ++k;
        shock(k) = value;
        exlst(k) = shlst(k) = c;
      }
    // The SWK file as the program writes it: the shocks, the exogenous and shocked lists.
    path_ = (std::filesystem::temp_directory_path() / ("fenmor_shock_bench_" + std::to_string(getpid()) + ".swk")).string();
    kqunit("new", unit_, e);
    fio::OpenSpec spec;
    spec.file = path_;
    spec.status = fio::Status::replace;
    spec.access = fio::Access::sequential;
    spec.form = fio::Form::unformatted;
    fio::open(unit_, spec);
    const std::span<const float> values(shock.data(), static_cast<std::size_t>(shock.size()));
    records_4b::write_text_record("XQSHK", unit_, "SHOC", e);
    wr1r1b(unit_, mmshk, values, 1, total, 8000, "    ", e);
    auto in = [](const FArray<std::int32_t, 1>& a) { return I4View(a.data(), {FBounds{1, a.size()}}); };
    wrptr(unit_, "OREX", "ha", " ", nvar_, nvar_, in(vqinc1::excmp), texlst, mmlist, in(exlst), e);
    wrptr(unit_, "SHCK", "ha", " ", nvar_, nvar_, in(vqinc1::shcomp), tshlst, mmlist, in(shlst), e);
  }
  ~ShockedModel() {
    ErrorText e;
    fio::close(unit_, fio::CloseStatus::delete_file);
    kqunit("end", unit_, e);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  void check() {
    ErrorText e;
    xqcshs("end", unit_, 1, 1, false, 0.0, 1.0, e);
  }
  std::int32_t listed() const { return vqinc5::tshlst; }
  std::int32_t problems() const { return shsolcheck1::numshsolfatalerrors; }

 private:
  std::int32_t nvar_, unit_ = 0;
  std::string path_;
};

void BM_ShockCheck(benchmark::State& state) {
  ShockedModel model(static_cast<std::int32_t>(state.range(0)));
  for (auto _ : state) model.check();
  state.counters["listed"] = model.listed();
  state.counters["problems"] = model.problems();
  state.counters["per_listed"] = benchmark::Counter(static_cast<double>(model.listed()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShockCheck)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
