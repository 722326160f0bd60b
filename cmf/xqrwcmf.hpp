// The Command file read into the line store with the command-line parameters <p0> .. <p9> put in
// (xqrwcmf), optionally written as a new Command file that the run then uses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"

// The Command-file settings of the command line and the new Command file written from them.
namespace xqbas1 {
inline std::array<FixedText<512>, 10> cmfparam;  // value of -pN=value, N = 0 .. 9
inline std::array<std::int32_t, 10> lencmfparam{};
inline std::array<bool, 10> cmfparamset{};
inline bool newcmfsetcommandline = false;         // -newcmf=name was given
inline FixedText<512> newcmfnamecommandline;      // that name
inline bool newcmffilewritten = false;            // a new Command file was written
inline FixedText<512> origcmfname;                // the Command-file name first given
// The Command file as it was when the run opened it to read its statements (none when the run goes
// on from a new Command file it wrote itself).
inline std::optional<fio::FileStamp> cmfreadstamp;
// Puts every setting above back to its start value (tests only).
void reset_cmf_settings_for_tests();
}  // namespace xqbas1

// Reads thiscmfname into kqcm::cmflines with the parameters put in; with -newcmf= also writes the
// result to the new Command file, whose name goes to newcmfname (blank when none is written).
void xqrwcmf(std::string_view thiscmfname, std::span<char> newcmfname, ErrorText& errmes);
// Whether the file open on unit is the Command file the run read, unchanged since (the same file,
// size and time of its last change); true when the run keeps no record of it.
bool command_file_as_read(std::int32_t unit);
