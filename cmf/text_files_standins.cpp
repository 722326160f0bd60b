// Stand-in for reading the real array of a text data file.
#include "cmf/text_files_standins.hpp"

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"

namespace {

// The words of a line before any comment ("!!" stands for "!"), with "," and tabs as blanks.
std::vector<std::string> line_words(const std::string& line) {
  // First pass: copies the line up to a single "!" and turns separators into blanks, so that the
  // second pass has one separator to look for. The line "1.5,2 ! note" gives the words "1.5" and
  // "2".
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '!') {
      if (i + 1 < line.size() && line[i + 1] == '!') {
        text.push_back('!');
        // Skips the second "!" of the pair, which would otherwise be taken as the start of a
        // comment.
        ++i;
        continue;
      }
      break;
    }
    text.push_back(line[i] == ',' || line[i] == '\t' ? ' ' : line[i]);
  }
  std::vector<std::string> words;
  std::size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && text[p] == ' ') ++p;
    std::size_t e = p;
    while (e < text.size() && text[e] != ' ') ++e;
    // Trailing blanks leave e equal to p, and no empty word is stored.
    if (e > p) words.push_back(text.substr(p, e - p));
    p = e;
  }
  return words;
}

}  // namespace

void rwr7tx(char acttp, std::int32_t actun, std::int64_t ntot, FArrayView<float, 1> values, std::int64_t startpos,
            std::int64_t mmval, std::string_view mmname, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("RWR7TX");
  doneok = false;
  if (acttp != 'r') {
    errmes = "E-Unexpected ACTTP";
    termination::error_stop("RWR7TX", errmes.view(), termination::prog_err_id);
    return;
  }
  // The last position written is startpos + ntot - 1: with startpos 11 and ntot 5 it is 15, and
  // this is what gets compared with the capacity mmval.
  incpar(static_cast<std::int32_t>(startpos + ntot - 1), static_cast<std::int32_t>(mmval), mmname, errmes);
  bool in_values = false;  // the how-much-data statement has ended
  std::int64_t got = 0;
  std::string line;
  // The count is tested before the read, so no further line is taken from the file once all values
  // are in. With ntot 0 nothing is read and doneok becomes true.
  while (got < ntot && fio::read_line(actun, line) == 0) {
    if (!in_values) {
      const std::size_t semi = line.find(';');
      if (semi == std::string::npos) continue;
      in_values = true;
      // Values may begin on the same line as the ";", so the rest of that line is kept and goes
      // through the word loop below.
      line = line.substr(semi + 1);
    }
    for (const std::string& w : line_words(line)) {
      if (got == ntot) break;
      bool isok = false;
      float v = 0.0f;
      kqchtr(w, isok, v, errmes);
      // A word that is no number ends the read with doneok still false; the values stored before
      // it stay in the array.
      if (!isok) return;
      values(startpos + got) = v;
      ++got;
    }
  }
  doneok = got == ntot;
}
