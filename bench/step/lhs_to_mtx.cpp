// lhs_to_mtx EQFILE CMF OUT: the left-hand side of the first step as a Matrix Market file
// (coordinate real general). The Equations file holds the whole condensed system, every column of
// every variable; the left-hand side is its endogenous columns, in the order of the file, under the
// closure of the Command file. Any fault prints one "E-..." line and exits with 1.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"

namespace {

const axgen::Header& header(const std::vector<axgen::Header>& hs, std::string_view name, const std::string& path) {
  for (const axgen::Header& h : hs) {
    std::string_view n = h.name;
    while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
    if (n == name) return h;
  }
  throw fensyn::Error("E-\"" + path + "\" has no header \"" + std::string(name) + "\": not an Equations file");
}

int convert(const std::string& eqfile, const std::string& cmf, const std::string& out_path) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eqfile);
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, cmf);
  const std::vector<axgen::Header> headers = fensyn::read_har(eqfile);
  const std::vector<float>& values = header(headers, "NONZ", eqfile).reals;
  const fensyn::SystemPattern& p = f.pattern;
  if (values.size() < p.rowind.size())
    throw fensyn::Error("E-\"" + eqfile + "\" holds fewer values than row numbers");
  if (exogenous.size() != static_cast<std::size_t>(p.columns()))
    throw fensyn::Error("E-The closure of \"" + cmf + "\" does not cover the columns of \"" + eqfile + "\"");

  std::int64_t columns = 0, entries = 0;
  for (std::int32_t j = 1; j <= p.columns(); ++j) {
    if (exogenous[static_cast<std::size_t>(j - 1)]) continue;
    ++columns;
    entries += p.colptr[static_cast<std::size_t>(j)] - p.colptr[static_cast<std::size_t>(j - 1)];
  }
  // Written under a name of its own beside the file (mkstemp), then renamed into place: a fixed
  // temporary name would be shared by two conversions at once, or be a link planted there.
  std::string tmp = out_path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (out == nullptr) {
    if (fd >= 0) {
      ::close(fd);
      std::filesystem::remove(tmp);
    }
    throw fensyn::Error("E-Unable to write \"" + out_path + "\"");
  }
  // mkstemp makes the file for its owner alone; the file takes the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::fprintf(out, "%%%%MatrixMarket matrix coordinate real general\n");
  std::fprintf(out, "%% The first step's left-hand side: the endogenous columns of %s under the closure of %s\n",
               std::filesystem::path(eqfile).filename().c_str(), std::filesystem::path(cmf).filename().c_str());
  std::fprintf(out, "%d %lld %lld\n", p.rows, static_cast<long long>(columns), static_cast<long long>(entries));
  std::int64_t column = 0;
  bool bad_row = false;
  for (std::int32_t j = 1; j <= p.columns(); ++j) {
    if (exogenous[static_cast<std::size_t>(j - 1)]) continue;
    ++column;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)];
      bad_row = bad_row || r < 1 || r > p.rows;
      std::fprintf(out, "%d %lld %.9g\n", r, static_cast<long long>(column),
                   static_cast<double>(values[static_cast<std::size_t>(e - 1)]));
    }
  }
  const bool written = std::fflush(out) == 0 && !std::ferror(out);
  const bool closed = std::fclose(out) == 0;
  if (bad_row || !written || !closed) {
    std::filesystem::remove(tmp);
    throw fensyn::Error(bad_row ? "E-\"" + eqfile + "\" has a row number outside its rows"
                                : "E-Unable to write \"" + out_path + "\"");
  }
  // A name that cannot take the file (a folder of that name, a folder that went) leaves no temporary.
  std::error_code renamed;
  std::filesystem::rename(tmp, out_path, renamed);
  if (renamed) {
    std::error_code removed;
    std::filesystem::remove(tmp, removed);
    throw fensyn::Error("E-Unable to write \"" + out_path + "\": " + renamed.message());
  }
  std::cout << out_path << ": " << p.rows << " rows, " << columns << " columns, " << entries << " entries\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "E-Usage: bench_lhs_to_mtx EQFILE CMF OUT.mtx\n";
    return 1;
  }
  try {
    return convert(argv[1], argv[2], argv[3]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
