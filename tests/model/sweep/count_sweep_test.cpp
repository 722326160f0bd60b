// The count sweep over the files the linear test model's program reads: each 4-byte integer field of
// a valid file changed in turn to 2^31-1, 10^8, -1 and 0, the program run on it as a process of its
// own, and each run required to end cleanly: status 0 with the undamaged run's results, or status 1
// with an E- line, within a few seconds and a few hundred MB, never by a signal, never as an internal
// fault. Here a fixed part of the fields of each kind of file runs (every field when
// FENMOR_COUNT_SWEEP=all, as scripts/count-sweep sets it; FENMOR_SWEEP_JOBS runs at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/sweep/count_sweep.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using count_sweep::Field;
using count_sweep::sanitized;

// One kind of file: the file changed (in the reading run's directory), whether the saving run writes
// the "4b" form, the reading run's statements and whether the file is a text.
struct Kind {
  const char* name;
  const char* file;
  bool four_b;
  const char* statements;
  bool text = false;
  // A closure analysis: the saving runs write the base analysis's Solution file too, and the reading
  // run, a policy-closure analysis, ends by design with status 1 and the analysis's E- line.
  bool analysis = false;
  // A file a servant of the reading run and its master pass each other, by its name in the
  // servant's work directory: the linear model's program changes the field in it (as the servant
  // writes its output file, or as the servant starts for the files it reads; see
  // tests/model/lin/lin_main.cpp). The undamaged run keeps a copy under the kind's file name.
  const char* servant = nullptr;
  // The solution method and its steps.
  const char* method = "method = euler ;\nsteps = 2 ;\n";
  // The fields of the fixed part ctest runs (a master's run with its servant takes some seconds).
  std::size_t ci_fields = 16;
};

constexpr const char* analysis_end = "(E-Solution contains closure and zero endogenous values)";

constexpr const char* closure_x = "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\n";
constexpr const char* use_equations = "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nuse equations file lin ;\n";
constexpr const char* environment = "take closure from environment file lin ;\nshock x = uniform 10 ;\n";
constexpr const char* lu_closure = "take closure from lu file lin ;\nshock x = uniform 10 ;\n";
// The factors of the LU file serve a run from the Equations file that it was saved with.
constexpr const char* lu_factors = "use LU file lin ;\nuse equations file lin ;\nshock x = uniform 10 ;\n";

constexpr const char* with_servant = "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nservants = 1 ;\n";
constexpr const char* servant_steps = "method = euler ;\nsteps = 2 4 6 ;\n";

const Kind kinds[] = {
    {"axs", "linmodel.axs", false, closure_x},
    {"axt", "linmodel.axt", false, closure_x},
    {"data", "base.har", false, closure_x},
    {"shock_file", "shk.har", false, "exogenous x ;\nrest endogenous ;\nshock x = file shk.har header \"VVAL\" ;\n"},
    {"closure_values", "val.har", false,
     "exogenous x = nonzero value on file val.har header \"AVAL\" ;\nrest endogenous ;\nshock x = uniform 10 ;\n"},
    {"text_shock", "shk.txt", false, "exogenous x ;\nrest endogenous ;\nshock x = file shk.txt ;\n", true},
    {"text_closure_values", "val.txt", false,
     "exogenous x = nonzero value on file val.txt ;\nrest endogenous ;\nshock x = uniform 10 ;\n", true},
    {"environment", "lin.en4", false, environment},
    {"environment_4b", "lin.en4", true, environment},
    {"solution_closure", "lin.sl4", false, "take closure from solution file lin ;\nshock x = uniform 10 ;\n"},
    {"equations", "lin.eq4", false, use_equations},
    {"equations_4b", "lin.eq4", true, use_equations},
    {"slc_as_bcv", "lin.slc", false, use_equations},
    {"slc_as_bcv_4b", "lin.slc", true, use_equations},
    {"lu", "lin.lu4", false, lu_closure},
    {"lu_4b", "lin.lu4", true, lu_closure},
    {"lu_factors", "lin.lu4", false, lu_factors},
    {"lu_factors_4b", "lin.lu4", true, lu_factors},
    {"analyse_closure_base", "acbase.sl4", false,
     "simulation = policy-closure-analyse ;\nbase analyse-closure file = acbase.sl4 ;\n"
     "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\n",
     false, true},
    // The servant does the third of three calculations; the master reads its results and token, the
    // servant reads its job (once for each thing it asks of it) and the sets.
    {"servant_output", "servant-output", false, with_servant, false, false, "servant-output", servant_steps, 3},
    {"servant_job", "servant-job.ms0", false, with_servant, false, false, "servant-job.ms0", servant_steps, 3},
    {"servant_set", "servant-set.ms0", false, with_servant, false, false, "servant-set.ms0", servant_steps, 3},
};

// The rows every run of the sweep holds, whatever part of the fields it takes: the faults once found
// by an outside sweep of these files, kind and field.
const std::pair<const char*, const char*> kept_rows[] = {
    {"equations", "RPOS 1.21"},   {"equations", "RPOS 2.8"},    // the row positions: their extent, the first
    {"axs", "VQEN 0.9"},          {"axs", "BENF 0.1"},          // MXVQSTR; the condensed variables
    {"slc_as_bcv", "ELAD 1.21"},  {"slc_as_bcv", "ELAD 2.8"},   // the element names' room
    {"lu_factors", "IR48 2.8"},   {"lu_factors", "MA48 1.21"},  // a row position and an extent of the factors
    {"axt", "VCLV 2.9"},          {"axt", "NCSR 2.9"},          {"axt", "CSRP 2.8"},  {"axt", "CNIN 2.8"},
    {"axt", "VNIN 2.8"},          {"axt", "ENSB 2.8"},          {"axt", "NOMF 2.8"},  {"axt", "NSSG 2.8"},
    {"axt", "NTSE 2.8"},          {"axt", "UDNC 2.8"},          {"axt", "TPCR 2.8"},  {"axt", "PGCN 2.18"},
    {"environment", "XXWT 1.22"}, {"equations", "VNCP 1.21"},   // the write type, the variable count
    {"servant_output", "MSTS 1.21"},                            // the rows of a servant's solution
    {"servant_set", "SSZ 2.8"},   {"servant_set", "ELAD 2.8"},  // a set's size and its first name's place
};

// The rows that fail until the readers they name are mended (tests/model/sweep/awaiting_mends.txt,
// one a line: "kind field" for every value, or "kind field = value"; "#" starts a comment). A listed
// row that ends cleanly is reported, so that it can leave the list; any other row that fails fails
// the test.
const std::set<std::string>& awaiting_mends() {
  static const std::set<std::string> rows = [] {
    std::set<std::string> r;
    std::istringstream in(file_bytes(std::string(FENMOR_SOURCE_DIR) + "/tests/model/sweep/awaiting_mends.txt"));
    for (std::string line; std::getline(in, line);) {
      line = line.substr(0, line.find('#'));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) r.insert(line);
    }
    return r;
  }();
  return rows;
}

bool awaited(const std::string& kind, const Field& f, std::int64_t value) {
  return awaiting_mends().count(kind + " " + f.name) > 0 ||
         awaiting_mends().count(kind + " " + f.name + " = " + std::to_string(value)) > 0;
}

bool every_field() {
  const char* v = std::getenv("FENMOR_COUNT_SWEEP");
  return v != nullptr && std::string(v) == "all";
}

std::size_t jobs() {
  const char* v = std::getenv("FENMOR_SWEEP_JOBS");
  const int n = v != nullptr ? std::atoi(v) : 2;
  return static_cast<std::size_t>(std::clamp(n, 1, 16));
}

// The fields of a kind the sweep takes: every one, or (by a fixed rule) every k-th so that about the
// kind's ci_fields remain (1 in the sanitizer tree, whose runs are slower), and the kept rows.
std::vector<Field> chosen(const Kind& kind, const std::vector<Field>& all) {
  if (const char* only = std::getenv("FENMOR_SWEEP_FIELD")) {
    std::vector<Field> one;
    for (const Field& f : all)
      if (f.name == only) one.push_back(f);
    return one;
  }
  if (every_field()) return all;
  const std::size_t want = sanitized ? 1 : kind.ci_fields;
  const std::size_t stride = std::max<std::size_t>(1, (all.size() + want - 1) / want);
  std::vector<Field> part;
  for (std::size_t i = 0; i < all.size(); ++i) {
    bool kept = i % stride == 0;
    for (const auto& [k, name] : kept_rows)
      if (kind.name == std::string(k) && all[i].name == name) kept = true;
    if (kept) part.push_back(all[i]);
  }
  return part;
}

const std::string tail =
    "file base = base.har ;\nupdated file base = upd.har ;\nsolution file = out ;\nverbal description = count sweep ;\n";

// The environment of a run of a servant kind: the undamaged run keeps the file at keep, a changed
// one has the field set to value.
std::vector<std::string> servant_env(const Kind& kind, const std::string& keep) {
  if (kind.servant == nullptr) return {};
  return {std::string("FENMOR_SWEEP_SERVANT_FILE=") + kind.servant + " keep " + keep};
}
std::vector<std::string> servant_env(const Kind& kind, const Field& f, std::int64_t value) {
  if (kind.servant == nullptr) return {};
  return {std::string("FENMOR_SWEEP_SERVANT_FILE=") + kind.servant + " " + std::to_string(f.at) + " " +
          std::to_string(value)};
}

class CountSweep : public ::testing::TestWithParam<Kind> {
 protected:
  // The linear model's program, its auxiliary and data files and the files of a saving run (in the
  // "4b" form when four_b), with the shock and closure-value files, in dir.
  void prepare(const std::string& dir, bool four_b, bool analysis) {
    const fs::path built = fs::path(LINMODEL_BINARY).parent_path();
    for (const char* name : {"linmodel", "linmodel.axs", "linmodel.axt", "base.har"})
      fs::copy_file(built / name, fs::path(dir) / name, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(dir) / "base.har", fs::path(dir) / "shk.har");
    fs::copy_file(fs::path(dir) / "base.har", fs::path(dir) / "val.har");
    make_file(dir + "/shk.txt", "2 real ;\n10.0 10.0\n");
    make_file(dir + "/val.txt", "2 real ;\n2.0 3.0\n");
    make_file(dir + "/save.cmf", std::string(four_b ? "debug options = 184 ;\n" : "") +
                                     "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\n"
                                     "method = johansen ;\nfile base = base.har ;\nupdated file base = saved.har ;\n"
                                     "solution file = lin ;\nequations file = lin ;\nsave LU file lin ;\n"
                                     "save environment file lin ;\nverbal description = count sweep ;\n");
    const count_sweep::Outcome o =
        count_sweep::finish(count_sweep::start(dir + "/linmodel", dir, {"-cmf", "save.cmf"}, limits), limits);
    ASSERT_EQ(o.status, 0) << o.out;
    if (!analysis) return;
    make_file(dir + "/analyse.cmf", "simulation = analyse-closure ;\n" + std::string(closure_x) +
                                        "method = johansen ;\nfile base = base.har ;\nupdated file base = acupd.har ;\n"
                                        "solution file = acbase ;\nverbal description = count sweep ;\n");
    const count_sweep::Outcome a =
        count_sweep::finish(count_sweep::start(dir + "/linmodel", dir, {"-cmf", "analyse.cmf"}, limits), limits);
    ASSERT_EQ(a.status, 1) << a.out;
    ASSERT_NE(a.out.find(analysis_end), std::string::npos) << a.out;
  }
  count_sweep::Limits limits = sanitized ? count_sweep::Limits{60.0, 2000, 0, 512, 300.0}
                                         : count_sweep::Limits{5.0, 300, 512, 0, 60.0};
};

TEST_P(CountSweep, EveryChangedCountEndsCleanly) {
  const Kind& kind = GetParam();
  ScratchDir top;
  const std::size_t n_slots = jobs();
  std::vector<std::string> slots;
  for (std::size_t s = 0; s < n_slots; ++s) {
    slots.push_back(top.file("run" + std::to_string(s)));
    fs::create_directory(slots.back());
    prepare(slots.back(), kind.four_b, kind.analysis);
    if (HasFatalFailure()) return;
    make_file(slots.back() + "/read.cmf", std::string(kind.statements) + kind.method + tail);
  }
  // Before each run its directory goes back to these files: nothing an earlier run left (its results,
  // work files, temporary copies) reaches the next.
  std::set<std::string> prepared;
  for (const auto& e : fs::directory_iterator(slots[0])) prepared.insert(e.path().filename().string());
  std::string intact = file_bytes(slots[0] + "/" + kind.file);
  ASSERT_TRUE(kind.servant != nullptr || !intact.empty()) << kind.file;
  // The undamaged run: its results are those every damaged run that ends with status 0 must give.
  const count_sweep::Outcome first = count_sweep::finish(
      count_sweep::start(slots[0] + "/linmodel", slots[0], {"-cmf", "read.cmf"}, limits,
                         servant_env(kind, slots[0] + "/" + kind.file)),
      limits);
  if (kind.servant != nullptr) intact = file_bytes(slots[0] + "/" + kind.file);
  ASSERT_FALSE(intact.empty()) << kind.file << "\n" << first.out;
  ASSERT_EQ(count_sweep::fault(first, true, limits), "") << first.out;
  ASSERT_EQ(first.status, kind.analysis ? 1 : 0) << first.out;
  std::vector<float> results;
  if (kind.analysis) {
    ASSERT_NE(first.out.find(analysis_end), std::string::npos) << first.out;
  } else {
    results = count_sweep::header_tail(file_bytes(slots[0] + "/out.sl4"), "CUMS", 2);
    ASSERT_EQ(results.size(), 2u) << first.out;
  }

  const std::vector<Field> all = kind.text ? count_sweep::text_fields(intact) : count_sweep::record_fields(intact);
  ASSERT_FALSE(all.empty());
  if (const char* v = std::getenv("FENMOR_COUNT_SWEEP"); v != nullptr && std::string(v) == "list") {
    for (const Field& f : all) std::cout << kind.name << " " << f.name << " (" << f.was << ")\n";
    return;
  }
  const std::vector<Field> fields = chosen(kind, all);
  struct Row {
    Field field;
    std::int64_t value;
  };
  std::vector<Row> rows;
  for (const Field& f : fields)
    for (const std::int64_t v : count_sweep::sweep_values)
      if (v != f.was) rows.push_back({f, v});
  for (const auto& [k, name] : kept_rows)
    if (kind.name == std::string(k)) {
      EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const Field& f) { return f.name == name; }))
          << "no field " << name << " in " << kind.file;
    }

  std::size_t faults = 0, expected = 0, mended = 0;
  std::vector<std::pair<std::size_t, count_sweep::Started>> running;  // row and run, a slot each
  std::vector<std::size_t> free_slots;
  for (std::size_t s = 0; s < n_slots; ++s) free_slots.push_back(s);
  std::map<pid_t, std::size_t> slot_of;
  auto judge = [&](std::size_t r, const count_sweep::Started& st, std::size_t s) {
    const count_sweep::Outcome o = count_sweep::finish(st, limits);
    const std::string dir = slots[s];
    const bool same =
        o.status == 0 && count_sweep::same_results(count_sweep::header_tail(file_bytes(dir + "/out.sl4"), "CUMS", 2),
                                                   results);
    const std::string what = count_sweep::fault(o, same, limits);
    const Row& row = rows[r];
    const std::string id = std::string(kind.name) + " " + row.field.name + " = " + std::to_string(row.value);
    const bool listed = awaited(kind.name, row.field, row.value);
    if (what.empty() && listed) {
      ++mended;
      std::cout << "[ sweep ] ends cleanly now, take it off the list: " << id << "\n";
    } else if (!what.empty() && listed) {
      ++expected;
      // The whole sweep lists them (the list's lines); FENMOR_SWEEP_SHOW shows their output too.
      if (every_field() || std::getenv("FENMOR_SWEEP_SHOW") != nullptr)
        std::cout << "[ sweep ] still failing: " << id << ": " << what << "\n";
      if (std::getenv("FENMOR_SWEEP_SHOW") != nullptr) std::cout << o.out << "\n";
    } else if (!what.empty()) {
      ++faults;
      std::string out = o.out;
      if (out.size() > 1500) out = "..." + out.substr(out.size() - 1500);
      ADD_FAILURE() << id << " (was " << row.field.was << "): " << what << "\n" << out;
    }
  };
  for (std::size_t r = 0; r < rows.size() || !running.empty();) {
    if (r < rows.size() && !free_slots.empty()) {
      const std::size_t s = free_slots.back();
      free_slots.pop_back();
      const std::string dir = slots[s];
      std::error_code ec;
      std::vector<fs::path> left;
      for (const auto& e : fs::directory_iterator(dir))
        if (prepared.count(e.path().filename().string()) == 0) left.push_back(e.path());
      for (const fs::path& p : left) fs::remove_all(p, ec);
      if (kind.servant == nullptr)
        make_file(dir + "/" + kind.file, count_sweep::changed(intact, rows[r].field, rows[r].value, kind.text));
      running.push_back({r, count_sweep::start(dir + "/linmodel", dir, {"-cmf", "read.cmf"}, limits,
                                               servant_env(kind, rows[r].field, rows[r].value))});
      slot_of[running.back().second.pid] = s;
      ++r;
      continue;
    }
    // Every slot busy (or no row left): the oldest run is waited for.
    const auto [row, st] = running.front();
    running.erase(running.begin());
    const std::size_t s = slot_of[st.pid];
    judge(row, st, s);
    free_slots.push_back(s);
  }
  std::cout << "[ sweep ] " << kind.name << ": " << rows.size() << " runs over " << fields.size() << " of "
            << all.size() << " fields; " << faults << " new faults, " << expected << " awaiting mends, " << mended
            << " listed rows now clean\n";
}

INSTANTIATE_TEST_SUITE_P(Files, CountSweep, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
