// The row or column order question for arrays typed at the terminal.
#include "har/text/order_prompt.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "env/kqanswers.hpp"

// Settles the order in which typed values will be taken: a single dimension is column order
// without asking, and otherwise any answer from ansck but c, blank included, means row order.
void txortr(std::int32_t rqdim, FixedText<3>& dftopt, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXORTR");
  if (rqdim <= 1) {
    dftopt = "col";
    return;
  }
  kq_output::kq_to_out_1('t', 0,
                         "\\\\n Are you going to input the data in row order [R]   (the default)                  "
                         "     or in column order     [c] ?");
  char choice = ' ';
  ansck(choice, "rc ", errmes);
  dftopt = choice == 'c' ? "col" : "row";
}
