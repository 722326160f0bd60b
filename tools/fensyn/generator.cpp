// The description of the synthetic database through axgen's library, the numbering check of every
// statement, the files and the Command file, and the read-back of what was written.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <csignal>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <new>
#include <optional>
#include <ostream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/m_str.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/indexing_types.hpp"
#include "har/walk.hpp"
#include "model/updates/fenmor_updates.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/formula_sets.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/simulation.hpp"
#include "tools/fensyn/transversal.hpp"

namespace fensyn {

namespace {

// The equation whose place is a statement of this stretch of the program (invented name).
std::string equation_name(std::int32_t n) { return "E_" + std::to_string(n); }

// The long name of a READ's header. The READ carries it too: the program writes each header of an
// updated data file under its READ's long name (the coefficient's label when the READ has none).
std::string read_long_name(const CoefData& c) { return "Synthetic values of " + c.name; }

// The kind axgen gives each kind of the table.
std::string axgen_kind(const std::string& k) {
  if (k == "no") return axgen::kNoAction;
  if (k == "rw") return "rd";
  if (k == "sf" || k == "as") return "fm";
  return k;
}

}  // namespace

// The coefficients whose updated values the update groups test: flows, values and quantities, none
// of them a share, so each must stay at or above 0.
bool range_tested(std::int32_t csno) {
  for (const update_pass::Group& g : fenmor_updates::group_tables()) {
    if (g.lead_test == csno) return true;
    for (const update_pass::Routine& r : g.routines)
      if (r.range_test && r.csno == csno) return true;
  }
  return false;
}

namespace {

// The logical file of the subsets read by element numbers.
constexpr const char* kMapsFile = "MAPS";

// The data file of a logical file: its name in lower case, ".har" (BASE in base.har).
std::string actual_name(std::string_view logical) {
  std::string n(logical);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n + ".har";
}

// The header of the element numbers of subset k: A, which no READ's header begins with (theirs run
// from C to Z), and k in base 36.
std::string subset_header(std::int32_t k) { return base36_header('A', k); }

axgen::Model describe(const Program& p, const Database& db) {
  axgen::Model m;
  m.mrv_file = "fenmor.tab";
  // The subsets by element numbers read them from a file of their own, which no update rewrites:
  // an updated file would have to copy their headers from the original, which a run from an
  // existing Equations file does not name.
  const bool by_numbers = std::any_of(db.subsets.begin(), db.subsets.end(), [](const SubsetData& s) { return !s.positions.empty(); });
  std::vector<const char*> logical = {"SWITCH", "BASE"};
  if (by_numbers) logical.push_back(kMapsFile);
  for (const char* f : logical) {
    axgen::FileDecl d;
    d.name = f;
    // A file is updated where a coefficient read from it has an UPDATE: the simulation writes its
    // updated version.
    for (const UpdateData& u : db.simulation.updates)
      d.updated = d.updated || db.coef(u.coef).file == f;
    m.files.push_back(d);
  }
  for (const SetData& s : db.sets) {
    axgen::SetDecl d;
    d.name = s.name;
    if (s.condition > 0) {
      d.condition = db.set(s.condition).name;
    } else if (s.product_of.size() == 2) {
      d.expr = {db.set(s.product_of[0]).name, "x", db.set(s.product_of[1]).name};
    } else if (!s.union_of.empty()) {
      for (std::int32_t u : s.union_of) {
        if (!d.expr.empty()) d.expr.push_back("u");
        d.expr.push_back(db.set(u).name);
      }
    } else {
      d.elements = s.elements;
      d.listed = true;
      d.size = static_cast<std::int32_t>(s.elements.size());
    }
    m.sets.push_back(d);
  }
  for (std::size_t k = 0; k < db.subsets.size(); ++k) {
    const SubsetData& s = db.subsets[k];
    m.subsets.push_back({db.set(s.small).name, db.set(s.big).name, "", "", false, 0});
    if (!s.positions.empty()) {
      m.subsets.back().read_file = kMapsFile;
      m.subsets.back().read_header = subset_header(static_cast<std::int32_t>(k) + 1);
    }
  }
  for (const CoefData& c : db.coefs) {
    axgen::CoefDecl d;
    d.name = c.name;
    d.type = c.type;
    for (std::int32_t s : c.sets) d.args.push_back(db.set(s).name);
    if (c.domain > 0) {
      d.domain = db.set(c.domain).name;
      d.codomain = db.set(c.codomain).name;
    }
    if (range_tested(c.number)) d.range = {"GE0"};
    m.coefs.push_back(d);
  }
  // The coefficients allocated on post-simulation pass 2 are post-simulation coefficients.
  for (const Step& st : p.steps)
    if (st.kind == "alloc")
      for (std::int32_t c : st.coefs)
        if (c >= 1 && c <= static_cast<std::int32_t>(m.coefs.size())) m.coefs[static_cast<std::size_t>(c - 1)].postsim = true;
  const bool simulated = !db.simulation.equations.empty();
  if (simulated) describe_variables(db, m);
  std::int32_t last_line = 1;
  bool in_loop = false;
  for (const Row& r : p.rows) {
    axgen::Statement s;
    s.kind = axgen_kind(r.kind);
    s.line = r.ig;
    s.at = r.ig;
    if (r.line > 0) last_line = r.line;
    s.mrv_line = last_line;
    for (std::int32_t c : r.reads) s.uses.push_back(db.coef(c).name);
    if (r.kind == "eq" && simulated) {
      m.equations.push_back(describe_equation(db, r.number));
      s.object = m.equations.back().name;
    } else if (r.kind == "ud") {
      m.updates.push_back(describe_update(db, r.number));
      s.object = m.updates.back().coef;
    } else if (r.kind == "eq") {
      axgen::EquationDecl e;
      e.name = equation_name(r.number);
      m.equations.push_back(e);
      s.object = e.name;
    } else if (r.kind == "st") {
      s.object = db.set(r.number).name;
    } else if (r.kind == "ss") {
      s.object = std::to_string(r.number);
    } else if (r.kind == "rw") {
      const CoefData& c = db.coef(db.read_of.at(r.ig));
      s.object = c.name;
      s.file = c.file;
      s.header = db.read_header.at(r.ig);
      s.longname = read_long_name(c);
    } else if (r.kind == "mf") {
      s.from = db.set(db.mapping_from).name;
      s.to = db.set(db.mapping_to).name;
    } else if (r.kind == "fm") {
      const std::int32_t c = std::atoi(r.sets.c_str() + 1);
      s.object = db.coef(c).name;
      // A formula over simulation results, or one that computes a post-simulation coefficient,
      // belongs to the post-simulation part: it runs on post-simulation passes only.
      s.postsim = r.reads_variables || m.coefs[static_cast<std::size_t>(c - 1)].postsim;
    } else if (r.kind == "sf") {
      s.formula = 's';
      s.object = r.name;
    } else if (r.kind == "as") {
      s.formula = 'a';
    } else if (r.kind == "lp") {  // a LOOP's head, then its end
      s.object = "L" + std::to_string(r.number);
      s.over = db.set(r.number).name;
      s.index = "i";
      s.loop_end = in_loop ? 'e' : 'b';
      in_loop = !in_loop;
    }
    m.program.push_back(s);
  }
  // The data files: one header for each READ, the coefficient's values over its sets.
  std::map<std::string, axgen::DataFile> files;
  for (const auto& [ig, c] : db.read_of) {
    const CoefData& d = db.coef(c);
    axgen::Header h;
    h.name = db.read_header.at(ig);
    h.type = d.type == 'i' ? 'i' : d.type == 's' ? 'c' : 'r';
    if (h.type == 'c') {  // a string-valued coefficient: one string
      h.len = 12;
      h.strings = {"synthetic"};
      h.rows = 1;
    } else {
      for (std::int32_t s : d.sets) h.dims.push_back(db.size(s));
      if (h.dims.empty()) h.dims = {1};
      h.reals = d.reals;
      h.ints = d.ints;
    }
    h.longname = read_long_name(d);
    axgen::DataFile& f = files[d.file];
    f.name = actual_name(d.file);
    f.headers.push_back(h);
  }
  // A subset by element numbers: a vector of them.
  for (std::size_t k = 0; k < db.subsets.size(); ++k) {
    const SubsetData& s = db.subsets[k];
    if (s.positions.empty()) continue;
    axgen::Header h;
    h.name = subset_header(static_cast<std::int32_t>(k) + 1);
    h.type = 'i';
    h.dims = {static_cast<std::int32_t>(s.positions.size())};
    h.ints = s.positions;
    h.longname = "Positions in " + db.set(s.big).name + " of the elements of " + db.set(s.small).name;
    axgen::DataFile& f = files[kMapsFile];
    f.name = actual_name(kMapsFile);
    f.headers.push_back(h);
  }
  for (auto& [name, f] : files) m.data_files.push_back(f);
  return m;
}

// Every statement has the kind and, within its kind, the number the table gives it.
void check_numbers(const Program& p, const axgen::Files& f) {
  const axgen::Header* igtp = f.header("IGTP");
  const axgen::Header* igtn = f.header("IGTN");
  if (!igtp || !igtn || igtp->strings.size() != p.rows.size())
    throw Error("E-The statement tables do not hold " + std::to_string(p.rows.size()) + " statements");
  for (const Row& r : p.rows) {
    const std::size_t k = static_cast<std::size_t>(r.ig - 1);
    const std::string kind = igtp->strings[k];
    if (kind != axgen_kind(r.kind))
      throw Error("E-Statement " + std::to_string(r.ig) + " is of kind " + kind + ", not " + axgen_kind(r.kind));
    if (r.number > 0 && r.kind != "lp" && igtn->ints[k] != r.number)  // a LOOP's number is its set
      throw Error("E-Statement " + std::to_string(r.ig) + " (" + r.kind + ") is number " + std::to_string(igtn->ints[k]) +
                  ", not " + std::to_string(r.number));
  }
}

// --- Reading back ---

// Runs f on the open unit; a stop of the engine becomes one Error line that gives the engine's reason
// (its report, several lines with the run's closing lines, is kept off the terminal), the unit closed.
template <typename F>
void reading(int unit, const std::string& what, F f) {
  // No run start-up here: a LOG state never set would turn the engine's stop into a fault of its own
  // ("Unexpected LOG info"), hiding the reason; the reports go to the console alone.
  char& log_state = kqrun::kqrcon(19);
  if (log_state != 'b' && log_state != 'l') log_state = 'n';
  console::CapturingConsole report;
  console::Console* const previous = console::install(&report);
  const auto let_go = [&] {
    console::install(previous);
    fio::close(unit);
    har_files::remove_har_file_index(unit);
  };
  try {
    f();
  } catch (const RunEnd&) {
    let_go();
    const std::string reason = axgen::stop_reason(report.out + report.err);
    throw Error("E-Unable to read \"" + what + "\"" + (reason.empty() ? "" : ": " + reason));
  } catch (...) {
    // A fault found here (sizes the file cannot hold): the console was left on the report, which
    // goes with this frame, and the unit open, so that the next read in the process crashed.
    let_go();
    throw;
  }
  console::install(previous);
  console::current().stdout_write(report.out);
  if (!report.err.empty()) console::current().stderr_write(report.err);
}

std::string trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

std::vector<axgen::Header> read_har(const std::string& name) {
  constexpr int unit = 933;
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  std::string msg;
  if (fio::open(unit, spec, &msg) != 0) throw Error("E-Unable to open \"" + name + "\": " + msg);
  std::vector<axgen::Header> out;
  std::error_code ec;
  const std::uintmax_t file_bytes = std::filesystem::file_size(name, ec);
  reading(unit, name, [&] {
    read_header_methods::create_har_file_index(unit);
    for (const m_str::str& hn : har_files::headers_on_file(unit)) {
      axgen::Header h;
      h.name = std::string(hn.view());
      header_info_types::header_info_ptr hi;
      har_files::get_subheader_info(unit, hn, std::nullopt, hi);
      h.dims = hi->onfile_dim.value_or(std::vector<std::int32_t>{});
      std::int64_t count = 1;
      for (std::int32_t d : h.dims) {
        // Sizes whose elements (a byte each at least) the file cannot hold are refused before any room is made.
        count *= std::max(d, 0);
        if (d < 0 || (!ec && static_cast<std::uintmax_t>(count) > file_bytes))
          throw Error("E-\"" + name + "\" header \"" + h.name + "\" has sizes that the file cannot hold");
      }
      data_container_types::data_args a;
      const std::vector<std::int32_t> ones(h.dims.size(), 1);
      indexing_types::indexer_init(a.index, h.dims, ones, h.dims);
      h.type = hi->data_type;
      if (h.type == 'i') {
        h.ints.resize(static_cast<std::size_t>(count));
        a.idat = har_walk::flat_view(h.ints.data(), count);
      } else if (h.type == 'r') {
        h.reals.resize(static_cast<std::size_t>(count));
        a.rdat = har_walk::flat_view(h.reals.data(), count);
      }
      std::vector<m_str::str> strs;
      if (h.type == 'c') {
        strs.resize(static_cast<std::size_t>(count));
        a.strdat = har_walk::flat_view(strs.data(), count);
        h.len = hi->onfile_clen;
      }
      create_header_methods::register_header_data_obj(unit, h.name, std::nullopt, a);
      read_header_methods::read_header_data(unit, h.name);
      for (const m_str::str& s : strs) h.strings.push_back(trimmed(s.view()));
      out.push_back(std::move(h));
    }
  });
  fio::close(unit);
  har_files::remove_har_file_index(unit);
  return out;
}

namespace {

// What was read back equals what was built, header by header and value by value.
void compare(const std::string& file, const std::vector<axgen::Header>& built, const std::vector<axgen::Header>& back) {
  auto differs = [&](const std::string& what) { throw Error("E-\"" + file + "\" read back differs: " + what); };
  if (built.size() != back.size())
    differs(std::to_string(back.size()) + " headers where " + std::to_string(built.size()) + " were written");
  for (std::size_t k = 0; k < built.size(); ++k) {
    const axgen::Header& a = built[k];
    const axgen::Header& b = back[k];
    if (a.name != b.name) differs("header " + b.name + " where " + a.name + " was written");
    std::size_t n = 1;
    const std::vector<std::int32_t> dims = a.dims.empty() ? std::vector<std::int32_t>{a.rows, a.cols} : a.dims;
    for (std::int32_t d : dims) n *= static_cast<std::size_t>(std::max(d, 0));
    if (a.type != b.type) differs("header " + a.name + " changed its type");
    bool same = true;
    if (a.type == 'c') {
      std::vector<std::string> want;
      for (const std::string& s : a.strings) want.push_back(trimmed(s.substr(0, static_cast<std::size_t>(a.len))));
      same = want == b.strings && a.len == b.len;
    } else if (a.type == 'i') {
      std::vector<std::int32_t> want = a.ints;
      want.resize(n, 0);
      same = want == b.ints;
    } else {
      std::vector<float> want = a.reals;
      want.resize(n, 0.0f);
      same = want == b.reals;
    }
    if (!same) differs("the values of header " + a.name);
  }
}

// The statement file's records as the record layer reads them.
void compare_axs(const std::string& name, const axgen::Files& f) {
  constexpr int unit = 934;
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.form = fio::Form::unformatted;
  std::string msg;
  if (fio::open(unit, spec, &msg) != 0) throw Error("E-Unable to open \"" + name + "\": " + msg);
  std::vector<std::string> back;
  std::vector<std::byte> rec;
  while (fio::read_record(unit, rec) == 0) back.emplace_back(reinterpret_cast<const char*>(rec.data()), rec.size());
  fio::close(unit);
  const std::vector<axgen::Record> built = axgen::axs_records(f);
  if (built.size() != back.size()) throw Error("E-\"" + name + "\" read back differs: " + std::to_string(back.size()) + " records");
  for (std::size_t k = 0; k < built.size(); ++k)
    if (axgen::record_bytes(built[k]) != back[k])
      throw Error("E-\"" + name + "\" read back differs at record " + std::to_string(k + 1));
}

// The Command file: the data file of each logical file and a log file. The description marks no
// simulation, so no closure, shocks or Solution file.
std::string command_file(const axgen::Model& m, const Database& db) {
  std::string t = "! The synthetic FENMOR database, part one (written by fensyn).\n";
  for (const axgen::FileDecl& f : m.files) {
    t += "file " + f.name + " = " + actual_name(f.name) + " ;\n";
  }
  t += "log file = syn.log ;\n";
  if (!db.simulation.equations.empty()) {
    t += simulation_commands(db);
    // The shocks the shock file holds, and the whole system on the Equations file for the
    // structural check of the closure (fensyn --check-closure syn.eq4).
    t += shock_statements(simulation_shocks(db)) + "equations file = syn ;\n";
  }
  return t;
}

// A whole number of at most four digits (a scale of thousands makes no database of sense): a data
// lever's count (--household-margins and the like), 0 its earlier default data.
bool lever_option(const std::string& text, std::int32_t& to) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  to = std::stoi(text);
  return true;
}

// The same, positive: a size or a count that 0 would leave empty.
bool size_option(const std::string& text, std::int32_t& to) { return lever_option(text, to) && to > 0; }

// The column that takes up the world's margin market (--margin-column): route, price, exports or imports.
bool margin_column_option(const std::string& text, MarginColumn& to) {
  if (text == "route") to = MarginColumn::route_tariff;
  else if (text == "price") to = MarginColumn::world_price;
  else if (text == "exports") to = MarginColumn::heaviest_exports;
  else if (text == "imports") to = MarginColumn::heaviest_imports;
  else return false;
  return true;
}

// The world's transport weights "LEAD/CYCLE" (--transport-weights): each a list of positive numbers
// joined by commas, CYCLE (with its slash) left out where the lead's weights are all there are.
bool transport_weights_option(const std::string& text, TransportWeights& to) {
  const auto list = [](const std::string& t, std::vector<double>& out) {
    out.clear();
    if (t.empty()) return false;
    std::size_t from = 0;
    while (true) {
      const std::size_t comma = t.find(',', from);
      const std::string w = t.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (w.empty() || w.size() > 12 || w.find_first_not_of("0123456789.") != std::string::npos ||
          w.find_first_of("0123456789") == std::string::npos || std::count(w.begin(), w.end(), '.') > 1)
        return false;
      const double x = std::stod(w);
      if (!(x > 0.0) || x > 1000.0) return false;
      out.push_back(x);
      if (comma == std::string::npos) return true;
      from = comma + 1;
    }
  };
  const std::size_t slash = text.find('/');
  if (!list(text.substr(0, slash), to.lead)) return false;
  if (slash == std::string::npos) {
    to.cycle.clear();
    return true;
  }
  return list(text.substr(slash + 1), to.cycle);
}

// The folder of a fensyn run that was killed (".fensyn.PID.tmp" of a process that no longer exists)
// is left over: it goes. One of a process that exists may be a run in progress and stays.
void remove_dead_stagings(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator e(dir, ec), end; !ec && e != end; e.increment(ec)) {
    const std::string name = e->path().filename().string();
    if (!name.starts_with(".fensyn.") || !name.ends_with(".tmp")) continue;
    std::error_code k;
    if (!process_gone(name.substr(8, name.size() - 12)) || !e->is_directory(k) || e->is_symlink(k)) continue;
    fs::remove_all(e->path(), k);
  }
}

}  // namespace

bool process_gone(std::string_view pid) {
  if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string_view::npos) return false;
  return ::kill(static_cast<pid_t>(std::stol(std::string(pid))), 0) != 0 && errno == ESRCH;
}

bool write_and_close(int fd, std::string_view text) {
  bool ok = true;
  for (std::size_t at = 0; ok && at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    ok = n > 0 || (n < 0 && errno == EINTR);
    at += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  ok = ok && ::fsync(fd) == 0;
  const int saved = errno;
  // A close that fails (a network file system's or a quota's delayed refusal) is a failed write.
  if (::close(fd) != 0) return false;
  errno = saved;
  return ok;
}

bool write_whole_file(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd >= 0 && write_and_close(fd, text);
}

void name_files(const std::filesystem::path& staging, const std::filesystem::path& dir,
                const std::vector<std::string>& names, const Rename& rename) {
  namespace fs = std::filesystem;
  const auto fail = [&](const std::string& name, const std::string& reason, const std::string& after) {
    throw Error("E-Unable to write \"" + (dir / name).string() + "\": " + reason + after);
  };
  // Each file on the disk before any takes its name, so that a name never leads to a file cut short.
  for (const std::string& name : names) {
    const int fd = ::open((staging / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
      const std::string reason = std::strerror(errno);
      if (fd >= 0) ::close(fd);
      fail(name, reason, "");
    }
    ::close(fd);
  }
  // The earlier file of each name is kept beside the new ones until all have their names.
  const auto earlier = [&](const std::string& name) { return staging / (name + ".earlier"); };
  std::vector<bool> had(names.size(), false);
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::error_code ec;
    const fs::path at = dir / names[k];
    const fs::file_status st = fs::symlink_status(at, ec);
    if (ec || !fs::exists(st)) continue;
    if (fs::is_symlink(st)) fs::copy_symlink(at, earlier(names[k]), ec);
    else {
      fs::create_hard_link(at, earlier(names[k]), ec);
      if (ec) fs::copy_file(at, earlier(names[k]), ec);
    }
    if (ec) fail(names[k], "the earlier file cannot be kept (" + ec.message() + ")", "; every file is as it was");
    had[k] = true;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::error_code ec;
    rename(staging / names[k], dir / names[k], ec);
    if (!ec) continue;
    // The names taken before this one get their earlier files back, or none where there was none.
    std::string left;
    for (std::size_t j = k; j-- > 0;) {
      std::error_code back;
      if (had[j]) rename(earlier(names[j]), dir / names[j], back);
      else fs::remove(dir / names[j], back);
      if (back) left = (dir / names[j]).string() + (left.empty() ? "" : ", ") + left;
    }
    fail(names[k], ec.message(),
         left.empty() ? "; every file is as it was" : "; these are of this run, the others as they were: " + left);
  }
  // The new names on the disk.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  const std::string reason = std::strerror(errno);
  if (fd >= 0) ::close(fd);
  if (!synced) throw Error("E-Unable to put the names of the new files on the disk in \"" + dir.string() + "\": " + reason);
}

namespace {
// The file from copied whole to the new file to, with the mode of from: the system's own reason when
// it cannot be (a full device gives ENOSPC, which the library's copy gives as an input/output error).
std::error_code copy_whole(const std::string& from, const std::string& to) {
  const auto failed = [] { return std::error_code(errno, std::system_category()); };
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failed();
  struct stat st {};
  if (::fstat(in, &st) != 0) {
    const std::error_code e = failed();
    ::close(in);
    return e;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    const std::error_code e = failed();
    ::close(in);
    return e;
  }
  std::error_code e;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) e = failed();
      break;
    }
    for (ssize_t done = 0; done < got && !e;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno != EINTR) e = failed();
      if (put > 0) done += put;
    }
    if (e) break;
  }
  if (::close(out) != 0 && !e) e = failed();
  ::close(in);
  return e;
}
}  // namespace

void place_program(const std::string& program, const std::string& dir) {
  const std::filesystem::path to = std::filesystem::path(dir) / "fenmor";
  std::error_code ec;
  // The folder's own program, given again: removing the old one first would remove the program.
  if (std::filesystem::equivalent(program, to, ec)) return;
  // The program is linked, or copied whole, under another name first and then takes the name: one
  // cut short is never left as the program, and one that cannot be placed (a full device) leaves the
  // folder's earlier program as it was.
  const std::filesystem::path made = to.string() + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
  std::filesystem::remove(made, ec);
  std::filesystem::create_hard_link(program, made, ec);
  if (ec) ec = copy_whole(program, made.string());
  if (!ec) std::filesystem::rename(made, to, ec);
  if (ec) {
    std::error_code removed;
    std::filesystem::remove(made, removed);
    throw Error("E-Unable to place \"" + program + "\" as \"" + to.string() + "\": " + ec.message());
  }
}

Written generate(const Program& program, const Database& db, const std::string& dir, const std::string& stem) {
  const axgen::Model m = describe(program, db);
  Written w;
  try {
    w.files = axgen::build(m);
  } catch (const axgen::DescriptionError& e) {
    throw Error(e.what());
  }
  // The equation of this stretch only has its place: nothing is simulated yet.
  if (db.simulation.equations.empty()) w.files.flags["pgdoeq"] = w.files.flags["pgdsim"] = false;
  else w.files.data_files.push_back(shock_file(simulation_shocks(db)));
  if (db.extra_statements) w.files.flags["allexs"] = true;
  check_numbers(program, w.files);
  // Every file is written and read back in a folder of its own beside them, then takes its name: a
  // write that fails (a full disk, a limit on a file's size) leaves the earlier files as they were and
  // no part of a file under its name. The folder goes in any case.
  namespace fs = std::filesystem;
  const fs::path staging = fs::path(dir) / (".fensyn." + std::to_string(static_cast<long>(::getpid())) + ".tmp");
  remove_dead_stagings(dir);
  std::error_code ec;
  fs::remove_all(staging, ec);
  if (!fs::create_directory(staging, ec))
    throw Error("E-Unable to make \"" + staging.string() + "\": " + ec.message());
  struct Removed {
    fs::path folder;
    ~Removed() {
      std::error_code e;
      fs::remove_all(folder, e);
    }
  } removed{staging};
  const std::string base = (staging / stem).string();
  std::vector<std::string> names = {stem + ".axs", stem + ".axt"};
  // A file is named in a message as it is to be named.
  const auto as_named = [&](std::string text) {
    const std::string from = staging.string(), to = fs::path(dir).string();
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  try {
    axgen::write_files(w.files, base);
    compare(base + ".axt", w.files.axt, read_har(base + ".axt"));
    compare_axs(base + ".axs", w.files);
    for (const axgen::DataFile& d : w.files.data_files) {
      const std::string name = (staging / d.name).string();
      compare(name, d.headers, read_har(name));
      names.push_back(d.name);
    }
  } catch (const axgen::DescriptionError& e) {
    throw Error(as_named(e.what()));
  } catch (const Error& e) {
    throw Error(as_named(e.what()));
  }
  w.cmf = command_file(m, db);
  if (!write_whole_file((staging / "syn.cmf").string(), w.cmf))
    throw Error("E-Unable to write \"" + (fs::path(dir) / "syn.cmf").string() + "\": " + std::strerror(errno));
  names.push_back("syn.cmf");
  name_files(staging, dir, names);
  return w;
}

namespace {

// The mark of a folder fensyn has written into, made before its first file.
constexpr const char* folder_mark = ".fensyn";

// The folder's mark locked for as long as this fensyn writes into the folder (a database, or a Command
// file repaired), so that no other fensyn writes there meanwhile; one that holds it is refused with
// "E-Another fensyn is writing into ..." and what was left. No lock where the mark cannot be opened
// (made, with create): a folder without one is the user's, which fensyn writes no database into.
struct MarkLock {
  int fd = -1;
  MarkLock(const std::string& given, bool create, std::string_view left) {
    const std::string dir = given.empty() ? "." : given;
    const std::string mark = (std::filesystem::path(dir) / folder_mark).string();
    fd = ::open(mark.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      throw Error("E-Another fensyn is writing into \"" + dir + "\": " + std::string(left));
    }
  }
  MarkLock(const MarkLock&) = delete;
  MarkLock& operator=(const MarkLock&) = delete;
  ~MarkLock() {
    if (fd >= 0) ::close(fd);
  }
};

// A folder that holds files of the names written here, and no mark that fensyn wrote them, is the
// user's (a database of their own, a Command file edited): refused before anything is written.
void check_folder(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec) || fs::exists(fs::path(dir) / folder_mark, ec)) return;
  std::string held;
  for (const char* name : {"fenmor.axs", "fenmor.axt", "switch.har", "base.har", "maps.har", "shocks.har", "syn.cmf"})
    if (fs::exists(fs::symlink_status(fs::path(dir) / name, ec))) held += std::string(held.empty() ? "" : ", ") + name;
  if (!held.empty())
    throw Error("E-\"" + dir + "\" holds files that fensyn did not write (" + held +
                "): nothing written; move them away or name another folder");
}

}  // namespace

int write_database(const Program& p, const Database& db, const std::string& dir, const std::string& program,
                   std::ostream& out, std::ostream& err) {
  try {
    check_folder(dir);
    check(db);
    std::error_code ec;
    // A program that cannot be placed is found before anything is written.
    if (!program.empty() && !std::filesystem::is_regular_file(program, ec))
      throw Error("E-No program file \"" + program + "\" to place in \"" + dir + "\" (--program)");
    // A folder that cannot be made is named with the reason (the parent not writable, a file in the way),
    // not left to the first file written into it.
    if (!std::filesystem::create_directories(dir, ec) && ec && !std::filesystem::is_directory(dir))
      throw Error("E-Unable to make the folder \"" + dir + "\": " + ec.message());
    // The mark is locked while this run writes the folder: a second fensyn into it meanwhile is refused
    // before it writes anything, so that the two runs' renames never leave a database of both.
    const MarkLock held(dir, true, "nothing written; wait for it to end or name another folder");
    if (held.fd >= 0) {
      static constexpr std::string_view text = "written by fensyn\n";
      struct stat st {};
      if (::fstat(held.fd, &st) == 0 && st.st_size == 0) static_cast<void>(::pwrite(held.fd, text.data(), text.size(), 0));
    }
    generate(p, db, dir);
    if (!program.empty()) place_program(program, dir);
    out << "Wrote " << p.rows.size() << " statements, " << db.sets.size() << " sets, " << db.subsets.size()
        << " subsets and " << db.coefs.size() << " coefficients into " << dir << "\n";
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  }
  return 0;
}

namespace {

// The balancing options as given. Named, they write the accounts they wrote on the unbalanced default
// (--paid-margins there, --profit-purchases-tenths or --loss-capital-tenths alone the firms' purchases
// without the carried loss, no loser's capital cut unless asked), so that a command line measured
// before keeps its database; with none named the database is the balanced default (Sizes).
struct NamedBalance {
  bool unbalanced = false, paid = false, zero_profit = false, by_output = false, by_purchases = false, carried = false;
  std::optional<std::int32_t> purchases_tenths, capital_tenths;
  // The first option named that balances the accounts, else nullptr.
  const char* balancing() const {
    return zero_profit ? "--zero-profit" : by_output ? "--zero-profit-by-output" : by_purchases ? "--zero-profit-by-purchases"
           : carried ? "--carried-freed-loss" : purchases_tenths ? "--profit-purchases-tenths"
           : capital_tenths ? "--loss-capital-tenths" : nullptr;
  }
  void apply(Sizes& sizes) const {
    if (!unbalanced && !paid && balancing() == nullptr) return;
    unbalance_profits(sizes);
    sizes.paid_margins = paid;
    sizes.profit_by_output = by_output;
    sizes.profit_by_purchases = by_purchases || carried || purchases_tenths || capital_tenths;
    sizes.zero_profit = zero_profit || by_output || sizes.profit_by_purchases;
    sizes.carried_freed_loss = carried;
    sizes.profit_purchases_tenths = purchases_tenths.value_or(-1);
    sizes.loss_capital_tenths = capital_tenths.value_or(0);
  }
};

int run_options(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string tables = FENSYN_SOURCE_DIR, program, eqfile;
  std::vector<std::string> size_logs, hold;  // LOGs of earlier runs; the repair's held variables
  bool varied = false, repair = false, extras = false, usage = false, count = false, blocks = false, shares = false,
       matched = false, one_numeraire = false, options_only = false, pinned = false, unpinned = false, every = false,
       first_only = false, whole_terms = false, first_terms = false,
       labour_moved = false, invented_labour = false, nine_transport = false, twice_transport = false,
       weighted = false, unweighted = false, household_margins = false, pair_margins = false,
       government_margin = false, firms_margin = false, government_fuels = false;
  Sizes sizes;
  NamedBalance named;
  std::vector<std::string> rest;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--tables" && k + 1 < args.size()) tables = args[++k];
    else if (args[k] == "--program" && k + 1 < args.size()) program = args[++k];
    else if (args[k] == "--sectors" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.sectors);
    else if (args[k] == "--scale" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.scale);
    else if (args[k] == "--regions" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.regions);
    else if (args[k] == "--commodities" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.commodities);
    else if (args[k] == "--check-closure" && k + 1 < args.size()) eqfile = args[++k];
    else if (args[k] == "--repair-closure" && k + 1 < args.size()) eqfile = args[++k], repair = true;
    else if (args[k] == "--sizes" && k + 1 < args.size()) size_logs.push_back(args[++k]);
    else if (args[k] == "--varied") varied = true;
    else if (args[k] == "--route-margin") sizes.route_margin = true;
    else if (args[k] == "--two-margins") sizes.two_margins = true;
    else if (args[k] == "--extra-statements") extras = true;
    else if (args[k] == "--count-closure") count = true;
    else if (args[k] == "--block-closure") blocks = true;
    else if (args[k] == "--match-closure") matched = true;
    else if (args[k] == "--shares") shares = true;
    else if (args[k] == "--standard-emissions") sizes.standard_emissions = true;
    else if (args[k] == "--make-supply") sizes.make_supply = true;
    else if (args[k] == "--standard-closure") sizes.standard_closure = true;
    else if (args[k] == "--pinned-tariff") sizes.pinned_tariff = pinned = true;
    else if (args[k] == "--unpinned-tariff") sizes.pinned_tariff = false, unpinned = true;
    else if (args[k] == "--every-pinned-tariff") sizes.every_pinned_tariff = every = true;
    else if (args[k] == "--c1-pinned-tariff") sizes.every_pinned_tariff = false, first_only = true;
    else if (args[k] == "--margin-column" && k + 1 < args.size()) usage |= !margin_column_option(args[++k], sizes.margin_column);
    else if (args[k] == "--pair-government-imports") sizes.pair_government_imports = true;
    else if (args[k] == "--whole-route-terms") sizes.whole_route_terms = whole_terms = true;
    else if (args[k] == "--first-route-terms") sizes.whole_route_terms = false, first_terms = true;
    else if (args[k] == "--unbalanced-profits") named.unbalanced = true;
    else if (args[k] == "--paid-margins") named.paid = true;
    else if (args[k] == "--zero-profit") named.zero_profit = true;
    else if (args[k] == "--zero-profit-by-output") named.by_output = true;
    else if (args[k] == "--zero-profit-by-purchases") named.by_purchases = true;
    else if (args[k] == "--carried-freed-loss") named.carried = true;
    else if (args[k] == "--profit-purchases-tenths" && k + 1 < args.size())
      usage |= !lever_option(args[++k], named.purchases_tenths.emplace());
    else if (args[k] == "--loss-capital-tenths" && k + 1 < args.size())
      usage |= !size_option(args[++k], named.capital_tenths.emplace());
    else if (args[k] == "--income-share") sizes.income_share = true;
    else if (args[k] == "--food-quantity-shares") sizes.food_quantity_shares = true;
    else if (args[k] == "--household-purchases") sizes.household_purchases = true;
    else if (args[k] == "--make-record") sizes.make_record = true;
    else if (args[k] == "--invented-transport") sizes.heavier_transport = false;
    else if (args[k] == "--nine-region-transport") sizes.nine_region_transport = nine_transport = true;
    else if (args[k] == "--twice-transport") sizes.nine_region_transport = false, twice_transport = true;
    else if (args[k] == "--even-emissions") sizes.government_emissions = false;
    else if (args[k] == "--varied-gas-emissions") sizes.varied_gas_emissions = true;
    else if (args[k] == "--even-user-emissions") sizes.varied_user_emissions = true;
    else if (args[k] == "--heavier-user-emissions") sizes.varied_user_emissions = false;
    else if (args[k] == "--free-output-labour") sizes.free_output_labour = labour_moved = true;
    else if (args[k] == "--invented-labour") sizes.free_output_labour = false, invented_labour = true;
    else if (args[k] == "--make-price") sizes.make_price = true;
    else if (args[k] == "--walras-records") sizes.walras_records = true;
    else if (args[k] == "--second-kind-nests") sizes.second_kind_nests = true;
    else if (args[k] == "--top-elasticity-near-one") sizes.near_one_top_elasticity = true;
    else if (args[k] == "--households-price-index") sizes.households_price_index = true;
    else if (args[k] == "--transport-weights" && k + 1 < args.size()) weighted = true, usage |= !transport_weights_option(args[++k], sizes.transport_weights.emplace());
    else if (args[k] == "--unweighted-transport") sizes.transport_weights.reset(), unweighted = true;
    else if (args[k] == "--household-margins" && k + 1 < args.size()) household_margins = true, usage |= !lever_option(args[++k], sizes.margin_market.household_margins);
    else if (args[k] == "--government-margin" && k + 1 < args.size()) government_margin = true, usage |= !lever_option(args[++k], sizes.margin_market.government);
    else if (args[k] == "--firms-margin" && k + 1 < args.size()) firms_margin = true, usage |= !lever_option(args[++k], sizes.margin_market.firms);
    else if (args[k] == "--pair-households" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.margin_market.pair_households);
    else if (args[k] == "--marginless-services" && k + 1 < args.size()) usage |= !lever_option(args[++k], sizes.margin_market.marginless_from);
    else if (args[k] == "--household-pair" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.household_pair);
    else if (args[k] == "--household-pair-margins" && k + 1 < args.size()) pair_margins = true, usage |= !size_option(args[++k], sizes.household_pair_margins);
    else if (args[k] == "--government-fuels" && k + 1 < args.size()) government_fuels = true, usage |= !size_option(args[++k], sizes.government.purchases);
    else if (args[k] == "--government-substitution" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.government.substitution);
    else if (args[k] == "--government-substitution-eighths" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.government.substitution_eighths);
    else if (args[k] == "--margin-substitution-eighths" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.substitution.margins);
    else if (args[k] == "--top-elasticity-tenths" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.top_elasticity_tenths);
    else if (args[k] == "--domestic-substitution-eighths" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.substitution.domestic);
    else if (args[k] == "--government-emissions" && k + 1 < args.size()) usage |= !size_option(args[++k], sizes.government.emissions);
    else if (args[k] == "--one-numeraire") one_numeraire = true;
    else if (args[k] == "--hold" && k + 1 < args.size()) hold.push_back(args[++k]);
    else if (args[k] == "--check-options") options_only = true;
    else rest.push_back(args[k]);
  }
  // An option missing its value, one not known (such as "-h"), or an empty word is not a folder name.
  for (const std::string& r : rest) usage |= r.empty() || r.starts_with("-");
  usage |= (one_numeraire || !hold.empty()) && !repair;
  usage |= options_only && (repair || !eqfile.empty() || !rest.empty());
  if (!usage && repair && rest.size() == 1) {
    // A database written into the folder while the repair works would lose its Command file to the
    // repaired one, made from the earlier Equations file.
    try {
      const MarkLock held(std::filesystem::path(rest[0]).parent_path().string(), false,
                          "the Command file is left as it was; wait for it to end");
      return repair_command_file(eqfile, rest[0], out, err, one_numeraire, hold);
    } catch (const Error& e) {
      err << e.what() << "\n";
      return 1;
    }
  }
  if (!usage && !eqfile.empty() && !repair && rest.size() <= 1)
    return check_closure(eqfile, rest.empty() ? "" : rest[0], out, err);
  if ((rest.size() != 1 && !options_only) || usage) {
    err << "E-Usage: fensyn [--tables DIR] [--program FENMOR] [--sectors N] [--scale N] [--regions N] [--commodities N] [--sizes LOG ...] [--varied] [--route-margin] [--two-margins] [--extra-statements] "
           "[--count-closure] [--block-closure] [--match-closure] [--shares] [--standard-emissions] [--make-supply] [--standard-closure] [--pinned-tariff | --unpinned-tariff] [--every-pinned-tariff | --c1-pinned-tariff] [--pair-government-imports] [--whole-route-terms | --first-route-terms] [--margin-column route|price|exports|imports] [--unbalanced-profits] [--paid-margins] [--zero-profit] [--zero-profit-by-output] [--zero-profit-by-purchases] [--carried-freed-loss] [--profit-purchases-tenths K] [--loss-capital-tenths K] [--income-share] [--food-quantity-shares] [--household-purchases] [--make-record] [--invented-transport] [--nine-region-transport | --twice-transport] [--even-emissions] [--varied-gas-emissions] [--even-user-emissions] [--heavier-user-emissions] [--make-price] [--walras-records] [--invented-labour] [--second-kind-nests] [--top-elasticity-near-one] [--households-price-index] [--transport-weights LEAD/CYCLE | --unweighted-transport] [--household-margins K] [--government-margin K] [--firms-margin K] [--pair-households K] [--marginless-services K] [--household-pair K] [--household-pair-margins K] [--government-fuels K] [--government-substitution K] [--government-substitution-eighths K] [--government-emissions K] [--margin-substitution-eighths K] [--domestic-substitution-eighths K] [--top-elasticity-tenths K] OUTDIR | fensyn --check-options [database options...] | fensyn --check-closure EQFILE [CMF] | fensyn --repair-closure EQFILE CMF [--one-numeraire] [--hold NAME[:LIST] ...]\n";
    return 1;
  }
  named.apply(sizes);
  if (const std::string fault = sizes_fault(sizes); !fault.empty()) {
    err << fault << "\n";
    return 1;
  }
  // The pinned tariff rule edits the default role closure alone (pinned_import_tariff()): the standard
  // closure and the matching do without it; asked for by name beside them it would be dropped without a word.
  if (pinned && unpinned) {
    err << "E-Options --pinned-tariff and --unpinned-tariff together: the one holds the tariff rule, the other drops it\n";
    return 1;
  }
  // Options that cannot go together: each pair, "E-Options A and B together: " and why.
  const char* reach = every ? "--every-pinned-tariff" : first_only ? "--c1-pinned-tariff" : nullptr;
  const char* rule = pinned ? "--pinned-tariff" : reach;
  constexpr const char* kHouseholdsAsGenerated =
      "the make supply keeps the households' route margins as generated, and would ignore the lever";
  constexpr const char* kPurchasesAsGenerated =
      "the make supply keeps the government's and the firms' purchases as generated, and would ignore the lever";
  constexpr const char* kRuleOnly = "the tariff rule holds and frees parts of the default role closure only, and would be ignored";
  struct Together {
    bool given;
    const char* one;
    const char* other;
    const char* why;
  };
  for (const Together& t : {
           Together{every && first_only, "--every-pinned-tariff", "--c1-pinned-tariff",
                    "the one clears every pinned market by its tariff, the other the first commodity's alone"},
           Together{reach != nullptr && unpinned, reach, "--unpinned-tariff", "the one sets the tariff rule's reach, the other drops the rule"},
           Together{whole_terms && first_terms, "--whole-route-terms", "--first-route-terms",
                    "the one frees the route pairs' terms, the other the first commodity's"},
           Together{labour_moved && invented_labour, "--free-output-labour", "--invented-labour",
                    "the one moves labour to the freed output's activity, the other keeps the invented labour"},
           Together{nine_transport && twice_transport, "--nine-region-transport", "--twice-transport",
                    "the one sets the transport 2.25 times from nine regions on, the other twice at every count"},
           Together{weighted && unweighted, "--transport-weights", "--unweighted-transport",
                    "the one weighs the world's transport by commodity, the other keeps it unweighted"},
           // Zero profit by the factor payments makes each activity's output its cost; the labour moved
           // to the freed output's activity would leave it short and the others in profit.
           Together{labour_moved && sizes.zero_profit && !sizes.profit_by_output && !sizes.profit_by_purchases,
                    "--free-output-labour", "--zero-profit", "the labour moved between activities would break each one's zero profit"},
           Together{named.unbalanced && named.balancing() != nullptr, "--unbalanced-profits", named.balancing(),
                    "the one leaves the activities' profits unbalanced, the other balances them"},
           // Each balances the activities by a different account; run one after the other, the second
           // would undo what the first settled.
           Together{sizes.profit_by_output && sizes.profit_by_purchases, "--zero-profit-by-output", "--zero-profit-by-purchases",
                    "the one balances each activity by its output, the other by the firms' purchases of one another"},
           // The make supply keeps the households' route margins and the final demands' and firms'
           // purchases as the generator gives them (land_stretch.cpp runs neither lighter_household_margins()
           // nor final_demands() and what follows it on it).
           Together{household_margins && sizes.make_supply, "--household-margins", "--make-supply", kHouseholdsAsGenerated},
           Together{pair_margins && sizes.make_supply, "--household-pair-margins", "--make-supply", kHouseholdsAsGenerated},
           Together{government_margin && sizes.make_supply, "--government-margin", "--make-supply", kPurchasesAsGenerated},
           Together{firms_margin && sizes.make_supply, "--firms-margin", "--make-supply", kPurchasesAsGenerated},
           Together{government_fuels && sizes.make_supply, "--government-fuels", "--make-supply", kPurchasesAsGenerated},
           Together{rule != nullptr && sizes.standard_closure, rule, "--standard-closure", kRuleOnly},
           Together{rule != nullptr && matched, rule, "--match-closure", kRuleOnly},
       })
    if (t.given) {
      err << "E-Options " << t.one << " and " << t.other << " together: " << t.why << "\n";
      return 1;
    }
  if (sizes.pair_government_imports && (unpinned || sizes.standard_closure || matched)) {
    err << "E-Option --pair-government-imports needs the tariff rule of the default role closure, which "
        << (unpinned ? "--unpinned-tariff drops" : sizes.standard_closure ? "--standard-closure does without" : "--match-closure does without")
        << "\n";
    return 1;
  }
  // The margin column replaces the route tariff of the default closure's rule: on another closure it would act on nothing.
  if (sizes.margin_column != MarginColumn::route_tariff && (first_only || unpinned || sizes.standard_closure || matched)) {
    err << "E-Option --margin-column replaces the margin pair's route tariff of the default closure and cannot go with "
        << (first_only ? "--c1-pinned-tariff" : unpinned ? "--unpinned-tariff" : sizes.standard_closure ? "--standard-closure" : "--match-closure")
        << "\n";
    return 1;
  }
  // The database's options looked at, as a script does before it makes a folder for the database.
  if (options_only) return 0;
  // The lever acts from twelve regions on; scripts give it at every scale, the smaller ones keeping the
  // generator's values, so it is taken with a word rather than refused.
  if (sizes.top_elasticity_tenths > 0 && regions_of(sizes) < 12)
    err << "W-Option --top-elasticity-tenths acts from twelve regions on: the " << regions_of(sizes)
        << " regions keep the generator's top elasticities c00106\n";
  try {
    Program p = read_program_stretches(tables);
    place_equations_and_updates(p);
    Database db = invent(p, read_store(tables + "/model/store/store_table.txt"), sizes);
    if (varied) vary(db);
    if (shares)
      for (const std::string& line : share_report(db)) out << line << "\n";
    db.extra_statements = extras;
    db.simulation = simulation(p, db, tables + "/model/store/store_table.txt");
    // The sizes of the sets that set formulas pick, worked out here; earlier runs' LOGs are checked
    // against them (the first LOG that gives a set's size) and give their empty rows and columns.
    const FormulaSets picked = work_out_formula_sets(p, db);
    db.simulation.run_sizes = formula_set_sizes(picked, db);
    db.simulation.run_members = picked.members;
    db.simulation.squared_by_blocks = blocks;
    db.simulation.matched_closure = matched;
    db.simulation.standard_emissions = sizes.standard_emissions;
    db.simulation.standard_closure = sizes.standard_closure;
    db.simulation.pinned_tariff = sizes.pinned_tariff;
    db.simulation.every_pinned_tariff = sizes.every_pinned_tariff;
    db.simulation.margin_column = sizes.margin_column;
    db.simulation.pair_government_imports = sizes.pair_government_imports;
    db.simulation.whole_route_terms = sizes.whole_route_terms;
    std::map<std::string, std::int32_t> logged;
    for (const std::string& log : size_logs) {
      logged.merge(read_set_sizes(log));
      for (std::string& c : read_empty_columns(log)) db.simulation.empty_columns.push_back(std::move(c));
      for (std::string& r : read_empty_rows(log)) db.simulation.empty_rows.push_back(std::move(r));
    }
    // A file that lists no set at all is no program LOG: one line says so, in place of one per set.
    if (!size_logs.empty() && logged.empty())
      throw Error("E-No set sizes in " + std::string(size_logs.size() == 1 ? "\"" + size_logs[0] + "\"" : "the LOGs given") +
                  " (--sizes): not the LOG of a run of the program");
    if (!size_logs.empty()) {
      const std::vector<std::string> differ = size_differences(picked, db, logged);
      for (const std::string& d : differ) err << "E-Set sizes differ from the run's: " << d << "\n";
      if (!differ.empty()) return 1;
    }
    // The generic records carry FENMOR's own terms and homogeneous constants (over the run's sizes).
    make_homogeneous(db.simulation, db);
    check_one_block_per_variable(db.simulation.equations, db.simulation.variables);
    db.simulation.closure = role_exogenous(db.simulation, db);
    if (count)
      for (const std::string& line : closure_count_report(count_closure(db.simulation, db, db.simulation.closure)))
        out << line << "\n";
    return write_database(p, db, rest[0], program, out, err);
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int run_reporting(const std::string& tool, std::ostream& out, std::ostream& err, const std::function<int()>& work) {
  // A file-size limit makes the write that passes it fail, reported with the file's name, instead of
  // ending the process without a word and a file cut short.
  std::signal(SIGXFSZ, SIG_IGN);
  // Likewise a report piped into a program that has ended (head) is a failed write, not the end of the tool.
  std::signal(SIGPIPE, SIG_IGN);
  int status = work();
  if (!out.flush()) {
    err << "E-Unable to write " << tool << "'s report to standard output\n";
    if (status == 0) status = 1;
  }
  return status;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_reporting("fensyn", out, err, [&] {
    try {
      return run_options(args, out, err);
    } catch (const std::bad_alloc&) {
      // Large scales need memory that grows faster than the rows: say so rather than abort.
      err << "E-Out of memory: fensyn needs more memory than the system gives it (a smaller --scale needs less)\n";
      return 1;
    }
  });
}

}  // namespace fensyn
