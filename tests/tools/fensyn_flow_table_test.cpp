// The flow table sankey_data on the synthetic database: its node sets placed in set 913 apart, so
// that each of the four blocks keeps its own pairs, and the databases with more regions than
// commodities, whose maps once reached outside the coefficients they index, run to status 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

class FensynFlowTable : public fensyn_fixtures::FilesTest {
 protected:
  // fensyn with the options into sub, the program placed beside the files.
  void write(const std::string& sub, std::vector<std::string> options) {
    options.insert(options.end(), {"--program", FENMOR_BINARY, dir.file(sub)});
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::run(options, out, err), 0) << err.str();
  }
  test_support::ProgramRun run_in(const std::string& sub) {
    return test_support::run_program(dir.file(sub) + "/fenmor", dir.file(sub), {"-cmf", "syn.cmf"});
  }
};

std::string tail_of(const std::string& s) { return s.substr(s.size() > 4000 ? s.size() - 4000 : 0); }

// More regions than commodities (six regions at scale 1, six at scale 2 with three commodities):
// the Johansen run ends with status 0 (before, sankey_data's third block read NVFP through a map
// into the regions and stopped with status 4, or a subset of the nodes was not one).
TEST_F(FensynFlowTable, MoreRegionsThanCommoditiesRunToStatusZero) {
  const struct {
    const char* sub;
    std::vector<std::string> options;
  } cases[] = {{"r6", {"--regions", "6"}}, {"s2c3", {"--scale", "2", "--commodities", "3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    ASSERT_NO_FATAL_FAILURE(write(c.sub, c.options));
    const test_support::ProgramRun r = run_in(c.sub);
    EXPECT_EQ(r.status, 0) << tail_of(r.out);
    EXPECT_NE(r.out.find("Formula for 'sankey_data'"), std::string::npos);
  }
}

// The headers the extra statements write, by name.
std::map<std::string, axgen::Header> headers_of(const std::string& file) {
  std::map<std::string, axgen::Header> out;
  for (axgen::Header& h : fensyn::read_har(file)) out[h.name] = std::move(h);
  return out;
}

// Column-major position of 1-based indices in extents dims.
std::size_t at(const std::vector<std::int32_t>& dims, std::initializer_list<std::int32_t> idx) {
  std::size_t p = 0, stride = 1, d = 0;
  for (std::int32_t i : idx) {
    p += static_cast<std::size_t>(i - 1) * stride;
    stride *= static_cast<std::size_t>(dims.at(d++));
  }
  return p;
}

// sankey_data at scale 1 is what the four formulas give from the coefficients they read, each block
// at its own pairs of nodes and every other pair 0. The nodes of set 913: the commodities c1 to c3
// (set 101), the routes r1 to r3 (set 99), the route margin c3 as wc3 (set 98), the user c1 as kc1
// (set 914) and the gases as gr1 to gr3 (set 86). Set 914 is the food activity c1, which is the
// first element of DEMD and the third of set 92; the route margin c3's activity (c00006) is the third
// of set 5. WREG is every region.
TEST_F(FensynFlowTable, TheFourBlocksAreTheFormulasAtNodesOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(write("flows", {"--extra-statements"}));
  {
    std::ofstream cmf(dir.file("flows/syn.cmf"), std::ios::app);
    cmf << "xfile (new) flows ;\nfile flows = flows.har ;\nxpostsim (begin) ;\n";
    for (const char* w : {"QRDP \"QRDP\"", "QRMP \"QRMP\"", "QMARGMB \"QMMB\"", "QMARGDB \"QMDB\"", "NVFP \"NVFP\"",
                          "QGHGX \"QGHX\"", "sankey_data \"SANK\""}) {
      const std::string s(w);
      cmf << "xwrite " << s.substr(0, s.find(' ')) << " to file flows header " << s.substr(s.find(' ') + 1) << " ;\n";
    }
    cmf << "xpostsim (end) ;\n";
  }
  const test_support::ProgramRun r = run_in("flows");
  ASSERT_EQ(r.status, 0) << tail_of(r.out);
  const std::map<std::string, axgen::Header> h = headers_of(dir.file("flows/flows.har"));
  for (const char* n : {"QRDP", "QRMP", "QMMB", "QMDB", "NVFP", "QGHX", "SANK"}) ASSERT_TRUE(h.count(n)) << n;
  const axgen::Header &qrdp = h.at("QRDP"), &qrmp = h.at("QRMP"), &mb = h.at("QMMB"), &db = h.at("QMDB"),
                      &nvfp = h.at("NVFP"), &qghgx = h.at("QGHX"), &sank = h.at("SANK");
  constexpr std::int32_t nodes = 11, comm = 3, routes = 3, regions = 3, gases = 3, drivers = 3;
  constexpr std::int32_t first_route = 4, margin_node = 7, user_node = 8, first_gas = 9;
  constexpr std::int32_t user_in_demd = 1, user_in_agents = 3, margin_activity = 3;
  ASSERT_EQ(sank.dims, (std::vector<std::int32_t>{nodes, nodes, regions}));
  ASSERT_EQ(mb.dims, (std::vector<std::int32_t>{comm, routes, 1, regions}));
  ASSERT_EQ(qghgx.dims, (std::vector<std::int32_t>{gases, drivers, 5, regions}));
  ASSERT_EQ(nvfp.dims.size(), 5U);
  std::vector<float> want(sank.reals.size(), 0.0F);
  const auto set = [&](std::int32_t p, std::int32_t q, std::int32_t reg, float v) { want[at(sank.dims, {p, q, reg})] = v; };
  for (std::int32_t reg = 1; reg <= regions; ++reg) {
    // Block 1, commodity to route: QRDP + QRMP in single precision.
    for (std::int32_t j = 1; j <= routes; ++j)
      for (std::int32_t c = 1; c <= comm; ++c)
        set(c, first_route + j - 1, reg, qrdp.reals[at(qrdp.dims, {c, j, reg})] + qrmp.reals[at(qrmp.dims, {c, j, reg})]);
    // Block 2, route to margin: the margin quantities summed over the commodities in double.
    double m = 0.0;
    for (std::int32_t j = 1; j <= routes; ++j) {
      double s = 0.0;
      for (std::int32_t c = 1; c <= comm; ++c) {
        s += static_cast<double>(mb.reals[at(mb.dims, {c, j, 1, reg})]);
        s += static_cast<double>(db.reals[at(db.dims, {c, j, 1, reg})]);
      }
      set(first_route + j - 1, margin_node, reg, static_cast<float>(s));
      m += s;
    }
    // Block 3, margin to user: M x N / id01(D), the one user's NVFP total over the last two indices.
    double n = 0.0;
    for (std::int32_t a = 1; a <= nvfp.dims[4]; ++a)
      for (std::int32_t b = 1; b <= nvfp.dims[3]; ++b)
        n += static_cast<double>(nvfp.reals[at(nvfp.dims, {user_in_demd, margin_activity, reg, b, a})]);
    ASSERT_GT(n, 0.0);
    set(margin_node, user_node, reg, static_cast<float>(m * n / n));
    // Block 4, user to gas: 1000 x the user's emissions summed over the drivers.
    for (std::int32_t g = 1; g <= gases; ++g) {
      double e = 0.0;
      for (std::int32_t i = 1; i <= drivers; ++i)
        e += static_cast<double>(qghgx.reals[at(qghgx.dims, {g, i, user_in_agents, reg})]);
      set(user_node, first_gas + g - 1, reg, static_cast<float>(1000.0 * e));
    }
  }
  ASSERT_EQ(sank.reals.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(sank.reals[k], want[k]) << "element " << k;
  // The first three blocks carry flows; the food activity that makes the margin emits nothing.
  double total = 0.0;
  for (float v : sank.reals) total += static_cast<double>(v);
  EXPECT_GT(total, 0.0);
}

}  // namespace
