// The program example_run PROGRAM DESCRIPTION: an example simulation of a test model from its
// description (the linear test model's, tests/model/lin/lin.desc). In fenmor-example/ under the
// current directory it puts a copy of the model's program, the model's auxiliary files and data (from
// the description, through axgen), and a Command file for a Gragg 2-4-6 extrapolated simulation with
// a shock; it runs the program on the Command file
// (no shell) and prints the end of the LOG, the results that the Command file has the program write,
// and the paths of the files a user looks at. The folder keeps a list of what the runs wrote there,
// and a run stops, naming them, when the folder holds anything else.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/platform/platform.hpp"
#include "env/install.hpp"
#include "har/install.hpp"
#include "manual/install.hpp"
#include "tools/axgen/axgen.hpp"

namespace fs = std::filesystem;

namespace {

const std::string folder = "fenmor-example";
const std::string manifest = ".written-by-scripts-run";  // the names of the files the runs wrote
const std::string program = "linmodel";                  // the program, its auxiliary files beside it
const std::string command_file = "example.cmf";
const std::string solution_file = "example.sl4";
const std::string updated_data = "base-updated.har";
const std::string log_file = "example.log";
const std::string results_file = "results.txt";
const std::string terminal_file = "terminal.txt";  // what the program writes before its LOG opens

// The Command file: one statement a line, each with its comment. The model is p(r) = A(r) x(r) in
// percentage changes, with the levels V of p updated by p; its data give A = 2 and 3.
const char* const command_text =
    "! The example simulation of the linear test model: p = A x in percentage changes, the levels V\n"
    "! of p updated by p. Its exact answer is p = 100 ((1 + x/100)^A - 1): for a shock of 10 per cent\n"
    "! and A = 2 (north) and 3 (south), 21 and 33.1. Change the shock or the method and run again:\n"
    "!   ./linmodel -cmf example.cmf\n"
    "file base = base.har ;                  ! the data: levels V (VVAL) and elasticities A (AVAL)\n"
    "updated file base = base-updated.har ;  ! the data with V updated at the end of the simulation\n"
    "exogenous x ;                           ! x is set from outside and shocked\n"
    "rest endogenous ;                       ! p is solved for\n"
    "shock x = uniform 10 ;                  ! x rises by 10 per cent in both regions\n"
    "method = gragg ;                        ! Gragg's method\n"
    "steps = 2 4 6 ;                         ! three calculations of 2, 4 and 6 steps, extrapolated\n"
    "solution file = example ;               ! the results go to the Solution file example.sl4\n"
    "log only = example.log ;                ! everything the program reports goes to this LOG\n"
    "verbal description = Gragg 2-4-6, x up 10 per cent ;  ! a line kept on the Solution file\n"
    "xfile (new, text) results ;             ! a text file for the results ...\n"
    "file results = results.txt ;            ! ... named results.txt\n"
    "xpostsim (begin) ;                      ! after the simulation (the variables hold its results):\n"
    "xwrite p to file results ;              ! write the cumulative results of p\n"
    "xpostsim (end) ;                        ! end of the post-simulation statements\n";

// The model's description, with extra statements (those of the Command file) allowed.
const char* const extras_allowed = "\n# The example's Command file carries extra statements.\nflag allexs y\n";

int fail(const std::string& text) {
  std::cerr << text << "\n";
  return 1;
}

std::vector<std::string> file_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string file_text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The last n lines of a text file, blank lines at its end left out, each indented.
void print_tail(const fs::path& file, std::size_t n) {
  std::vector<std::string> lines = file_lines(file);
  while (!lines.empty() && blank(lines.back())) lines.pop_back();
  std::size_t from = lines.size() > n ? lines.size() - n : 0;
  while (from < lines.size() && blank(lines[from])) ++from;
  for (std::size_t i = from; i < lines.size(); ++i)
    std::cout << "  " << lines[i] << "\n";
}

// The names in the list of what the runs wrote in the folder.
std::set<std::string> written_before(const fs::path& dir) {
  std::set<std::string> names;
  for (const std::string& line : file_lines(dir / manifest))
    if (!blank(line)) names.insert(line);
  return names;
}

bool write_manifest(const fs::path& dir, const std::set<std::string>& names) {
  std::ofstream out(dir / manifest, std::ios::trunc);
  for (const std::string& n : names) out << n << "\n";
  return static_cast<bool>(out.flush());
}

// The entries of the folder that the runs did not write (a link or a folder is never theirs).
std::vector<std::string> foreign_entries(const fs::path& dir, const std::set<std::string>& ours) {
  std::vector<std::string> foreign;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    std::error_code ec2;
    const bool plain = !e.is_symlink(ec2) && e.is_regular_file(ec2);
    if (name == manifest ? !plain : !plain || !ours.count(name)) foreign.push_back(name);
  }
  if (ec) foreign.push_back("(unreadable: " + ec.message() + ")");
  std::sort(foreign.begin(), foreign.end());
  return foreign;
}

// Every plain file of the folder: after a run in a folder that held only the runs' files, all are theirs.
std::set<std::string> plain_files(const fs::path& dir) {
  std::set<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    std::error_code ec2;
    if (!e.is_symlink(ec2) && e.is_regular_file(ec2) && e.path().filename() != manifest)
      names.insert(e.path().filename().string());
  }
  return names;
}

// The folder made ready: its earlier results removed, so that only this run's results are shown.
// Empty when it is ready; otherwise the reason.
std::string prepare_folder(const fs::path& dir, std::set<std::string>& ours) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(dir, ec);
  if (fs::exists(st)) {
    if (!fs::is_directory(st)) return "E-" + folder + " exists but is not a folder of its own (a file or a link); move it away or run elsewhere.";
    ours = written_before(dir);
    const std::vector<std::string> foreign = foreign_entries(dir, ours);
    if (!foreign.empty()) {
      std::string names;
      for (const std::string& n : foreign) names += "\n  " + n;
      return "E-" + folder + "/ holds files that the example run did not write; it writes nothing there. " +
             "Move them away or run in another folder:" + names;
    }
    for (const std::string& n : ours) fs::remove(dir / n, ec);
  } else if (!fs::create_directory(dir, ec)) {
    return "E-Cannot make the folder " + folder + ": " + ec.message();
  }
  return "";
}

int run(const std::string& built_program, const std::string& description) {
  const fs::path dir = fs::absolute(folder);
  std::set<std::string> ours;
  if (const std::string why = prepare_folder(dir, ours); !why.empty()) return fail(why);
  // Listed before they are written: a run that stops half-way leaves no file that the next one refuses.
  for (const std::string& n : {program, program + ".axs", program + ".axt", std::string("base.har"), command_file})
    ours.insert(n);
  if (!write_manifest(dir, ours)) return fail("E-Cannot write " + folder + "/" + manifest);

  std::string error;
  if (!platform::copy_file(built_program, (dir / program).string(), &error))
    return fail("E-Cannot copy the example program " + built_program + ": " + error);
  const std::string text = file_text(description);
  if (text.empty()) return fail("E-Cannot read the model description " + description);
  try {
    axgen::write_files(axgen::build(axgen::parse_description(text + extras_allowed)), (dir / program).string());
  } catch (const std::exception& e) {
    return fail(std::string("E-The example's auxiliary files: ") + e.what());
  }
  {
    std::ofstream out(dir / command_file, std::ios::trunc);
    out << command_text;
    if (!out.flush()) return fail("E-Cannot write " + folder + "/" + command_file);
  }

  std::cout << "Running the example simulation: " << folder << "/" << program << " -cmf " << command_file
            << " (in " << folder << "/)\n";
  std::cout.flush();
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(dir, ec);
  if (ec) return fail("E-Cannot enter " + folder + ": " + ec.message());
  const long pid = platform::spawn_process((dir / program).string(), {"-cmf", command_file}, terminal_file, &error);
  const int status = pid < 0 ? -1 : platform::wait_process(pid);
  fs::current_path(here, ec);
  write_manifest(dir, plain_files(dir));
  if (pid < 0) return fail("E-Cannot start " + folder + "/" + program + ": " + error);

  const bool logged = fs::exists(dir / log_file);
  std::cout << "\nThe end of the LOG (" << folder << "/" << (logged ? log_file : terminal_file) << "):\n";
  print_tail(dir / (logged ? log_file : terminal_file), 13);
  if (status != 0) return fail("E-The example simulation ended with status " + std::to_string(status) + ".");
  if (!fs::exists(dir / results_file)) return fail("E-The example simulation wrote no " + results_file + ".");

  // The results as the program wrote them, from the values' heading on (the file's own header left out).
  std::cout << "\nThe results of p, written by the program (" << folder << "/" << results_file << "):\n";
  const std::vector<std::string> lines = file_lines(dir / results_file);
  std::size_t from = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("Values of ") != std::string::npos) {
      from = i;
      break;
    }
  std::size_t to = lines.size();
  while (to > from && blank(lines[to - 1])) --to;
  for (std::size_t i = from; i < to; ++i) std::cout << "  " << lines[i] << "\n";

  std::cout << "\nFiles:\n"
            << "  Solution file:  " << folder << "/" << solution_file << "\n"
            << "  Updated data:   " << folder << "/" << updated_data << "\n"
            << "  LOG:            " << folder << "/" << log_file << "\n"
            << "  Command file:   " << folder << "/" << command_file << "\n"
            << "Change the shock or the method in the Command file and run again:\n"
            << "  cd " << folder << " && ./" << program << " -cmf " << command_file << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The hooks through which the lower folders call the run environment, the header array engine
  // and the manual references (axgen writes its files through them).
  env::install();
  har::install();
  manual::install();
  if (argc != 3) return fail("E-Usage: example_run PROGRAM DESCRIPTION");
  return run(argv[1], argv[2]);
}
