// axgen's statement token headers (FM formula, SME equation V variable, UD update) read back
// through the program's own arithmetic-error report: every statement the report can name finds its
// header, the rewriter accepts each formula and update, the printer rebuilds each statement; and
// whole runs of a scalar linear test model whose formula and whose compiled submatrix fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "model/frames/formula_frame.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tests/model/lin/lin_run_fixture.hpp"
#include "tests/runtime/mappings_fixture.hpp"
#include "tools/axgen/axgen.hpp"

namespace {

// Every kind of statement with tokens: formulas over ALL indices, with a sum over an argument the
// left-hand side does not bind, in a LOOP, with a left-hand-side mapping; a set formula and an
// assertion; blocks of a constant, of a coefficient, fixed at an element, summed over an extra
// index, compiled with no value; updates of each kind.
const char* const kModel = R"(
file BASE old header
set REG elements north south
set COM elements food mfg svc
set BIG condition COM
subset BIG of COM
mapping MAP from COM to REG
coef V real over REG
coef A real over REG
coef W real over COM REG
coef Q real over REG
coef S real
read V from BASE header VVAL
formula A = V W
loop EACH over REG index r
formula A = V
endloop
formula Q = W
lhsmap all c COM arg map MAP index c
setformula BIG = Q
assertion = W
variable x percent over REG
variable p percent over REG levels V
variable z change over COM REG
variable y change
equation E_P over REG
term E_P p const 1
term E_P x coef -A compiled
term E_P z coef W index -2 1 coefindex -2 1
term E_P z coef -W index 2 1 coefindex 2 1 extra COM
term E_P y compiled
update V percent p
update S change x reads A
update Q zero
)";

class AxgenTokens : public mappings_test::MappingsTest {
 protected:
  // The report of a failing division in the statement of kind KIND with numbers N1, N2; the
  // status of its stop.
  int report(std::string_view kind, std::int32_t n1, std::int32_t n2 = 0) {
    cap.terminal.clear();
    aritherror::currentaction = "the statement";
    aritherror::currentaction2 = "at line 1 in the MRV file";
    aritherror::currentigno = 1;
    aritherror::currentigtp = kind;
    aritherror::currentactno1 = n1;
    aritherror::currentactno2 = n2;
    aritherror::numactiveind = 0;
    aritherror::errordivno = 1;
    // No values are written: the report names the objects and goes on.
    xqbas1::numheadassertfailwritten = 9999;
    ErrorText e;
    return stops([&] { base_hooks::xqier(2, xqun1::axtun, e); });
  }
  // The statement as the report prints it, its lines without their indent joined by "|".
  std::string statement() const {
    std::string s;
    bool in = false;
    for (const std::string& l : cap.terminal) {
      if (l.find("Expression being evaluated is:") != std::string::npos) {
        in = true;
        continue;
      }
      if (!in) continue;
      if (l.find("[Sorry") != std::string::npos || l.find("This occurred doing") != std::string::npos) break;
      if (l.find_first_not_of(" \\n") == std::string::npos) continue;
      const std::string line = l.substr(0, l.find("\\n"));
      s += (s.empty() ? "" : "|") + line.substr(std::min(line.size(), line.find_first_not_of(' ')));
    }
    return s;
  }
  std::string terminal() const {
    std::string t;
    for (const std::string& l : cap.terminal) t += l + "\n";
    return t;
  }
};

TEST_F(AxgenTokens, TheReportPrintsEachStatementFromItsHeader) {
  model(kModel);
  ASSERT_EQ(run_program(1, 2), -1) << out();
  struct Case {
    const char* kind;
    std::int32_t n1, n2;
    const char* text;
  } cases[] = {
      {"fm", 1, 0, "(ALL,reg,REG) A(reg) = V(reg) + SUM(com,COM,W(com,reg))"},
      {"fm", 2, 0, "A(r) = V(r)"},
      {"fm", 3, 0, "(ALL,c,COM) Q(MAP(c)) = SUM(reg,REG,W(c,reg))"},
      {"st", 4, 0, "(ALL,com,COM) Data dependent set(com) = SUM(reg,REG,Q(reg))"},
      {"as", 5, 0, "(ALL,com,COM) (ALL,reg,REG) Assertion(com,reg) = W(com,reg)"},
      {"sm", 1, 2, "(ALL,reg,REG) 1 * p(reg)"},
      {"sm", 1, 1, "(ALL,reg,REG) -A(reg) * x(reg)"},
      {"sm", 1, 3, "(ALL,reg,REG) W(\"mfg\",reg) * z(\"mfg\",reg) + SUM(com,COM,-W(com,reg)|* z(com,reg))"},
      {"sm", 1, 4, "(ALL,reg,REG) y"},
      {"ud", 1, 0, "(ALL,reg,REG) V(reg) = V(reg) * p(reg)"},
      {"ud", 2, 0, "S = SUM(reg,REG,A(reg)) * SUM(reg2,REG,x(reg2))"},
      {"ud", 3, 0, "(ALL,reg,REG) Q(reg) = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.n1) + " " + std::to_string(c.n2));
    EXPECT_EQ(report(c.kind, c.n1, c.n2), 1) << terminal();
    EXPECT_EQ(statement(), c.text) << terminal();
    EXPECT_EQ(terminal().find("Suppressing the fatal error"), std::string::npos) << terminal();
  }
}

// Every statement the report can name has its header, of 4-character records: each formula, each
// variable of each equation, each update; a header the description gives itself stands in place of
// the derived one, and the index names the records need follow the LOOPs' and the mapping records'.
TEST_F(AxgenTokens, EveryStatementHasItsHeader) {
  const axgen::Files f = files_of(std::string(kModel) + "axt FM2 strings 4 OBFM \"C2  \" \"O:= \" R1 OEFM\n");
  std::vector<std::string> names;
  for (const axgen::Header& h : f.axt)
    if (h.type == 'c' && h.len == 4 && h.longname == "Tokens") names.push_back(h.name);
  EXPECT_EQ(names, (std::vector<std::string>{"FM1", "FM3", "FM4", "FM5", "UD1", "UD2", "UD3", "SME1V2", "SME1V1",
                                             "SME1V3", "SME1V4"}));
  const axgen::Header* own = f.header("FM2");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->strings.size(), 5u);
  EXPECT_EQ(f.header("INNM")->strings, (std::vector<std::string>{"r", "c", "reg", "com", "reg2"}));
  EXPECT_EQ(f.counts.at("numin"), 5);
  // A model without statements that need indices keeps its index names.
  const axgen::Files plain = files_of("set REG elements a b\ncoef S real\nformula S\n");
  EXPECT_EQ(plain.header("INNM")->strings, std::vector<std::string>());
  EXPECT_EQ(plain.header("FM1")->strings, (std::vector<std::string>{"OBFM", "C1  ", "O:= ", std::string("R0\0\0", 4), "OEFM"}));
}

// Whole runs of a scalar form of the linear test model, p = A x with A = V / (V - K) worked out by a
// formula and the block of x compiled as LOGE(A - M) x: with K = V the formula divides by zero, with
// A < M the submatrix takes the logarithm of a negative number. The report finds the statement's
// header, prints the statement and ends the run with the error of its kind. (The set ONE gives the
// table file its set tables.)
const char* const kScalarModel = R"(
date "at 12:00:00 on 26-DEC-2026"
mrv "lin.tab"
file BASE old header updated
set ONE elements only
coef V real label "Level of p" range GE 0
coef A real label "Elasticity of p"
read V from BASE header VVAL
formula A = V
variable x percent label "Quantity"
variable p percent levels V label "Price"
equation E_P label "Price rule"
term E_P p const 1
term E_P x coef -A compiled
update V percent p line 30
data base.har VVAL real 1 1.5
)";

double k_value = 0.0, m_value = 0.0;

void a_body(formula_frame::Call& c) {
  const float v = tiny_formulas::values[1][0];
  tiny_formulas::values[2][0] = static_cast<float>(c.guard.divide(v, v - k_value, arith::Division::none, 1));
}
formula_frame::Row a_row() {
  formula_frame::Row r;
  r.formula = 1;
  r.igno = 3;
  r.mrvline = 8;
  r.name = "A";
  r.body = &a_body;
  return r;
}
const formula_frame::Row a_formula = a_row();
void formula_group(model_program::FormulaArgs& a) {
  lin_model::install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  xqdorwd(2, a.errmes);
  formula_frame::run(a_formula, a.axtun, a.errmes);
}
const model_program::FormulaEntry formulas[] = {{&formula_group, nullptr}};

void x_entries(submatrix_frame::RowBuilder& b) { b.add(b.default_column(), b.loge(1, b.coef<0>(1)() - m_value)); }
submatrix_frame::Submatrix x_block() {
  submatrix_frame::Submatrix s;
  s.number = 2;
  s.equation = "E_P";
  s.eqno = 1;
  s.variable = "x";
  s.vcno = 1;
  s.coefs = {2, 0, 0, 0, 0};
  s.body = &x_entries;
  return s;
}
const submatrix_frame::Submatrix x_routine = x_block();
const submatrix_frame::Submatrix* const e_p_places[] = {nullptr, &x_routine};
const equation_group::Equation e_p[] = {{"E_P", 0, e_p_places}};
void equation_group_of(model_program::EquationArgs& a) { equation_group::run_group({1, e_p}, a); }
const model_program::EquationGroup equations[] = {&equation_group_of};

update_pass::Routine v_update() {
  update_pass::Routine r;
  r.routine = "s00003";
  r.csno = 1;
  r.name = "V";
  r.kind = 'p';
  r.statements = {update_pass::Statement{1, 4, 30}, {}, {}};
  r.form = update_pass::Form::percentage;
  r.vars = {2, 0};
  return r;
}
const update_pass::Routine rows[] = {v_update()};
const update_pass::Group group{1, 0, rows};
void update_group(model_program::UpdateArgs& a) { update_pass::run_group(group, a); }
const model_program::UpdateGroup updates[] = {&update_group};

constexpr std::int32_t equation_blocks[] = {2};
constexpr std::int32_t reads[] = {2};
constexpr model_program::CompiledUpdate compiled_updates[] = {{4, 30}};
const model_program::CompiledNumbers compiled{equation_blocks, reads, compiled_updates};

const model_program::Model scalar_model{
    "<LINS.for 26-DEC-2026 (a test model)>", "<LINS 26-DEC-2026 (a test model)>", "LINS", 41000, "LINS",
    "at 12:00:00 on 26-DEC-2026", "C:\\KQ", formulas, {}, equations, updates,
    {&lin_model::allocate_variables, &lin_model::allocate_updates, &lin_model::release_updates,
     &lin_model::release_variables},
    &compiled,
};

class AxgenTokensRun : public lin_run::LinRun {};

TEST_F(AxgenTokensRun, AFailingFormulaAndAFailingSubmatrixAreReported) {
  struct Case {
    const char* what;
    double k, m;
    const char* statement;  // the line as printed
    const char* stop;
  };
  const Case cases[] = {
      {"a division by zero in formula 1", 1.5, 0.0, "\n       A = V\n", "(E-Division by zero)"},
      {"LOGE of a negative value in the submatrix of x", 0.5, 2.0, "\n       -A * x\n",
       "(E-loge of zero or of a negative number)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_row();
    fresh();
    k_value = c.k;
    m_value = c.m;
    EXPECT_EQ(run_model(scalar_model, "method = johansen ;\n" + std::string(lin_run::closure), kScalarModel), 1) << out();
    const std::string text = out();
    EXPECT_NE(text.find("Arithmetic error report"), std::string::npos) << text;
    EXPECT_NE(text.find("Expression being evaluated is:"), std::string::npos) << text;
    EXPECT_NE(text.find(c.statement), std::string::npos) << text;
    EXPECT_EQ(text.find("not on file"), std::string::npos) << text;
    EXPECT_NE(text.find(c.stop), std::string::npos) << text;
  }
}

}  // namespace
