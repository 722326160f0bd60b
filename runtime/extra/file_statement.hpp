// The "xfile" statement: a logical file for the other extra statements (jqsfl).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "runtime/extra/reader.hpp"

// Parses the rest of an "xfile" statement into file-table entry numfl+1 of jqxqcom1; at the final
// ";" of a statement without errors numfl and FLNUM become that entry. FLLAB receives the
// information text between "#" marks. EOF true when the statement ended early.
void jqsfl(bool& eof, std::int32_t& flnum, FixedText<80>& fllab, const StatementContext& sc, ErrorText& errmes);
