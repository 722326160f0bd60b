// Reader of the how-much-data statement: lines, words, the statement's vocabulary and its problem reports.
#include "har/text/hmd_reader.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/fio/fio.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_textnum.hpp"
#include "har/rprwhsv3.hpp"

namespace {

constexpr std::size_t line_length = 512;   // a longer record is cut here
constexpr std::int32_t max_columns = 500;  // columns that may carry the statement
constexpr std::int32_t max_sizes = 12;

bool word_is(std::string_view word, std::string_view keyword) {
  bool same = false;
  ErrorText e;
  iccheq(word, keyword, same, e);
  return same;
}

// One call of the reader: the results it fills and the flags carried from line to line.
class StatementReader {
 public:
  StatementReader(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
                  FixedText<3>& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
                  std::span<char> header, bool& lnfnd, std::span<char> lname, bool& cffnd, std::span<char> csname,
                  bool& argfound, std::span<char> argstring, ErrorText& errmes)
      : actun_(actun), dimsz_(dimsz), numdim_(numdim), knowtp_(knowtp), dattp_(dattp), dftopt_(dftopt),
        imeof_(imeof), isok_(isok), lengthstrings_(lengthstrings), hdfnd_(hdfnd), header_(header), lnfnd_(lnfnd),
        lname_(lname), cffnd_(cffnd), csname_(csname), argfound_(argfound), argstring_(argstring), errmes_(errmes) {}

  void read();

 private:
  enum class Next { word, line, end };

  // Takes a line from the file: false when the read has ended (end of file or a failure).
  bool next_line(bool& ended);
  // Handles one word; the statement ends or fails when it returns Next::end.
  Next handle(std::string_view word, std::int32_t tstart, std::int32_t tend);
  Next quoted_text(std::int32_t tstart);
  Next argument_list(std::int32_t tstart);
  Next statement_end();
  // The type named (or defaulted); false when the expected type differs.
  bool take_type(char type);

  Next explained(std::string_view problem);
  Next plain(std::string_view text);
  Next close_failed();

  std::string_view text() const { return line_.view(); }
  std::int32_t last_column() const { return static_cast<std::int32_t>(len_trim(line_.view())); }

  std::int32_t actun_;
  std::span<std::int32_t> dimsz_;
  std::int32_t& numdim_;
  bool knowtp_;
  char& dattp_;
  FixedText<3>& dftopt_;
  bool& imeof_;
  bool& isok_;
  std::int32_t& lengthstrings_;
  bool& hdfnd_;
  std::span<char> header_;
  bool& lnfnd_;
  std::span<char> lname_;
  bool& cffnd_;
  std::span<char> csname_;
  bool& argfound_;
  std::span<char> argstring_;
  ErrorText& errmes_;

  FixedText<line_length> line_;
  std::int32_t startp_ = 1;
  char type_found_ = ' ';
  bool type_given_ = false;
  bool order_given_ = false;
  char quote_for_ = ' ';  // 'h' header name or 'l' long name awaited
  bool await_length_word_ = false;
  bool await_length_ = false;
  bool await_cfname_ = false;
};

void StatementReader::read() {
  for (;;) {
    bool ended = false;
    if (!next_line(ended)) return;
    if (ended) continue;  // a line that carries nothing
    for (;;) {
      const std::string_view spch = await_cfname_ ? "(;" : cffnd_ ? "(;)" : ";,";
      bool found = false;
      std::int32_t tstart = 0, tend = 0;
      kqgnw2(text(), startp_, true, spch, found, tstart, tend, errmes_);
      if (!found) break;
      imeof_ = false;
      startp_ = tend + 1;
      const std::string_view word = text().substr(static_cast<std::size_t>(tstart - 1),
                                                  static_cast<std::size_t>(tend - tstart + 1));
      if (word == ",") continue;
      if (handle(word, tstart, tend) == Next::end) return;
    }
  }
}

bool StatementReader::next_line(bool& skip) {
  std::array<char, line_length> buf;
  const int ios = fio::read_line(actun_, std::span<char>(buf));
  if (ios == fio::iostat_end) {
    if (imeof_) return false;  // no statement on the file: not an error
    plain("\\\\n  End of file reached unexpectedly while reading data from a text file.");
    return false;
  }
  if (ios != 0) {
    plain("\\\\n  There was an error reading data from a text file.");
    return false;
  }
  line_.assign(std::string_view(buf.data(), buf.size()));
  startp_ = 1;
  std::int32_t tab = 9;
  kqbnf1("tab", tab, errmes_);
  const char tabch = static_cast<char>(tab);
  kqrcst(std::span<char>(line_.data(), line_length), std::string_view(&tabch, 1), " ", errmes_);
  std::int32_t newlen = 0;
  kqisex(std::span<char>(line_.data(), line_length), newlen, errmes_);
  bool anycc = false;
  std::int32_t fstpos = 0, numcc = 0;
  kqrmcc2(text().substr(0, static_cast<std::size_t>(std::clamp<std::int32_t>(newlen, 0, line_length))), "", "", ' ',
          false, {}, anycc, fstpos, numcc, errmes_);
  if (numcc > 0) {
    kq_output::kq_to_out_3('t', 0, "\\\\n ?? The \"how much data\" line contains ", std::to_string(numcc),
                           " control characters.\\\\n %%WARNING. Is this really a text file (or perhaps a binary "
                           "file)?\\\\n");
    termination::kqwrn("in", 1);
    errmes_ = "W-Is this really a text file?";
  }
  skip = newlen == 0;
  if (newlen > max_columns && len_trim(line_.sub(max_columns + 1, line_length)) > 0) {
    kq_output::kq_to_out('t', 0, "\\\\n ", trim_right(text()));
    kq_output::kq_to_out_1('t', 0,
                           "\\\\n %% Unable to read the file since the \\\\n above line from the file has more than "
                           "500 characters.\\\\n  Please modify the file to break this line into shorter lines.");
    close_failed();
    return false;
  }
  return true;
}

StatementReader::Next StatementReader::handle(std::string_view word, std::int32_t tstart, std::int32_t) {
  if (quote_for_ != ' ') return quoted_text(tstart);
  if (await_length_word_) {
    await_length_word_ = false;
    if (!word_is(word, "length")) return explained("expecting 'length'");
    await_length_ = true;
    return Next::word;
  }
  bool isint = false;
  std::int32_t value = -1;
  if (await_length_) {
    await_length_ = false;
    kqctip(word, isint, value, errmes_);
    if (!isint) return explained("expecting integer to indicate length of each string");
    lengthstrings_ = value;
    return Next::word;
  }
  if (word == ";") return statement_end();
  if (word_is(word, "strings") || word_is(word, "string")) {
    if (type_given_) return explained("Type already specified in character case");
    if (!take_type('c')) return Next::end;
    if (numdim_ == 0) return explained("no sizes were specified");
    await_length_word_ = true;
    return Next::word;
  }
  kqctip(word, isint, value, errmes_);
  if (isint) {
    if (type_given_ || order_given_ || hdfnd_ || lnfnd_)
      return explained("found an integer after one of order, type etc was specified");
    if (numdim_ >= max_sizes) return explained("found more than " + std::to_string(max_sizes) + " sizes");
    ++numdim_;
    dimsz_[static_cast<std::size_t>(numdim_ - 1)] = value;
    return Next::word;
  }
  const bool is_real = word_is(word, "real");
  if (is_real || word_is(word, "integer")) {
    if (type_given_) return explained("type was specified twice");
    return take_type(is_real ? 'r' : 'i') ? Next::word : Next::end;
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> orders{
      {{"col_order", "col"}, {"row_order", "row"}, {"spreadsheet", "sso"}}};
  for (const auto& [keyword, code] : orders) {
    if (!word_is(word, keyword)) continue;
    if (order_given_) return explained("order found specified twice");
    order_given_ = true;
    dftopt_ = code;
    return Next::word;
  }
  if (word_is(word, "header") || word_is(word, "longname")) {
    quote_for_ = word_is(word, "header") ? 'h' : 'l';
    return Next::word;
  }
  if (word_is(word, "coefficient")) {
    await_cfname_ = true;
    return Next::word;
  }
  if (await_cfname_) {
    await_cfname_ = false;
    assign_text(csname_, word);
    cffnd_ = true;
    return Next::word;
  }
  if (cffnd_) return word == "(" ? argument_list(tstart) : Next::word;
  return explained("encountered unexpected word '" + std::string(word) + "'");
}

StatementReader::Next StatementReader::quoted_text(std::int32_t tstart) {
  const char which = quote_for_;
  quote_for_ = ' ';
  if (text()[static_cast<std::size_t>(tstart - 1)] != '"') return explained("was expecting \"");
  // Positions are 1-based: the text runs from tstart+1 to the column before the closing quote.
  const std::size_t close = tstart < last_column() ? text().find('"', static_cast<std::size_t>(tstart))
                                                   : std::string_view::npos;
  if (close == std::string_view::npos) return explained("was expecting closing \"");
  const std::string_view quoted = text().substr(static_cast<std::size_t>(tstart), close - static_cast<std::size_t>(tstart));
  if (quoted.empty()) return explained("did not expect two adjacent \"");
  if (which == 'h') {
    if (quoted.size() > header_.size())
      return explained("found header name with more than " + std::to_string(header_.size()) + " characters");
    assign_text(header_, quoted);
    hdfnd_ = true;
  } else {
    if (len_trim(quoted) > lname_.size())
      return explained("found a long name with more than " + std::to_string(lname_.size()) + " characters");
    assign_text(lname_, quoted);
    lnfnd_ = true;
  }
  startp_ = static_cast<std::int32_t>(close) + 2;
  return Next::word;
}

StatementReader::Next StatementReader::argument_list(std::int32_t tstart) {
  const std::size_t close = tstart < last_column() ? text().find(')', static_cast<std::size_t>(tstart))
                                                   : std::string_view::npos;
  if (close == std::string_view::npos) return plain(" Expecting closing )");
  if (close == static_cast<std::size_t>(tstart)) return plain(" Did not expect adjacent brackets ()");
  const std::string_view args = text().substr(static_cast<std::size_t>(tstart - 1), close - static_cast<std::size_t>(tstart) + 2);
  assign_text(argstring_, args);
  argfound_ = true;
  startp_ = static_cast<std::int32_t>(close) + 2;
  kq_output::kq_to_out('t', 0, "\\\\n Coefficient = ", trim_right(std::string_view(csname_.data(), csname_.size())), " ",
                       trim_right(std::string_view(argstring_.data(), argstring_.size())), ". ");
  return Next::word;
}

StatementReader::Next StatementReader::statement_end() {
  if (!type_given_ && !take_type('r')) return Next::end;
  if (!order_given_) dftopt_ = "row";
  if (numdim_ == 0) return explained("no sizes were specified");
  if (await_cfname_) return explained("no coefficient name was specified");
  return Next::end;
}

bool StatementReader::take_type(char type) {
  type_given_ = true;
  type_found_ = type;
  if (!knowtp_) {
    dattp_ = type;
    return true;
  }
  bool dtok = false;
  kqcdt(std::string_view(&dattp_, 1), std::string_view(&type, 1), dtok, errmes_);
  if (!dtok) close_failed();
  return dtok;
}

StatementReader::Next StatementReader::explained(std::string_view problem) {
  const char shown = knowtp_ ? dattp_ : type_found_;
  if (shown != 'c') {
    kq_output::kq_to_out_1('t', 0,
                           " For real or integer data, the expected format is\\\\n   <sizes>  <type>  <order>  "
                           "<header>  <longname> ; \\\\n  where <sizes> is a list of 1 to 7 positive integers,");
    kq_output::kq_to_out_1('t', 0,
                           "        <type> is either 'real' or 'integer', and\\\\n        <order> is either "
                           "'row_order', 'col_order' or 'spreadsheet'.");
  }
  if (shown != 'r' && shown != 'i') {
    kq_output::kq_to_out_1('t', 0,
                           " For character string data, the expected format is\\\\n   <n1>  strings length <n2>  "
                           "<header> <longname> ; \\\\n       where <n1> and <n2> are positive integers specifying "
                           "respectively");
    kq_output::kq_to_out_1('t', 0, "     the number of strings and the length of each string.");
  }
  kq_output::kq_to_out_1('t', 0,
                         "  <header> and <longname> are optional.\\\\n They take the form HEADER \"....\" and "
                         "LONGNAME \".....\" respectively.");
  kq_output::kq_to_out_1('t', 0, " In all cases a semicolon ';' is required at the end.");
  kq_output::kq_to_out_1('t', 0, " The documentation has syntax details and examples.");
  base_hooks::manreftt("kqd4.6", "See chapter 6 of KESTRAL document KQD-4.", errmes_);
  kq_output::kq_to_out('t', 0, "\\\\n  When reading \"amount of data\" information from a text file,\\\\n  ",
                       trim_right(problem), ".");
  return close_failed();
}

StatementReader::Next StatementReader::plain(std::string_view message) {
  kq_output::kq_to_out_1('t', 0, message);
  return close_failed();
}

StatementReader::Next StatementReader::close_failed() {
  kq_output::kq_to_out('t', 0, "Line: ", trim_right(text()), " \\\\n");
  isok_ = false;
  if (!knowtp_) dattp_ = 'x';
  dftopt_ = "xxx";
  bool isrec = false;
  ErrorText e;
  kqrec(isrec, e);
  if (isrec) return Next::end;
  errmes_ = "E-Unexpected input in non-recovery mode";
  termination::error_stop("TXHMDF2", errmes_.view(), termination::inp_non_recov_err_id);
  return Next::end;
}

}  // namespace

void txhmdf2(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
             FixedText<3>& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
             std::span<char> header, bool& lnfnd, std::span<char> lname, bool, bool& cffnd, std::int32_t,
             std::int32_t, TextArrayView, std::span<char> csname, std::span<std::int32_t> arg, std::span<char> arge,
             bool& argfound, std::span<char> argstring, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXHMDF2");
  if (actun == 0) {
    errmes = "E-Unexpected ACTUN";
    termination::error_stop("TXHMDF2", errmes.view(), termination::prog_err_id);
    return;
  }
  std::fill(dimsz.begin(), dimsz.end(), 1);
  std::fill(arg.begin(), arg.end(), 0);
  std::fill(arge.begin(), arge.end(), ' ');
  std::fill(header.begin(), header.end(), ' ');
  std::fill(lname.begin(), lname.end(), ' ');
  std::fill(argstring.begin(), argstring.end(), ' ');
  numdim = 0;
  lengthstrings = 0;
  hdfnd = lnfnd = cffnd = argfound = false;
  imeof = true;
  isok = true;
  StatementReader(actun, dimsz, numdim, knowtp, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd,
                  lname, cffnd, csname, argfound, argstring, errmes)
      .read();
}

void txhmdf(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
            FixedText<3>& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
            std::span<char> header, bool& lnfnd, std::span<char> lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
            std::int32_t ndstnm, TextArrayView dsstnm, std::span<char> csname, std::span<std::int32_t> arg,
            std::span<char> arge, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXHMDF");
  if (cfchk) {
    errmes = "E-Expect to call TXHMDF2 directly when CFCHK is true";
    termination::error_stop("TXHMDF", errmes.view(), termination::prog_err_id);
    return;
  }
  bool argfound = false;
  FixedText<256> argstring;
  txhmdf2(actun, dimsz, numdim, knowtp, dattp, dftopt, imeof, isok, lengthstrings, hdfnd, header, lnfnd, lname, cfchk,
          cffnd, mdstnm, ndstnm, dsstnm, csname, arg, arge, argfound, std::span<char>(argstring.data(), 256), errmes);
}

void txhmd2(std::int32_t flun, bool knowtp, char& dattp, std::int32_t& numdim, std::span<std::int32_t> dimsz,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("TXHMD2");
  FixedText<3> dftopt;
  bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false;
  std::int32_t lengthstrings = 0;
  FixedText<80> header, lname;
  FixedText<12> csname, set_name;
  std::array<std::int32_t, 15> arg{};
  FixedText<15> arge;
  txhmdf(flun, dimsz, numdim, knowtp, dattp, dftopt, imeof, isok, lengthstrings, hdfnd,
         std::span<char>(header.data(), 80), lnfnd, std::span<char>(lname.data(), 80), false, cffnd, 1, 1,
         TextArrayView(set_name.data(), 12, 1), std::span<char>(csname.data(), 12), arg,
         std::span<char>(arge.data(), 15), errmes);
  if (imeof || !isok) {
    errmes = "E-Error reading how much data is on text file";
    termination::error_stop("TXHMD2", errmes.view(), termination::user_err_id);
  }
}
