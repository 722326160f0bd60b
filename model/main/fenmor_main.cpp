// The fenmor program: FENMOR run by the main program.
#include "model/main/fenmor_model.hpp"
#include "model/main/program_main.hpp"

int main(int argc, char** argv) { return program_main(argc, argv, fenmor_model::model()); }
