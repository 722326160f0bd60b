// Post-simulation section marks and the set, coefficient and variable look-ups of the parsers.
#include "runtime/extra/postsim.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "tables/hooks.hpp"

// Switches the post-simulation default and looks up names for the statement parsers. jqsps reads
// its statement token by token and leaves at the first one that does not fit; dfpostsim changes
// before the closing ")" and ";" are read, so a later refusal does not undo it. jqsmst and jqsmcv
// search the name tables through gicfd, and jqsmst also reports errors and can record the result.
void jqsps(bool& eof, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSPS");
  eof = false;
  Token tk;
  jqsnt2(false, tk, sc, errmes);
  if (!tk.is_op("(")) return refuse_token(tk, " Expected '('.", eof, sc, errmes);
  jqsnt2(false, tk, sc, errmes);
  if (tk.is_word("BEGIN")) {
    jqsdec::dfpostsim = "y";
  } else if (tk.is_word("END")) {
    jqsdec::dfpostsim = "n";
  } else {
    return refuse_token(tk, " Expected \"BEGIN\" or \"END\".", eof, sc, errmes);
  }
  jqsnt2(false, tk, sc, errmes);
  if (!tk.is_op(")")) return refuse_token(tk, " Expected ')'.", eof, sc, errmes);
  jqsnt2(false, tk, sc, errmes);
  if (!tk.is_op(";")) return refuse_token(tk, " Expected ';'.", eof, sc, errmes);
}

void jqsmst(std::string_view token, std::int32_t sttok, std::int32_t mmnst, std::int32_t numst, TextArrayView stnam,
            bool adinsk, std::int32_t tpinsk, FArrayView<std::int32_t, 1> stnisk, std::string_view currentpostsim,
            std::int32_t& setno, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMST");
  bool found = false;
  setno = 0;
  gicfd(trim_right(token), mmnst, stnam, 1, numst, found, setno, errmes);
  if (found) {
    const std::string_view flag = trim_right(currentpostsim);
    // "n" brings the check on the set, "y" admits any set, and any other value is a program error
    // that returns before the index stack is written.
    if (flag == "n") {
      FixedText<1> psimch;
      tables_hooks::jqsstp(setno, text_out(psimch), errmes);
      // The error does not clear setno, so the caller still receives the set's number.
      if (psimch == "y")
        semantic_error(sttok,
                       cat_text(" This set \"", trim_right(stnam(setno)),
                                "\" is a Postsim one, so is  only allowed in Postsim statements."),
                       sc, errmes);
    } else if (flag != "y") {
      errmes = cat_text("E-Unexpected value of CurrentPostsim:", currentpostsim);
      termination::error_stop("JQSMST", errmes.view(), termination::prog_err_id);
      return;
    }
  } else {
    setno = 0;
    semantic_error(sttok, " Unknown set.", sc, errmes);
  }
  // An unknown set goes on the stack as -1, while setno itself is 0.
  if (adinsk) stnisk(tpinsk) = setno > 0 ? setno : -1;
}

void jqsmcv(std::string_view name, bool& found, char& which, std::int32_t& pos, std::int32_t mmncs,
            std::int32_t numcs, TextArrayView csnam, std::int32_t mmnvc, std::int32_t numvc, TextArrayView vcnam,
            std::span<char> postsimch, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSMCV");
  const std::string_view n = trim_right(name);
  assign_text(postsimch, "");
  which = ' ';
  // Coefficients are searched first, so a name present in both tables is taken as a coefficient.
  gicfd(n, mmncs, csnam, 1, numcs, found, pos, errmes);
  if (found) {
    which = 'c';
    tables_hooks::jqscsp(pos, postsimch, errmes);
    return;
  }
  // Reuses found and pos, so both describe the variable search from here on; postsimch stays
  // blank.
  gicfd(n, mmnvc, vcnam, 1, numvc, found, pos, errmes);
  if (found) {
    which = 'v';
  } else {
    // Gives callers a definite 0 when neither search succeeded; which is still blank then.
    pos = 0;
  }
}
