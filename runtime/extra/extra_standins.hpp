// Stand-ins of the extra-statement parsers: none is left; the reset stays for the tests that call it.
#pragma once

namespace extra_standins {
void reset_for_tests();
}  // namespace extra_standins
