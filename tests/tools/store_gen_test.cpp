// Tests of the model store generator: FENMOR's table against the model's catalogue, damaged tables
// with the message each must give, the generated files of a small table, and the program's run.
#include "tools/store_gen/store_gen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/fenmor_catalogue.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

const std::string table_path = std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt";

std::string fenmor_text() {
  const std::string t = file_bytes(table_path);
  EXPECT_FALSE(t.empty()) << table_path;
  return t;
}

// The row of kind and number (e.g. "c", 45) in a table text: its start and length.
std::pair<std::size_t, std::size_t> row_at(const std::string& text, const std::string& kind, int number) {
  std::istringstream in(text);
  std::string line;
  std::size_t at = 0;
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string k, n;
    w >> k >> n;
    if (k == kind && n == std::to_string(number)) return {at, line.size() + 1};
    at += line.size() + 1;
  }
  ADD_FAILURE() << "no row " << kind << " " << number;
  return {0, 0};
}

// The table with row (kind, number) replaced by `row` ("" removes it).
std::string with_row(std::string text, const std::string& kind, int number, const std::string& row) {
  const auto [at, len] = row_at(text, kind, number);
  text.replace(at, len, row.empty() ? "" : row + "\n");
  return text;
}

// The catalogue code of a row, as the model's catalogue writes it.
char code_of(const store_gen::Row& r) {
  if (r.type == 's') return '-';
  const std::size_t rank = r.extents.size();
  if (r.type == 'i') return rank == 0 ? 'j' : 'i';
  return rank == 0 ? 's' : static_cast<char>('v' + rank - 1);
}

std::optional<std::string> fault_of(const std::string& text) {
  store_gen::Table t;
  std::optional<std::string> fault = store_gen::read_table(text, t);
  if (!fault && t.model == "fenmor") fault = store_gen::check_fenmor(t);
  return fault;
}

TEST(StoreTable, FenmorTableMatchesTheCatalogueAndPassesTheSelfCheck) {
  store_gen::Table t;
  ASSERT_EQ(store_gen::read_table(fenmor_text(), t), std::nullopt);
  EXPECT_EQ(t.model, "fenmor");
  ASSERT_EQ(t.coefficients.size(), 1205u);
  ASSERT_EQ(t.variables.size(), 418u);
  std::string codes;
  for (const store_gen::Row& r : t.coefficients) codes += code_of(r);
  EXPECT_EQ(codes, test_support::fenmor_catalogue);
  EXPECT_EQ(store_gen::check_fenmor(t), std::nullopt);
}

// A sample of rows against the allocation arms as the model gives them.
TEST(StoreTable, FenmorRowsCarryTheirArmsExtents) {
  store_gen::Table t;
  ASSERT_EQ(store_gen::read_table(fenmor_text(), t), std::nullopt);
  struct Case {
    char kind;
    int number;
    const char* extents;
    bool updated;
    const char* name;
  };
  const Case cases[] = {
      {'c', 8, "s1,2", false, "."},           {'c', 6, "s2", false, "."},
      {'c', 231, "s12,s5,s1,2,2", false, "."}, {'c', 602, "s480,s456,s27", false, "CSINP9_I"},
      {'c', 622, "-", false, "CNTNSUBP_J"},    {'c', 688, "s557,s524,s27", false, "CSINPTOP_K"},
      {'c', 994, "s863,s830,s27", false, "CSINPTOP_T"}, {'c', 1142, "s913,s913,s103", false, "sankey_data"},
      {'c', 1144, "6,s1", false, "vGDPExp"},   {'c', 1200, "s2,s1,6", false, "."},
      {'c', 284, "s149,s158,s1,s1", true, "QPC_PEQ"}, {'c', 301, "s16,s5,s1", true, "QLAB"},
      {'c', 1022, "-", true, "DUM_YEAR1"},     {'c', 1205, "s2,s5,s1", false, "VOSCHK"},
      {'v', 178, "1,s1", false, "."},          {'v', 134, "s3,s2,s1,s1", false, "qtmfsd"},
      {'v', 1, "-", false, "time"},            {'v', 418, "s1", false, "."},
  };
  for (const Case& c : cases) {
    const store_gen::Row& r = (c.kind == 'c' ? t.coefficients : t.variables)[static_cast<std::size_t>(c.number - 1)];
    EXPECT_EQ(r.extents_text, c.extents) << c.kind << c.number;
    EXPECT_EQ(r.updated, c.updated) << c.kind << c.number;
    EXPECT_EQ(r.name, c.name) << c.kind << c.number;
  }
}

// Each damage of FENMOR's table, with the message it must give (a part of it that names the row).
TEST(StoreTable, DamagedTablesAreRefusedNamingTheRow) {
  const std::string good = fenmor_text();
  const auto [at45, len45] = row_at(good, "c", 45);
  const std::string row45 = good.substr(at45, len45 - 1);
  const auto line_of = [&](const std::string& kind, int number) {
    const std::size_t at = row_at(good, kind, number).first;
    return std::to_string(std::count(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
  };
  struct Case {
    const char* what;
    std::function<std::string()> damage;
    std::string message;
  };
  const Case cases[] = {
      {"row missing", [&] { return with_row(good, "c", 45, ""); }, "c 45: no row"},
      {"last row missing", [&] { return with_row(good, "c", 1205, ""); }, "FENMOR has 1205 coefficients, the table 1204"},
      {"variable missing", [&] { return with_row(good, "v", 418, ""); }, "FENMOR has 418 variables, the table 417"},
      {"row doubled", [&] { return with_row(good, "c", 45, row45 + "\n" + row45); },
       "line " + std::to_string(std::stoi(line_of("c", 45)) + 1) + " (c 45): given twice, first at line " +
           line_of("c", 45)},
      {"wrong rank", [&] { return with_row(good, "c", 45, "c 45 r s2,s1,s5 . ."); },
       "(c 45): type r with 3 extents, the catalogue code is w"},
      {"integer made real", [&] { return with_row(good, "c", 6, "c 6 r s2 . ."); },
       "(c 6): type r with 1 extents, the catalogue code is i"},
      {"block rule broken", [&] { return with_row(good, "c", 401, "c 401 r s253,s27 . VFPSB7_C"); },
       "(c 401): breaks the block rule: r s252,s27 expected, r s253,s27 given"},
      {"constant out of place", [&] { return with_row(good, "c", 9, "c 9 r s31,3,s32 . ."); },
       "(c 9): a constant extent where FENMOR has none"},
      {"constant lost", [&] { return with_row(good, "c", 8, "c 8 r s1,s2 . ."); },
       "(c 8): no constant extent where FENMOR has one"},
      {"update lost", [&] { return with_row(good, "c", 2, "c 2 r - . VERNUM"); },
       "updated coefficients by range 52/1/0/53/0 and by rank 3/23/32/32/16"},
      {"variable rank", [&] { return with_row(good, "v", 1, "v 1 r s1 . time"); }, "variables by rank 30/163/"},
      {"variable constant", [&] { return with_row(good, "v", 42, "v 42 r 2 . ."); },
       "(v 42): a constant extent where FENMOR has none"},
      {"bad type", [&] { return with_row(good, "c", 45, "c 45 q s2,s1 . ."); }, "(c 45): type \"q\" is not r, i or s"},
      {"bad extent", [&] { return with_row(good, "c", 45, "c 45 r s2,t1 . ."); },
       "(c 45): extent \"t1\" is neither sN nor a constant from 1"},
      {"set 0", [&] { return with_row(good, "c", 45, "c 45 r s0,s1 . ."); },
       "(c 45): extent \"s0\" is not sN with a set number N from 1"},
      {"five fields", [&] { return with_row(good, "c", 45, "c 45 r s2,s1 ."); },
       "line " + line_of("c", 45) + ": a row has 6 fields"},
      {"update of an integer", [&] { return with_row(good, "c", 6, "c 6 i s2 u ."); },
       "(c 6): only a real coefficient has an update array"},
      {"integer variable", [&] { return with_row(good, "v", 1, "v 1 i - . time"); }, "(v 1): a variable is real"},
      {"no model line", [&] { return std::string("c 1 r - . .\n"); }, "line 1: rows before the model line"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> fault = fault_of(c.damage());
    ASSERT_TRUE(fault.has_value()) << c.what;
    EXPECT_NE(fault->find(c.message), std::string::npos) << c.what << ": " << *fault;
  }
}

// A small table of another model: the generated files, their names and lines.
TEST(StoreGenerator, SmallTableGivesItsModulesAndRegistry) {
  const std::string text =
      "model tiny\n"
      "c 1 r - u ALPHA\n"
      "c 2 i s1 . .\n"
      "c 3 s - . LABEL\n"
      "c 4 r s1,3,s2 . .\n"
      "v 1 r s2 . x\n";
  store_gen::Table t;
  ASSERT_EQ(store_gen::read_table(text, t), std::nullopt);
  EXPECT_EQ(store_gen::check_fenmor(t).has_value(), true);  // not FENMOR's table, were it checked
  const auto files = store_gen::generate(t, "tiny/store_table.txt", "tiny/gen");
  std::vector<std::string> names;
  for (const auto& [name, body] : files) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"tiny_c11.hpp", "tiny_registry.cpp", "tiny_store.hpp", "tiny_u11.hpp", "tiny_v11.hpp"}));
  const std::string banner =
      "// Generated by tools/store_gen/store_gen from tiny/store_table.txt: do not edit; scripts/gen-store remakes it.\n";
  for (const auto& [name, body] : files) EXPECT_EQ(body.rfind(banner, 0), 0u) << name;
  const struct {
    const char* file;
    const char* line;
  } lines[] = {
      {"tiny_c11.hpp", "namespace tiny_c11 {"},
      {"tiny_c11.hpp", "inline FArray<float, 1> c00001;  // one element ALPHA"},
      {"tiny_c11.hpp", "inline FArray<std::int32_t, 1> c00002;  // s1"},
      {"tiny_c11.hpp", "// c00003: string-valued, no array (LABEL)"},
      {"tiny_c11.hpp", "inline FArray<float, 3> c00004;  // s1,3,s2"},
      {"tiny_u11.hpp", "inline FArray<float, 1> u00001;  // one element ALPHA"},
      {"tiny_v11.hpp", "inline FArray<float, 1> v00001;  // s2 x"},
      {"tiny_registry.cpp", "#include \"tiny/gen/tiny_c11.hpp\""},
      {"tiny_registry.cpp", "namespace tiny_store {"},
      {"tiny_registry.cpp", "    {1, 'r', 0, {{}}, &tiny_c11::c00001, \"ALPHA\"},"},
      {"tiny_registry.cpp", "    {2, 'i', 1, {{{1, 0}}}, &tiny_c11::c00002, \"c00002\"},"},
      {"tiny_registry.cpp", "    {3, 's', 0, {{}}, {}, \"LABEL\"},"},
      {"tiny_registry.cpp", "    {4, 'r', 3, {{{1, 0}, {0, 3}, {2, 0}}}, &tiny_c11::c00004, \"c00004\"},"},
      {"tiny_registry.cpp", "    {1, 'r', 0, {{}}, &tiny_u11::u00001, \"ALPHA\"},"},
      {"tiny_registry.cpp", "    {1, 'r', 1, {{{2, 0}}}, &tiny_v11::v00001, \"x\"},"},
      {"tiny_registry.cpp", "#include \"tiny/gen/tiny_store.hpp\""},
      {"tiny_registry.cpp", "const store_registry::store registry{{coefficients}, {updates}, {variables}};"},
      {"tiny_store.hpp", "namespace tiny_store {"},
      {"tiny_store.hpp", "extern const store_registry::store registry;"},
  };
  for (const auto& l : lines) {
    const std::string& body = files.at(l.file);
    EXPECT_NE(body.find(std::string(l.line) + "\n"), std::string::npos) << l.file << ": " << l.line;
  }
}

TEST(StoreGenerator, ProgramWritesNothingForABadTableAndTheFilesForAGoodOne) {
  ScratchDir dir;
  const std::string bad = dir.file("bad.txt");
  make_file(bad, with_row(fenmor_text(), "c", 45, ""));
  const std::string out = dir.file("gen");
  std::ostringstream err;
  EXPECT_EQ(store_gen::run({bad, out, "x/gen"}, err), 1);
  EXPECT_EQ(err.str(), "store_gen: " + bad + ": c 45: no row (numbers run from 1 without gaps)\n");
  EXPECT_FALSE(std::filesystem::exists(out));
  err.str("");
  EXPECT_EQ(store_gen::run({"--check", bad}, err), 1);

  err.str("");
  EXPECT_EQ(store_gen::run({"--check", table_path}, err), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(store_gen::run({table_path, out, "model/store/gen"}, err), 0);
  EXPECT_EQ(err.str(), "");
  // Every generated file equals the committed one but for the input named in the banner.
  for (const auto& e : std::filesystem::directory_iterator(std::string(FENMOR_SOURCE_DIR) + "/model/store/gen")) {
    std::string want = file_bytes(e.path().string());
    const std::string from = "from model/store/store_table.txt:";
    want.replace(want.find(from), from.size(), "from " + table_path + ":");
    EXPECT_EQ(file_bytes(out + "/" + e.path().filename().string()), want) << e.path();
  }
  EXPECT_EQ(store_gen::run({table_path}, err), 2);
}

}  // namespace
