// Module kq_callinfo: push, pop and listing of the routine-name stack.
#include "base/kq_callinfo.hpp"

#include <array>
#include <string>

#include "base/fixed_text.hpp"
#include "base/kq_output.hpp"
#include "base/run_end.hpp"

namespace kq_callinfo {

namespace {
// Keeps the names of the routines now running in one file-wide stack, so that an error can list
// them. A Frame takes its entry off when it goes out of scope, and a pop that does not match the
// last push prints the stack and ends the run. Pushes beyond max_frames are only counted, and pops
// use up that count first. Slot 0 is unused, and stack_ptr 0 means an empty stack.
struct Stack {
  std::array<FixedText<32>, max_frames + 1> stack_name;  // 1-based
  std::array<const char*, max_frames + 1> stack_addr{};
  std::int32_t stack_ptr = 0;
  std::int32_t overflow = 0;  // pushes beyond the stack's room, popped first
};
Stack cinfo;

void pop_quietly() {
  if (cinfo.overflow > 0) {
    --cinfo.overflow;
  } else if (cinfo.stack_ptr > 0) {
    --cinfo.stack_ptr;
  }
}
}  // namespace

void init_callinfo(float, bool, std::int32_t) { cinfo.stack_ptr = 0; }

void callinfo_push(std::string_view rname, std::optional<std::int32_t>) {
  if (cinfo.stack_ptr >= max_frames) {
    ++cinfo.overflow;  // no room: counted, so that pops stay balanced
    return;
  }
  ++cinfo.stack_ptr;
  cinfo.stack_name[cinfo.stack_ptr] = rname;
  // The address identifies the routine at the pop; it is compared there, not read through.
  cinfo.stack_addr[cinfo.stack_ptr] = rname.data();
}

void callinfo_pop(std::string_view rname, std::optional<std::int32_t>) {
  // After two pushes beyond the room, the next two pops only bring overflow back to 0, without a
  // name check.
  if (cinfo.overflow > 0) {
    --cinfo.overflow;
    return;
  }
  // Addresses are compared, not characters: push and pop must pass the same string storage, as
  // equal text held elsewhere counts as a mismatch.
  if (cinfo.stack_ptr == 0 || cinfo.stack_addr[cinfo.stack_ptr] != rname.data()) {
    const std::string stars(60, '*');
    const std::string top = cinfo.stack_ptr > 0 ? cinfo.stack_name[cinfo.stack_ptr].str() : std::string(32, ' ');
    kq_output::kq_to_out('t', 0, stars, "\\n", "ERROR:Something went wrong with the callinfo counting:", "\\n",
                         "Last Push From: ", top, "\\n", " Pop From : ", rname, "\\n", "ABORT NOW", "\\n", stars,
                         "\\n");
    print_callstack("");
    throw RunEnd{1};
  }
  --cinfo.stack_ptr;
}

void print_callstack(std::string_view caller) {
  kq_output::kq_to_out_1('t', 0, "CALLSTACK INFORMATION:\\n");
  for (std::int32_t k = 1; k <= cinfo.stack_ptr; ++k) kq_output::kq_to_out('t', 0, "\t", cinfo.stack_name[k]);
  const FixedText<32> top = cinfo.stack_ptr > 0 ? cinfo.stack_name[cinfo.stack_ptr] : FixedText<32>();
  // A caller that is not on top of the stack gets a last line of its own; one that is on top is
  // not listed twice.
  if (!text_equal(top.view(), caller)) kq_output::kq_to_out('t', 0, "\t", trim_right(caller));
}

void destroy_callinfo() {}

std::int32_t depth() { return cinfo.stack_ptr; }

void reset_for_tests() { cinfo = Stack{}; }

Frame::~Frame() noexcept(false) {
  // Another exception is already unwinding here, and a RunEnd thrown out of this destructor would
  // then terminate the program, so the entry is dropped without the name check.
  if (std::uncaught_exceptions() > exceptions_) {
    pop_quietly();
    return;
  }
  callinfo_pop(rname_, level_);
}

}  // namespace kq_callinfo
