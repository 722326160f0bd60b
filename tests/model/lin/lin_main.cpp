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

// The count sweep over the files a servant and its master pass each other (tests/model/sweep):
// FENMOR_SWEEP_SERVANT_FILE is "NAME keep PATH" or "NAME AT VALUE", NAME the short name of the file
// in the servant's work directory. With keep the file is copied to PATH (the rest of the value after
// one blank, so that a path with blanks is whole); otherwise the 4 bytes at
// byte AT of the file are set to VALUE. The servant's output file ("servant-output") is changed once
// the servant has written it, before it tells the master it has finished; a file the master writes
// for the servant (its job and set files) is changed as the servant starts, before it reads any.
constexpr const char* sweep_variable = "FENMOR_SWEEP_SERVANT_FILE";
constexpr const char* output_name = "servant-output";

std::string swept_name() {
  std::istringstream how(std::getenv(sweep_variable));
  std::string name;
  how >> name;
  return name;
}

void change_for_the_sweep(const std::string& file) {
  std::istringstream how(std::getenv(sweep_variable));
  std::string name, first;
  how >> name >> first;
  if (first == "keep") {
    std::string to;
    how.get();
    std::getline(how, to);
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

void xqwslo_for_the_sweep(ErrorText& errmes) {
  calculation_end::default_services().xqwslo(errmes);
  change_for_the_sweep(std::string(mslave::thisslaveoutputfile.trimmed()));
}

// The servant's work directory from its first word ("-servantK=DIR"), "" in a master.
std::string servant_directory(int argc, char** argv) {
  const std::string word = argc > 1 ? argv[1] : "";
  const std::string mark = "-servant";
  if (word.compare(0, mark.size(), mark) != 0 || word.find('=') == std::string::npos) return "";
  return word.substr(word.find('=') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  // The model's store serves from the start of the run: a servant's first step reaches the update
  // before any formula group has run.
  lin_model::install_store();
  if (std::getenv(sweep_variable) != nullptr) {
    if (swept_name() == output_name) {
      calculation_end::services.xqwslo = &xqwslo_for_the_sweep;
    } else if (const std::string dir = servant_directory(argc, argv); !dir.empty()) {
      change_for_the_sweep((std::filesystem::path(dir) / swept_name()).string());
    }
  }
  return program_main(argc, argv, lin_model::model);
}
