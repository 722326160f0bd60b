// Every call of the run-time services into a higher folder goes through one of these hooks: a
// function pointer whose default (runtime/hooks.cpp) is what the run does while the owning folder
// has nothing to do; the owner sets it in its install(). Callers in runtime/ call runtime_hooks::name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "har/pointer_set.hpp"

namespace runtime_hooks {

// ---- generated model store (model/store) ----
// Allocates and initialises coefficient csno when it is not allocated. Default: only marks it
// allocated (jqxqcom1::csisallocated).
using coef_fn = void (*)(std::int32_t csno, ErrorText& errmes);
void default_xqal1c(std::int32_t csno, ErrorText& errmes);
inline coef_fn xqal1c = &default_xqal1c;
// With doalloc false re-initialises coefficient csno, which must be allocated ("E-Expect CSNO to be
// allocated"); with doalloc true as xqal1c. Default: the allocation mark only.
using coef2_fn = void (*)(bool doalloc, bool doinit, std::int32_t csno, ErrorText& errmes);
void default_xqal1cv2(bool doalloc, bool doinit, std::int32_t csno, ErrorText& errmes);
inline coef2_fn xqal1cv2 = &default_xqal1cv2;
// Releases coefficient csno when it is allocated. Default: clears the allocation mark.
void default_xqda1c(std::int32_t csno, ErrorText& errmes);
inline coef_fn xqda1c = &default_xqda1c;

// Points the four pointer sets at the current values of variable VCNO (every member first at its
// dummy). Default: the sets a test placed in served_variables for VCNO; a variable without any
// stops the run with "E-Variable storage not available".
using xqvtp_fn = void (*)(std::int32_t vcno,
                          xqbas1::tpcsvcrpointers& cvrp,
                          xqbas1::tpcsvcdpointers& cvdp,
                          xqbas1::tpcsvcipointers& cvip,
                          xqbas1::tpcscpointers& cvcp,
                          ErrorText& errmes);
void default_xqvtp(std::int32_t vcno,
                   xqbas1::tpcsvcrpointers& cvrp,
                   xqbas1::tpcsvcdpointers& cvdp,
                   xqbas1::tpcsvcipointers& cvip,
                   xqbas1::tpcscpointers& cvcp,
                   ErrorText& errmes);
inline xqvtp_fn xqvtp = &default_xqvtp;
// Points the single and double pointer sets at the updated copy of coefficient csno. Default: no
// coefficient has an updated copy, so the run stops with "E-Coeff not allocated".
using xqutp_fn = void (*)(std::int32_t csno,
                          xqbas1::tpcsvcrpointers& cvrp,
                          xqbas1::tpcsvcdpointers& cvdp,
                          ErrorText& errmes);
void default_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, ErrorText& errmes);
inline xqutp_fn xqutp = &default_xqutp;
// The views the default xqvtp serves, by variable number (set by tests).
struct served_variable {
  std::int32_t vcno = 0;
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
};
inline std::vector<served_variable> served_variables;

// ---- multi-step control (solver/) ----
// Range test of coefficient csno against its required range (when "s": its current values); a failed
// test clears rtsiok or contsi, which the caller sets to true before the call. Default: nothing is
// tested, both flags stay as they are.
using xqpcuv_fn = void (*)(std::int32_t csno, char when, std::int32_t kstepa, std::int32_t kmstsl,
                           std::int32_t ksinta, bool autacc, bool postsimpass3, float silen, float minsil,
                           char minsfl, char udrtst, char inrtst, bool& rtsiok, bool& contsi, ErrorText& errmes);
void default_xqpcuv(std::int32_t csno, char when, std::int32_t kstepa, std::int32_t kmstsl, std::int32_t ksinta,
                    bool autacc, bool postsimpass3, float silen, float minsil, char minsfl, char udrtst, char inrtst,
                    bool& rtsiok, bool& contsi, ErrorText& errmes);
inline xqpcuv_fn xqpcuv = &default_xqpcuv;
// xqutca: the updated values of coefficient csno copied into its current ones, over the part that
// argsetno and argeltno select when usearginfo. Default: no coefficient has an updated copy yet, so
// nothing is copied.
using xqutca_fn = void (*)(std::int32_t csno, bool usearginfo, std::span<const std::int32_t> argsetno,
                           std::span<const std::int32_t> argeltno, bool ignorepostsimss, std::int32_t numsstouse,
                           ErrorText& errmes);
void default_xqutca(std::int32_t csno, bool usearginfo, std::span<const std::int32_t> argsetno,
                    std::span<const std::int32_t> argeltno, bool ignorepostsimss, std::int32_t numsstouse,
                    ErrorText& errmes);
inline xqutca_fn xqutca = &default_xqutca;

// ---- set services (runtime/sets) ----
// xqcuvtv (solver/): the current (or updated) values of coefficient ("cs") or variable ("vc")
// CSVCNO into OUTREALARRAY from OUTREALARRAYSTARTPOS. Default: the values a test placed in
// served_values for that kind and number; any other stops with "E-Values not available".
using xqcuvtv_fn = void (*)(std::string_view caller,
                            std::string_view csvctp,
                            std::int32_t csvcno,
                            bool copyupdatedvalues,
                            std::int64_t dimoutrealarray,
                            std::span<float> outrealarray,
                            std::int64_t outrealarraystartpos,
                            std::int64_t dimoutintarray,
                            std::span<std::int32_t> outintarray,
                            std::int64_t outintarraystartpos,
                            ErrorText& errmes);
void default_xqcuvtv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
                     std::int64_t dimoutrealarray, std::span<float> outrealarray, std::int64_t outrealarraystartpos,
                     std::int64_t dimoutintarray, std::span<std::int32_t> outintarray,
                     std::int64_t outintarraystartpos, ErrorText& errmes);
inline xqcuvtv_fn xqcuvtv = &default_xqcuvtv;
// The values the default xqcuvtv serves (set by tests).
struct served_value {
  std::string kind;  // "cs" or "vc"
  std::int32_t number = 0;
  std::vector<float> values;
};
inline std::vector<served_value> served_values;

// Puts every hook back to its default (tests only).
// ---- servants (solver/servants) ----
// A servant's master's Command-file name, read from the servant's job file (xqrjsl "cmffile").
// Default: the run's own Command-file name (kqbas1_variables::cmdfil).
using master_cmf_name_fn = void (*)(FixedText<512>& name, ErrorText& errmes);
void default_master_cmf_name(FixedText<512>& name, ErrorText& errmes);
inline master_cmf_name_fn master_cmf_name = &default_master_cmf_name;
// The master removes the work files and directory of the servant of calculation thiskmstsl
// (mslave_methods::masterdeleteslaveworkfiles). Default: nothing to remove.
using delete_servant_files_fn = void (*)(std::int32_t thiskmstsl, ErrorText& errmes);
void default_masterdeleteslaveworkfiles(std::int32_t thiskmstsl, ErrorText& errmes);
inline delete_servant_files_fn masterdeleteslaveworkfiles = &default_masterdeleteslaveworkfiles;

void reset_for_tests();

}  // namespace runtime_hooks
