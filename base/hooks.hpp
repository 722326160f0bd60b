// Every call of the run-time base into a higher folder goes through one of these hooks. Each is a
// function pointer whose default (base/hooks.cpp) is what the run does while the owning folder has
// nothing to do; the owning folder sets it in its install(). Callers in base/ call base_hooks::name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

namespace base_hooks {

// ---- run environment (env/) ----
// The question after a failed open: tryag true to give another name. Default: not asked, no retry.
using kqdfnm_fn = void (*)(bool& tryag, ErrorText& errmes);
void default_kqdfnm(bool& tryag, ErrorText& errmes);
inline kqdfnm_fn kqdfnm = &default_kqdfnm;

// ---- header array engine and record layer (har/) ----
// The in-memory header index of a header array file opened or closed on a unit. Default: no index.
using unit_fn = void (*)(std::int32_t unit);
void default_no_index(std::int32_t unit);
inline unit_fn create_har_file_index = &default_no_index;
inline unit_fn remove_har_file_index = &default_no_index;
// Write type and creation information of a file (kqflwt "rd", rcrepw). Defaults: no write type is
// known, so that a binary file counts as a file of sequential records ("4b"); no creation report.
using kqflwt_fn = void (*)(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype,
                           ErrorText& errmes);
void default_kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype,
                    ErrorText& errmes);
inline kqflwt_fn kqflwt = &default_kqflwt;
using rcrepw_fn = void (*)(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun,
                           ErrorText& errmes);
void default_rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, ErrorText& errmes);
inline rcrepw_fn rcrepw = &default_rcrepw;

// ---- statement services (runtime/) ----
// The arithmetic-error report (runtime/ sets it): ends the run. Default, before the report is
// installed: the run ends with "E-Arithmetic error" and no report.
using xqier_fn = void (*)(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);
void default_xqier(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);
inline xqier_fn xqier = &default_xqier;

// At a fatal error, before the registered files are settled: marks the files the run has completed
// (a Solution file holding its final results, say) so that they are kept. Default: none.
using mark_completed_files_fn = void (*)();
void default_mark_completed_files();
inline mark_completed_files_fn mark_completed_files = &default_mark_completed_files;

// ---- servants (solver/) ----
// Writes the servant's master-stop file. Default: none is written (as when it cannot be opened).
using xqcmsf_fn = void (*)(std::string_view stopreason, ErrorText& errmes);
void default_xqcmsf(std::string_view stopreason, ErrorText& errmes);
inline xqcmsf_fn xqcmsf = &default_xqcmsf;
// At the end of every run (errors too): a master stops the servants still running, kills those that
// do not stop in time and reaps them. Default: there are none.
using stop_servants_fn = void (*)();
void default_stop_servants();
inline stop_servants_fn stop_servants = &default_stop_servants;

// ---- manual references (manual/) ----
// Default: the run has no installed manual index; the old reference is written as it stands.
using manreftt_fn = void (*)(std::string_view topicid, std::string_view oldref, ErrorText& errmes);
void default_manreftt(std::string_view topicid, std::string_view oldref, ErrorText& errmes);
inline manreftt_fn manreftt = &default_manreftt;
using manrefr2l_fn = void (*)(std::string_view topicid, std::string_view oldref, std::int32_t maxll,
                              std::int32_t margin1, std::span<char> mess1, std::int32_t& len1, std::int32_t margin2,
                              std::span<char> mess2, std::int32_t& len2, ErrorText& errmes);
void default_manrefr2l(std::string_view topicid, std::string_view oldref, std::int32_t maxll, std::int32_t margin1,
                       std::span<char> mess1, std::int32_t& len1, std::int32_t margin2, std::span<char> mess2,
                       std::int32_t& len2, ErrorText& errmes);
inline manrefr2l_fn manrefr2l = &default_manrefr2l;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace base_hooks
