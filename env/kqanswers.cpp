// Reading numbers, lists and answers: the list reader, its wrappers, integers within bounds, choices.
#include "env/kqanswers.hpp"

#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"

namespace {

// The ten columns past the usable part are there only to detect overflow: text in columns 501 to
// 510 makes kqinrdia refuse the line instead of reading a list that was cut short.
constexpr std::int32_t work_length = 510;  // the working line
constexpr std::int32_t usable = 500;       // characters of it that may be used

// The text goes into errmes before the stop, so both the stop and the caller see it. error_stop
// can return, which is why the checks in kqinrdia return straight after calling this.
void program_stop(std::string_view caller, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), termination::prog_err_id);
}

// A number with "," between groups of three digits.
std::string with_commas(std::int64_t value) {
  FixedText<40> t;
  std::int32_t length = 0;
  ErrorText e;
  // Negative values skip the grouping and come out as plain digits.
  if (value < 0) return decimal_text(value);
  kqpi8tc(value, true, std::span<char>(t.data(), t.size()), length, e);
  // At least one character is taken, so a length of 0 from the conversion still gives a valid
  // range for sub.
  return std::string(t.sub(1, static_cast<std::size_t>(std::max(length, 1))));
}

// True when a bad answer may be asked for again; false means that bad input has to end the run.
bool rec_on(ErrorText& errmes) {
  bool isrec = false;
  kqrec(isrec, errmes);
  return isrec;
}

// The one array in use, written at 1-based position k.
struct Target {
  FArrayView<float, 1> single;
  FArrayView<double, 1> dbl;
  FArrayView<std::int32_t, 1> ints;
  // Selects the one view that may be touched. The wrappers pass empty views for the other two, so
  // nothing may index them.
  char kind = 's';  // 's' single, 'd' double, 'i' integer

  // The caller passes all three forms of the value and only the one matching kind is written.
  // There is no check of k here: kqinrdia has already compared the last position with the
  // dimension.
  void store(std::int64_t k, float sv, double dv, std::int32_t iv) const {
    if (kind == 's') single(k) = sv;
    if (kind == 'd') dbl(k) = dv;
    if (kind == 'i') ints(k) = iv;
  }
  std::string_view expecting() const {
    if (kind == 's') return "Expecting one or more single precision real numbers.";
    if (kind == 'd') return "Expecting one or more double precision real numbers.";
    return "Expecting one or more integers.";
  }
};

// The line (or, from a long file line, only the word) with a "?" under the error position.
void show_error(bool fileread, std::string_view line, std::int32_t wstart, std::int32_t wend, std::int32_t errpos,
                std::string_view message) {
  // Positions are 1-based columns of the line, and wend is the last column of the word, not one
  // past it.
  const std::string_view shown = trim_right(line);
  // A terminal line is shown whole whatever its length, since the user typed it; only file lines
  // are shortened to the word.
  if (fileread && (errpos > 78 || shown.size() > 79)) {
    const std::string_view word = line.substr(static_cast<std::size_t>(wstart - 1),
                                              static_cast<std::size_t>(wend - wstart + 1));
    kq_output::kq_to_out('t', 0, "\\\\n ", word);
    // In this short form the mark goes under the last character of the word, whatever errpos says.
    kq_output::kq_to_out('t', 0, " ", std::string(word.size() - 1, ' '), "?");
  } else {
    std::string marker;
    // Puts errpos - 1 fillers before the "?", so errpos 4 gives three. Tabs are copied as tabs,
    // because a blank in their place would shift the mark away from the character it points at.
    for (std::int32_t i = 1; i < errpos; ++i) {
      const char c = static_cast<std::size_t>(i) <= line.size() ? line[static_cast<std::size_t>(i - 1)] : ' ';
      marker.push_back(c == '\t' ? '\t' : ' ');
    }
    marker.push_back('?');
    kq_output::kq_to_out('t', 0, "\\\\n ", shown);
    kq_output::kq_to_out('t', 0, " ", marker);
  }
  kq_output::kq_to_out('t', 0, " ", message);
}

}  // namespace

void kqinrdia(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
              FArrayView<float, 1> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              FArrayView<double, 1> doublearray, bool useintarray, std::int64_t dimintarray,
              FArrayView<std::int32_t, 1> intarray, std::int64_t st, std::int64_t number, std::int64_t jump,
              bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINRDIA");
  // Cleared first so that every early return below reports failure.
  doneok = false;
  // Exactly one array must be chosen; none or two would leave the choice of target undefined.
  if (static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) + static_cast<int>(useintarray) != 1) {
    program_stop("KQINRDIA", "E-Problem with logicals", errmes);
    return;
  }
  const std::string_view sty = style.substr(0, std::min<std::size_t>(2, style.size()));
  if (sty != "kq" && sty != "ft") {
    program_stop("KQINRDIA", "E-Unexpected STYLE", errmes);
    return;
  }
  // The list-directed read needs a real unit, and 0 stands for the user's answers.
  if (sty == "ft" && readun == 0) {
    program_stop("KQINRDIA", "E-Bad terminal STYLE", errmes);
    return;
  }
  // A number of 0 is allowed and succeeds without reading anything.
  if (st < 1 || number < 0 || jump < 1) {
    program_stop("KQINRDIA", "E-ST/NUMBER/JUMP problem", errmes);
    return;
  }
  Target target{singlearray, doublearray, intarray, usesinglearray ? 's' : (usedoublearray ? 'd' : 'i')};
  {
    const std::int64_t dim = target.kind == 's' ? dimsinglearray : (target.kind == 'd' ? dimdoublearray : dimintarray);
    const std::string_view name =
        target.kind == 's' ? "DimSingleArray" : (target.kind == 'd' ? "DimDoubleArray" : "DimIntArray");
    // The last position written is st + (number - 1) * jump. With st 2, number 3 and jump 4 the
    // values go to 2, 6 and 10, so the dimension must be at least 10. This one test covers every
    // store below.
    if (dim < st + (number - 1) * jump) {
      kq_output::kq_to_out('t', 0, "ST=", decimal_text(st), ", NUMBER=", decimal_text(number));
      kq_output::kq_to_out('t', 0, name, "=", decimal_text(dim), ", JUMP=", decimal_text(jump));
      program_stop("KQINRDIA", cat_text("E-", name, " problem"), errmes);
      return;
    }
  }
  const bool isrec = rec_on(errmes);
  const bool fileread = readun != 0;

  if (sty == "ft") {
    // The items point at the array elements themselves, so the read fills the array directly and a
    // failed read may leave part of it changed.
    std::vector<fio::InItem> items;
    for (std::int64_t k = 0; k < number; ++k) {
      const std::int64_t pos = st + k * jump;
      if (target.kind == 's') items.emplace_back(&singlearray(pos));
      if (target.kind == 'd') items.emplace_back(&doublearray(pos));
      if (target.kind == 'i') items.emplace_back(&intarray(pos));
    }
    const int ios = items.empty() ? 0 : fio::read_list(readun, items);
    if (ios == fio::iostat_end) {
      // End of file and a read error give a message and leave doneok false, but do not stop the
      // run; the caller has to test doneok.
      kq_output::kq_to_out_1('t', 0, "\\\\n  End of file reached unexpectedly while reading data from a text file.");
      return;
    }
    if (ios != 0) {
      kq_output::kq_to_out_1('t', 0, "\\\\n  There was an error reading data from a text file.");
      return;
    }
    doneok = true;
    return;
  }

  // A retry starts again from the first value, because counter goes back to 0. Values stored by
  // the failed attempt stay in the array until they are overwritten.
  for (;;) {  // one attempt at the whole list
    std::int64_t counter = 0;
    bool failed = false;
    while (!failed) {
      // Tested before each line is read, so a list may spread over several lines and no line is
      // read once it is complete. Equality is enough, since a count above number sets failed in
      // the same pass.
      if (counter == number) {
        doneok = true;
        return;
      }
      FixedText<work_length> line;
      kqinc2(readun, std::span<char>(line.data(), line.size()), doneok, errmes);
      if (!doneok) return;
      // The reader's true meant only that a line was obtained. Without this reset, a bad list
      // would return to the caller as a success.
      doneok = false;
      if (!trim_right(line.sub(usable + 1, work_length)).empty()) {
        if (fileread) kq_output::kq_to_out_1('t', 0, "\\\\n (Reading real data from a text file.)");
        kq_output::kq_to_out('t', 0, " %% Line is too long. Line length should not exceed ", decimal_text(usable), ".");
        kq_output::kq_to_out('t', 0, " Positions 1 to 70 in this line are \\\\n '", trim_right(line.sub(1, 70)), "'");
        kq_output::kq_to_out('t', 0, " Positions ", decimal_text(460), " to ", decimal_text(work_length),
                             " in this line are \\\\n '", trim_right(line.sub(460, work_length)), "'");
        failed = true;
        break;
      }
      // The last word taken is remembered so that the message about too many numbers can point at
      // it after the scan has ended.
      std::int32_t pos = 1, wstart = 0, wend = 0, laststart = 1, lastend = 1;
      for (;;) {
        bool found = false;
        kqgnw2(line.view(), pos, true, ",", found, wstart, wend, errmes);
        if (!found) break;
        pos = wend + 1;
        const std::string_view word = line.sub(static_cast<std::size_t>(wstart), static_cast<std::size_t>(wend));
        // A word that is just a comma separates values and counts as none itself.
        if (word == ",") continue;
        laststart = wstart;
        lastend = wend;
        bool isok = false;
        std::int64_t repeat = 1;
        float sv = 0;
        double dv = 0;
        std::int32_t iv = 0, errpos = 0;
        FixedText<80> mes;
        // Neither flag set means double precision. A word such as 4*0 gives repeat 4 and the value
        // 0.
        kqctmrdi(word, target.kind == 's', target.kind == 'i', isok, repeat, sv, dv, iv,
                 std::span<char>(mes.data(), mes.size()), errpos, errmes);
        if (!isok) {
          // errpos counts within the word, so it is shifted to a column of the line: a word
          // starting at column 7 with its error at 3 is marked at column 9.
          show_error(fileread, line.view(), wstart, wend, wstart + errpos - 1, target.expecting());
          failed = true;
          break;
        }
        // A repeat count beyond the values still wanted is refused below (and never overflows the count).
        if (repeat > number - counter) {
          // With number 5, counter 3 and the word 4*0, only 2 values are wanted, so counter
          // becomes 7 and nothing of this word is stored. Comparing by subtraction and capping the
          // sum keep a huge repeat from overflowing.
          counter = repeat > std::numeric_limits<std::int64_t>::max() - counter ? std::numeric_limits<std::int64_t>::max()
                                                                               : counter + repeat;
          // Leaves failed false on purpose, so the test after the scan writes the message. The
          // rest of the line is not counted, hence "at least" in that text.
          break;
        }
        // With st 1, jump 2, counter 1 and repeat 2, positions 3 and 5 are filled. The scan goes
        // on after the list is full, so surplus numbers on the same line are still noticed.
        for (std::int64_t k = 0; k < repeat; ++k) target.store(st + (counter + k) * jump, sv, dv, iv);
        counter += repeat;
      }
      if (!failed && counter > number) {
        show_error(fileread, line.view(), laststart, lastend, lastend,
                   cat_text("Expecting ", with_commas(number), " numbers but found (at least) ",
                            with_commas(counter), "."));
        failed = true;
      }
    }
    // The common ending of a bad list.
    if (!isrec) {
      termination::error_stop("KQINRDIA", errmes.view(), termination::inp_non_recov_err_id);
      return;
    }
    // A file cannot be asked for a better line, so the caller gets doneok false after the message.
    if (fileread) return;
    if (number == 1) {
      kq_output::kq_to_out_1('t', 0, "\\\\n Please input the number again.");
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n Please input the ", decimal_text(number), " numbers again.");
    }
  }
}

void kqinrda(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
             FArrayView<float, 1> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
             FArrayView<double, 1> doublearray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
             ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINRDA");
  kqinrdia(readun, style, usesinglearray, dimsinglearray, singlearray, usedoublearray, dimdoublearray, doublearray,
           false, 0, {}, st, number, jump, doneok, errmes);
  // Looks only at errmes. A failed file read can come back with doneok false and no stop, so that
  // flag stays the caller's to check.
  if (is_error(errmes)) termination::error_stop("KQINRDA", errmes.view(), termination::user_err_id);
}

void kqinra(std::int32_t readun, std::string_view style, std::int32_t dim, FArrayView<float, 1> arr, std::int32_t st,
            std::int32_t number, std::int32_t jump, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINRA");
  kqinrda(readun, style, true, dim, arr, false, 0, {}, st, number, jump, doneok, errmes);
}

void kqinrl(float& real0, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINRL");
  bool doneok = false;
  // The variable is viewed as an array with bounds 1 to 1, so the list reader writes straight into
  // it.
  kqinra(0, "kq", 1, FArrayView<float, 1>(&real0, {FBounds{1, 1}}), 1, 1, 1, doneok, errmes);
  if (!doneok) program_stop("KQINRL", "E-DONEOK error", errmes);
}

void kqini3(std::int32_t readun, std::string_view style, std::int64_t dim, FArrayView<std::int32_t, 1> arr,
            std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINI3");
  // Unlike kqini2, this leaves an error in errmes for its caller and does not stop the run.
  kqinrdia(readun, style, false, 0, {}, false, 0, {}, true, dim, arr, st, number, jump, doneok, errmes);
}

void kqini2(std::int32_t readun, std::string_view style, std::int32_t dim, FArrayView<std::int32_t, 1> arr,
            std::int32_t st, std::int32_t number, std::int32_t jump, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINI2");
  // The 4-byte counts widen to 8 bytes here, so the reader's position arithmetic cannot overflow
  // for them.
  kqini3(readun, style, dim, arr, st, number, jump, doneok, errmes);
  if (is_error(errmes)) termination::error_stop("KQINI2", errmes.view(), termination::user_err_id);
}

void kqinia(std::int32_t dim, FArrayView<std::int32_t, 1> arr, std::int32_t st, std::int32_t number, std::int32_t jump,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINIA");
  bool doneok = false;
  kqini2(0, "kq", dim, arr, st, number, jump, doneok, errmes);
  // Input comes from the user here and there is no doneok to hand back, so a missing list becomes
  // a program error.
  if (!doneok) program_stop("KQINIA", "E-DONEOK problem", errmes);
}

void kqinnt(std::int32_t& value, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINNT");
  kqinia(1, FArrayView<std::int32_t, 1>(&value, {FBounds{1, 1}}), 1, 1, 1, errmes);
}

void kqinim(std::int32_t& value, std::int32_t minval, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINIM");
  // Two checks are layered: kqinnt deals with text that is not an integer, and this loop with an
  // integer that is too small.
  for (;;) {
    kqinnt(value, errmes);
    if (value >= minval) return;
    kq_output::kq_to_out('t', 0, "\\\\n Your response must be greater than or equal to ", decimal_text(minval), ".");
    if (!rec_on(errmes)) {
      termination::error_stop("KQINIM", errmes.view(), termination::inp_non_recov_err_id);
      return;
    }
    kq_output::kq_to_out_1('t', 0, " Please enter your response again.");
  }
}

void kqbet(std::int32_t low, std::int32_t high, std::int32_t& value, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBET");
  // Were low above high, no integer could pass the test in the loop and the question would repeat
  // forever, so an error set here ends the routine before anything is read.
  tstlei(low, high, "E 1 110", errmes);
  if (is_error(errmes)) {
    termination::error_stop("KQBET", errmes.view(), termination::user_err_id);
    return;
  }
  for (;;) {
    kqinnt(value, errmes);
    // Both bounds are accepted: with low 1 and high 5, the answers 1 and 5 pass, while 7 gets the
    // "larger than expected" message.
    if (value >= low && value <= high) return;
    if (value < low) {
      kq_output::kq_to_out('t', 0, "\\\\n Your input ", decimal_text(value), " is lower than expected.\\\\n  It must be at least ",
                           decimal_text(low), ".");
    } else {
      kq_output::kq_to_out('t', 0, "\\\\n Your input ", decimal_text(value),
                           " is larger than expected.\\\\n  It must not be more than ", decimal_text(high), ".");
    }
    if (!rec_on(errmes)) {
      errmes = "E-INVALID INPUT IN NON-RECOVERY MODE";
      termination::error_stop("KQBET", errmes.view(), termination::user_err_id);
      return;
    }
    kq_output::kq_to_out('t', 0, "\\\\n Please input the integer again.\\\\n  (It must be between ", decimal_text(low),
                         " and ", decimal_text(high), ".)");
  }
}

void ansck(std::span<char> choice, std::string_view chlist, ErrorText& errmes) {
  kq_callinfo::Frame frame("ANSCK");
  tsteqi(1, static_cast<std::int32_t>(choice.size()), "E 1 130", errmes);
  // Tested again here because the code below reads and writes choice[0] and needs the size to be 1
  // even if the check above returns.
  if (choice.size() != 1) return;
  for (;;) {
    kqincs(choice, errmes);
    // The character is tried as typed first, so a list holding both cases of a letter keeps the
    // user's case. A blank in chlist makes a blank answer valid, which callers use for a default.
    if (chlist.find(choice[0]) != std::string_view::npos) return;
    char other = ' ';
    chcs1(choice[0], other, errmes);
    if (chlist.find(other) != std::string_view::npos) {
      // The listed form is returned, so callers compare with one case only: "L" typed against the
      // list "bl " comes back as "l".
      choice[0] = other;
      return;
    }
    kq_output::kq_to_out('t', 0, " Your choice '", trim_right(std::string_view(choice.data(), 1)),
                         "' is not one of those expected.");
    // Longer lists are not printed; the user then sees only that the choice was not expected.
    if (chlist.size() <= 20) {
      kq_output::kq_to_out_1('t', 0, " Your choice must be one of the following:");
      std::string letters;
      for (const char c : chlist) letters.append({' ', ' ', c});
      kq_output::kq_to_out('t', 0, letters);
    }
    if (!rec_on(errmes)) {
      errmes = "E-Unexpected choice in batch";
      termination::error_stop("ANSCK", errmes.view(), termination::user_err_id);
      return;
    }
    kq_output::kq_to_out_1('t', 0, "Please enter your choice again.");
  }
}

// The span covers exactly one character, which meets the size check of the other form.
void ansck(char& choice, std::string_view chlist, ErrorText& errmes) { ansck(std::span<char>(&choice, 1), chlist, errmes); }
