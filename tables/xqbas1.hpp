// Module xqbas1 (with the model tables): the dummy targets and initialisers of the pointer sets,
// the names of the updated-data work files, the Solution file's name and the double-precision coefficient and update switches.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "har/pointer_set.hpp"

namespace xqbas1 {

// The real coefficients also have double-precision copies. Set with the generated store's
// options; false until then.
inline bool usedoublec = false;
// The update arrays of the updated coefficients are held in double precision; set at start-up
// like usedoublec and not changed afterwards.
inline bool usedoubleu = false;

// The Solution file's name as the run settles it (blank until then).
inline FixedText<512> slnfil;

// Dummy targets, extent 1 in every dimension; their values are never used.
inline FArray<float, 1> tempra1(1);
inline FArray<float, 2> tempra2(1, 1);
inline FArray<float, 3> tempra3(1, 1, 1);
inline FArray<float, 4> tempra4(1, 1, 1, 1);
inline FArray<float, 5> tempra5(1, 1, 1, 1, 1);
inline FArray<float, 6> tempra6(1, 1, 1, 1, 1, 1);
inline FArray<float, 7> tempra7(1, 1, 1, 1, 1, 1, 1);
inline FArray<double, 1> tempda1(1);
inline FArray<double, 2> tempda2(1, 1);
inline FArray<double, 3> tempda3(1, 1, 1);
inline FArray<double, 4> tempda4(1, 1, 1, 1);
inline FArray<double, 5> tempda5(1, 1, 1, 1, 1);
inline FArray<double, 6> tempda6(1, 1, 1, 1, 1, 1);
inline FArray<double, 7> tempda7(1, 1, 1, 1, 1, 1, 1);
inline FArray<std::int32_t, 1> tempia1(1);
inline FArray<std::int32_t, 2> tempia2(1, 1);
inline FArray<std::int32_t, 3> tempia3(1, 1, 1);
inline FArray<std::int32_t, 4> tempia4(1, 1, 1, 1);
inline FArray<std::int32_t, 5> tempia5(1, 1, 1, 1, 1);
inline FArray<std::int32_t, 6> tempia6(1, 1, 1, 1, 1, 1);
inline FArray<std::int32_t, 7> tempia7(1, 1, 1, 1, 1, 1, 1);
inline FArray<char, 1> tempca1(1);
inline FArray<char, 2> tempca2(1, 1);
inline FArray<char, 3> tempca3(1, 1, 1);
inline FArray<char, 4> tempca4(1, 1, 1, 1);
inline FArray<char, 5> tempca5(1, 1, 1, 1, 1);
inline FArray<char, 6> tempca6(1, 1, 1, 1, 1, 1);
inline FArray<char, 7> tempca7(1, 1, 1, 1, 1, 1, 1);

// Point members 1..7 of a numeric set at the dummies of their rank (members 8..15 unchanged),
// and the character set's vector at tempca1.
void xqinitspv3(tpcsvcrpointers& cvrp, ErrorText& errmes);
void xqinitdpv3(tpcsvcdpointers& cvdp, ErrorText& errmes);
void xqinitipv3(tpcsvcipointers& cvip, ErrorText& errmes);
void xqinitcp(tpcscpointers& cscp, ErrorText& errmes);

// The updated-data work file of multi-step calculation KMSTSL (1..3: ROOT-KSINT-KMSTSL.uc5 to
// .uc7) or of the extrapolated data (4: ROOT-KSINT.uc8) in subinterval KSINT; ROOT is the
// Command-file name without its suffix. Every digit of KSINT is written. FILENAME is filled with
// blanks. Another KMSTSL stops with "E-Unexpected KMSTSL".
void getucxfilename(std::int32_t kmstsl, std::int32_t ksint, std::span<char> filename, ErrorText& errmes);
// Whether the name, however spelt or through a link, reaches one of those files, of any calculation
// and subinterval.
bool names_ucx_file(std::string_view name);
// Whether the name, however spelt or through a link, reaches a work file a simulating run makes only
// as it computes: the CND work file, or an updated-data work file of any calculation and subinterval.
bool names_simulation_work_file(std::string_view name);

}  // namespace xqbas1
