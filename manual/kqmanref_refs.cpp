// Manual references in messages: the reference to a topic laid out in one or two lines (kqfmtmrtts),
// printed with its note lines (manreftt) or handed back as two lines (manrefr2l).
#include "manual/kqmanref.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace kqmanref {
namespace {

void fatal(std::string_view routine, std::string_view message, ErrorText& errmes) {
  errmes = message;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Trimmed length, at least 1.
std::int32_t tlen(std::string_view s) { return static_cast<std::int32_t>(std::max<std::size_t>(len_trim(s), 1)); }
std::string_view field(std::span<char> s) { return std::string_view(s.data(), s.size()); }
// A left margin cut from the 21 blanks; a negative one counts as 0.
std::string margin(std::int32_t m) { return std::string(static_cast<std::size_t>(std::clamp(m, 0, nspaces)), ' '); }

// Position (1-based) of the last blank among the first n characters of t, 0 when none or n <= 0.
std::size_t last_blank(std::string_view t, std::int64_t n) {
  if (n <= 0) return 0;
  const std::size_t k = std::min<std::size_t>(t.size(), static_cast<std::size_t>(n));
  for (std::size_t i = k; i >= 1; --i)
    if (t[i - 1] == ' ') return i;
  return 0;
}

// Line 2 from position L-6 on: "...", a double quote and ".]", then blanks.
void truncate(std::string& line2, std::int32_t L) {
  const std::size_t keep = static_cast<std::size_t>(std::max(L - 7, 0));
  if (line2.size() < keep) line2.resize(keep, ' ');
  line2 = line2.substr(0, keep) + "...\".]";
}

// The old reference text as the one line of a reference made with the lookup off.
std::string old_reference(std::string_view oldmess, std::int32_t m) {
  const std::int32_t n = tlen(oldmess);
  std::string s = margin(m);
  s.append(oldmess.substr(0, std::min<std::size_t>(oldmess.size(), static_cast<std::size_t>(n))));
  return s;
}

// The first reference of a run fills the tables; then the lookup of one topic. False when the
// lookup is off or the built-in table does not carry the topic: the old reference text is used.
struct Lookup {
  FixedText<manref_sectionno_length> secno;
  FixedText<manref_text_length> longtext;
  bool haveextramess = false;
  std::array<char, static_cast<std::size_t>(mmextramess) * llen2> extramess{};
};
bool look_up(std::string_view manrefid, Lookup& l, ErrorText& errmes) {
  if (use_kqmanref && !kqrefinitialised) {
    kqimanrefs(errmes);
    kqrefinitialised = true;
  }
  if (!use_kqmanref || !known_topic(manrefid)) return false;
  kqwhichmanref(manrefid, std::span<char>(l.secno.data(), l.secno.size()),
                std::span<char>(l.longtext.data(), l.longtext.size()), l.haveextramess, mmextramess, l.extramess,
                errmes);
  return true;
}

}  // namespace

void kqfmtmrtts(std::string_view manrefid, std::string_view secno, std::string_view longtext, bool writetopicid,
                std::int32_t reqmaxll, std::int32_t lhmargin1, std::span<char> manrefmess1,
                std::int32_t& lenmanrefmess1, std::int32_t lhmargin2, std::span<char> manrefmess2,
                std::int32_t& lenmanrefmess2, bool& writetwolines, ErrorText& errmes) {
  // When a stop below returns, the layout goes on with the line length asked for; every line is
  // cut at its buffer.
  const std::int32_t L = reqmaxll == 0 ? defaultmaxll : reqmaxll;
  if (L < defaultminll || L > defaultmaxll) {
    kq_output::kq_to_out_1('t', 0, cat_text("KQFMTMRTTS: ReqMaxLL=", std::to_string(reqmaxll)));
    fatal("KQFMTMRTTS", "E-ReqMaxLL out of allowed range", errmes);
  }
  writetwolines = false;
  assign_text(manrefmess1, "");
  assign_text(manrefmess2, "");
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;
  if (static_cast<std::int64_t>(manrefmess1.size()) < L || static_cast<std::int64_t>(manrefmess2.size()) < L)
    fatal("KQFMTMRTTS", "E-length of ManRefMess1/2 too small", errmes);
  const std::string_view sec = secno.substr(0, static_cast<std::size_t>(tlen(secno)));
  const std::string_view chapsec = sec.find('.') != std::string_view::npos ? "Section" : "Chapter";
  std::string line1 = cat_text(margin(lhmargin1), "[See ", chapsec, " ", sec, " of the KESTRAL Manual, \"");
  std::string line2;
  const auto h = static_cast<std::int64_t>(line1.size());
  const std::string_view T = longtext.substr(0, static_cast<std::size_t>(tlen(longtext)));
  const auto t = static_cast<std::int64_t>(T.size());
  const std::int64_t M2 = std::clamp(lhmargin2, 0, nspaces);
  const std::string closing = "\".]";
  bool cut_line2 = false;

  if (!writetopicid) {
    if (h + t + 3 <= L) {
      line1 += cat_text(T, closing);
    } else {
      writetwolines = true;
      const std::size_t B = last_blank(T, std::min<std::int64_t>(t, L - h));
      if (B > 0) {
        line1 += T.substr(0, B - 1);
        line2 = cat_text(margin(lhmargin2), T.substr(B), closing);
      } else {
        line1.replace(line1.size() - 3, 3, "   ");
        line2 = cat_text(margin(lhmargin2), "\"", T, closing);
      }
      cut_line2 = static_cast<std::int64_t>(len_trim(line2)) > L;
    }
  } else {
    std::string tid = cat_text("[TopicID:", trim_right(manrefid), "]");
    if (tid.size() > lentidm) tid.resize(lentidm);
    const auto p = static_cast<std::int64_t>(len_trim(tid));
    const std::string_view tidv = std::string_view(tid).substr(0, static_cast<std::size_t>(p));
    if (h + t + 3 + p <= L) {
      line1 += cat_text(T, closing, tidv);
    } else {
      writetwolines = true;
      if (h + t + 3 <= L) {
        line1 += cat_text(T, closing);
        line2 = cat_text(margin(lhmargin1), tidv);
      } else {
        const std::int64_t R = L - h;
        const std::size_t B = last_blank(T, std::min<std::int64_t>(t, R));
        if (B == 0) {
          line1.back() = ' ';
          line2 = cat_text(margin(lhmargin2), "\"", T, closing);
          if (M2 + t + 4 + p <= L) line2 += tidv;
          cut_line2 = M2 + t + 4 > L;
        } else {
          const auto b = static_cast<std::int64_t>(B);
          if (M2 + (t - b) + 3 + p <= L) {
            line1 += T.substr(0, B - 1);
            line2 = cat_text(margin(lhmargin2), T.substr(B), closing, tidv);
          } else if (M2 + (t - R) + 3 + p <= L) {
            // Broken at the end of line 1; when the room exceeds the title, the title ends line 1 whole.
            const auto r = static_cast<std::size_t>(std::min(R, t));
            line1 += T.substr(0, r);
            line2 = cat_text(margin(lhmargin2), T.substr(r), closing, tidv);
          } else {
            line1 += T.substr(0, B - 1);
            line2 = cat_text(margin(lhmargin2), T.substr(B), closing);
            cut_line2 = M2 + (t - b) + 3 > L;
          }
        }
      }
    }
  }
  if (cut_line2) truncate(line2, L);
  assign_text(manrefmess1, line1);
  assign_text(manrefmess2, line2);
  lenmanrefmess1 = tlen(field(manrefmess1));
  lenmanrefmess2 = tlen(field(manrefmess2));
  if (lenmanrefmess1 > L || lenmanrefmess2 > L) {
    kq_output::kq_to_out_1('t', 0, cat_text("lenManRefMess1=", std::to_string(lenmanrefmess1), "\\\\nManRefMess1=",
                                            trim_right(field(manrefmess1))));
    kq_output::kq_to_out_1('t', 0, cat_text("lenManRefMess2=", std::to_string(lenmanrefmess2), "\\\\nManRefMess2=",
                                            trim_right(field(manrefmess2))));
    fatal("KQFMTMRTTS", "E-lenManReffMess1/2 too big, something went wrong", errmes);
  }
}

// A topic the built-in table does not carry is cited by its old reference text, as with the lookup off.
void manreftt(std::string_view manrefid, std::string_view oldmess, ErrorText& errmes) {
  std::array<char, llen1> mess1{};
  std::array<char, llen1> mess2{};
  assign_text(mess1, "");
  assign_text(mess2, "");
  bool writetwolines = false;
  Lookup l;
  if (look_up(manrefid, l, errmes)) {
    std::int32_t len1 = 0, len2 = 0;
    kqfmtmrtts(manrefid, l.secno.view(), l.longtext.view(), kqmanref_writetopicid, maxll, 2, mess1, len1, 3, mess2, len2,
               writetwolines, errmes);
    kq_output::kq_to_out_1('t', 0, trim_right(std::string_view(mess1.data(), static_cast<std::size_t>(std::max(len1, 0)))));
    if (writetwolines)
      kq_output::kq_to_out_1('t', 0, trim_right(std::string_view(mess2.data(), static_cast<std::size_t>(std::max(len2, 0)))));
    if (l.haveextramess) {
      for (std::int32_t k = 0; k < mmextramess; ++k) {
        const std::string_view line(l.extramess.data() + static_cast<std::size_t>(k) * llen2, llen2);
        if (!trim_right(line).empty()) kq_output::kq_to_out_1('t', 0, trim_right(line));
      }
    }
    return;
  }
  // Should the stop return, the text is printed cut to the line buffer.
  if (tlen(oldmess) > maxll) fatal("MANREFTT", "E-Old manual reference string too long", errmes);
  assign_text(mess1, old_reference(oldmess, 2));
  kq_output::kq_to_out_1('t', 0, trim_right(field(mess1)));
}

void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll, std::int32_t lhmargin1,
               std::span<char> manrefmess1, std::int32_t& lenmanrefmess1, std::int32_t lhmargin2,
               std::span<char> manrefmess2, std::int32_t& lenmanrefmess2, ErrorText& errmes) {
  assign_text(manrefmess1, "");
  assign_text(manrefmess2, "");
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;
  Lookup l;
  if (look_up(manrefid, l, errmes)) {
    bool writetwolines = false;
    kqfmtmrtts(manrefid, l.secno.view(), l.longtext.view(), kqmanref_writetopicid, reqmaxll, lhmargin1, manrefmess1,
               lenmanrefmess1, lhmargin2, manrefmess2, lenmanrefmess2, writetwolines, errmes);
    return;
  }
  if (lhmargin1 + tlen(oldmess) > defaultmaxll)
    fatal("MANREFR2L", "E-Old manual ref string longer than defaultMaxLL", errmes);
  assign_text(manrefmess1, old_reference(oldmess, lhmargin1));
  lenmanrefmess1 = tlen(field(manrefmess1));
}

}  // namespace kqmanref
