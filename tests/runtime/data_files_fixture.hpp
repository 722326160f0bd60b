// A fixture for the data-file tests: a tool-made model with tool-made data files, a Command file in
// memory, the run-control flags of a batch run, and xqoadf's settings from the statement file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "runtime/runfiles/data_files.hpp"
#include "runtime/runfiles/updated_files.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace data_files_test {

class DataFilesTest : public runfiles_test::RunFilesTest {
 protected:
  // Writes and loads the model, reads the Command file (none when cmf is empty) and sets the
  // run-control flags of a batch run.
  void start(const std::string& model, const std::string& cmf) {
    write(files_of(model));
    ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
    const bool iscmdf_run = !cmf.empty();
    if (iscmdf_run) {
      kqbas1_variables::cmdfil = "sim1.cmf";
      ASSERT_TRUE(read(cmf)) << out();
    }
    ErrorText e;
    kqscmf(iscmdf_run, e);
    kqsrec(false, e);
    kqsrpt(false, 0, e);
    kqsefo(true, e);
    kqseci(false, e);
    s = DataFileSettings{};
    s.pgdoud = counts.pgdoud;
    s.pgdowr = counts.pgdowr;
    s.pgdsim = counts.pgdsim;
    s.doud = true;
    s.extif = counts.extif;
    s.extuf = counts.extuf;
    s.ucshm = counts.ucshm;
    s.anyinu = counts.anyinu;
    s.prognv = "<test program>";
    cap.terminal.clear();
    cap.out.clear();
  }
  // A report file on a unit of the table.
  void with_report_file() {
    report_unit = new_unit();
    fio::OpenSpec spec;
    spec.file = "report.txt";
    spec.status = fio::Status::replace;
    spec.form = fio::Form::formatted;
    ASSERT_EQ(fio::open(report_unit, spec), 0);
    ErrorText e;
    kqsrpt(true, report_unit, e);
  }
  std::vector<std::string> report_lines() {
    fio::close(report_unit);
    std::vector<std::string> lines;
    std::ifstream in(dir.path() + "/report.txt");
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
    return lines;
  }
  int run() {
    errmes.clear();
    return stops([&] { xqoadf(s, errmes); });
  }
  // The entry of a logical name.
  static std::int32_t entry(const std::string& name) {
    for (std::int32_t i = 1; i <= jqxqcom1::numfl; ++i)
      if (jqxqcom1::fllnam(i).trimmed() == name) return i;
    return 0;
  }
  static std::string afn(std::int32_t i, std::int32_t k) { return jqxqcom1::afn(i, k).trim_str(); }
  static std::string afs(std::int32_t i, std::int32_t k) { return jqxqcom1::afs(i, k).trim_str(); }
  // The plain files of the scratch directory, the model's own files left out.
  std::set<std::string> files_on_disk() const {
    std::set<std::string> names;
    for (const auto& p : std::filesystem::directory_iterator(dir.path())) {
      const std::string n = p.path().filename().string();
      if (n != "model.axs" && n != "model.axt" && n != "report.txt") names.insert(n);
    }
    return names;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() + "/" + name); }
  bool said_text(std::string_view t) const { return out().find(t) != std::string::npos; }

  DataFileSettings s;
  std::int32_t report_unit = 0;
};

}  // namespace data_files_test
