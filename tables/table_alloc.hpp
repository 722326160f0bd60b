// The allocator forms of the model tables (growing, copying, plain, program-side), their reports,
// and the test hook that makes the Nth allocation fail.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace table_alloc {

// Statuses passed with the reports: 5014 for a failed allocation (already allocated, or no
// memory), 1 for a failed release (not allocated).
inline constexpr std::int32_t alloc_fail_status = 5014;
inline constexpr std::int32_t not_allocated_status = 1;

// Failure hook for tests. While positive it counts allocations down, and the allocation that
// brings it to 0 fails as if memory had run out. 0 (the default) never fails. One allocation is
// one allocate_columns or resize_keeping call: a whole group of columns at once, as one
// allocation statement allocates all columns of a table.
inline std::int32_t allocations_before_failure = 0;
// Makes the Nth allocation from now fail (n = 1: the next one); 0 switches the hook off.
inline void fail_nth_allocation(std::int32_t n) { allocations_before_failure = n; }
// True when the failure hook makes this allocation fail (and counts it); for allocation steps of
// other shapes than the columns below.
bool hook_fails();

// One column of a table: an FArray whose extent follows the table's capacity, and the value a
// slot gets when it holds no kept contents (the new-slot value).
//  - rank 1: capacity + extra slots (extra 1 for columns such as ssmpst with mmnss+1 entries);
//  - rank 2: capacity x width (object number first, argument position second).
// A Column is a handle; it also carries the contents set aside while its table is re-allocated.
class Column {
 public:
  template <typename T>
  Column(FArray<T, 1>& a, std::type_identity_t<T> fresh = T{}, std::int32_t extra = 0)
      : ops_(std::make_shared<Rank1<T>>(a, std::move(fresh), extra)) {}
  template <typename T>
  Column(FArray<T, 2>& a, std::type_identity_t<T> fresh = T{}, std::int32_t width = 7)
      : ops_(std::make_shared<Rank2<T>>(a, std::move(fresh), width)) {}

  bool allocated() const { return ops_->allocated(); }
  // Object slots the column has now (its extent without the extra slots; 0 when not allocated).
  std::int64_t slots() const { return ops_->slots(); }

  // Low-level steps; the group functions below are what allocators call.
  void allocate(std::int32_t capacity) { ops_->allocate(capacity); }  // every slot fresh
  void deallocate() { ops_->deallocate(); }
  void set_aside() { ops_->set_aside(); }          // moves the contents out; leaves it unallocated
  void restore(std::int64_t n) { ops_->restore(n); }  // copies back slots 1..n (bounded), drops them
  void drop_aside() { ops_->drop_aside(); }
  void stage(std::int32_t capacity) { ops_->stage(capacity); }  // a new fresh array beside the column
  void commit_staged() { ops_->commit_staged(); }  // copies the common slots into it, puts it in place
  void drop_staged() { ops_->drop_staged(); }

 private:
  struct Ops {
    virtual ~Ops() = default;
    virtual bool allocated() const = 0;
    virtual std::int64_t slots() const = 0;
    virtual void allocate(std::int32_t capacity) = 0;
    virtual void deallocate() = 0;
    virtual void set_aside() = 0;
    virtual void restore(std::int64_t n) = 0;
    virtual void drop_aside() = 0;
    virtual void stage(std::int32_t capacity) = 0;
    virtual void commit_staged() = 0;
    virtual void drop_staged() = 0;
  };

  // The parts common to both ranks; Shape gives the extents and the slot copy.
  template <typename T, std::size_t R, typename Shape>
  struct OpsOf : Ops {
    OpsOf(FArray<T, R>& a, T f) : arr(a), fresh(std::move(f)) {}
    FArray<T, R>& arr;
    T fresh;
    FArray<T, R> aside;
    FArray<T, R> staged;
    bool allocated() const override { return arr.allocated(); }
    std::int64_t slots() const override { return arr.allocated() ? shape().slots_of(arr) : 0; }
    void allocate(std::int32_t capacity) override { make(arr, capacity); }
    void deallocate() override { arr.deallocate(); }
    void set_aside() override {
      aside = std::move(arr);
      arr.deallocate();
    }
    void restore(std::int64_t n) override {
      if (aside.allocated() && arr.allocated()) shape().copy_slots(aside, arr, n);
      aside.deallocate();
    }
    void drop_aside() override { aside.deallocate(); }
    void stage(std::int32_t capacity) override { make(staged, capacity); }
    void commit_staged() override {
      if (arr.allocated()) shape().copy_slots(arr, staged, shape().slots_of(arr));
      arr = std::move(staged);
      staged.deallocate();
    }
    void drop_staged() override { staged.deallocate(); }
    void make(FArray<T, R>& a, std::int32_t capacity) {
      shape().allocate(a, capacity);
      a.fill(fresh);
    }
    const Shape& shape() const { return static_cast<const Shape&>(*this); }
  };

  template <typename T>
  struct Rank1 : OpsOf<T, 1, Rank1<T>> {
    Rank1(FArray<T, 1>& a, T f, std::int32_t e) : OpsOf<T, 1, Rank1<T>>(a, std::move(f)), extra(e) {}
    std::int32_t extra;
    void allocate(FArray<T, 1>& a, std::int32_t capacity) const {
      a.allocate(std::max<std::int64_t>(std::int64_t{capacity} + extra, 0));
    }
    std::int64_t slots_of(const FArray<T, 1>& a) const { return std::max<std::int64_t>(a.size() - extra, 0); }
    // Object slots 1..n that both hold (the extra slots keep their fresh value).
    void copy_slots(const FArray<T, 1>& from, FArray<T, 1>& to, std::int64_t n) const {
      const std::int64_t m = std::min({n, slots_of(from), slots_of(to)});
      for (std::int64_t k = 1; k <= m; ++k) to(k) = from(k);
    }
  };

  template <typename T>
  struct Rank2 : OpsOf<T, 2, Rank2<T>> {
    Rank2(FArray<T, 2>& a, T f, std::int32_t w) : OpsOf<T, 2, Rank2<T>>(a, std::move(f)), width(w) {}
    std::int32_t width;
    void allocate(FArray<T, 2>& a, std::int32_t capacity) const {
      a.allocate(std::max<std::int64_t>(capacity, 0), width);
    }
    std::int64_t slots_of(const FArray<T, 2>& a) const { return a.size(1); }
    void copy_slots(const FArray<T, 2>& from, FArray<T, 2>& to, std::int64_t n) const {
      const std::int64_t m = std::min({n, slots_of(from), slots_of(to)});
      const std::int64_t w = std::min(from.size(2), to.size(2));
      for (std::int64_t j = 1; j <= w; ++j)
        for (std::int64_t k = 1; k <= m; ++k) to(k, j) = from(k, j);
    }
  };

  std::shared_ptr<Ops> ops_;
};

using Columns = std::vector<Column>;

// Group steps. Each allocation is all or nothing and counts once for the failure hook.
// False when a column is already allocated, or memory (or the hook) fails; nothing is allocated then.
bool allocate_columns(Columns& cols, std::int32_t capacity);
// Frees every allocated column; false when one of them was not allocated.
bool free_columns(Columns& cols);
// Re-allocates the allocated columns at the capacity keeping slots 1..min(old, new); the other
// slots are fresh. Unallocated columns stay so. False (and nothing changed) when memory fails.
bool resize_keeping(Columns& cols, std::int32_t capacity);
bool all_allocated(const Columns& cols);
bool any_allocated(const Columns& cols);

// Reports through termination::error_stop; each returns only when error_stop does.
void report_alloc_failure(std::string_view caller, ErrorText& errmes);    // 24200, status 5014
void report_dealloc_failure(std::string_view caller, ErrorText& errmes);  // 24300, status 1
void report_unexpected_action(std::string_view caller, ErrorText& errmes);  // "E-Unexpected ACTION", 15300

// How a growing or copying allocator retries when the allocation at DESVAL fails.
enum class Retry {
  none,           // copying allocator: report the failure, no MINVAL
  at_minval,      // "d" and "dnc" try MINVAL first; a second failure, or a failure under "p", is reported
  report_first,   // the failure is reported at once; only if that returns, "d"/"dnc" try MINVAL and a
                  // failure under "p" or of the retry is reported again
};

struct GrowingForm {
  std::string_view caller;  // name in the reports, exactly as the table gives it ("JQALST")
  bool early_return;        // an action other than "p" with DESVAL not above the capacity returns at once
  Retry retry;
};

// The growing allocator (and, with early_return false and Retry::none, the copying allocator):
//  "p"   allocates the shared columns at DESVAL (already allocated: failed-allocation report);
//  "d"   re-allocates them at DESVAL (or MINVAL) keeping slots 1..old capacity;
//  "dnc" re-allocates them without keeping anything;
//  other letters stop with "E-Unexpected ACTION" (after the early return).
// Slots without kept contents hold each column's fresh value. Under "d" a final capacity below
// the old one is refused ("E-", internal error) and the copy back is bounded by the new capacity.
// The capacity is changed before the allocation, as the reports expect.
// followers: columns of the same table allocated elsewhere (program-side columns); when they are
// allocated, "d" grows them to the new capacity keeping their contents and "dnc" re-creates them
// fresh, so that the capacity stays the length of every column. Their failure is reported under
// the same caller.
void grow_table(const GrowingForm& form, std::string_view action, std::int32_t desval, std::int32_t minval,
                std::int32_t& capacity, Columns& shared, Columns& followers, ErrorText& errmes);

// The plain allocator: "d" frees the columns first (failed-deallocation report when one is not
// allocated); then, for any action, capacity = DESVAL and the columns are allocated fresh
// (failed-allocation report on failure or when one is still allocated).
void plain_table(std::string_view caller, std::string_view action, std::int32_t desval, std::int32_t& capacity,
                 Columns& cols, ErrorText& errmes);

// Program-side allocation: the columns at the capacity, fresh; failed-allocation report on failure.
void allocate_or_report(std::string_view caller, std::int32_t capacity, Columns& cols, ErrorText& errmes);
// Frees the columns; failed-deallocation report when one is not allocated.
void free_or_report(std::string_view caller, Columns& cols, ErrorText& errmes);

// The program-side step of allss and xqallmf: "d" frees the columns (failed-deallocation report
// when one is not allocated), any letter but "p" and "d" stops with "E-Unexpected ACTION"; then
// the columns are allocated fresh at the capacity.
void recreate_program_columns(std::string_view caller, std::string_view action, std::int32_t capacity, Columns& cols,
                              ErrorText& errmes);

// Switches the failure hook off (tests only).
void reset_for_tests();

}  // namespace table_alloc
