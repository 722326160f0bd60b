// The allocator forms of the model tables, their reports and the allocation failure hook.
#include "tables/table_alloc.hpp"

#include <new>
#include <stdexcept>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"

namespace table_alloc {

// Allocates, grows and frees the columns of a table as one group and reports failures through
// termination::error_stop. The group steps allocate_columns, free_columns and resize_keeping do
// the work and only return false; the allocator forms built on them turn that into a report under
// the caller's name. Group allocations and resizes share one countdown, which lets a test make a
// chosen one fail.
bool hook_fails() {
  if (allocations_before_failure <= 0) return false;
  // From 2, the first call leaves 1 and succeeds, the second reaches 0 and fails; after that the
  // test above keeps the hook off.
  return --allocations_before_failure == 0;
}

namespace {

bool is_action(std::string_view action, std::string_view letter) { return text_equal(action, letter); }

// Runs an allocation step; false when memory runs out (or the size cannot be had), after undo.
template <typename Step, typename Undo>
bool within_memory(Step step, Undo undo) {
  // Only exhausted memory and impossible lengths count as failure; other exceptions pass through
  // without the undo.
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  undo();
  return false;
}

}  // namespace

// An empty group counts as fully allocated, so freeing one is no failure.
bool all_allocated(const Columns& cols) {
  for (const auto& c : cols)
    if (!c.allocated()) return false;
  return true;
}

bool any_allocated(const Columns& cols) {
  for (const auto& c : cols)
    if (c.allocated()) return true;
  return false;
}

bool allocate_columns(Columns& cols, std::int32_t capacity) {
  // Comes before the hook, so a refusal for this reason does not use up a count. It also lets the
  // undo free the whole group, as nothing in it was allocated on entry.
  if (any_allocated(cols)) return false;
  if (hook_fails()) return false;
  return within_memory([&] { for (auto& c : cols) c.allocate(capacity); },
                       [&] { for (auto& c : cols) c.deallocate(); });
}

bool free_columns(Columns& cols) {
  // Has to be read before the loop, which leaves every column unallocated.
  const bool ok = all_allocated(cols);
  for (auto& c : cols) c.deallocate();
  return ok;
}

// Stages new arrays for the whole group before replacing any, so a failure halfway leaves the old
// contents in place. Old and new arrays exist together until the commit.
bool resize_keeping(Columns& cols, std::int32_t capacity) {
  if (hook_fails()) return false;
  const bool staged = within_memory(
      [&] {
        for (auto& c : cols)
          if (c.allocated()) c.stage(capacity);
      },
      [&] { for (auto& c : cols) c.drop_staged(); });
  if (!staged) return false;
  for (auto& c : cols)
    if (c.allocated()) c.commit_staged();
  return true;
}

void report_alloc_failure(std::string_view caller, ErrorText& errmes) {
  termination::error_stop(caller, errmes, termination::alloc_err_id, alloc_fail_status);
}

void report_dealloc_failure(std::string_view caller, ErrorText& errmes) {
  termination::error_stop(caller, errmes, termination::dealloc_err_id, not_allocated_status);
}

void report_unexpected_action(std::string_view caller, ErrorText& errmes) {
  errmes = "E-Unexpected ACTION";
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

void grow_table(const GrowingForm& form, std::string_view action, std::int32_t desval, std::int32_t minval,
                std::int32_t& capacity, Columns& shared, Columns& followers, ErrorText& errmes) {
  const bool p = is_action(action, "p");
  const bool d = is_action(action, "d");
  const bool dnc = is_action(action, "dnc");
  // Comes before the action is checked, so an unknown action also returns quietly when the
  // capacity suffices.
  if (form.early_return && !p && desval <= capacity) return;

  const std::int32_t oldval = capacity;
  const bool keep = d && oldval > 0;
  // Under "d" a capacity below the old one cannot keep the contents: refused before anything changes.
  auto refuse_if_below = [&](std::int32_t n) {
    if (!d || n >= oldval) return;
    errmes = "E-New table capacity below the old one: contents cannot be kept";
    termination::error_stop(form.caller, errmes, termination::prog_err_id);
  };
  refuse_if_below(desval);
  if (d || dnc) {
    // Read before the loop, since setting aside and freeing both leave the columns unallocated.
    const bool were_allocated = all_allocated(shared);
    for (auto& c : shared) {
      if (keep)
        c.set_aside();
      else
        c.deallocate();
    }
    if (!were_allocated) report_dealloc_failure(form.caller, errmes);
  } else if (!p) {
    report_unexpected_action(form.caller, errmes);
    return;
  }

  auto attempt = [&](std::int32_t n) {
    capacity = n;
    return allocate_columns(shared, n);
  };
  auto retry = [&] {
    // The fallback has its own check: with old capacity 100, desval 200 passes but a minval of 50
    // is refused under "d".
    refuse_if_below(minval);
    return attempt(minval);
  };
  bool ok = attempt(desval);
  if (!ok) {
    switch (form.retry) {
      case Retry::none:
        report_alloc_failure(form.caller, errmes);
        break;
      case Retry::at_minval:
        if (d || dnc) ok = retry();
        if (!ok) report_alloc_failure(form.caller, errmes);
        break;
      case Retry::report_first:
        report_alloc_failure(form.caller, errmes);
        if (d || dnc) ok = retry();
        if (!ok) report_alloc_failure(form.caller, errmes);
        break;
    }
  }
  // Contents stay aside until the last attempt is decided. Growing from 3 to 5 brings back slots 1
  // to 3 and leaves 4 and 5 fresh; if no attempt succeeded, the contents are dropped.
  if (keep) {
    for (auto& c : shared) {
      if (ok)
        c.restore(oldval);
      else
        c.drop_aside();
    }
  }
  // Followers wait for success because they take the capacity actually reached, which may be
  // minval.
  if (!ok || !(d || dnc) || !any_allocated(followers)) return;

  bool fok = true;
  if (d) {
    fok = resize_keeping(followers, capacity);
  } else {
    // Limited to followers already allocated, so this step does not create columns their own
    // allocator has yet to make. The copied handles still act on the same arrays.
    Columns present;
    for (auto& c : followers)
      if (c.allocated()) present.push_back(c);
    free_columns(present);
    fok = allocate_columns(present, capacity);
  }
  if (!fok) report_alloc_failure(form.caller, errmes);
}

void plain_table(std::string_view caller, std::string_view action, std::int32_t desval, std::int32_t& capacity,
                 Columns& cols, ErrorText& errmes) {
  if (is_action(action, "d") && !free_columns(cols)) report_dealloc_failure(caller, errmes);
  capacity = desval;
  if (!allocate_columns(cols, desval)) report_alloc_failure(caller, errmes);
}

void allocate_or_report(std::string_view caller, std::int32_t capacity, Columns& cols, ErrorText& errmes) {
  if (!allocate_columns(cols, capacity)) report_alloc_failure(caller, errmes);
}

void free_or_report(std::string_view caller, Columns& cols, ErrorText& errmes) {
  if (!free_columns(cols)) report_dealloc_failure(caller, errmes);
}

// Only reads the capacity, so it must already have its new value at the call.
void recreate_program_columns(std::string_view caller, std::string_view action, std::int32_t capacity, Columns& cols,
                              ErrorText& errmes) {
  if (is_action(action, "d")) {
    free_or_report(caller, cols, errmes);
  } else if (!is_action(action, "p")) {
    report_unexpected_action(caller, errmes);
    return;
  }
  allocate_or_report(caller, capacity, cols, errmes);
}

void reset_for_tests() { allocations_before_failure = 0; }

}  // namespace table_alloc
