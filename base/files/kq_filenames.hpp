// File names and paths: full path names, short names, quotes, suffix removal, temporary names and
// the existence test.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"

// Full path name of relativename taken from directoryname ("." and ".." steps resolved); at most 512
// characters. A name that begins with the separator is already absolute.
void kqflpn(std::string_view directoryname,
            std::string_view relativename,
            std::span<char> fullname,
            ErrorText& errmes);
// The same as kqflpn.
void kqflfn(std::string_view directoryname,
            std::string_view shortfilename,
            std::span<char> fullfilename,
            ErrorText& errmes);
// kqflpn under a given 7-character platform word ("windows" or "unix") and separator.
void kqflpn_platform(std::string_view platform,
                     char sep,
                     std::string_view directoryname,
                     std::string_view relativename,
                     std::span<char> fullname,
                     ErrorText& errmes);

// The full path name kqflpn forms, or nothing where kqflpn would stop the run (a name longer than
// 512 characters, a relative name it cannot resolve): for a name that is only shown.
std::optional<std::string> full_path_name_or_nothing(std::string_view directoryname, std::string_view relativename);

// Length of name without trailing blanks, at least 1 (maxlen is not used).
std::int32_t nlfnam(std::string_view name, std::int32_t maxlen);
// The part after the last directory separator, or the whole name.
void kqshfn(std::string_view thisfilename, std::span<char> shortfilename, ErrorText& errmes);
// Removes one pair of enclosing double quotes.
void kqomq(std::span<char> string, ErrorText& errmes);
// Encloses the name in double quotes unless it already is.
void kqadqn(std::string_view inputstring, std::span<char> outputstring, ErrorText& errmes);
// Removes enclosing quotes, then the suffix at the end (letter case ignored).
void kqomsf(std::span<char> str1, std::string_view suffix, ErrorText& errmes);

// A temporary name "kqxx1" .. "kqx99" (then "kqxxx") followed by suffix, not equal to nothis
// (letter case and trailing blanks ignored). The file is created empty and exclusively, so that the
// name is claimed at once; when every name is taken (a line says which files to remove), or no file
// can be created, the run stops.
void kqtmn2(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes);
// kqtmn2 for a file the run's early lock file lists: each candidate is noted and its early lock file
// ("<stem>.lck", kq_run_lock::take_early) taken before the file is made, and let go again when the
// file is there already, so that a run killed at any moment leaves no temporary file unlisted.
void listed_temporary_name(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes);
void kqtmpn(std::string_view suffix, std::span<char> fname, ErrorText& errmes);

// Whether a file (not a directory) of that name exists.
void kqflexst(std::string_view filename, bool& fileexists, ErrorText& errmes);
