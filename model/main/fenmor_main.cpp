// The fenmor program: FENMOR run by the main program, with FENMOR's model store behind the library.
#include "base/platform/platform.hpp"
#include "model/main/fenmor_model.hpp"
#include "model/main/program_main.hpp"
#include "model/store/install.hpp"

int main(int argc, char** argv) {
  // Room for the run's arrays on large pages: a scale-6 step faults its 160 MB in some 1,300 times, not 38,000.
  platform::heap_on_large_pages(std::size_t{1} << 30);
  model_store::install();
  return program_main(argc, argv, fenmor_model::model());
}
