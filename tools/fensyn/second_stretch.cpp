// The statement program in its stretches: set_statements.txt (statements 1 to 617) and, where the
// tree has them, share_statements.txt (618 on), trade_statements.txt and rate_statements.txt, each
// continuing the one before, read as one table; then the nest stretch and the tables after it.
#include "model/formulas/nest/nest_program.hpp"
#include "tools/fensyn/fensyn.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>

namespace fensyn {

namespace {

std::string stretch_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("E-Unable to open \"" + path + "\"");
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

}  // namespace

void append_stretch(Program& p, Program&& s) {
  for (Row& r : s.rows) {
    const std::size_t have = p.rows.size();
    if (static_cast<std::size_t>(r.ig) == have + 1) {
      if (r.kind == "sf" && Program::pair(r.sets).second < 1)
        throw Error("E-Statement " + std::to_string(r.ig) + ": a set formula names its set, big set and subset");
      p.rows.push_back(std::move(r));
      continue;
    }
    if (static_cast<std::size_t>(r.ig) > have)
      throw Error("E-Statement " + std::to_string(r.ig) + " follows statement " + std::to_string(have) +
                  ": the stretches leave a gap");
    // A statement the program has already: the same kind, and the same number where both give one.
    const Row& t = p.rows[static_cast<std::size_t>(r.ig - 1)];
    const bool same_kind = t.kind == r.kind || (t.kind == "eq" && r.kind == "no") || (t.kind == "no" && r.kind == "eq");
    if (!same_kind || (r.number != 0 && t.number != 0 && r.number != t.number) || (r.kind == "fm" && r.sets != t.sets))
      throw Error("E-Statement " + std::to_string(r.ig) + " is " + t.kind + " " + std::to_string(t.number) +
                  " in the program and " + r.kind + " " + std::to_string(r.number) + " in the stretch that repeats it");
  }
  for (Group& g : s.groups) p.groups.push_back(std::move(g));
  for (Step& st : s.steps) p.steps.push_back(std::move(st));
}

Program read_program_stretches(const std::string& tables) {
  // The statement tables in program order: those before the nest stretch (the first always read, the
  // others while they exist), then those after it.
  static constexpr std::array<std::string_view, 4> before_nest{"set", "share", "trade", "rate"};
  static constexpr std::array<std::string_view, 2> after_nest{"environment", "report"};
  const auto path = [&](std::string_view theme) {
    return tables + "/model/formulas/" + std::string(theme) + "_statements.txt";
  };
  std::string text;
  for (std::size_t i = 0; i < before_nest.size() && (i == 0 || std::filesystem::exists(path(before_nest[i]))); ++i)
    text += stretch_text(path(before_nest[i]));
  Program p = parse_program(text);
  append_nest_stretch(p);
  // The nest stretch stands where the tables before it end; the tables after it continue the
  // program (the first of them repeats the nest stretch's last statements).
  if (p.rows.size() >= static_cast<std::size_t>(nest::kProgramLast))
    for (std::size_t i = 0; i < after_nest.size() && std::filesystem::exists(path(after_nest[i])); ++i)
      append_stretch(p, parse_program(stretch_text(path(after_nest[i])), 0));
  number_sets(p);
  return p;
}

}  // namespace fensyn

namespace fensyn {
namespace {

[[noreturn]] void refuse_2(const std::string& what) { throw Error("E-Synthetic data: " + what); }

double total(const Database& db, std::int32_t c) {
  double s = 0.0;
  for (float v : db.coef(c).reals) s += static_cast<double>(v);
  return s;
}

}  // namespace

namespace {
std::size_t offset(const Database& db, const CoefData& d, std::initializer_list<std::int32_t> pos) {
  std::size_t at = 0, stride = 1, k = 0;
  for (std::int32_t p : pos) {
    at += static_cast<std::size_t>(p - 1) * stride;
    stride *= static_cast<std::size_t>(db.size(d.sets.at(k++)));
  }
  return at;
}
}  // namespace

float value(const Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) {
  const CoefData& d = db.coef(c);
  return d.reals.at(offset(db, d, pos));
}
float& value_at(Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos) {
  CoefData& d = db.coef(c);
  return d.reals.at(offset(db, d, pos));
}

// The values the groups from m00011 on need beyond the first stretch's: c00116 is tested to be at
// most 0.
void second_stretch_values(Database& db) {
  if (db.coefs.size() < 116) return;
  CoefData& c = db.coef(116);
  for (float& v : c.reals) v = -1.0f;
}

void check_second_stretch(const Database& db) {
  if (db.coefs.size() < 165) return;
  const std::int32_t nr = db.size(1), nc = db.size(2);
  // The assertions of the groups: lower bounds 0, c00116 an upper bound 0.
  for (const std::int32_t c : {104, 106, 108, 111, 145, 153, 165})
    for (float v : db.coef(c).reals)
      if (!(v >= 0.0f)) refuse_2("c" + std::to_string(c) + " holds a value below 0: an assertion fails on it");
  for (float v : db.coef(116).reals)
    if (!(v <= 0.0f)) refuse_2("c00116 holds a value above 0: its assertion fails on it");
  for (const std::int32_t c : {39, 40})
    for (float v : db.coef(c).reals)
      if (!(v > 0.0f)) refuse_2(db.coef(c).name + " holds a value that is not above 0: the make shares divide by its totals");
  // The denominators of the forbidden divisions, worked out from the data as the formulas do.
  for (std::int32_t r = 1; r <= nr; ++r) {
    double priv = 0.0, gov = 0.0, uelas = 0.0;
    bool some_vpp = false;
    for (std::int32_t c = 1; c <= nc; ++c) {
      const double vpp = static_cast<double>(value(db, 50, {c, r}) + value(db, 51, {c, r}));
      some_vpp = some_vpp || vpp != 0.0;
      priv += vpp;
      gov += static_cast<double>(value(db, 43, {c, r}) + value(db, 44, {c, r}));
    }
    const std::string at = " in region " + std::to_string(r);
    if (some_vpp && priv == 0.0) refuse_2("PRIVEXP is 0" + at + " where VPP is not: CONSHR divides a nonzero by it");
    for (std::int32_t c = 1; c <= nc && priv != 0.0; ++c)
      uelas += static_cast<double>(value(db, 50, {c, r}) + value(db, 51, {c, r})) / priv *
               static_cast<double>(value(db, 102, {c, r}));
    if (uelas == 0.0) refuse_2("UELASPRIV is 0" + at + ": XWCONSHR divides by it");
    const double income = static_cast<double>(value(db, 75, {r}));
    if (income == 0.0) refuse_2("INCOME is 0" + at + ": the expenditure shares divide by it");
    const double dparsum = static_cast<double>(value(db, 129, {r}));
    if (dparsum == 0.0) refuse_2("DPARSUM (c00129) is 0" + at + ": UTILELAS divides by it");
    const double utilelas = (uelas * priv / income + gov / income + (income - priv - gov) / income) / dparsum;
    if (utilelas == 0.0) refuse_2("UTILELAS is 0" + at + ": the utility parameters divide by it");
  }
  if (total(db, 38) == 0.0) refuse_2("EVFP sums to 0: DEFAULTVASHR divides by that total");
  if (total(db, 62) == 0.0) refuse_2("VST sums to 0: VT, which the transport shares divide by, is 0");
  if (total(db, 156) == 0.0) refuse_2("VTMFSD sums to 0: VTUSE, which the margin shares divide by, is 0");
}

}  // namespace fensyn
