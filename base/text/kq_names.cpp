// Name rules by kind (kqchname, kqchname2) and the duplicate finder kqcda over the kqdup1 hash table.
#include "base/text/kq_names.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/containers/kq_dicts_dup.hpp"
#include "base/run/machine_facts.hpp"

namespace {

// A limit of 0 turns off the length test in kqchname2, which runs only for maxlen > 0.
constexpr std::int32_t kNoLimit = 0;

// Kinds and their maximum lengths; the two set-element kinds are matched exactly, the others after
// lower-casing.
constexpr std::array<std::pair<std::string_view, std::int32_t>, 8> kKinds{{
    {"coefficient", 12},
    {"variable", 15},
    {"linear variable", 15},
    {"levels variable", 12},
    {"equation", 20},
    {"complementarity", 10},
    {"set", 12},
    {"logical file", 20},
}};

// Both set element kinds get the printable-character rule on every check, while other gets its
// letters-and-digits rule only when checkallcharasexpected is set.
enum class Kind { other, set_element_limited, set_element_free };

struct KindInfo {
  Kind kind;
  std::int32_t maxlen;
};

// Validates the kind (the two stops of kqchname and kqchname2); nullopt when the run was not ended.
std::optional<KindInfo> kind_of(std::string_view routine, std::string_view typestring, ErrorText& errmes) {
  const std::string_view t = trim_right(typestring);
  if (t.size() > 20) {
    errmes = "E-MaxLenTypeString is too small";
    termination::error_stop(routine, errmes.view(), termination::prog_err_id);
    return std::nullopt;
  }
  // Tested before lower-casing because the two spellings differ only in the case of the "S" and
  // select different rules. "SET ELEMENT" matches neither, is not in kKinds either, and so ends as
  // an unexpected kind.
  if (t == "Set element") return KindInfo{Kind::set_element_limited, 12};
  if (t == "set element") return KindInfo{Kind::set_element_free, kNoLimit};
  std::string lower(t);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [name, maxlen] : kKinds)
    if (lower == name) return KindInfo{Kind::other, maxlen};
  errmes = "E-Unexpected TypeString: " + std::string(typestring);
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  return std::nullopt;
}

// Plain ASCII ranges, so the answer does not depend on the locale and accented letters do not
// count.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void kqchname(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected, bool& isok,
              std::span<char> message, ErrorText& errmes) {
  const std::optional<KindInfo> k = kind_of("KQCHNAME", typestring, errmes);
  if (!k) return;
  kqchname2(typestring, nametocheck, checkallcharasexpected, k->maxlen, isok, message, errmes);
}

void kqchname2(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected,
               std::int32_t allowedmaxlength, bool& isok, std::span<char> message, ErrorText& errmes) {
  isok = false;
  const std::optional<KindInfo> k = kind_of("KQCHNAME2", typestring, errmes);
  if (!k) return;
  // A set_element_free name ignores the caller's allowedmaxlength; for every other kind the
  // caller's value replaces the table's.
  const std::int32_t maxlen = k->kind == Kind::set_element_free ? kNoLimit : allowedmaxlength;
  // The kind as written in messages: first character upper-cased, up to the last non-blank.
  std::string kind(typestring.substr(0, std::max<std::size_t>(len_trim(typestring), 1)));
  if (!kind.empty() && kind[0] >= 'a' && kind[0] <= 'z') kind[0] = static_cast<char>(kind[0] - 'a' + 'A');
  // Trailing blanks are not counted, so "ABC" padded to 12 characters has length 3 and the padding
  // never reaches the character tests.
  const std::size_t len = len_trim(nametocheck);
  auto fail = [&](const std::string& why) { assign_text(message, why); };
  // This also refuses a leading blank, and it settles position 0, which is why both loops below
  // start at 1.
  if (nametocheck.empty() || !is_letter(nametocheck[0])) {
    fail(kind + " names must begin with a letter.");
    return;
  }
  if (maxlen > 0 && len > static_cast<std::size_t>(maxlen)) {
    fail(kind + " names are restricted to " + decimal_text(maxlen) + " characters.");
    return;
  }
  if (k->kind != Kind::other) {
    for (std::size_t i = 1; i < len; ++i) {
      const auto c = static_cast<unsigned char>(nametocheck[i]);
      // Blanks inside a set element name pass, since 32 is in range. Read as unsigned, bytes from
      // 128 up fail the upper bound.
      if (c < 32 || c > 126 || c == '"' || c == '!' || c == '[' || c == ']') {
        fail(kind + " names must contain only printable characters" +
             " and must not contain quote \" or exclamation mark !" + " or square brackets [ or ].");
        return;
      }
    }
  } else if (checkallcharasexpected) {
    for (std::size_t i = 1; i < len; ++i) {
      const char c = nametocheck[i];
      if (!is_letter(c) && !is_digit(c) && c != '_' && c != '@') {
        fail(kind + " names can contain only letters, digits, \"_\" or \"@\".");
        return;
      }
    }
  }
  isok = true;
}

namespace {
// Where an "allfirst" scan stopped, for the next "allcontinue". There is one such state for the
// whole program, so two scans cannot be interleaved.
struct CdaState {
  FixedText<20> previousaction;
  std::int32_t previousendpos = 0;
  std::int32_t previousskips = 0;
};
CdaState cda;
}  // namespace

// Enters each string's position in the hash table until kqhashpr reports an equal one already
// there. The duplicate itself is not entered, so later repeats pair with the first occurrence: A,
// B, A, B, A gives (1,3), then (2,4), then (1,5), then isdup false. Between those calls the array
// and the table must stay unchanged.
void kqcda(std::string_view action, std::int32_t numstrings, TextArrayView chararray, std::int32_t lenstringstocheck,
           bool ignorecase, bool& isdup, std::int32_t& duppos1, std::int32_t& duppos2, ErrorText& errmes) {
  namespace dup = kqdup1;
  const std::string_view a = trim_right(action);
  if (a != "first" && a != "allfirst" && a != "allcontinue") {
    errmes = "E-Unexpected Action: " + std::string(action);
    termination::error_stop("KQCDA", errmes.view(), termination::prog_err_id);
    return;
  }
  if (a == "allcontinue" && !(cda.previousaction == "allfirst" || cda.previousaction == "allcontinue")) {
    errmes = "E-PreviousAction problem";
    termination::error_stop("KQCDA", errmes.view(), termination::prog_err_id);
    return;
  }
  isdup = false;
  duppos1 = 0;
  duppos2 = 0;
  std::int32_t skips = 0;
  // With no strings, no table is allocated or freed and the answer is no duplicate.
  if (numstrings > 0) {
    std::int32_t from = 1;
    if (a == "allcontinue") {
      // Resuming with the saved count makes skips a running total over the whole sequence.
      skips = cda.previousskips;
      from = cda.previousendpos + 1;
    } else {
      // Asking for three slots per string keeps the table sparse, which shortens the search for a
      // free slot.
      dup::allhst("p", 3 * numstrings, errmes);
    }
    for (std::int32_t k = from; k <= numstrings; ++k) {
      std::int32_t pos = 0;
      std::int32_t stat = 0;
      dup::kqhashpr(chararray(k), std::string_view(chararray.data, chararray.len * static_cast<std::size_t>(numstrings)),
                    numstrings, static_cast<std::int32_t>(chararray.len), lenstringstocheck, ignorecase,
                    dup::hashtable, dup::lenhashtable, pos, stat, skips, errmes);
      // With stat 1, pos is the position of the earlier equal string; otherwise it is the 1-based
      // table slot where k is stored below.
      if (stat == 1) {
        isdup = true;
        duppos1 = pos;
        duppos2 = k;
        break;
      }
      dup::hashtable[static_cast<std::size_t>(pos - 1)] = k;
    }
    if (machine_facts::debg(185))
      kq_output::kq_to_out('t', 0, " [KQCDA. SKIPS=", decimal_text(skips), "]");
    // "first" needs the table for this call only; the other actions leave it in place for
    // "allcontinue".
    if (a == "first") dup::dallhst(errmes);
  }
  cda.previousaction = a;
  if (a != "first") {
    // A scan that finds nothing more goes back to 0, so isdup false ends the sequence and the next
    // one begins with "allfirst".
    cda.previousendpos = isdup ? duppos2 : 0;
    cda.previousskips = isdup ? skips : 0;
  }
}

namespace kq_names {
// Clears only the saved scan position and action, so "allcontinue" is refused until a new
// "allfirst"; the hash table is not freed here.
void reset_for_tests() { cda = CdaState{}; }
}  // namespace kq_names
