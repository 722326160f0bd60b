// The complementarity tolerances from the Command file and the run's pass flags.
#include "solver/complementarity/settings.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "solver/complementarity/cp_table.hpp"

namespace {

// The three kinds of tolerance statement, in the order they are taken; flag character 1 is the
// expression tolerance, 2 the variable tolerance, 3 the plain tolerance (which sets both).
struct ToleranceKind {
  std::string_view keyword;
  std::string_view subject;
  std::size_t flag;  // 0-based flag character
};
constexpr std::array<ToleranceKind, 3> kinds{{{"complementarity tolerance =", "tolerance", 2},
                                              {"complementarity expression_tolerance =", "expression_tolerance", 0},
                                              {"complementarity variable_tolerance =", "variable_tolerance", 1}}};

// A setting of this kind is refused once its own flag or one it overlaps is set.
bool conflicts(const ToleranceKind& kind, std::string_view flags) {
  if (kind.flag == 2) return flags != "nnn";
  return flags[kind.flag] != 'n' || flags[2] != 'n';
}

}  // namespace

void xqcpbt(bool iscmdf, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen,
            std::int32_t ncm, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPBT");
  const std::int32_t numcp = vqcomp::numcp;
  if (!iscmdf) {
    for (std::int32_t k = 1; k <= numcp; ++k) {
      vqcomp::cpeactol(k) = vqcomp::dfexptol;
      vqcomp::cpbactol(k) = vqcomp::dfbndtol;
    }
    return;
  }
  auto stop = [&](std::string_view text) {
    errmes = text;
    termination::error_stop("XQCPBT", errmes.view(), termination::user_err_id);
  };
  // Index 0: the statements without a name; k: complementarity k.
  std::vector<std::string> flags(static_cast<std::size_t>(numcp) + 1, "nnn");
  float g = 0.0F, s = 0.0F, r = 0.0F;  // nameless plain, expression and variable tolerances
  FixedText<512> word;
  for (const ToleranceKind& kind : kinds) {
    for (;;) {
      std::int32_t number = 0;
      cmgnck(kind.keyword, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
      if (number == 0) break;
      const std::int32_t start = std::abs(cmst(number));
      std::int32_t nextp = 0;
      // Absolute position of the word just read (nextp is just after it).
      auto word_at = [&] { return start + nextp - static_cast<std::int32_t>(word.len_trim()) - 1; };
      cmgnwc(text_out(word), number, 1, nextp, 3, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      bool isok = false;
      float value = 0.0F;
      kqchtr_whole(word.trimmed(), isok, value, errmes);
      if (!isok) {
        cmsep("sm", mmcm, number, cmst, cmen, mmcmch, word_at(), cmch, errmes);
        kq_output::kq_to_out('t', 0, " Expected real value for complementarity tolerance");
        return stop("E-real value complementarity tolerance not valid");
      }
      cmgnwc(text_out(word), number, nextp, nextp, 0, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      std::int32_t target = 0;
      if (word.trimmed() != ";") {
        for (std::int32_t k = 1; k <= numcp && target == 0; ++k) {
          bool same = false;
          icceq2(vqcomp::cp_name(k), word.view(), same, errmes);
          if (same) target = k;
        }
        if (target == 0) {
          cmsep("sm", mmcm, number, cmst, cmen, mmcmch, word_at(), cmch, errmes);
          kq_output::kq_to_out('t', 0, " Complementarity name \"", word.trimmed(), "\" not in model");
          return stop("E-Complementarity name not found");
        }
      }
      std::string& f = flags[static_cast<std::size_t>(target)];
      if (conflicts(kind, f)) {
        std::string subject(kind.subject);
        if (target > 0) subject += std::string(" for complementarity ") + std::string(trim_right(vqcomp::cp_name(target)));
        cmsep("sm", mmcm, number, cmst, cmen, mmcmch, start, cmch, errmes);
        kq_output::kq_to_out('t', 0, " Complementarity ", subject.substr(0, 50), " has already been set.");
        return stop("E-conflict in setting complementarity tolerance");
      }
      const bool expression = kind.flag != 1;  // the plain tolerance sets both
      const bool variable = kind.flag != 0;
      if (kind.flag == 2) {
        f = "yyy";
      } else {
        f[kind.flag] = 'y';
      }
      if (target > 0) {
        if (expression) vqcomp::cpeactol(target) = value;
        if (variable) vqcomp::cpbactol(target) = value;
      } else {
        if (kind.flag == 2) g = value;
        if (expression) s = value;
        if (variable) r = value;
      }
    }
  }
  const std::string& nameless = flags[0];
  const float u = nameless[2] == 'y' ? g : vqcomp::dfexptol;
  for (std::int32_t k = 1; k <= numcp; ++k) {
    const std::string& f = flags[static_cast<std::size_t>(k)];
    if (f[0] == 'n' && f[2] == 'n') vqcomp::cpeactol(k) = nameless[0] == 'y' ? s : u;
    if (f[1] == 'n' && f[2] == 'n') vqcomp::cpbactol(k) = nameless[1] == 'y' ? r : u;
  }
}

void xqpop(bool& pgdoeq, bool& pgdods, bool& pgdowr, bool& pgdsim, bool& pgdoud, bool& pgdoas, bool pgdocp, bool tneq,
           bool tnds, bool tnwr, bool tnsm, bool tnud, char ceaa, bool& doud, bool& echall, bool& svef, bool tnas,
           std::int32_t numds, std::int32_t numdso, std::int32_t& ndspg, std::int32_t numwr, std::int32_t numwro,
           std::int32_t& nwrpg, std::int32_t numas, std::int32_t numaso, std::int32_t& naspg, std::int32_t numtr,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPOP");
  if (tnds) {
    ndspg = 0;
    pgdods = false;
  } else {
    ndspg = numds - numdso + ndspg;
    pgdods = ndspg > 0;
  }
  if (tnwr) {
    nwrpg = 0;
    pgdowr = false;
  } else {
    nwrpg = numwr - numwro + nwrpg;
    pgdowr = nwrpg > 0 || numtr > 0;
  }
  if (tnas) {
    naspg = 0;
    pgdoas = false;
  } else {
    naspg = numas - numaso + naspg;
    pgdoas = naspg > 0;
  }
  if (!pgdoeq || tneq) {
    pgdoeq = pgdsim = pgdoud = doud = false;
  } else {
    pgdsim = pgdsim && !tnsm;
    if (pgdoud && !tnsm) {
      doud = !tnud;
    } else {
      pgdoud = doud = false;
    }
  }
  echall = pgdsim ? ceaa == 'y' : ceaa != 'n';
  if (pgdoeq && !pgdsim) svef = true;
  if (pgdsim && pgdocp && !doud) {
    kq_output::kq_to_out('t', 0, "\\\\n %% You must do final updates for models containing Complementarity statements.\\\\n   [Remove ",
                         "\"nud = yes ;\"", " from your Command file if it is there.]");
    errmes = "E-Must do final updates when are complementarities";
    termination::error_stop("XQPOP", errmes.view(), termination::user_err_id);
  }
}
