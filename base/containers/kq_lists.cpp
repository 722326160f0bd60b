// Lists of strings, integers and references to 32-character texts: growth by doubling, misuse stops.
#include "base/containers/kq_lists.hpp"

#include "base/output/kq_reports.hpp"

namespace {

using kq_reports::misuse_stop;
using kq_reports::plain_stop;

// Implements three growable lists with positions counted from 1: owned texts, integers, and
// ch32_ref values. Each keeps its slots in an optional vector and the number used in list_size; an
// append or insert into a full list first calls change_volume with the doubled size. Operations on
// entries call require_created and then test the position against list_size, and a failed test
// stops the run. Create a list before use; a destroy drops the slots, and the entry operations
// then stop until the list is created again. The lists differ in how they treat an empty list and
// vacated slots.
constexpr std::int32_t default_volume = 20;

m_str::str list_name_of(std::optional<std::string_view> lname) {
  return m_str::str_from_line_char(lname ? *lname : std::string_view("UKNOWN"));
}

// Turns a position counted from 1 into a vector index, so position 1 is index 0. pos must be at
// least 1, because a smaller one would wrap to a huge unsigned index.
std::size_t slot(std::int32_t pos) { return static_cast<std::size_t>(pos - 1); }

// The bounds record: head, the list name, "' out of bounds at pos ", pos, " size=", size.
void bounds_message(std::string_view head, const m_str::str& name, std::int32_t pos, std::int32_t size) {
  // The head ends with the opening quote of the list name, as in "Get List '", and the third item
  // closes it.
  kq_reports::list_record({head, name.view(), std::string_view("' out of bounds at pos "), pos,
                           std::string_view(" size="), size});
}

// The growth size: twice the elements, at least one slot, so that a list made without slots still grows.
std::int32_t grown(std::int32_t size) { return size > 0 ? 2 * size : 1; }

}  // namespace

namespace kq_list_str {

namespace {
// A negative size marks a list that does not exist; create sets 0 and destroy sets -1.
void require_created(const list_str& list) {
  if (list.list_size < 0) misuse_stop("list is not initialized");
}
}  // namespace

list_str create_list_str(std::optional<std::int32_t> volume, std::optional<std::string_view> lname) {
  list_str list;
  // A negative volume gives no slots, which is allowed: the first append then grows the list to
  // one slot, and later ones to 2, 4 and so on.
  list.list_p.emplace(static_cast<std::size_t>(std::max(volume.value_or(default_volume), 0)));
  list.list_size = 0;
  list.list_name = list_name_of(lname);
  return list;
}

// Moves the owning pointers, not the texts, so the text objects keep their addresses. list_size is
// left alone, so newsize must not be below it.
void change_volume(list_str& list, std::int32_t newsize) {
  std::vector<std::unique_ptr<m_str::str>> slots(static_cast<std::size_t>(std::max(newsize, 0)));
  if (list.list_p)
    for (std::int32_t i = 1; i <= list.list_size && slot(i) < slots.size(); ++i)
      slots[slot(i)] = std::move((*list.list_p)[slot(i)]);
  list.list_p = std::move(slots);
}

void list_str_append(list_str& list, const m_str::str& val) {
  require_created(list);
  // Growth must come before list_size is raised, or the new last slot would not exist. A full list
  // of 20 goes to 40 slots.
  if (list.list_size == list.capacity()) change_volume(list, grown(list.list_size));
  ++list.list_size;
  (*list.list_p)[slot(list.list_size)] = std::make_unique<m_str::str>(val);
}

void list_str_insert(list_str& list, const m_str::str& val, std::int32_t pos) {
  require_created(list);
  // Position list_size + 1 is allowed and acts as an append; with 3 entries, 4 passes and 5 stops.
  if (pos > list.list_size + 1) {
    bounds_message("Insert List '", list.list_name, pos, list.list_size);
    plain_stop();
  }
  if (list.list_size == list.capacity()) change_volume(list, grown(list.list_size));
  auto& p = *list.list_p;
  // Runs from the end downwards so that no entry is overwritten before it has moved. Inserting at
  // 2 into a b c moves c to 4, then b to 3, which leaves slot 2 free.
  for (std::int32_t i = list.list_size + 1; i >= pos + 1; --i) p[slot(i)] = std::move(p[slot(i - 1)]);
  p[slot(pos)] = std::make_unique<m_str::str>(val);
  ++list.list_size;
}

void list_str_set(list_str& list, const m_str::str& val, std::int32_t pos) {
  require_created(list);
  // Slots past list_size can hold null pointers, so this test must come before the assignment
  // through the pointer.
  if (pos > list.list_size) {
    bounds_message("Set List '", list.list_name, pos, list.list_size);
    misuse_stop("entry out of bounds");
  }
  *(*list.list_p)[slot(pos)] = val;
}

// Returns a copy, so later changes to the list do not reach the caller's text.
m_str::str list_str_get(const list_str& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) {
    bounds_message("Get List '", list.list_name, pos, list.list_size);
    plain_stop();
  }
  return *(*list.list_p)[slot(pos)];
}

// An empty list yields a text built from "" and does not stop, unlike the integer and ch32 lists.
m_str::str list_str_top(const list_str& list) {
  require_created(list);
  if (list.list_size == 0) return m_str::str_from_line_char("");
  return *(*list.list_p)[slot(list.list_size)];
}

m_str::str list_str_pop(list_str& list) {
  require_created(list);
  if (list.list_size == 0) return m_str::str_from_line_char("");
  // The text is copied out first, because the reset of its slot destroys it.
  m_str::str value = *(*list.list_p)[slot(list.list_size)];
  (*list.list_p)[slot(list.list_size)].reset();
  --list.list_size;
  return value;
}

void list_str_delete(list_str& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) {
    bounds_message("Delete List '", list.list_name, pos, list.list_size);
    plain_stop();
  }
  auto& p = *list.list_p;
  p[slot(pos)].reset();
  // Moves later entries down in rising order, each into a slot just vacated. Deleting 2 from a b c
  // d puts c in 2 and d in 3, and the move leaves slot 4 null. For the last position the loop does
  // nothing and the reset above is enough.
  for (std::int32_t i = pos; i <= list.list_size - 1; ++i) p[slot(i)] = std::move(p[slot(i + 1)]);
  --list.list_size;
}

// Frees the texts but keeps the slots, so refilling to the same size needs no growth.
void list_str_clear(list_str& list) {
  if (list.list_p)
    for (auto& item : *list.list_p) item.reset();
  list.list_size = 0;
}

std::int32_t list_str_size(const list_str& list) { return list.list_size; }

void list_str_destroy(list_str& list) {
  // A second destroy returns here without a warning, since the first one left the size at -1.
  if (list.list_size < 0) return;
  if (!list.list_p) kq_reports::list_record({std::string_view("WARNING: list is not in use check code for destructor ")});
  list.list_p.reset();
  list.list_name = m_str::str();
  list.list_size = -1;
}

m_str::str join_list_str(const list_str& list, std::string_view separator) {
  if (list.list_size == 0) {
    require_created(list);
    return m_str::str_from_line_char("");
  }
  // A list that was not created has a negative size, passes the empty test above and is stopped by
  // this get.
  m_str::str result = list_str_get(list, 1);
  // Only the first character of the separator is used: a, b and c joined with ", " give "a,b,c".
  // An empty separator joins the texts directly.
  for (std::int32_t i = 2; i <= list.list_size; ++i) result = result + separator.substr(0, 1) + list_str_get(list, i);
  return result;
}

}  // namespace kq_list_str

namespace kq_list_int {

namespace {
void require_created(const list_int& list) {
  // The slots are tested too, because list_int_destroy drops them without making list_size
  // negative.
  if (list.list_size < 0 || !list.list_p) misuse_stop("list is not initialized");
}
}  // namespace

list_int create_list_int(std::optional<std::int32_t> volume, std::optional<std::string_view> lname) {
  list_int list;
  list.list_p.emplace(static_cast<std::size_t>(std::max(volume.value_or(default_volume), 0)), 0);
  list.list_name = list_name_of(lname);
  return list;
}

// Copies the used entries into a zero-filled vector. As with the text list, newsize must not be
// below list_size.
void change_volume(list_int& list, std::int32_t newsize) {
  std::vector<std::int32_t> slots(static_cast<std::size_t>(std::max(newsize, 0)), 0);
  if (list.list_p)
    for (std::int32_t i = 1; i <= list.list_size && slot(i) < slots.size(); ++i) slots[slot(i)] = (*list.list_p)[slot(i)];
  list.list_p = std::move(slots);
}

void list_int_append(list_int& list, std::int32_t val) {
  require_created(list);
  if (list.list_size == list.capacity()) change_volume(list, grown(list.list_size));
  ++list.list_size;
  (*list.list_p)[slot(list.list_size)] = val;
}

void list_int_insert(list_int& list, std::int32_t val, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size + 1) misuse_stop("entry out of bounds");
  if (list.list_size == list.capacity()) change_volume(list, grown(list.list_size));
  auto& p = *list.list_p;
  // Shifts from the end so that no value is overwritten before it is copied; list_size must still
  // be the old count here.
  for (std::int32_t i = list.list_size + 1; i >= pos + 1; --i) p[slot(i)] = p[slot(i - 1)];
  p[slot(pos)] = val;
  ++list.list_size;
}

void list_int_set(list_int& list, std::int32_t val, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("entry out of bounds");
  (*list.list_p)[slot(pos)] = val;
}

std::int32_t list_int_get(const list_int& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("list_get out of bounds");
  return (*list.list_p)[slot(pos)];
}

std::int32_t list_int_top(const list_int& list) {
  require_created(list);
  if (list.list_size == 0) misuse_stop("list out of bounds");
  return (*list.list_p)[slot(list.list_size)];
}

std::int32_t list_int_pop(list_int& list) {
  // The call to list_int_top also stops on a missing or empty list, so the decrement below cannot
  // make the size negative.
  const std::int32_t value = list_int_top(list);
  (*list.list_p)[slot(list.list_size)] = 0;
  --list.list_size;
  return value;
}

void list_int_delete(list_int& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("entry out of bounds");
  auto& p = *list.list_p;
  for (std::int32_t i = pos; i <= list.list_size - 1; ++i) p[slot(i)] = p[slot(i + 1)];
  // The shift leaves the last value twice: deleting position 2 of 5 6 7 8 gives 5 7 8 8, and this
  // line makes it 5 7 8 0. Pop and clear likewise leave unused slots at 0.
  p[slot(list.list_size)] = 0;
  --list.list_size;
}

void list_int_clear(list_int& list) {
  if (list.list_p) std::fill(list.list_p->begin(), list.list_p->end(), 0);
  list.list_size = 0;
}

std::int32_t list_int_size(const list_int& list) { return list.list_size; }

void list_int_destroy(list_int& list) {
  if (!list.list_p) {
    kq_reports::list_record({std::string_view("WARNING: list is not in use check code for destructor ")});
    // Returns after the warning, so a list without slots keeps its other fields.
    return;
  }
  list.list_p.reset();
  list.list_name = m_str::str();
}

}  // namespace kq_list_int

namespace kq_list_ch32 {

namespace {
void require_created(const list_ch32& list) {
  // Testing the size alone is enough after a destroy, which sets it to -1 here.
  if (list.list_size < 0) misuse_stop("list is not initialized");
}
}  // namespace

list_ch32 create_list_ch32(std::optional<std::int32_t> volume, std::optional<std::string_view> lname) {
  list_ch32 list;
  // list_vol records the slot count beside the vector; change_volume must update both together.
  list.list_vol = std::max(volume.value_or(default_volume), 0);
  list.list_p.emplace(static_cast<std::size_t>(list.list_vol), nullptr);
  list.list_name = list_name_of(lname);
  return list;
}

void change_volume(list_ch32& list, std::int32_t newsize) {
  std::vector<ch32_ref> slots(static_cast<std::size_t>(std::max(newsize, 0)), nullptr);
  if (list.list_p)
    for (std::int32_t i = 1; i <= list.list_size && slot(i) < slots.size(); ++i) slots[slot(i)] = (*list.list_p)[slot(i)];
  list.list_p = std::move(slots);
  list.list_vol = newsize;
}

void list_ch32_append(list_ch32& list, ch32_ref val) {
  require_created(list);
  // Either limit triggers growth, so the write below has a slot even if list_vol and the real slot
  // count differ.
  if (list.list_size >= list.list_vol || list.list_size >= list.capacity()) change_volume(list, grown(list.list_size));
  ++list.list_size;
  (*list.list_p)[slot(list.list_size)] = val;
}

void list_ch32_insert(list_ch32& list, ch32_ref val, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size + 1) misuse_stop("entry out of bounds");
  if (list.list_size == list.capacity()) change_volume(list, grown(list.list_size));
  auto& p = *list.list_p;
  // Copies upwards from the end, as in the other lists, to free slot pos without losing an entry.
  for (std::int32_t i = list.list_size + 1; i >= pos + 1; --i) p[slot(i)] = p[slot(i - 1)];
  p[slot(pos)] = val;
  ++list.list_size;
}

void list_ch32_set(list_ch32& list, ch32_ref val, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("entry out of bounds");
  (*list.list_p)[slot(pos)] = val;
}

ch32_ref list_ch32_get(const list_ch32& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("list_get out of bounds");
  return (*list.list_p)[slot(pos)];
}

ch32_ref list_ch32_top(const list_ch32& list) {
  require_created(list);
  if (list.list_size == 0) misuse_stop("list out of bounds");
  return (*list.list_p)[slot(list.list_size)];
}

ch32_ref list_ch32_pop(list_ch32& list) {
  // list_ch32_top makes the checks, so popping an empty list stops before the size is lowered.
  const ch32_ref value = list_ch32_top(list);
  --list.list_size;  // the reference stays in its slot until an append reuses it
  return value;
}

void list_ch32_delete(list_ch32& list, std::int32_t pos) {
  require_created(list);
  if (pos > list.list_size) misuse_stop("entry out of bounds");
  auto& p = *list.list_p;
  for (std::int32_t i = pos; i <= list.list_size - 1; ++i) p[slot(i)] = p[slot(i + 1)];
  // Clears the duplicate that the shift leaves in the last slot, so that a deleted entry's
  // reference is not kept there.
  p[slot(list.list_size)] = nullptr;
  --list.list_size;
}

void list_ch32_clear(list_ch32& list) {
  if (list.list_p) std::fill(list.list_p->begin(), list.list_p->end(), nullptr);
  list.list_size = 0;
}

std::int32_t list_ch32_size(const list_ch32& list) { return list.list_size; }

void list_ch32_destroy(list_ch32& list) {
  // Unlike the integer list, this one goes on after the warning, so the size and volume are reset
  // even when there were no slots.
  if (!list.list_p) kq_reports::list_record({std::string_view("WARNING: list is not in use check code for destructor ")});
  list.list_p.reset();
  list.list_name = m_str::str();
  list.list_size = -1;
  list.list_vol = 0;
}

}  // namespace kq_list_ch32
