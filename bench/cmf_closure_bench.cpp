// The closure statements of a Command file, exactly 10^3, 10^4 and 10^5 of them, applied by enincf
// to a fresh closure: "rest endogenous", then blocks of nine statements, each seven "exogenous"
// statements of ten component runs, one "endogenous" statement turning a component back and one swap
// with another variable. Two shapes: a block a variable (the variables grow with the statements), or
// the blocks dealt in turn to 40 variables (the variables grow in components). Every size has the
// same mix of kinds and statements of the same text but for the numbers' values: names "v00001",
// component numbers of three digits (many variables) or five (big variables), and 600 components a
// block, so that the time measures the count of statements, not their length. (The big variables'
// five-digit numbers need 10,000 components a variable, more than 600 a block at 10^3: there the
// flags of the components that no statement names are a larger part of the work.)
//
// The closure choice's look at the shock statements (xqclos) over 10^3, 10^4 and 10^5 statements.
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
#include "results/closure_choice.hpp"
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

// The closure's shape: (statements - 1) / 9 blocks dealt in turn to nvar variables; block b of a
// variable names its components first + width * b + 1 .. + width, and a variable has room components
// a block (at least those its statements name).
struct Shape {
  static constexpr std::int32_t exogenous_statements = 7, per_block = exogenous_statements + 2, width = 220,
                                room = 600;
  std::int32_t nvar, blocks, first;
  std::int32_t statements() const { return 1 + per_block * blocks; }
  // The blocks of variable v, and the variables that have a block b.
  std::int32_t blocks_of(std::int32_t v) const { return blocks / nvar + (v <= blocks % nvar ? 1 : 0); }
  std::int32_t holding(std::int32_t b) const { return std::min(nvar, blocks - nvar * b); }
  std::int32_t components(std::int32_t v) const {
    return std::max(room * blocks_of(v), first + width * blocks_of(v));
  }
  static std::int32_t blocks_for(std::int32_t statements) { return std::max(1, (statements - 1) / per_block); }
  static Shape many_variables(std::int32_t statements) {
    const std::int32_t blocks = blocks_for(statements);
    return {blocks, blocks, 100};
  }
  static Shape big_variables(std::int32_t statements) { return {40, blocks_for(statements), 10000}; }
};

// A variable's name, six characters at every size.
std::string variable_name(std::int32_t v) {
  const std::string digits = std::to_string(v);
  return cat_text("v", std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0'), digits);
}

// The Command file's lines: statement 1 "rest endogenous ;", then the blocks in turn. A block's
// exogenous statements name its components 1..210 in runs of two with a gap of one; the endogenous
// statement turns back its first; the swap exchanges its fifth with the 211th of the same block of the
// next variable that has one, which no other statement names.
std::vector<std::string> closure_lines(const Shape& shape) {
  std::vector<std::string> lines{"rest endogenous ;"};
  for (std::int32_t j = 0; j < shape.blocks; ++j) {
    const std::int32_t v = j % shape.nvar + 1, b = j / shape.nvar;
    const std::int32_t base = shape.first + Shape::width * b;
    const std::string name = variable_name(v);
    for (std::int32_t s = 0; s < Shape::exogenous_statements; ++s) {
      std::string list;
      for (std::int32_t r = 0; r < 10; ++r) {
        const std::int32_t first = base + 30 * s + 3 * r + 1;
        list += cat_text(r > 0 ? "," : "", std::to_string(first), "-", std::to_string(first + 1));
      }
      lines.push_back(cat_text("exogenous ", name, " ", list, " ;"));
    }
    lines.push_back(cat_text("endogenous ", name, " ", std::to_string(base + 1), " ;"));
    lines.push_back(cat_text("swap ", name, " ", std::to_string(base + 5), " = ", variable_name(v % shape.holding(b) + 1), " ",
                             std::to_string(base + 211), " ;"));
  }
  return lines;
}

// Both passes of the Command-file reader over the lines, into the module's store.
void read(const std::vector<std::string>& lines) {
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

class ClosureFile {
 public:
  explicit ClosureFile(const Shape& shape) : nvar_(shape.nvar), components_(shape.components(1)) {
    start_up();
    names_.resize(static_cast<std::size_t>(nvar_));
    ncomp_.resize(static_cast<std::size_t>(nvar_));
    colbf_.resize(static_cast<std::size_t>(nvar_));
    for (std::int32_t v = 1; v <= nvar_; ++v) {
      const auto k = static_cast<std::size_t>(v - 1);
      names_[k] = variable_name(v);
      ncomp_[k] = shape.components(v);
      colbf_[k] = ncol_;
      ncol_ += ncomp_[k];
    }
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
  // The statements' characters: the same a statement at every size but for the one "rest".
  std::int64_t characters() const { return characters_; }
  std::int32_t exogenous() const { return cl_.texlst; }
  std::int32_t columns() const { return ncol_; }

 private:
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
  state.counters["components"] = file.columns();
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

// ---- the closure choice's look at the shock statements ----

// A Command file of one closure statement and then statements - 1 shock statements, one component
// each, of which none takes its values from a coefficient: the closure choice (xqclos) looks at every
// one of them twice (for "rate%" and for "coefficient") and leaves them all for the shock reader.
void BM_ClosureChoiceShocks(benchmark::State& state) {
  start_up();
  const auto statements = static_cast<std::int32_t>(state.range(0));
  std::vector<std::string> lines{"exogenous v00001 ;"};
  for (std::int32_t k = 1; k < statements; ++k) lines.push_back(cat_text("shock v00001 ", std::to_string(k), " = 1 ;"));
  read(lines);
  if (kqcm::ncm != statements) {
    state.SkipWithError("the Command file read holds another number of statements than asked");
    return;
  }
  bool doclos = false, doshck = false, isfnlv = true;
  for (auto _ : state) {
    ErrorText e;
    xqclos(doclos, doshck, isfnlv, e);
  }
  std::int32_t left_taken = 0;
  for (std::int32_t i = 1; i <= kqcm::ncm; ++i) left_taken += kqcm::cmst(i) <= 0 ? 1 : 0;
  if (!doclos || !doshck || isfnlv || left_taken != 0) state.SkipWithError("the closure choice's answers are not those of the file");
  state.counters["statements"] = statements;
  state.counters["per_statement"] = benchmark::Counter(static_cast<double>(statements),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClosureChoiceShocks)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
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
    path_ = bench_support::scratch_file("shock.swk");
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
