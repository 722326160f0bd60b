// The check of a model program's compiled numbers against the auxiliary files it runs on.
#include "model/main/compiled_numbers.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/vqinc1.hpp"

namespace compiled_numbers {
namespace {

std::string num(std::int64_t v) { return std::to_string(v); }

[[noreturn]] void mismatch(const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::final_error_stop("XQPROG", errmes.view(), termination::user_err_id);
}

// The statements of the kind in the auxiliary files, in program order.
std::vector<std::int32_t> statements_of(std::string_view kind) {
  std::vector<std::int32_t> out;
  for (std::int32_t ig = 1; ig <= jqxqcom1::numig && ig <= jqxqcom1::igtp.size(); ++ig)
    if (jqxqcom1::igtp(ig).view() == kind) out.push_back(ig);
  return out;
}

}  // namespace

void check(const model_program::Model* model, ErrorText& errmes) {
  if (model == nullptr || model->compiled == nullptr) return;
  const model_program::CompiledNumbers& c = *model->compiled;
  using namespace jqxqcom1;
  if (static_cast<std::int32_t>(c.equation_blocks.size()) != numeq)
    mismatch("E-Program has " + num(static_cast<std::int64_t>(c.equation_blocks.size())) +
                 " equations, auxiliary files " + num(numeq),
             errmes);
  // An equation's blocks: over its submatrices (one a variable), the blocks of each, from the
  // occurrence information (variable, blocks, offset for each submatrix, equation after equation).
  std::int32_t skip = 0;
  for (std::int32_t e = 1; e <= numeq; ++e) {
    const std::int32_t blocks = c.equation_blocks[static_cast<std::size_t>(e - 1)];
    std::int32_t aux = 0;
    const std::int32_t nsub = e <= eqnsubmat.size() ? eqnsubmat(e) : 0;
    for (std::int32_t t = 1; t <= nsub; ++t) {
      const std::int32_t at = 3 * (skip + t - 1) + 2;
      aux += at <= eqoccinfo.size() ? eqoccinfo(at) : 0;
    }
    skip += nsub;
    if (blocks != aux)
      mismatch("E-Equation " + num(e) + ": program has " + num(blocks) + " blocks, auxiliary files " + num(aux),
               errmes);
  }
  const std::vector<std::int32_t> reads = statements_of("rd");
  for (std::size_t k = 0; k < std::max(reads.size(), c.reads.size()); ++k) {
    const std::int32_t mine = k < c.reads.size() ? c.reads[k] : 0, aux = k < reads.size() ? reads[k] : 0;
    if (mine != aux)
      mismatch("E-READ " + num(static_cast<std::int64_t>(k + 1)) + ": program has statement " + num(mine) +
                   ", auxiliary files " + num(aux),
               errmes);
  }
  const std::vector<std::int32_t> updates = statements_of("ud");
  for (std::size_t k = 0; k < std::max(updates.size(), c.updates.size()); ++k) {
    const std::int32_t mine = k < c.updates.size() ? c.updates[k].igno : 0, aux = k < updates.size() ? updates[k] : 0;
    if (mine != aux)
      mismatch("E-UPDATE " + num(static_cast<std::int64_t>(k + 1)) + ": program has statement " + num(mine) +
                   ", auxiliary files " + num(aux),
               errmes);
    // MRV line 0: an update of a levels variable, which has none.
    const std::int32_t line = c.updates[k].mrvline, aux_line = aux <= iglno.size() ? iglno(aux) : -1;
    if (line != 0 && line != aux_line)
      mismatch("E-UPDATE statement " + num(aux) + ": program has MRV line " + num(line) + ", auxiliary files " +
                   num(aux_line),
               errmes);
  }
}

}  // namespace compiled_numbers
