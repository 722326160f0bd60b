// The linear test model's program: the model of lin_model.hpp run by the same main program as FENMOR.
#include "model/main/program_main.hpp"
#include "tests/model/lin/lin_model.hpp"

int main(int argc, char** argv) {
  // The model's store serves from the start of the run: a servant's first step reaches the update
  // before any formula group has run.
  lin_model::install_store();
  return program_main(argc, argv, lin_model::model);
}
