// Formatted input under edit descriptors and list-directed input, checked against a table of reads
// made with GNU Fortran.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// One line of tests/data/fio/read_table.txt:
//   format|types|records|iostat|message|value|...|next record or <end>|
// A format of "*" is a list-directed read.
struct ReadCase {
  std::string line, format, types, records, message, next;
  int status = 0;
  std::vector<std::string> values;
};

std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
    parts.push_back(line.substr(from, bar - from));
  return parts;
}

std::vector<ReadCase> read_table() {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/data/fio/read_table.txt");
  std::vector<ReadCase> cases;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const std::vector<std::string> p = split_bars(line);
    ReadCase c;
    c.line = line;
    if (p.size() < 6) {
      ADD_FAILURE() << "bad table line: " << line;
      continue;
    }
    c.format = p[0];
    c.types = p[1];
    c.records = p[2];
    c.status = std::stoi(p[3]);
    c.message = p[4];
    for (char& ch : c.message)
      if (ch == '~') ch = '\n';
    c.values.assign(p.begin() + 5, p.end() - 1);
    c.next = p.back();
    if (c.values.size() != c.types.size()) ADD_FAILURE() << "bad table line: " << line;
    cases.push_back(std::move(c));
  }
  return cases;
}

// The items of one case, set as the generator sets them before its read.
struct Items {
  std::int32_t i[6];
  std::int64_t j[6];
  float r[6];
  double d[6];
  bool l[6];
  char a[6][5];
  char c[6][1];
  std::vector<fio::InItem> list;

  explicit Items(const std::string& types) {
    for (int k = 0; k < 6; ++k) {
      i[k] = 77;
      j[k] = 77;
      r[k] = -7.0f;
      d[k] = -7.0;
      l[k] = true;
      std::memset(a[k], 'z', 5);
      c[k][0] = 'z';
    }
    for (std::size_t k = 0; k < types.size(); ++k) {
      switch (types[k]) {
        case 'i': list.emplace_back(&i[k]); break;
        case 'j': list.emplace_back(&j[k]); break;
        case 'r': list.emplace_back(&r[k]); break;
        case 'd': list.emplace_back(&d[k]); break;
        case 'l': list.emplace_back(&l[k]); break;
        case 'a': list.emplace_back(std::span<char>(a[k], 5)); break;
        default: list.emplace_back(std::span<char>(c[k], 1)); break;
      }
    }
  }

  static std::string bracketed(std::string_view text) {
    std::string out = "[";
    out.append(text);
    out += ']';
    return out;
  }

  // The value of item k written as the generator writes it.
  std::string shown(const std::string& types, std::size_t k) const {
    char buf[40];
    switch (types[k]) {
      case 'i': return std::to_string(i[k]);
      case 'j': return std::to_string(j[k]);
      case 'r': {
        std::uint32_t b;
        std::memcpy(&b, &r[k], 4);
        std::snprintf(buf, sizeof buf, "%08X", b);
        return buf;
      }
      case 'd': {
        std::uint64_t b;
        std::memcpy(&b, &d[k], 8);
        std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(b));
        return buf;
      }
      case 'l': return l[k] ? "T" : "F";
      case 'a': return bracketed(std::string_view(a[k], 5));
      default: return bracketed(std::string_view(c[k], 1));
    }
  }

  void expect(const ReadCase& c, const char* how) const {
    for (std::size_t k = 0; k < c.types.size(); ++k)
      EXPECT_EQ(shown(c.types, k), c.values[k]) << how << ": item " << k + 1 << " of " << c.line;
  }
};

class ReadFormatted : public ::testing::Test {
 protected:
  void SetUp() override { fio::testing::reset(); }
  void TearDown() override { fio::testing::reset(); }
  ScratchDir dir;
};

// Each case from a file of its records. The next record shows how many records the read took;
// after some failures GNU Fortran leaves the file inside a record, which a later read here does
// not continue: there only a record taken whole is checked.
TEST_F(ReadFormatted, ReadsFromAUnitAsGnuFortran) {
  const std::vector<ReadCase> cases = read_table();
  ASSERT_FALSE(cases.empty());
  const std::string file = dir.file("r.txt");
  for (const ReadCase& c : cases) {
    std::string bytes;
    if (c.records != "<end>") {
      bytes = c.records;
      for (char& ch : bytes)
        if (ch == '~') ch = '\n';
      bytes += '\n';
    }
    make_file(file, bytes);
    fio::OpenSpec spec;
    spec.file = file;
    spec.status = fio::Status::old;
    ASSERT_EQ(fio::open(20, spec), 0);
    Items items(c.types);
    std::string msg;
    const int status = c.format == "*" ? fio::read_list(20, items.list, &msg)
                                       : fio::read_formatted(20, c.format, items.list, &msg);
    EXPECT_EQ(status, c.status) << c.line;
    EXPECT_EQ(c.status == 0 ? std::string() : msg, c.message) << c.line;
    items.expect(c, "unit");
    if (c.status <= 0 || c.next == "<end>") {
      std::string next;
      const int st = fio::read_line(20, next);
      EXPECT_EQ(st == 0 ? next : std::string("<end>"), c.next) << c.line;
    }
    ASSERT_EQ(fio::close(20), 0);
  }
}

// The cases of one record read from a text (an internal file) give the same.
TEST_F(ReadFormatted, ReadsFromOneRecordOfText) {
  for (const ReadCase& c : read_table()) {
    if (c.records == "<end>" || c.records.find('~') != std::string::npos) continue;
    Items items(c.types);
    std::string msg;
    const int status = c.format == "*" ? fio::read_list(c.records, items.list, &msg)
                                       : fio::read_internal(c.format, c.records, items.list, &msg);
    EXPECT_EQ(status, c.status) << c.line;
    EXPECT_EQ(c.status == 0 ? std::string() : msg, c.message) << c.line;
    items.expect(c, "text");
  }
}

}  // namespace
