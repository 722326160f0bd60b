// The accuracy limits of the command line and the run's too-low-accuracy flag: set by the main
// program, read by the accuracy summaries.
#pragma once

#include <cstdint>

namespace xqbas1 {
inline bool minvfacesetcommandline = false, mindfacesetcommandline = false, minoallvfacesetcommandline = false,
            minoalldfacesetcommandline = false;
inline std::int32_t minvfaceintcommandline = 0, mindfaceintcommandline = 0, minoallvfaceintcommandline = 0,
                    minoalldfaceintcommandline = 0;
}  // namespace xqbas1
namespace xqlowacc {
// The run goes on to its end although its accuracy was too low, and must then end with an error.
inline bool programaccuracytoolow = false;
}  // namespace xqlowacc
