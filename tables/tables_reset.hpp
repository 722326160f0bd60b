// Puts every model table of this folder back to its state before start-up (tests only).
#pragma once

// Frees every table, sets capacities and counts to 0 and switches the allocation failure hook off.
void tables_reset_for_tests();
