// Writes the auxiliary table file and data files through the header array writer and the statement file through the record layer.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "har/header_register.hpp"
#include "har/header_writer.hpp"
#include "har/walk.hpp"
#include "tools/axgen/axgen.hpp"

namespace axgen {

namespace {

// Units of the files being written (any free numbers of the record layer).
constexpr int kAxsUnit = 931;
constexpr int kHarUnit = 932;

std::string padded(std::string_view s, std::size_t n) {
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

template <typename T>
void put_le(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}

Field text_field(std::string s) { return {'c', std::move(s), 0, 0.0}; }
Field int_field(std::int64_t v) { return {'i', "", v, 0.0}; }

// A record of a tag and 4-byte numbers taken by name from the counts.
Record counts_record(const Files& f, std::string_view tag, std::initializer_list<const char*> names) {
  Record r{text_field(std::string(tag))};
  for (const char* n : names) r.push_back(int_field(f.counts.at(n)));
  return r;
}

void check(int iostat, const std::string& what, const std::string& name, const std::string& msg) {
  if (iostat != 0) throw DescriptionError("E-Unable to " + what + " \"" + name + "\": " + msg);
}

// The extents of a numeric header: dims, or rows and columns; with set information a header of
// rows x 1 and one set is a vector.
std::vector<std::int32_t> extents(const Header& h) {
  if (!h.dims.empty()) return h.dims;
  if (h.set_names.size() == 1 && h.cols == 1) return {h.rows};
  return {h.rows, h.cols};
}

// The coefficient a numeric header holds and the set and element names of each of its dimensions.
void put_set_information(std::int32_t unit, const Header& h) {
  const std::vector<std::int32_t> dims = extents(h);
  if (h.type == 'c' || h.set_names.size() != h.set_elements.size() || h.set_names.size() != dims.size())
    throw DescriptionError("E-Header \"" + h.name + "\" needs one set and its elements for each dimension");
  m_str::str sub;
  if (!h.coef_name.empty()) {
    create_header_methods::set_header_sname_via_hname(unit, h.name, h.coef_name, sub);
    create_header_methods::add_header_friend(unit, h.name, m_str::str("DATA"), sub);
  }
  std::vector<std::string_view> names;
  std::vector<char> status;
  std::string elements;
  std::vector<std::int32_t> addr, sizes, nums;
  for (std::size_t k = 0; k < h.set_names.size(); ++k) {
    const std::vector<std::string>& els = h.set_elements[k];
    if (static_cast<std::int32_t>(els.size()) != dims[k])
      throw DescriptionError("E-Header \"" + h.name + "\": set \"" + h.set_names[k] + "\" has " + std::to_string(els.size()) +
                             " elements for a dimension of " + std::to_string(dims[k]));
    names.push_back(h.set_names[k]);
    status.push_back('k');
    addr.push_back(static_cast<std::int32_t>(elements.size() / 12) + 1);
    sizes.push_back(dims[k]);
    nums.push_back(0);
    for (const std::string& e : els) elements += padded(e, 12);
  }
  create_header_methods::set_header_setel_info_via_hname(unit, h.name, names, status,
                                                         std::span<const char>(elements.data(), elements.size()), 12, addr,
                                                         sizes, nums, sub);
  create_header_methods::add_header_friend(unit, h.name, m_str::str("DATA"), sub);
}

// One header through the header array writer: numbers as a matrix, strings as a list.
void put_header(std::int32_t unit, const Header& h) {
  data_container_types::data_args a;
  a.should_release = true;
  const std::vector<std::int32_t> dims = extents(h);
  std::size_t count = 1;
  for (std::int32_t d : dims) count *= static_cast<std::size_t>(std::max(d, 0));
  if (h.type == 'r') {
    auto v = std::make_shared<std::vector<float>>(h.reals);
    v->resize(count, 0.0f);
    a.rdat = har_walk::flat_view(v->data(), static_cast<std::int64_t>(v->size()));
    a.data_dim = dims;
    a.storage = v;
  } else if (h.type == 'i') {
    auto v = std::make_shared<std::vector<std::int32_t>>(h.ints);
    v->resize(count, 0);
    a.idat = har_walk::flat_view(v->data(), static_cast<std::int64_t>(v->size()));
    a.data_dim = dims;
    a.storage = v;
  } else {
    auto v = std::make_shared<std::vector<char>>();
    for (const std::string& s : h.strings) {
      const std::string p = padded(s, static_cast<std::size_t>(h.len));
      v->insert(v->end(), p.begin(), p.end());
    }
    a.cdat = har_walk::flat_view(v->data(), static_cast<std::int64_t>(v->size()));
    a.data_dim = std::vector<std::int32_t>{static_cast<std::int32_t>(h.strings.size())};
    a.c_len = h.len;
    a.storage = v;
  }
  create_header_methods::set_header_data_obj(unit, h.name, h.type, std::nullopt, a);
  m_str::str sub;
  create_header_methods::set_header_lname_via_hname(unit, h.name, h.longname, sub);
  create_header_methods::add_header_friend(unit, h.name, m_str::str("DATA"), sub);
  if (!h.set_names.empty()) put_set_information(unit, h);
  har_data_write::write_header_to_file(unit, h.name);
}

// A new header array file holding the headers in order.
void write_har(const std::string& name, const std::vector<Header>& headers) {
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::replace;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  std::string msg;
  check(fio::open(kHarUnit, spec, &msg), "create", name, msg);
  har_files::ensure_har_file_index(kHarUnit);
  try {
    for (const Header& h : headers) put_header(kHarUnit, h);
  } catch (...) {
    har_files::remove_har_file_index(kHarUnit);
    fio::close(kHarUnit, fio::CloseStatus::delete_file);
    throw;
  }
  har_files::remove_har_file_index(kHarUnit);
  check(fio::close(kHarUnit, fio::CloseStatus::keep, &msg), "close", name, msg);
}

// The system's refusal of the first write that failed while a Staging lasts (0: none), which a
// stop of the header array engine, whose own message is a bare "Error in write", does not give.
int refused_write = 0;
void note_refused_write(const std::string&, int error, bool) {
  if (refused_write == 0) refused_write = error;
}

// write_har with the engine's reports kept off the terminal: a stop of the engine (a full device, say)
// becomes one E- line naming the file (name, written as file) with the system's reason, else the
// engine's. There is no run start-up here, so the LOG state is set to "no LOG" first: left unset, it
// would turn the stop into a fault report of its own ("Unexpected LOG info").
void write_har_file(const std::string& name, const std::string& file, const std::vector<Header>& headers) {
  char& log_state = kqrun::kqrcon(19);
  if (log_state != 'b' && log_state != 'l') log_state = 'n';
  console::CapturingConsole report;
  console::Console* const previous = console::install(&report);
  refused_write = 0;
  try {
    write_har(file, headers);
  } catch (const RunEnd&) {
    console::install(previous);
    const std::string reason = refused_write != 0 ? fio::message(refused_write) : stop_reason(report.out + report.err);
    throw DescriptionError("E-Unable to write \"" + name + "\"" + (reason.empty() ? "" : ": " + reason));
  } catch (const DescriptionError& e) {
    console::install(previous);
    // The engine's messages name the file written, the temporary one.
    std::string text = e.what();
    if (const std::size_t at = text.find(file); at != std::string::npos) text.replace(at, file.size(), name);
    throw DescriptionError(text);
  } catch (...) {
    console::install(previous);
    throw;
  }
  console::install(previous);
  console::current().stdout_write(report.out);
  if (!report.err.empty()) console::current().stderr_write(report.err);
}

// The files of one write_files, each written under a temporary name beside the file its name leads
// to and renamed onto it once every file is whole, with the earlier file's mode: a failure (a full device, a close the system
// refuses) removes the temporaries and leaves the earlier files as they were, never a half-written
// file, nor a new statement file beside an earlier table file. A name of a device or a pipe is
// written in place. Two names that lead to one file (a data file named as the table file, ./x
// beside x, a symbolic link) are refused before either takes its name: the second would be written
// over the first under the same temporary name. The system's refusals are noted meanwhile for the messages.
class Staging {
 public:
  Staging() : previous_(fio::set_write_failure_handler(&note_refused_write)) {}
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  ~Staging() {
    fio::set_write_failure_handler(previous_);
    for (const File& f : files_) {
      std::error_code ec;
      std::filesystem::remove(f.temporary, ec);
    }
  }
  // The name to write the file of the name under.
  std::string add(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target = name;
    if (fs::exists(fs::symlink_status(target, ec)) && fs::exists(target, ec)) {
      const fs::path found = fs::canonical(target, ec);
      if (!ec) target = found;
      if (!fs::is_regular_file(target, ec)) return name;
    }
    const fs::path leads_to = fs::weakly_canonical(fs::absolute(target, ec), ec);
    for (const File& f : files_)
      if (leads_to == f.leads_to)
        throw DescriptionError("E-Unable to write \"" + name + "\": the description writes it as \"" + f.name +
                               "\" too");
    const std::string temporary = target.string() + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
    files_.push_back({temporary, target.string(), name, leads_to});
    return temporary;
  }
  // Every file whole: each takes its name.
  void settle() {
    while (!files_.empty()) {
      const File f = files_.front();
      std::error_code ec;
      fio::keep_earlier_mode(f.temporary, f.target);
      std::filesystem::rename(f.temporary, f.target, ec);
      if (ec) throw DescriptionError("E-Unable to write \"" + f.target + "\": " + ec.message());
      files_.erase(files_.begin());
    }
  }

 private:
  fio::WriteFailureHandler previous_;
  struct File {
    std::string temporary, target;  // the name written, the name it takes
    std::string name;               // as given
    std::filesystem::path leads_to;  // the file of the name, links resolved
  };
  std::vector<File> files_;
};

}  // namespace

std::string stop_reason(const std::string& report) {
  const std::size_t at = report.find("(E-");
  if (at == std::string::npos) return {};
  std::string line = report.substr(at + 3, report.find('\n', at) - at - 3);
  while (!line.empty() && (line.back() == ')' || line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string record_bytes(const Record& r) {
  std::string out;
  for (const Field& f : r) {
    switch (f.kind) {
      case 'c': out += f.text; break;
      case 'q': put_le<std::int64_t>(out, f.ival); break;
      case 'r': put_le<float>(out, static_cast<float>(f.rval)); break;
      default: put_le<std::int32_t>(out, static_cast<std::int32_t>(f.ival)); break;
    }
  }
  return out;
}

// The statement file: the version record, the counts blocks "BENF", "VQEN" and "BPNF" (their
// further records tagged with four blanks), then the blocks "BCBC", "BEQS", "BBSL" and "BUPD",
// each a record holding only its tag followed by the block's records.
std::vector<Record> axs_records(const Files& f) {
  std::vector<Record> out;
  const std::string more = "    ";
  out.push_back(counts_record(f, "XSVN", {"vnofl"}));
  out.push_back(counts_record(f, "BENF", {"numcvc", "xcvcsn", "numbvc", "xbvcsn"}));
  out.push_back(counts_record(f, more, {"numig", "tcsrig", "tcsmvc"}));
  out.push_back(counts_record(f, more, {"numin"}));
  out.push_back(counts_record(f, more, {"numfm"}));
  out.push_back(counts_record(f, more, {"topeqoccinfo", "topvcoccinfo"}));
  out.push_back(counts_record(f, "VQEN",
                              {"mxvqrs", "mxvqis", "mxvqlg", "mxvqop", "mxvqin", "mxvqrc", "mxvqic", "mxvqns", "mxvqstr"}));
  Record flags{text_field("BPNF")};
  for (const char* n : {"pgdods", "pgdoeq", "pgdoud", "skpsmd", "pgdsim", "pgdost", "lowmem", "pgdowr", "ndewk", "extuf",
                        "extif", "anyinu", "ucshm", "pcshm", "oldtx", "pgdoas", "allexs"})
    flags.push_back({'l', "", f.flags.at(n) ? 1 : 0, 0.0});
  out.push_back(flags);
  out.push_back(counts_record(f, more,
                              {"numcs", "numvc", "numeq", "numfl", "numst", "numss", "numrd", "numwr", "numds", "nvcstn",
                               "neqstn", "ncsstn", "numas", "numtr", "numcp"}));
  out.push_back(counts_record(f, more, {"neqpg", "ndspg", "nwrpg", "tnumce", "neqstp"}));
  out.push_back({text_field(more), text_field(padded(f.info_file, 512))});
  out.push_back({text_field(more), text_field(padded(f.axs_date, 40))});
  const std::pair<const char*, const std::vector<Record>*> blocks[] = {
      {"BCBC", &f.bcbc}, {"BEQS", &f.beqs}, {"BBSL", &f.bbsl}, {"BUPD", &f.bupd}};
  for (const auto& [tag, recs] : blocks) {
    out.push_back({text_field(tag)});
    out.insert(out.end(), recs->begin(), recs->end());
  }
  return out;
}

void write_files(const Files& f, const std::string& stem) {
  Staging staging;
  const std::string axs = stem + ".axs";
  fio::OpenSpec spec;
  spec.file = staging.add(axs);
  spec.status = fio::Status::replace;
  spec.access = fio::Access::sequential;
  spec.form = fio::Form::unformatted;
  std::string msg;
  check(fio::open(kAxsUnit, spec, &msg), "create", axs, msg);
  for (const Record& r : axs_records(f)) {
    const std::string b = record_bytes(r);
    const int st = fio::write_record(kAxsUnit, std::as_bytes(std::span<const char>(b.data(), b.size())), &msg);
    if (st != 0) fio::close(kAxsUnit, fio::CloseStatus::delete_file);
    check(st, "write", axs, msg);
  }
  check(fio::close(kAxsUnit, fio::CloseStatus::keep, &msg), "close", axs, msg);

  const std::string axt = stem + ".axt";
  write_har_file(axt, staging.add(axt), f.axt);
  const std::filesystem::path dir = std::filesystem::path(stem).parent_path();
  for (const DataFile& d : f.data_files) {
    const std::string name = (dir / d.name).string();
    write_har_file(name, staging.add(name), d.headers);
  }
  staging.settle();
}

void write(const Model& model, const std::string& stem) { write_files(build(model), stem); }

int run(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) {
    err << "E-Usage: axgen DESCRIPTION STEM\n";
    return 1;
  }
  try {
    write(read_description_file(args[0]), args[1]);
  } catch (const DescriptionError& e) {
    err << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace axgen
