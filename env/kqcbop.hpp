// Basic program options: applying the command-line options, the options menu, one option on or off,
// the option codes and the settling of a selection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error_text.hpp"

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

namespace kqcbop_state {
// Units of the option files, kept between calls (0 when none).
struct OptionUnits {
  std::int32_t sti = 0;
  std::int32_t log = 0;
  std::int32_t sif = 0;
};
OptionUnits& units();
void reset_for_tests();
}  // namespace kqcbop_state
