// Whole in-process runs of the linear test model through the main program: the run fixture with the
// linear model, its description and its name, a closure and shock of x, the closed-form results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/model/lin/lin_model.hpp"
#include "tests/model/model_run.hpp"

namespace lin_run {

inline std::string lin_description() { return model_run::source_text("tests/model/lin/lin.desc"); }

class LinRun : public model_run::ModelRun {
 protected:
  // Runs the program on the model's auxiliary files with the Command file text and, after the
  // Command file's words, the further command-line words; the status.
  int run_program(const std::string& cmf, const std::string& description = lin_description(),
                  const std::vector<std::string>& more_words = {}) {
    return run_model(lin_model::model, cmf, description, more_words);
  }
  // The same with another program on the linear model's store, which serves from the start of the
  // run, as in the linear model's program.
  int run_model(const model_program::Model& model, const std::string& cmf, const std::string& description,
                const std::vector<std::string>& more_words = {}) {
    lin_model::install_store();
    return ModelRun::run_program(model, description, cmf, "lin", more_words);
  }
};

inline const std::string closure =
    "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = A test of the linear model ;\n";

// The percentage change of p in region 1 (elasticity 2) and region 2 (elasticity 3).
inline double closed(double a, std::int32_t n) { return lin_model::closed_form(a, 10.0, n); }

}  // namespace lin_run
