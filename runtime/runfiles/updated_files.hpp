// Recreating the header update files before an update writes its slot (xqocuf); the naming of the
// updated and intermediate update files is the second half of xqoadf (data_files.hpp).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

// Before an update writes slot wrfsno: checks that slot's names (the extra-data entry's slot 5
// when wrfsno is 2) and, for slot 2, creates every header update file of an updated data file
// afresh (empty). The file table is jqxqcom1's, the write unit xqrun1::wrun.
void xqocuf(std::int32_t wrfsno, bool extuf, bool extif, bool ucshm, bool suvfi, ErrorText& errmes);
