// Fuzz targets that run the program in this process on the linear test model, one input file
// fuzzed, everything in a scratch directory of their own:
//   run_command (FENMOR_FUZZ_RUN_AUX 0): the Command file is the input, with its statements (closure,
//     shocks, options, component lists, the extra statements) read against the model;
//   run_aux_files (FENMOR_FUZZ_RUN_AUX 1): a fixed Johansen run whose auxiliary statement file is
//     the input (first byte 0), or whose auxiliary table file is the model's with the input's edits
//     (first byte 1; then three bytes an edit: the place as a fraction of the file in two, the byte);
//   run_slc_file (FENMOR_FUZZ_RUN_AUX 2): a run from the Equations file of an earlier run whose SLC
//     file is the input: its sets and the coefficients' values, read as a servant reads the master's
//     SLC file for its base values;
//   run_analyse_base (FENMOR_FUZZ_RUN_AUX 3): a policy-closure analysis whose base analyse-closure
//     file (the Solution file of a closure analysis) is the input: its closure and its shocks;
//   run_value_files (FENMOR_FUZZ_RUN_AUX 4): a Johansen run whose header array file of values,
//     values.har, is the input: the shocks of x read from it (first byte bit 0 clear), or the
//     closure, x exogenous where its value on the file is nonzero (bit 0 set); bit 1 chooses the
//     header, "XVAL" or "XSET" (the seeds hold a plain array under the one, an array over REG under
//     the other), and bit 2 the shocks as the slice at element "a" of header "XSLC" (the seeds: an
//     array over REG and a set of elements a and b);
//   run_closure_file (FENMOR_FUZZ_RUN_AUX 5): a Johansen run that takes its closure from a file, the
//     input: an Environment file (first byte bit 0 clear) or a Solution file (bit 0 set), the closure
//     taken as it is (bit 1 clear) or modified by a swap (bit 1 set);
//   run_value_text (FENMOR_FUZZ_RUN_AUX 6): a Johansen run whose text file of values, shocks.txt,
//     is the input after its first byte: the shocks of x (bit 2 clear) or the closure, x exogenous
//     where its value on the file is nonzero (bit 2 set); the shocks of the whole of x (bit 0 clear)
//     or of its one component "south" (bit 0 set), given in order (bit 1 clear) or by "select from"
//     (bit 1 set);
//   run_equations_file (FENMOR_FUZZ_RUN_AUX 7): a run from an Equations file of the model, the
//     input, with the SLC file of an earlier run named: the Equations file's sets, variables,
//     equations and left-hand side as the run reads them.
// The scratch directory also holds a text file of two shocks, shocks.txt. Inputs that name a directory (a "/" or "\") or servants are skipped: a run writes only inside the
// scratch directory and starts no other process.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "model/main/program_main.hpp"
#include "tests/model/lin/lin_model.hpp"
#include "tests/model/main_program_state.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/process_folder.hpp"
#include "tools/axgen/axgen.hpp"

#ifndef FENMOR_FUZZ_RUN_AUX
#define FENMOR_FUZZ_RUN_AUX 0
#endif

namespace {

namespace fs = std::filesystem;

// A Johansen run of the model with the closure and shock of its tests.
constexpr std::string_view johansen =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = fuzz ;\n";
// The same run saving its Equations file (and its SLC file beside the Solution file), and a run from
// them.
constexpr std::string_view saving =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nequations file = lin ;\nverbal description = fuzz ;\n";
constexpr std::string_view from_equations =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\nverbal description = fuzz ;\n";
// The run from an Equations file of any earlier run of the model: its SLC file named, so that the one of
// this process's earlier run serves, whichever run wrote the Equations file.
constexpr std::string_view from_any_equations =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd2.har ;\nsolution file = lin2 ;\nuse equations file lin ;\nuse slc file lin ;\n"
    "verbal description = fuzz ;\n";

// A policy-closure analysis from the Solution file of a closure analysis, acbase.sl4 (it ends by
// design with an E- line once it has read that file).
constexpr std::string_view policy_analysis =
    "simulation = policy-closure-analyse ;\nbase analyse-closure file = acbase.sl4 ;\nexogenous x ;\n"
    "rest endogenous ;\nshock x = uniform 10 ;\nmethod = euler ;\nsteps = 2 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = fuzz ;\n";

// The runs that read values.har: its shocks, then its closure (the header's name at %, a slice after
// it at ^).
constexpr std::string_view shock_file =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x = file values.har header \"%\"^ ;\n"
    "file base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = fuzz ;\n";
constexpr std::string_view closure_file =
    "method = johansen ;\nexogenous x = nonzero value on file values.har header \"%\" ;\nrest endogenous ;\n"
    "shock x = uniform 10 ;\nfile base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n"
    "verbal description = fuzz ;\n";

// The run that takes its closure from closure.en4 or closure.sl4 (the kind at % and its suffix at $,
// the action at &, the swap after it at #, the shocked variable at @).
constexpr std::string_view closure_source =
    "method = johansen ;\n& closure from % file closure.$ ;\n#shock @ = uniform 10 ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = fuzz ;\n";

// The runs that read the text file shocks.txt: the shocks of x (the part of x at %, the words before
// "file" at &), then the closure.
constexpr std::string_view shock_text =
    "method = johansen ;\nexogenous x ;\nrest endogenous ;\nshock x% = &file shocks.txt ;\nfile base = base.har ;\n"
    "updated file base = base_upd.har ;\nsolution file = lin ;\nverbal description = fuzz ;\n";
constexpr std::string_view closure_text =
    "method = johansen ;\nexogenous x = nonzero value on file shocks.txt ;\nrest endogenous ;\n"
    "shock x = uniform 10 ;\nfile base = base.har ;\nupdated file base = base_upd.har ;\nsolution file = lin ;\n"
    "verbal description = fuzz ;\n";

// The text with each mark replaced by its words.
std::string filled(std::string_view text, std::initializer_list<std::pair<char, std::string_view>> words) {
  std::string out;
  for (const char c : text) {
    const auto* w = std::find_if(words.begin(), words.end(), [c](const auto& p) { return p.first == c; });
    if (w == words.end())
      out += c;
    else
      out += w->second;
  }
  return out;
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void put(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The scratch directory with the model's files, made at the first input and removed at the end.
struct Scratch {
  fs::path dir;
  std::string axs, axt, base;
  std::string eq4;  // the Equations file of the earlier run (run_slc_file)
  std::string slc;  // its SLC file (run_equations_file)
};
void fresh_run(const Scratch& s);
void run_program(const Scratch& s, std::string_view cmf);
const Scratch& scratch() {
  // Never destroyed: code run at exit may still use the name.
  static const Scratch* const s = [] {
    auto* made = new Scratch;
    Scratch& k = *made;
    std::error_code ec;
    const fs::path top = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // A name of its own (mkdtemp), never one made of the process id, which a folder left by a killed
    // run or a run in another PID namespace may already have: it would be taken over and removed.
    k.dir = test_support::process_folder(top, "fenmor_fuzz_run_");
    const fs::path here = fs::current_path();
    fs::current_path(k.dir);
    // The model allows extra statements, so that the Command file's reach them.
    const std::string desc = bytes_of(fs::path(FENMOR_SOURCE_DIR) / "tests/model/lin/lin.desc") + "\nflag allexs y\n";
    axgen::write_files(axgen::build(axgen::parse_description(desc)), "model");
    k.axs = bytes_of(k.dir / "model.axs");
    k.axt = bytes_of(k.dir / "model.axt");
    k.base = bytes_of(k.dir / "base.har");
    if (FENMOR_FUZZ_RUN_AUX == 2 || FENMOR_FUZZ_RUN_AUX == 7) {
      // The earlier run, once: its Equations file (run_slc_file) or its SLC file (run_equations_file)
      // serves every input.
      fresh_run(k);
      run_program(k, saving);
      if (FENMOR_FUZZ_RUN_AUX == 2)
        k.eq4 = bytes_of(k.dir / "lin.eq4");
      else
        k.slc = bytes_of(k.dir / "lin.slc");
    }
    fs::current_path(here);
    return made;
  }();
  return *s;
}

// The model's files as made, every other file of the scratch directory removed.
void fresh_files(const Scratch& s) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.dir, ec)) fs::remove_all(entry.path(), ec);
  put(s.dir / "model.axs", s.axs);
  put(s.dir / "model.axt", s.axt);
  put(s.dir / "base.har", s.base);
  put(s.dir / "shocks.txt", "2 real ;\n5 7\n");
  if (!s.eq4.empty()) put(s.dir / "lin.eq4", s.eq4);
  if (!s.slc.empty()) put(s.dir / "lin.slc", s.slc);
}

// The process state of a program start.
void fresh_run(const Scratch& s) {
  test_support::fresh_run_state();
  fuzz_support::quiet_console();
  kqsefo(false);
  fio::testing::reset();
  ErrorText e;
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), e);
  kqbas1_variables::envvaluetempasstring = s.dir.string();
  kqbas1_variables::envvaluetempknown = true;
  kqbas1_variables::programfullpathname = "model.exe";
  kqbas1_variables::programfullpathnameknown = true;
  nd_random_number::seed_random();
  test_support::fresh_main_program();
  test_support::stored_updates.clear();
  test_support::stored_variables.clear();
  lin_model::install_store();
}

bool skipped(std::string_view text) {
  if (text.find_first_of("/\\") != std::string_view::npos) return true;
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("servant") != std::string::npos;
}

// The program on run.cmf, holding cmf, in the scratch directory (the current directory).
void run_program(const Scratch& s, std::string_view cmf) {
  put(s.dir / "run.cmf", cmf);
  platform::ProgramPathOverride path((s.dir / "model").string());
  std::string words[] = {"lin", "-cmf", "run.cmf"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
  program_main(3, argv, lin_model::model);
  fio::testing::reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input = fuzz_support::text_of(bytes, size);
  if (FENMOR_FUZZ_RUN_AUX == 0 && skipped(input)) return 0;
  if (FENMOR_FUZZ_RUN_AUX != 0 && size == 0) return 0;
  const Scratch& s = scratch();
  // The run names its files relative to the scratch directory; the caller's directory comes back.
  const fs::path here = fs::current_path();
  fs::current_path(s.dir);
  fresh_files(s);
  fresh_run(s);
  std::string_view cmf = johansen;
  std::string values_cmf;  // the Command file of the values and closure-file runs
  if (FENMOR_FUZZ_RUN_AUX == 0) {
    cmf = input;
  } else if (FENMOR_FUZZ_RUN_AUX == 2) {
    cmf = from_equations;
    put(s.dir / "lin.slc", input);
  } else if (FENMOR_FUZZ_RUN_AUX == 7) {
    cmf = from_any_equations;
    put(s.dir / "lin.eq4", input);
  } else if (FENMOR_FUZZ_RUN_AUX == 3) {
    cmf = policy_analysis;
    put(s.dir / "acbase.sl4", input);
  } else if (FENMOR_FUZZ_RUN_AUX == 4) {
    const bool slice = (bytes[0] & 5) == 4;
    values_cmf = filled((bytes[0] & 1) == 0 ? shock_file : closure_file,
                        {{'%', slice ? "XSLC" : (bytes[0] & 2) == 0 ? "XVAL" : "XSET"}, {'^', slice ? " slice \"a\"" : ""}});
    cmf = values_cmf;
    put(s.dir / "values.har", input.substr(1));
  } else if (FENMOR_FUZZ_RUN_AUX == 5) {
    const bool solution = (bytes[0] & 1) != 0, modify = (bytes[0] & 2) != 0;
    values_cmf = filled(closure_source, {{'%', solution ? "solution" : "environment"},
                                         {'$', solution ? "sl4" : "en4"},
                                         {'&', modify ? "modify" : "take"},
                                         {'#', modify ? "swap x = p ;\n" : ""},
                                         {'@', modify ? "p" : "x"}});
    cmf = values_cmf;
    put(s.dir / (solution ? "closure.sl4" : "closure.en4"), input.substr(1));
  } else if (FENMOR_FUZZ_RUN_AUX == 6) {
    values_cmf = filled((bytes[0] & 4) == 0 ? shock_text : closure_text,
                        {{'%', (bytes[0] & 1) == 0 ? "" : "(\"south\")"}, {'&', (bytes[0] & 2) == 0 ? "" : "select from "}});
    cmf = values_cmf;
    put(s.dir / "shocks.txt", input.substr(1));
  } else {
    if ((bytes[0] & 1) == 0) {
      put(s.dir / "model.axs", input.substr(1));
    } else {
      std::string axt = s.axt;
      for (std::size_t k = 1; k + 3 <= size; k += 3) {
        const std::size_t at = ((bytes[k] | (bytes[k + 1] << 8)) * axt.size()) >> 16;
        axt[at] = static_cast<char>(bytes[k + 2]);
      }
      put(s.dir / "model.axt", axt);
    }
  }
  run_program(s, cmf);
  // The indexes the run dropped are freed within the input: freed later on the releaser's thread,
  // they would leave the input with more allocations than frees at random, and libFuzzer would run
  // it again under the leak checker on some replays and not on others.
  har_files::settle_released_indexes();
  fs::current_path(here);
  return 0;
}
