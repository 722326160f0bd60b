// The saving dialogue after the closure is settled (wqesvgp): an Environment file written and
// closed, and/or a new LU file opened with its closure records, left for the decomposition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// From the statements "save environment file NAME ;" and "save LU file NAME ;" of the Command file
// in memory (kqcm), or by asking without a Command file. useolu: the run reads an old LU file;
// dosim: it does a simulation; spfile: the Environment file being modified when modenv. savelu
// comes back true when the LU file is open on savun waiting for the decomposition.
void wqesvgp(bool useolu, bool dosim, std::int32_t savun, bool ludecomposetranspose, std::string_view prognv,
             std::string_view model, std::int32_t vers, std::string_view modid, std::int32_t nvar, TextArrayView vnam,
             FArrayView<const std::int32_t, 1> ncomp, FArrayView<const std::int32_t, 1> excmp,
             FArrayView<const std::int32_t, 1> endcmp, std::int32_t mmlist, std::int32_t texlst,
             FArrayView<const std::int32_t, 1> exlst, std::int32_t tndlst, FArrayView<const std::int32_t, 1> endlst,
             bool& savelu, std::string_view spfile, bool modenv, ErrorText& errmes);

// The Environment and LU files the Command file's save statements name, each a name and the suffix
// the save adds, for check_later_results as soon as the run's other results are named: one that leads
// to the file of another result stops the run before it computes, not when it saves the closure.
std::vector<std::pair<std::string, std::string>> saved_closure_names(ErrorText& errmes);
