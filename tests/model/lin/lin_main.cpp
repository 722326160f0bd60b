// The linear test model's program: the model of lin_model.hpp run by the same main program as FENMOR.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/main/calculation_end.hpp"
#include "model/main/program_main.hpp"
#include "solver/servants/mslave.hpp"
#include "tests/model/lin/lin_model.hpp"

namespace {

// The count sweep over the file a master reads from its servant (tests/model/sweep): with
// FENMOR_SWEEP_SERVANT_OUTPUT set to "keep PATH" a servant copies its output file to PATH once it
// has written it; set to "AT VALUE" it sets the 4 bytes at byte AT of the file to VALUE. Either
// happens before the servant tells the master it has finished, so the master reads the file as
// changed.
void xqwslo_for_the_sweep(ErrorText& errmes) {
  calculation_end::default_services().xqwslo(errmes);
  std::istringstream how(std::getenv("FENMOR_SWEEP_SERVANT_OUTPUT"));
  const std::string file(mslave::thisslaveoutputfile.trimmed());
  std::string first;
  how >> first;
  if (first == "keep") {
    std::string to;
    how >> to;
    std::error_code ec;
    std::filesystem::copy_file(file, to, std::filesystem::copy_options::overwrite_existing, ec);
    return;
  }
  std::int64_t value = 0;
  how >> value;
  const auto v = static_cast<std::int32_t>(value);
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(std::stoll(first));
  f.write(reinterpret_cast<const char*>(&v), 4);
}

}  // namespace

int main(int argc, char** argv) {
  // The model's store serves from the start of the run: a servant's first step reaches the update
  // before any formula group has run.
  lin_model::install_store();
  if (std::getenv("FENMOR_SWEEP_SERVANT_OUTPUT") != nullptr) calculation_end::services.xqwslo = &xqwslo_for_the_sweep;
  return program_main(argc, argv, lin_model::model);
}
