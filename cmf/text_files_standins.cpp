// Stand-ins for the text data file services that shock values read.
#include "cmf/text_files_standins.hpp"

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"

namespace {

// The words of a line before any comment, with "," as a blank.
std::vector<std::string> line_words(std::string line) {
  const std::size_t bang = line.find('!');
  if (bang != std::string::npos) line.resize(bang);
  for (char& c : line)
    if (c == ',' || c == '\t') c = ' ';
  std::vector<std::string> words;
  std::size_t p = 0;
  while (p < line.size()) {
    while (p < line.size() && line[p] == ' ') ++p;
    const std::size_t e = line.find(' ', p);
    const std::size_t end = e == std::string::npos ? line.size() : e;
    if (end > p) words.push_back(line.substr(p, end - p));
    p = end;
  }
  return words;
}

void fail(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::user_err_id);
}

// Reads lines until one with words; false at the end of the file.
bool next_words(std::int32_t unit, std::vector<std::string>& words) {
  std::string line;
  for (;;) {
    if (fio::read_line(unit, line) != 0) return false;
    words = line_words(line);
    if (!words.empty()) return true;
  }
}

}  // namespace

void txhmd2(std::int32_t flun, bool, char, std::int32_t& numdim, std::array<std::int64_t, 15>& dimsz,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("TXHMD2");
  dimsz.fill(1);
  numdim = 0;
  std::vector<std::string> words;
  if (!next_words(flun, words)) return fail("TXHMD2", "E-No how-much-data line on text file", errmes);
  for (const std::string& w : words) {
    bool isint = false;
    std::int32_t value = 0;
    kqctip(w, isint, value, errmes);
    if (!isint) break;
    if (numdim == 15) return fail("TXHMD2", "E-Too many dimensions on text file", errmes);
    dimsz[static_cast<std::size_t>(numdim++)] = value;
  }
}

void rwr7tx(char acttp, std::int32_t actun, std::int64_t ntot, FArrayView<float, 1> values, std::int64_t startpos,
            std::int64_t mmval, std::string_view mmname, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("RWR7TX");
  doneok = false;
  if (acttp != 'r') return fail("RWR7TX", "E-Unexpected ACTTP", errmes);
  std::vector<std::string> words;
  if (!next_words(actun, words)) return;  // the how-much-data line
  std::int64_t got = 0;
  while (got < ntot && next_words(actun, words)) {
    for (const std::string& w : words) {
      if (got == ntot) break;
      bool isok = false;
      float v = 0.0f;
      kqchtr(w, isok, v, errmes);
      if (!isok) return;
      ++got;
      incpar(static_cast<std::int32_t>(startpos + got - 1), static_cast<std::int32_t>(mmval), mmname, errmes);
      values(startpos + got - 1) = v;
    }
  }
  doneok = got == ntot;
}

void kqchmd2(const std::array<std::int64_t, 15>& rqsz, std::int32_t fldim, const std::array<std::int64_t, 15>& flsz,
             std::string_view dataslicestring, bool& szok, bool, ErrorText&) {
  kq_callinfo::Frame frame("KQCHMD2");
  std::vector<std::int64_t> need;
  std::vector<std::int64_t> have;
  for (const std::int64_t s : rqsz)
    if (s != 1) need.push_back(s);
  for (std::int32_t k = 0; k < fldim && k < 15; ++k)
    if (flsz[static_cast<std::size_t>(k)] != 1) have.push_back(flsz[static_cast<std::size_t>(k)]);
  szok = need == have;
  if (szok) return;
  auto sizes = [](const std::vector<std::int64_t>& v) {
    std::string s;
    for (std::size_t k = 0; k < v.size(); ++k) s = cat_text(s, k > 0 ? "x" : "", decimal_text(v[k]));
    return s.empty() ? std::string("1") : s;
  };
  kq_output::kq_to_out('t', 0, " Expecting ", trim_right(dataslicestring), " of size ", sizes(need),
                       " but found size ", sizes(have), ".");
}
