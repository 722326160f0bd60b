// State of higher modules that the run-time base reads: the servant flags (mslave), the unit of the
// statement text being parsed (jqunits) and the model-table array that receives the random seed
// (jqxqcom1). The owning folders reopen these namespaces for the rest of their modules.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/fixed_text.hpp"

// Servant state and the servant's master-stop file.
namespace mslave {
inline bool isslave = false;
inline FixedText<512> thisslavefinishedfile;
// In a servant: the token its master gave this start (written into every file it hands back).
inline FixedText<32> thisslavetoken;
}  // namespace mslave


// Units of the statement reader: the statement-information file (0 when none), the set-element
// record file and the token-record work file (0: token records stay in memory).
namespace jqunits {
inline std::int32_t infun = 0;
inline std::int32_t eltun = 0;
inline std::int32_t recun = 0;
}  // namespace jqunits

// Model-table array that receives the run-time random seed.
namespace jqxqcom1 {
inline std::vector<std::int32_t> origseedvalues;
}  // namespace jqxqcom1
