// The fixture of the tests that run FENMOR's own program in process on the synthetic database: the
// tree's statement table and store, a variant's database checked and written into the scratch
// directory, and the run of its Command file.
#pragma once

#include <string>
#include <vector>

#include "model/main/fenmor_model.hpp"
#include "tests/model/model_run.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn_run {

class SyntheticRun : public model_run::ModelRun {
 protected:
  fensyn::Database db;
  // Writes the database of the sizes and runs "fenmor -cmf syn.cmf" on it; the status.
  int run_synthetic(const fensyn::Sizes& sizes = {}) {
    const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
    db = fensyn::invent(p, fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), sizes);
    fensyn::check(db);
    fensyn::generate(p, db, dir.path());
    platform::ProgramPathOverride path(dir.file("fenmor"));
    std::vector<std::string> words = {"fenmor", "-cmf", "syn.cmf"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return program_main(static_cast<int>(argv.size()), argv.data(), fenmor_model::model());
  }
};

}  // namespace fensyn_run
