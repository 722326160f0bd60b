// Release of FENMOR's coefficients by number: the dispatcher by range and one range routine per
// storage module.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"

namespace fenmor_c6 {
// Releases coefficient csno when it is allocated and clears its allocation flag; the number is
// tested against the coefficient table and the ranges first ("E-Unexpected CSNO" under "SSDA1C").
void ssda1c(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c6
// The range routines free the coefficient's array where it is allocated; a number without an
// array releases nothing.
namespace fenmor_c61 {
void ssda1c1(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c61
namespace fenmor_c62 {
void ssda1c2(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c62
namespace fenmor_c63 {
void ssda1c3(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c63
namespace fenmor_c64 {
void ssda1c4(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c64
namespace fenmor_c65 {
void ssda1c5(std::int32_t csno, ErrorText& errmes);
}  // namespace fenmor_c65
