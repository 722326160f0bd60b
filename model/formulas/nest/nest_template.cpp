/*
 * Turns a block number and a member offset into the member's left-hand name by switching on the
 * family of its row in the members table.
 */
#include "model/formulas/nest/nest_template.hpp"

namespace nest {

std::string lhs_name(int b, int offset) {
  const Member& m = members[offset];
  const std::string x(1, block_letter(b));
  const std::string k = std::to_string(m.k);
  switch (m.family) {
    case Family::sectors: return "SECTORS_" + x;
    case Family::test3: return "TEST3_" + x;
    case Family::subp: return "SUBP_" + x;
    case Family::cntnsubp: return "CNTNSUBP_" + x;
    case Family::assertion: return "Non-used subproducts in sector S should not be in nests";
    case Family::sub_nest: return "SUB" + k + "_" + x;
    // A row with k = 0 belongs to the top nest: offset 80 in block 0 gives INPTOP_A, while offset
    // 20, with k = 15, gives INP15_A.
    case Family::inputs: return (m.k == 0 ? "INPTOP_" : "INP" + k + "_") + x;
    case Family::nest_value: return (m.k == 0 ? "VFP_TOP_" : "VFPSB" + k + "_") + x;
    case Family::vfp_part: return "VFP";
    case Family::share: return (m.k == 0 ? "CSINPTOP_" : "CSINP" + k + "_") + x;
  }
  return {};
}

}  // namespace nest
