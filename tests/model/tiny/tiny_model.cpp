// A tiny model behind the model interface, run by the same main program as FENMOR: its groups are
// small functions that grow with the program's passes.
#include "model/iface/model_program.hpp"
#include "model/main/program_main.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"
#include "tests/model/tiny/tiny_updates.hpp"

namespace {

const model_program::Model tiny{
    "<TINY.for 26-DEC-2026 (a test model)>",
    "<TINY 26-DEC-2026 (a test model)>",
    "TINY",
    41000,
    "TINY",
    "at 12:00:00 on 26-DEC-2026",
    "C:\\KQ",
    tiny_formulas::formulas,
    {},
    {},
    tiny_updates::groups,
    {},
};

}  // namespace

int main(int argc, char** argv) { return program_main(argc, argv, tiny); }
