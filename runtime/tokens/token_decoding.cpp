// The token decoders and the marking of the entries named by a stretch of tokens.
#include "runtime/tokens/token_decoding.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"

using tokens_detail::stop;

namespace {

using Record = std::array<char, 4>;

// The view points into the record itself, so it is valid only as long as that record lives and
// shows any later change to it.
std::string_view as_text(const Record& r) { return std::string_view(r.data(), r.size()); }

// Brings text of any length to four characters: a shorter one is filled with blanks on the right,
// a longer one is cut. The decoders can then index characters 0 to 3 without a length check.
Record to_record(std::string_view s) {
  Record r{' ', ' ', ' ', ' '};
  std::copy_n(s.begin(), std::min<std::size_t>(4, s.size()), r.begin());
  return r;
}

// The record at POS: from the memory array, where POS must lie in 1..DIM (a damaged stretch must
// not lead the decoder outside the array), or from the unit. False after a stop.
bool read_record(std::string_view routine, std::int32_t unit, std::int32_t dim, TextArrayView array,
                 std::int32_t pos, Record& rec, ErrorText& errmes) {
  if (unit != 0) {
    rec = Record{' ', ' ', ' ', ' '};
    jqgtrc(unit, pos, std::span<char>(rec), errmes);
    return !is_error(errmes);
  }
  // Both the declared size and the real length of the view bound POS. MAXPOS is not known here, so
  // the callers have to compare it themselves.
  if (pos < 1 || pos > dim || pos > array.count) {
    stop(routine, errmes, "E-MAXPOS too small");
    return false;
  }
  rec = to_record(array(pos));
  return true;
}

// This set and the one for text letters share no letter. The continuation mark '*' and the offset
// letter 'o' are in neither, so jqnxpt2 rejects a position that falls in the middle of a token.
bool is_integer_letter(char c) { return std::string_view("IJijESVACFedmn").find(c) != std::string_view::npos; }
bool is_text_letter(char c) { return std::string_view("OXRfHLp").find(c) != std::string_view::npos; }

std::string quoted(std::string_view s) { return cat_text("\"", s, "\""); }

}  // namespace

// Each record gives three characters after its lead character, and records that begin with '*'
// continue the text. A text of 7 characters thus takes three records and is first counted as 9,
// until the NULs at its end are dropped.
void jqnxtc(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos, std::int32_t maxpos,
            std::string_view curcon, std::span<char> chr, std::int32_t& lchar, std::int32_t& nread,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQNXTC";
  if (maxpos < stpos) return stop(name, errmes, "E-MAXPOS too small");
  std::fill(chr.begin(), chr.end(), ' ');
  const auto room = static_cast<std::int32_t>(chr.size());
  nread = 1;
  lchar = 0;
  Record cur = to_record(curcon);
  for (;;) {
    // LCHAR goes on counting when CHR is full, while the store is skipped. The overrun is
    // therefore noticed after the loop without a write past the buffer.
    for (std::size_t i = 1; i < 4; ++i, ++lchar)
      if (lchar < room) chr[static_cast<std::size_t>(lchar)] = cur[i];
    if (stpos + nread > maxpos) break;
    if (!read_record(name, unit, dim, array, stpos + nread, cur, errmes)) return;
    // A record without '*' starts the next token. It has been read but is not counted in NREAD, so
    // the caller's next position points at it.
    if (cur[0] != '*') break;
    // A full buffer stops only when a further record really continues the text. With 24 characters
    // of room, eight records fit exactly and a ninth ends here.
    if (lchar >= room) return stop(name, errmes, "E-No room for continuation");
    ++nread;
  }
  // Reached when the last record crosses the end of the buffer: with room for 80, the 27th record
  // brings the count to 81. The test comes before the NULs are dropped, so padding counts towards
  // the limit too.
  if (lchar > room) return stop(name, errmes, "E-CHAR not long enough");
  while (lchar > 0 && chr[static_cast<std::size_t>(lchar - 1)] == '\0') --lchar;
}

// The first record holds a letter, an optional sign and digits. A '*' as its fourth character says
// that the next record holds four more digits, with no lead character of its own. "S12*" followed
// by "3456" gives 123456, and "V-5 " gives -5.
void jqnxti(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos, std::int32_t maxpos,
            std::string_view curcon, std::int32_t& tkint, std::int32_t& nread, ErrorText& errmes) {
  static constexpr std::string_view name = "JQNXTI";
  const Record cur = to_record(curcon);
  if (maxpos < stpos) {
    kq_output::kq_to_out('t', 0, "JQNXTI. STPOS=", std::to_string(stpos), ", MAXPOS=", std::to_string(maxpos),
                         ", CURCON=", quoted(trim_right(as_text(cur))));
    return stop(name, errmes, "E-MAXPOS too small");
  }
  std::int32_t factor = 1;
  std::size_t start = 1;  // 0-based position of the first digit
  if (cur[1] == '+' || cur[1] == '-') {
    factor = cur[1] == '-' ? -1 : 1;
    start = 2;
  }
  // The digits with the record each comes from, so that a damaged record can be named.
  std::string digits;
  std::string from;
  Record second{' ', ' ', ' ', ' '};
  if (cur[3] == '*') {
    if (!read_record(name, unit, dim, array, stpos + 1, second, errmes)) return;
    // Only the characters before the '*' are digits here, hence the bound 3 and not 4.
    for (std::size_t i = start; i < 3; ++i) digits.push_back(cur[i]), from.push_back('1');
    for (char c : second) digits.push_back(c), from.push_back('2');
    nread = 2;
  } else {
    for (std::size_t i = start; i < 4; ++i) digits.push_back(cur[i]), from.push_back('1');
    nread = 1;
  }
  // A blank ends the number, and a field of blanks alone gives 0. At most six digits can be
  // collected (two and four), so the value stays within 999999 and cannot overflow.
  std::int32_t value = 0;
  for (std::size_t i = 0; i < digits.size() && digits[i] != ' '; ++i) {
    if (digits[i] < '0' || digits[i] > '9') {
      const Record& bad = from[i] == '1' ? cur : second;
      return stop(name, errmes, cat_text("E-Unexpected next token: ", quoted(as_text(bad))));
    }
    value = 10 * value + (digits[i] - '0');
  }
  tkint = factor * value;
}

// None of the new names is itself in the left column, so applying the renaming twice does no harm.
// Operators outside the table, such as "ALL" or "VSUM", are left as they are.
void rename_integer_operator(FixedText<6>& tkop) {
  static constexpr std::array<std::array<std::string_view, 2>, 5> renames{
      {{"BICE", "BCE"}, {"IMAXS", "MAXS"}, {"IMINS", "MINS"}, {"IPROD", "RPROD"}, {"ISUM", "RSUM"}}};
  for (const auto& r : renames)
    if (tkop == r[0]) {
      tkop = r[1];
      return;
    }
}

// The lead letter chooses the reader: jqnxti for numbers, jqnxtc for text. TKOP is cleared for an
// integer token and filled for an operator, but other text tokens leave its old content, so test
// TKTP before using it.
void jqnxpt2(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos, std::int32_t maxpos,
             std::int32_t& nxtpos, FixedText<2>& tktp, std::int32_t& tkint, FixedText<6>& tkop, std::int32_t& tkos,
             std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  static constexpr std::string_view name = "JQNXPT2";
  Record cur;
  if (!read_record(name, unit, dim, array, stpos, cur, errmes)) return;
  const char letter = cur[0];
  std::int32_t nread = 0;
  if (is_integer_letter(letter)) {
    tktp = token_codes::type_of_letter(letter);
    jqnxti(unit, dim, array, stpos, maxpos, as_text(cur), tkint, nread, errmes);
    if (is_error(errmes)) return;
    lchar = 1;
    tkop.clear();
    tkos = 0;
    // These three letters need an offset record straight after the number, which is read as an
    // integer token too and may have its own continuation. "j3  " then "o-1 " gives TKINT 3, TKOS
    // -1 and a next position two records on.
    if (letter == 'J' || letter == 'j' || letter == 'n') {
      const std::int32_t pos = stpos + nread;
      Record offset;
      if (!read_record(name, unit, dim, array, pos, offset, errmes)) return;
      if (offset[0] != 'o') return stop(name, errmes, "E-Expected offset");
      std::int32_t more = 0;
      jqnxti(unit, dim, array, pos, maxpos, as_text(offset), tkos, more, errmes);
      if (is_error(errmes)) return;
      nread += more;
    }
  } else if (is_text_letter(letter)) {
    tktp = token_codes::type_of_letter(letter);
    jqnxtc(unit, dim, array, stpos, maxpos, as_text(cur), chr, lchar, nread, errmes);
    if (is_error(errmes)) return;
    tkint = 0;
    tkos = 0;
  } else {
    return stop(name, errmes, cat_text("E-Unexpected next token: ", quoted(as_text(cur))));
  }
  nxtpos = stpos + nread;
  if (tktp == "op") {
    // jqnxtc has already held LCHAR within the size of CHR, so the view stays inside the buffer.
    tkop = std::string_view(chr.data(), static_cast<std::size_t>(std::max(lchar, 0)));
    // An X record carries a short key instead of the name. The lookup gives the full name, and an
    // empty answer means that the key is unknown.
    if (letter == 'X') {
      const std::string_view full = token_codes::long_operator_name(tkop.sub(1, 3));
      if (full.empty()) return stop(name, errmes, cat_text("E-Unexpected operator:", tkop.trimmed()));
      tkop = full;
    }
  }
}

void jqnxpt(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos, std::int32_t maxpos,
            std::int32_t& nxtpos, FixedText<2>& tktp, std::int32_t& tkint, FixedText<6>& tkop, std::int32_t& tkos,
            std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  jqnxpt2(unit, dim, array, stpos, maxpos, nxtpos, tktp, tkint, tkop, tkos, chr, lchar, errmes);
  if (!is_error(errmes) && tktp == "op") rename_integer_operator(tkop);
}

namespace {

// One decoded token of an argument list.
struct Token {
  FixedText<2> tktp;
  std::int32_t tkint = 0;
  FixedText<6> tkop;
  std::int32_t tkos = 0;
  std::array<char, 80> chr{};
  std::int32_t lchar = 0;
};

// Moves POS past the token only on success; after an error it still points at the token that
// failed. Operators come from jqnxpt2 and so keep their integer names, such as "ISUM".
bool next_token(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t& pos, std::int32_t maxpos,
                Token& t, ErrorText& errmes) {
  std::int32_t nxt = pos;
  jqnxpt2(unit, dim, array, pos, maxpos, nxt, t.tktp, t.tkint, t.tkop, t.tkos, std::span<char>(t.chr), t.lchar,
          errmes);
  if (is_error(errmes)) return false;
  pos = nxt;
  return true;
}

bool is_one_of(const FixedText<6>& op, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](std::string_view n) { return op == n; });
}

}  // namespace

// Reads the leading token, works out from its type how many arguments must follow, then reads
// those. The caller must have set STMAP, MAPOS, DNAME and CHR in ITEM beforehand. The argument
// arrays are not cleared, so only their first TKVNIE entries belong to this item.
void jqnxt4(std::string_view caller, std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos,
            std::int32_t maxpos, std::int32_t& nxtpos, TokenItem& item, const TokenTables& tables,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQNXT4";
  const bool morva = text_equal(caller, "morva");
  if (!morva && !text_equal(caller, "xqvq")) return stop(name, errmes, cat_text("E-unexpected caller: ", caller));
  item.tkvnie = 0;
  item.tkcond = false;
  item.tkindn = 0;
  item.tksetn = 0;
  item.tstmap = 0;
  std::int32_t tkos = 0;
  jqnxpt2(unit, dim, array, stpos, maxpos, nxtpos, item.tktp, item.tkint, item.tkop, tkos, item.chr, item.lchar,
          errmes);
  if (is_error(errmes)) return;
  // A bare index or element is treated as an item with one argument. Moving NXTPOS back lets the
  // argument loop read the same token again as that argument.
  if (item.tktp == "in" || item.tktp == "el") {
    item.tktp = "ie";
    nxtpos = stpos;
  }
  Token t;
  if (item.tktp == "rv") {
    if (item.tkint >= 1) {
      if (item.tkint > tables.mmncs || item.tkint > static_cast<std::int32_t>(tables.csnind.size()))
        return stop(name, errmes, "E-Coefficient number out of range");
      item.tkvnie = tables.csnind[static_cast<std::size_t>(item.tkint - 1)];
    } else {
      // A number of zero or less names no coefficient in the table but gives the argument count
      // directly: -2 means two arguments, 0 none.
      item.tkvnie = -item.tkint;
    }
  } else if (item.tktp == "vv") {
    // The number one past the table stands for Zero, which has no arguments.
    if (item.tkint != tables.mmnvc + 1) {
      if (item.tkint < 1 || item.tkint > tables.mmnvc ||
          item.tkint > static_cast<std::int32_t>(tables.vcnind.size()))
        return stop(name, errmes, "E-Variable number out of range");
      item.tkvnie = tables.vcnind[static_cast<std::size_t>(item.tkint - 1)];
    }
  } else if (item.tktp == "ie" || item.tktp == "$p") {
    item.tkvnie = 1;
  } else if (item.tktp == "i*") {
    if (morva) return;
    return stop(name, errmes, "E-Index pointers not expected here");
  } else if (item.tktp == "op") {
    if (!is_one_of(item.tkop, {"ALL", "BCE", "BICE", "IMAXS", "IMINS", "IPROD", "ISUM", "MAXS", "MINS", "RPROD",
                               "RSUM", "VSUM"}))
      return;
    // The conditional operators have no index and set of their own, so they go straight to the
    // look for a BCOND. The others must be followed by an index, then a set.
    if (!is_one_of(item.tkop, {"BCE", "BICE"})) {
      if (!next_token(unit, dim, array, nxtpos, maxpos, t, errmes)) return;
      if (t.tktp == "i*")
        item.tkindn = -t.tkint;
      else if (t.tktp == "in")
        item.tkindn = t.tkint;
      else
        return stop(name, errmes, "E-Index expected");
      if (!next_token(unit, dim, array, nxtpos, maxpos, t, errmes)) return;
      if (t.tktp != "st") return stop(name, errmes, "E-Set expected");
      item.tksetn = t.tkint;
    }
    // A look at the next token without moving past it; nothing to look at after the stretch.
    if (nxtpos <= maxpos) {
      // The look works on a copy of the position, so a BCOND stays unread for the next call. A
      // token that cannot be decoded there still fails this item.
      std::int32_t ahead = nxtpos;
      if (!next_token(unit, dim, array, ahead, maxpos, t, errmes)) return;
      item.tkcond = t.tktp == "op" && t.tkop == "BCOND";
    }
    return;
  } else {
    return;
  }
  // The argument arrays have a fixed size, so this test must come before the loop that fills them.
  if (item.tkvnie > token_max_args) return stop(name, errmes, "E-More arguments than an item can have");

  // Each argument is any number of mappings followed by one index, index pointer or element. A
  // mapping continues the inner loop; the closing token leaves it.
  for (std::int32_t k = 1; k <= item.tkvnie; ++k) {
    const auto a = static_cast<std::size_t>(k - 1);
    item.nstmap[a] = 0;
    for (;;) {
      if (!next_token(unit, dim, array, nxtpos, maxpos, t, errmes)) return;
      // These are written for mappings too and overwritten by the next token, so the closing index
      // or element is what remains.
      item.isinel[a] = " ";
      item.ieint[a] = t.tkint;
      item.ieos[a] = t.tkos;
      if (t.tktp == "mp") {
        ++item.nstmap[a];
        // TSTMAP runs on over all arguments, so the mappings lie one after another. If the first
        // argument has two and the second one, they take entries 1, 2 and 3, and NSTMAP (2, 1)
        // tells where to divide them.
        ++item.tstmap;
        incpar(item.tstmap, static_cast<std::int32_t>(std::min(item.stmap.size(), item.mapos.size())), item.dname,
               errmes);
        if (is_error(errmes)) return;
        item.stmap[static_cast<std::size_t>(item.tstmap - 1)] = t.tkint;
        item.mapos[static_cast<std::size_t>(item.tstmap - 1)] = t.tkos;
        continue;
      }
      if (t.tktp == "in" || t.tktp == "i*") {
        item.isinel[a] = t.tktp == "in" ? "i" : "*";
        item.elstn[a] = 0;
        break;
      }
      if (t.tktp == "el") {
        item.isinel[a] = "e";
        // This overwrites T with the set token. The element number and offset were stored in ITEM
        // above, so they are not lost.
        if (!next_token(unit, dim, array, nxtpos, maxpos, t, errmes)) return;
        if (t.tktp != "st") return stop(name, errmes, "E-Expect set following element");
        const std::int32_t set = item.elstn[a] = t.tkint;
        // The set number is checked against every table indexed with it below, as their lengths
        // may differ from NUMST.
        if (set < 1 || set > tables.numst || set > tables.stnam.count || set > tables.stelst.count ||
            set > static_cast<std::int32_t>(tables.stszub.size())) {
          kq_output::kq_to_out('t', 0, "\\\\n ELSTN(", std::to_string(k), ")=", std::to_string(set),
                               " is out of range.");
          return stop(name, errmes, "E-ELSTN out of range");
        }
        const std::string_view setname = trim_right(tables.stnam(set));
        const char status = tables.stelst(set)[0];
        // The caller decides which status is accepted: "morva" takes only 'f', "xqvq" only 'k'. A
        // set with the other's status is refused.
        if (status != (morva ? 'f' : 'k')) {
          kq_output::kq_to_out('t', 0, "tkint1=", std::to_string(set), ", stelst(tkint1)=", tables.stelst(set));
          kq_output::kq_to_out('t', 0, "\\\\n Set '", setname,
                               morva ? "' does not have fixed elements." : "' does not have known elements.");
          return stop(name, errmes, morva ? "E-STELST not fixed" : "E-STELST not known");
        }
        if (item.ieint[a] < 1 || item.ieint[a] > tables.stszub[static_cast<std::size_t>(set - 1)]) {
          kq_output::kq_to_out('t', 0, "\\\\n Element number ", std::to_string(item.ieint[a]),
                               " is out of range for set '", setname, "'.");
          return stop(name, errmes, "E-IEINT(INDREC) out of range");
        }
        break;
      }
      kq_output::kq_to_out('t', 0, "\\\\n Expect at least one more argument of this coeff/var");
      kq_output::kq_to_out('t', 0, "   so expect TKTP1=mp,in,i* or el");
      kq_output::kq_to_out('t', 0, " INDREC=", std::to_string(k), ", TKVNIE=", std::to_string(item.tkvnie));
      return stop(name, errmes, cat_text("E-Unexpected TKTP1: ", t.tktp.view()));
    }
  }
  // The set of a $POS stands after its argument, so it can be read only when the loop is done.
  if (item.tktp == "$p") {
    if (!next_token(unit, dim, array, nxtpos, maxpos, t, errmes)) return;
    if (t.tktp != "st") return stop(name, errmes, "E-Expect set for $POS");
    item.tksetn = t.tkint;
  }
}

// The renaming comes last and changes only the operator's name; jqnxt4 itself handles both the
// integer and the plain forms.
void jqnxt3(std::string_view caller, std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos,
            std::int32_t maxpos, std::int32_t& nxtpos, TokenItem& item, const TokenTables& tables,
            ErrorText& errmes) {
  jqnxt4(caller, unit, dim, array, stpos, maxpos, nxtpos, item, tables, errmes);
  if (!is_error(errmes) && item.tktp == "op") rename_integer_operator(item.tkop);
}

// Entries that no token names keep their old value, so the caller must set LOGARR beforehand. An
// entry named twice is simply set again.
void jqtoix(std::int32_t expun, std::int32_t dexp, TextArrayView exparr, std::int32_t start, std::int32_t end,
            std::string_view sptktp, std::string_view logval, std::int32_t dlog, RecordArray logarr,
            ErrorText& errmes) {
  static constexpr std::string_view name = "JQTOIX";
  kq_callinfo::Frame frame(name);
  const FixedText<2> wanted(sptktp);
  std::int32_t pos = start;
  // The first token is decoded before END is tested, so an empty stretch (END before START) ends
  // in an error, not in a quiet return.
  do {
    Token t;
    std::int32_t nxt = pos;
    // Text is decoded only to step over it, yet it must fit these 24 characters or the whole call
    // stops.
    std::array<char, 24> chr{};
    jqnxpt(expun, dexp, exparr, pos, end, nxt, t.tktp, t.tkint, t.tkop, t.tkos, std::span<char>(chr), t.lchar,
           errmes);
    if (is_error(errmes)) return;
    if (t.tktp.view() == wanted.view()) {
      // Text tokens come back with TKINT 0, so asking for a type that is stored as text stops here
      // at the first match.
      if (t.tkint < 1 || t.tkint > dlog || t.tkint > logarr.count) return stop(name, errmes, "E-TKINT out of range");
      assign_text(logarr(t.tkint), logval);
    }
    pos = nxt;
  } while (pos <= end);
}
