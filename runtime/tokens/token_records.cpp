// The token packer and the one-record transfers of a direct-access unit.
#include "runtime/tokens/token_records.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "har/hooks.hpp"
#include "tables/jqstack.hpp"
#include "tables/translator_stubs.hpp"

namespace token_codes {

// Packs the tokens of stored statements into 4-character records and maps record letters and
// operator codes back to types and names. jqttk0 does the packing: it picks the letter, forms the
// value text, counts the records and writes them through one store step, to memory or with jqptrc
// to a unit. jqttk wraps it for arrays that may lack room and runs it twice, first to count and
// then to write, so both passes must get the same token. jqtio builds an index token with an
// offset from two jqttk calls, the second starting where the first ended.
std::string_view type_of_letter(char letter) {
  switch (letter) {
    case 'I': case 'J': return "in";
    case 'i': case 'j': return "i*";
    case 'm': case 'n': return "mp";
    case 'X': return "op";
    default: break;
  }
  for (const Code& c : integer_codes)
    if (c.letter == letter && c.tktp != "jn" && c.tktp != "j*" && c.tktp != "np" && c.tktp != "os") return c.tktp;
  for (const Code& c : text_codes)
    if (c.letter == letter) return c.tktp;
  return {};
}

std::string_view long_operator_name(std::string_view code) {
  for (const LongOperator& op : long_operators)
    if (op.code == code) return op.name;
  return {};
}

}  // namespace token_codes

namespace tokens_detail {
// The text goes into errmes first because error_stop is given a view of it. The packing routines
// return with this call, so nothing more is packed should error_stop come back.
void stop(std::string_view routine, ErrorText& errmes, std::string_view text, std::int32_t kind) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}
}  // namespace tokens_detail

using tokens_detail::stop;

void jqgtrc(std::int32_t unit, std::int32_t recno, std::span<char> record, ErrorText& errmes) {
  har_hooks::jqgtrc(unit, recno, record, errmes);
}

void jqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, ErrorText& errmes) {
  har_hooks::jqptrc(unit, recno, record, errmes);
}

namespace {

constexpr char nul = '\0';

// The record letter of a type code, and whether the type is an integer type; letter 0 when unknown.
struct TypeInfo {
  char letter = 0;
  bool integer = false;
};
// Operators get 'O' here whatever their length; jqttk0 changes that to 'X' once it has seen the
// text. A letter of 0 is how it recognises an unknown code.
TypeInfo type_info(std::string_view tktp) {
  const FixedText<2> code(tktp);
  for (const token_codes::Code& c : token_codes::integer_codes)
    if (code.view() == c.tktp) return {c.letter, true};
  for (const token_codes::Code& c : token_codes::text_codes)
    if (code.view() == c.tktp) return {c.letter, false};
  return {};
}

// The significant length of an operator text: up to its first blank.
std::size_t operator_length(std::string_view op) {
  const std::size_t blank = op.find(' ');
  return blank == std::string_view::npos ? op.size() : blank;
}

using Record = std::array<char, 4>;

Record blank_record() { return Record{' ', ' ', ' ', ' '}; }

}  // namespace

void jqttk0(std::int32_t unit, std::int32_t dim, std::string_view dname, RecordArray array, std::int32_t stpos,
            std::string_view tktp, std::int32_t tkint, std::string_view tkchar, std::int32_t& nrec, bool prelim,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQTTK0";
  const bool memory = unit == 0;
  // dim + 1 is accepted because it is the position just after a full array, where a counting pass
  // may start before jqttk grows a stack. With dim 10, position 11 passes and 12 stops.
  if (memory && (stpos < 1 || stpos > dim + 1)) return stop(name, errmes, "E-Impossible starting position");
  const TypeInfo info = type_info(tktp);
  if (info.letter == 0) return stop(name, errmes, "E-Unexpected TKTP");
  const FixedText<2> code(tktp);
  const bool is_op = code.view() == "op";
  const bool is_pos = code.view() == "$p";

  // The value text: the integer's decimal digits, or the token's text.
  std::array<char, 12> digits{};
  std::string_view text;
  char letter = info.letter;
  if (info.integer) {
    std::int32_t li = 0;
    if (tkint < 0)
      kqaitc(tkint, std::span<char>(digits), li, errmes);
    else
      kqpitc(tkint, std::span<char>(digits), li, errmes);
    // Two records have room for 2 + 4 characters, and a minus sign uses one of them: 999999 and
    // -99999 fit, 1000000 and -100000 do not.
    if (li > 6) return stop(name, errmes, "E-TKINT too large");
    text = std::string_view(digits.data(), static_cast<std::size_t>(li));
  } else if (is_pos) {
    text = " ";
  } else {
    text = tkchar;
    if (text.size() > 253) return stop(name, errmes, "E-TKCHA2 too short");
    if (is_op && operator_length(text) > 3) {
      // Only the names of the long-operator table can be restored from their first three letters.
      const std::string_view full = text.substr(0, operator_length(text));
      // The three stored letters must lead back to the same name: RSUM is stored as RSU and found
      // again, while RSUB would also give RSU and come back as RSUM, so it is refused.
      if (token_codes::long_operator_name(full.substr(0, 3)) != full)
        return stop(name, errmes, cat_text("E-Unexpected operator:", full));
      letter = 'X';
    }
  }
  const auto n = static_cast<std::int32_t>(text.size());
  // Rounds up to groups of three: 3 characters give 1 record, 4 give 2. An empty text still takes
  // one record, since -1 / 3 is 0 in integer division.
  nrec = is_op ? 1 : (n - 1) / 3 + 1;
  // Counting ends before the room check, so that the caller can enlarge the array first.
  if (prelim) {
    if (!memory) nrec = 0;
    return;
  }
  if (memory) {
    incpar(stpos + nrec - 1, dim, dname, errmes);
    if (is_error(errmes)) return;
  }

  auto store = [&](std::int32_t k, const Record& rec) {
    if (memory) {
      std::span<char> el = array(stpos + k);
      std::fill(el.begin(), el.end(), ' ');
      std::copy_n(rec.begin(), std::min<std::size_t>(4, el.size()), el.begin());
    } else {
      jqptrc(unit, stpos + k, std::string_view(rec.data(), rec.size()), errmes);
    }
  };
  Record rec = blank_record();
  rec[0] = letter;
  if (info.integer) {
    if (n <= 3) {
      std::copy_n(text.begin(), n, rec.begin() + 1);
      store(0, rec);
    } else {
      rec[1] = text[0];
      rec[2] = text[1];
      // The star in the last place says that the number goes on. The next record has no letter and
      // uses all four places: -1234 as "rv" becomes C - 1 * and then 2 3 4 and a blank.
      rec[3] = '*';
      store(0, rec);
      Record second = blank_record();
      std::copy(text.begin() + 2, text.end(), second.begin());
      store(1, second);
    }
    return;
  }
  if (is_op) {
    std::copy_n(text.begin(), std::min<std::int32_t>(n, 3), rec.begin() + 1);
    store(0, rec);
    return;
  }
  // NUL marks a place the text does not reach, so "AB" stays different from "AB " with its own
  // trailing blank.
  for (std::int32_t i = 0; i < 3; ++i) rec[1 + i] = i < n ? text[i] : nul;
  store(0, rec);
  for (std::int32_t k = 1; k < nrec; ++k) {
    Record more = blank_record();
    more[0] = '*';
    // Record k takes the text from index 3 * k: for "ABCDE", record 1 holds D and E and its last
    // place stays blank.
    for (std::int32_t i = 0; i < 3 && 3 * k + i < n; ++i) more[1 + i] = text[3 * k + i];
    store(k, more);
  }
}

void jqttk(std::int32_t unit, std::int32_t dim, std::string_view dname, RecordArray array, std::int32_t stpos,
           std::string_view tktp, std::int32_t tkint, std::string_view tkchar, std::int32_t& nrec,
           ErrorText& errmes) {
  static constexpr std::string_view name = "JQTTK";
  if (unit != 0) return jqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
  const bool oe = text_equal(dname, "MMOESK");
  if (oe || text_equal(dname, "MMVESK")) {
    // This must be a reference: after growth, the writing pass has to be given the new capacity.
    std::int32_t& capacity = oe ? jqstack::mmoesk : jqstack::mmvesk;
    std::int32_t nrec0 = 0;
    jqttk0(0, capacity, dname, oe ? RecordArray(jqstack::oesk) : RecordArray(jqstack::vesk), stpos, tktp, tkint,
           tkchar, nrec0, true, errmes);
    if (is_error(errmes)) return;
    // The position of the token's last record: stpos 9 with 2 records needs 10, so a capacity of 9
    // is too small and 20 is asked for.
    const std::int32_t need = stpos + nrec0 - 1;
    if (need > capacity) {
      if (oe)
        jqstack::jqaoek("d", 2 * need, need, errmes);
      else
        jqstack::jqavek("d", 2 * need, need, errmes);
      if (is_error(errmes)) return;
    }
    // The RecordArray is built anew from the stack, because growth can move the storage and leave
    // an earlier view pointing at the old place.
    jqttk0(0, capacity, dname, oe ? RecordArray(jqstack::oesk) : RecordArray(jqstack::vesk), stpos, tktp, tkint,
           tkchar, nrec, false, errmes);
    if (is_error(errmes)) return;
    if (nrec != nrec0) return stop(name, errmes, "E-NREC problem");
    return;
  }
  if (text_equal(dname, "MMREC")) {
    std::int32_t nrec0 = 0;
    jqttk0(0, dim, dname, array, stpos, tktp, tkint, tkchar, nrec0, true, errmes);
    if (is_error(errmes)) return;
    if (stpos + nrec0 - 1 > dim) {
      kq_output::kq_to_out('t', 0, " JQTTK. STPOS=", std::to_string(stpos), ", NREC0=", std::to_string(nrec0),
                           ", DNAME=MMREC");
      kq_output::kq_to_out('t', 0, " But DIM=", std::to_string(dim));
      return stop(name, errmes, "E-Not enough room in REC [declared in XQPE3T?]");
    }
    return jqttk0(0, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
  }
  nrec = 0;
  jqttk9(unit, dim, dname, array.view(), stpos, {}, {}, TextArrayView{}, nrec, errmes);
}

// Calls jqttk0 without jqttk's growth step, so a memory array must already have room for the
// token.
void jqttk1(std::int32_t unit, std::int32_t dim, std::string_view dname, RecordArray array, std::int32_t stpos,
            std::string_view tktp, std::int32_t tkint, std::string_view tkchar, std::int32_t& nrec,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQTTK1";
  kq_callinfo::Frame frame(name);
  jqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
}

void jqtio(std::int32_t unit, std::int32_t dim, std::string_view dname, RecordArray array, std::int32_t stpos,
           bool ispt, std::int32_t tkint, std::int32_t tkos, std::int32_t& nrec, ErrorText& errmes) {
  static constexpr std::string_view name = "JQTIO";
  kq_callinfo::Frame frame(name);
  if (tkos == 0) return jqttk(unit, dim, dname, array, stpos, ispt ? "i*" : "in", tkint, " ", nrec, errmes);
  std::int32_t nrec1 = 0, nrec2 = 0;
  jqttk(unit, dim, dname, array, stpos, ispt ? "j*" : "jn", tkint, " ", nrec1, errmes);
  if (is_error(errmes)) return;
  // The offset starts right after the integer's records, however many there were: 12345 at
  // position 5 fills 5 and 6, the offset goes to 7, and nrec becomes 3 for a short offset.
  jqttk(unit, dim, dname, array, stpos + nrec1, "os", tkos, " ", nrec2, errmes);
  nrec = nrec1 + nrec2;
}
