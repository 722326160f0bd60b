// Help on the basic options: the dialogue, the help texts, the block header and the pause.
#include "env/kqhop.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_words.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/shared_routines.hpp"
#include "env/kqcbop.hpp"
#include "base/run/kqinc2.hpp"

namespace {

// One help block: its code, title, manual reference (none when empty) and text.
struct HelpBlock {
  std::string_view code;
  std::string_view title;
  std::string_view reference;
  std::string_view topic;
  std::vector<std::string_view> text;
};

const std::vector<HelpBlock>& help_table() {
  static const std::vector<HelpBlock> table = {
      {"bat",
       "Run in batch",
       "[See Section 5.3 of KQD-1]",
       "kqd1.5.3",
       {"Choose BAT when corrections to invalid input are not possible,",
        "for example when the inputs come from a file.",
        "On invalid input the program then gives an error message and stops",
        "instead of asking for the input again.",
        "If you select option STI, SIF or ASI then BAT is selected as well."}},
      {"bpr",
       "Brief Prompts",
       "[See Section 5.4 in KQD-1]",
       "kqd1.5.4",
       {"The screen output is reduced in some places, for example in the",
        "prompts where sets of variables are chosen.",
        "This is for users who are familiar with the program and do not",
        "need the full prompts."}},
      {"log",
       "Output to a log file",
       "[See section 5.3.3 of KQD-1.]",
       "kqd1.5.3.3",
       {"You will be asked for the name of the LOG file.",
        "All output to the screen is recorded in the LOG file.",
        "When you run interactively, output goes both to the LOG file and",
        "to the screen. When the inputs come from a Stored-input file, you",
        "can choose whether the screen receives the output as well."}},
      {"sti",
       "Take inputs from a Stored-input file",
       "[See section 5.3 of KQD-1.]",
       "kqd1.5.3",
       {"All inputs are taken from a text file which holds the responses",
        "in the order and form in which you would type them.",
        "The program runs to completion and only then returns control to",
        "the terminal."}},
      {"sif",
       "Store inputs on a file",
       " [See section 5.3 of KQD-1.]",
       "kqd1.5.3",
       {"All your inputs at the terminal are stored on a newly created",
        "Stored-input file whose name you will be asked for.",
        "You can rerun the program with option STI and this file.",
        "The file may be edited. Comments starting with \"!\" after the",
        "responses help to show what each response is for."}},
      {"asi",
       "Add to a Stored-Input file",
       "[See section 5.3 of KQD-1.]",
       "kqd1.5.3",
       {"Inputs are taken from an incomplete Stored-input file.",
        "When its end is reached, control passes to you, and your",
        "responses are added to the end of the file to make it complete."}},
      {"whs",
       "Write Header arrays in Sparse format",
       "",
       "",
       {"Header arrays may be written in sparse form, which takes less",
        "room. Older programs of the package cannot read such arrays.",
        "Select -WHS to prevent it."}},
      {"sh2",
       "Set when to write Version 2 header arrays",
       "",
       "",
       {"You will be asked when version-2 header arrays may be written.",
        "Some programs of the package cannot read them, so take care."}},
      {"rh2",
       "Report when this program writes Version 2 header arrays",
       "",
       "",
       {"Tells you when this program will write version-2 header arrays."}},
  };
  return table;
}

void end_of_help() { kq_output::kq_to_out_1('t', 0, "\\\\n End of help - Returned to main menu\\\\n"); }

// Builds the block (header, text indented by ten blanks, manual reference) and writes it.
void write_block(const HelpBlock& b, ErrorText& errmes) {
  std::vector<HelpLine> m(static_cast<std::size_t>(help_lines));
  FixedText<3> upper(b.code);
  jqtrcs(std::span<char>(upper.data(), upper.size()), "UPPER", errmes);
  kqbhm(upper.view(), b.title, help_width, std::span<HelpLine>(m), errmes);
  std::size_t n = 3;
  for (const auto line : b.text) m[n++] = cat_text(std::string(10, ' '), line);
  if (!b.reference.empty()) {
    std::int32_t len1 = 0, len2 = 0;
    base_hooks::manrefr2l(b.topic, b.reference, 67, 11, std::span<char>(m[n].data(), m[n].size()), len1, 12,
                        std::span<char>(m[n + 1].data(), m[n + 1].size()), len2, errmes);
    n += 2;
  }
  kqtoac('t', 0, static_cast<std::int32_t>(m.size()), TextArrayView(std::span<const HelpLine>(m)), 1,
         static_cast<std::int32_t>(n), errmes);
}

}  // namespace

void kqbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<HelpLine> m,
           ErrorText&) {
  kq_callinfo::Frame frame("KQBHM");
  const auto width = static_cast<std::size_t>(std::min<std::int32_t>(lmes, help_width));
  m[0] = "";
  std::string rule(width, '=');
  rule[0] = ' ';
  const std::string_view code = trim_right(option), title = trim_right(messge);
  const std::string over = cat_text(" ", code, "  ", title, " ");
  const std::size_t from = static_cast<std::int32_t>(code.size() + title.size()) < lmes - 19 ? 16 : 6;
  for (std::size_t k = 0; k < over.size() && from - 1 + k < width; ++k) rule[from - 1 + k] = over[k];
  m[1] = rule;
  m[2] = "";
}

void kqbbm(bool& done, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBBM");
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out('t', 0, " ", std::string(77, '='));
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out_1('t', 0, " Enter <Carriage Return> to continue HELP information, or");
  kq_output::kq_to_out_1('t', 0, " any other key to stop HELP information.");
  char answer = ' ';
  kqincs(std::span<char>(&answer, 1), errmes);
  done = answer != ' ';
}

void kqbhop(std::string_view option, bool all, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQBHOP");
  const std::string_view wanted = trim_right(option);
  for (const HelpBlock& b : help_table()) {
    if (!all && wanted != b.code) continue;
    write_block(b, errmes);
    if (!all || b.code == "asi") {
      if (!all) break;
      continue;
    }
    bool done = false;
    kqbbm(done, errmes);
    if (done) break;
  }
  end_of_help();
}

void kqibop(std::string_view lineop, std::int32_t lop, std::span<char> option, bool& isbop, bool& all,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQIBOP");
  FixedText<70> line(lineop);
  std::int32_t tstart = 0, tend = 0;
  for (;;) {
    bool found = false;
    kqgnwl(line.view(), 1, found, tstart, tend, errmes);
    if (found) break;
    kq_output::kq_to_out_1('t', 0, "Please enter help option");
    kqincs(std::span<char>(line.data(), line.size()), errmes);
  }
  const std::string_view word = line.sub(static_cast<std::size_t>(tstart), static_cast<std::size_t>(tend));
  all = word == "?";
  assign_text(option, all ? std::string_view() : word.substr(0, std::min<std::size_t>(word.size(), static_cast<std::size_t>(lop))));
  kqbop(std::string_view(option.data(), option.size()), isbop, errmes);
}

void kqhop(std::string_view lineop, std::int32_t lop, std::span<char> option, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQHOP");
  bool isbop = false, all = false;
  kqibop(lineop, lop, option, isbop, all, errmes);
  if (all || isbop) {
    kqbhop(std::string_view(option.data(), option.size()), all, errmes);
  } else {
    kq_output::kq_to_out('t', 0, " Either '", trim_right(std::string_view(option.data(), option.size())),
                         "' is not an option or no help is available yet.");
  }
}
