// The Command-file reader (cmrdf) with the small routines it shares with the statement readers:
// word matching against a pattern word (cmmat), the n-th word (cmsubw), a statement's text (cmrfpc),
// text into a character array (kqcsca) and the "<cmf>" replacement (kqreps).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Reads the Command file (unit 0: the line store kqcm::cmflines; else a text file open on the unit),
// checks every statement against the patterns scmd(1..nscmd) and, unless prelim, stores them in kqcm.
// The counting pass (prelim) only counts: kqcm::ncm statements needing kqcm::cmst(1) characters.
// doneok is false when a statement was refused.
void cmrdf(std::int32_t unit,
           std::int32_t nscmd,
           TextArrayView scmd,  // nscmd patterns
           bool prelim,
           bool& doneok,
           ErrorText& errmes);

// Matches one statement word against one pattern word ("*", "..." or alternatives "a|b|c", each
// abbreviable to a prefix shared by no other alternative, letter case ignored). match receives the
// form to store (the alternative as spelled in the pattern, or the word itself for "*" and "...").
void cmmat(std::string_view word,
           std::string_view target,
           bool& ismat,
           std::span<char> match,  // out, blank when there is no match
           std::int32_t& endm,     // out: length of the stored form, 1 when there is no match
           ErrorText& errmes);

// Finds word nword (from 1) of str, words being runs of non-blank characters; stpos and endpos
// are left unchanged when there is no such word.
void cmsubw(std::string_view str,
            std::int32_t nword,
            bool& found,
            std::int32_t& stpos,
            std::int32_t& endpos,
            ErrorText& errmes);

// Copies statement cmdnum from its character cpos (1 = first) to its end into cmd, blank-padded or cut.
void cmrfpc(std::int32_t cmdnum,
            std::int32_t cpos,
            std::span<char> cmd,  // out
            std::int32_t mmcmch,
            FArrayView<const char, 1> cmch,          // size mmcmch
            std::int32_t mmcm,
            FArrayView<const std::int32_t, 1> cmst,  // size mmcm
            FArrayView<const std::int32_t, 1> cmen,  // size mmcm
            ErrorText& errmes);

// Copies string into array(skip+1 .. skip+len(string)); dim is the capacity, dimnam its name in
// the capacity report.
void kqcsca(std::string_view string,
            std::int32_t dim,
            std::string_view dimnam,
            FArrayView<char, 1> array,  // size dim
            std::int32_t skip,
            ErrorText& errmes);

// Replaces, in place, every "<" repkey ">" (case ignored) of string by repstr without its trailing
// blanks, after removing enclosing double quotes; repok false refuses any replacement.
void kqreps(std::string_view repkey, bool repok, std::string_view repstr, std::span<char> string, ErrorText& errmes);
