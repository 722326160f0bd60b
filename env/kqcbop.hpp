// Basic program options: applying the command-line options, the options menu, one option on or off,
// the option codes, the settling of a selection, the option table and the debug switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/run/xqdebg.hpp"
#include "base/core/farray.hpp"

// Working state of one option selection.
struct BasicOptionState {
  bool tbat = false;    // batch running chosen
  bool tbpr = false;    // brief prompts chosen
  char tsti = 'n';      // STI letter: "n", "u" or "a"
  bool tsif = false;    // inputs are being stored
  bool tlog = false;    // a LOG file has been opened
  bool tlogop = true;   // the temporary LOG of start-up is still open
  bool trpt = false;    // a report file has been opened
  bool kptlog = false;  // keep the temporary LOG (KLG)
  ErrorText mes;        // what the last option did
};

// docommandline: take the command-line options into account; jstcml: apply only those, no menu.
void kqcbop(std::string_view prognv, bool docommandline, bool jstcml, ErrorText& errmes);
// Turns option curopt on (onoff "+") or off ("-").
void kqpbop(char onoff, std::string_view curopt, BasicOptionState& st, std::string_view prognv, ErrorText& errmes);
// True when curopt is one of the sixteen basic option codes.
void kqbop(std::string_view curopt, bool& isbop, ErrorText& errmes);
// Applies batch running and brief prompts (and clears the debug switches when initialisedebg).
void kqsbop2(bool tbat, bool tbpr, bool initialisedebg, ErrorText& errmes);
void kqsbop(bool tbat, bool tbpr, ErrorText& errmes);
// part "top": the table of options with "-->" before those in effect; "bot": how to select.
void kqdbop(std::string_view prname,
            std::string_view part,
            bool tbat,
            bool tbpr,
            char tsti,
            bool tsif,
            bool tlog,
            ErrorText& errmes);
// Reads the numbers of the debug switches to set to 1 (all mmdeb are set to 0 first).
void kqdbsl(std::int32_t mmdeb, FArrayView<std::int32_t, 1> debug, ErrorText& errmes);  // debug: size mmdeb

// The menu: shows the table titled prname, then reads selections (codes, "-code", "?code", "/")
// and applies them to st until an empty line.
void kqcbop_menu(std::string_view prname, std::string_view prognv, BasicOptionState& st, ErrorText& errmes);

namespace kqcbop_state {
// Units of the option files, kept between calls (0 when none).
struct OptionUnits {
  std::int32_t sti = 0;
  std::int32_t log = 0;
  std::int32_t sif = 0;
};
OptionUnits& units();
// Forgets the units and clears the debug switches (tests only).
void reset_for_tests();
}  // namespace kqcbop_state
