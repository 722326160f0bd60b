// Module kq_callinfo: the stack of active routine names, with optional call trace and CPU times.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace kq_callinfo {

inline constexpr int max_frames = 1000;

// Opens the stack; reads "--trace=<level>" from the command-line words.
void init_callinfo(float time_limit, bool trace, std::int32_t mx_dep);
// rname's identity is the address of its characters: the matching pop must pass the same text object.
void callinfo_push(std::string_view rname, std::optional<std::int32_t> info_level = std::nullopt);
void callinfo_pop(std::string_view rname, std::optional<std::int32_t> info_level = std::nullopt);
// Writes the stack to the terminal, bottom first, then caller when it is not the top name.
void print_callstack(std::string_view caller);
void destroy_callinfo();
// Number of frames on the stack.
std::int32_t depth();
// A non-negative time in seconds with three decimals, left-adjusted (the F13.3 / F12.3 text of
// the trace lines and the timing table, trimmed).
std::string seconds_text(float seconds);
// Empties the stack and every record (tests only).
void reset_for_tests();

// True when a frame at info_level would be timed: the stack is open and the run traces at that level.
bool frame_timed(std::int32_t info_level);
// The push of a Frame: as callinfo_push, and true when the frame is timed (the trace level reaches
// info_level), so that its pop does the accounting.
bool push_frame(std::string_view rname, std::optional<std::int32_t> info_level);
// The pop of an untimed Frame when rname is the top of the stack (or the stack overflowed): the
// stack shrinks by one and true is returned; false, with nothing changed, otherwise.
bool pop_untimed_frame(std::string_view rname);

// Pushes on construction and pops on destruction: the usual way a routine enters and leaves.
// While an exception unwinds the frame is popped quietly. An untimed frame (every frame unless the
// run traces at its level) costs a push and a check of the top: the exception count is read only
// for a timed frame, or when the top is not the frame's own.
class Frame {
 public:
  explicit Frame(std::string_view rname, std::optional<std::int32_t> info_level = std::nullopt)
      : rname_(rname), level_(info_level) {
    if (push_frame(rname_, level_)) exceptions_ = std::uncaught_exceptions();
  }
  ~Frame() noexcept(false) {
    if (exceptions_ < 0 && pop_untimed_frame(rname_)) return;
    pop_checked();
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

 private:
  void pop_checked();

  std::string_view rname_;
  std::optional<std::int32_t> level_;
  int exceptions_ = -1;  // exceptions in flight at the push of a timed frame; -1 for an untimed one
};

// The frame of a routine that never stops and never shows the stack: nothing but the timing can see
// it, so it is pushed only when the run times it (the trace level reaches 1), as a Frame then.
class LeafFrame {
 public:
  explicit LeafFrame(std::string_view rname) {
    if (frame_timed(1)) frame_.emplace(rname);
  }

 private:
  std::optional<Frame> frame_;
};

}  // namespace kq_callinfo
