// The fenmor program: FENMOR run by the main program, with FENMOR's model store behind the library.
#include "model/main/fenmor_model.hpp"
#include "model/main/program_main.hpp"
#include "model/store/install.hpp"

int main(int argc, char** argv) {
  model_store::install();
  return program_main(argc, argv, fenmor_model::model());
}
