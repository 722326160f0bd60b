// The register of files settled at the end of the run and the list of active special handlings.
#include "base/output/kq_files_end.hpp"

#include <filesystem>
#include <system_error>

#include "base/fio/fio.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/output/kq_reports.hpp"

namespace termination_types {

// ft_start owns the whole chain through the next pointers, while ft_last is only a raw pointer to
// its final node, so an append needs no walk. A unit may be registered twice. The calls that look
// a unit up then act on the earlier node.
void add_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction,
                     std::string_view fname, bool new_output) {
  // Both pointers are null, or ft_last is the node whose next is empty. A break of either rule
  // stops the run before anything is linked.
  if (ft_last && ft_last->next) kq_reports::misuse_stop("FILE_TERMINATION: next of last should not be associated");
  if (!ft_last && ft_start) kq_reports::misuse_stop("FILE_TERMINATION: start not be associated");
  auto node = std::make_unique<file_termination>();
  node->unit_nr = unit_nr;
  node->file_description = description;
  node->faction = faction;
  node->fname = fname;
  node->new_output = new_output;
  // Taken before the move, since node is null afterwards and ft_last still needs the address.
  file_termination* raw = node.get();
  if (ft_last)
    ft_last->next = std::move(node);
  else
    ft_start = std::move(node);
  ft_last = raw;
}

namespace {
// Null for an unregistered unit, which mark_new_output and mark_complete pass over silently and
// set_file_handle reports as a record.
file_termination* first_of(std::int32_t unit_nr) {
  for (file_termination* n = ft_start.get(); n; n = n->next.get())
    if (n->unit_nr == unit_nr) return n;
  return nullptr;
}
}  // namespace

void mark_new_output(std::int32_t unit_nr) {
  if (file_termination* n = first_of(unit_nr)) n->new_output = true;
}

void mark_complete(std::int32_t unit_nr) {
  if (file_termination* n = first_of(unit_nr)) n->new_output = false;
}

namespace {
std::vector<std::string> registered_work_files;
// A name as a path from the root, "." and ".." resolved by their text.
std::filesystem::path normal_path(const std::string& name) {
  return std::filesystem::path(fio::absolute_path(name)).lexically_normal();
}
}  // namespace

void register_work_file(std::string_view name) {
  // The comparison is by text without trailing blanks, so two spellings of one file make two
  // entries. A blank name is never listed.
  if (trim_right(name).empty() || is_work_file(name)) return;
  // A result written under a temporary name is noted under that name, by the record I/O layer.
  if (!fio::is_staged(trim_right(name))) kq_run_lock::note(trim_right(name));
  registered_work_files.emplace_back(trim_right(name));
}

void unregister_work_file(std::string_view name) {
  release_work_file(name);
  kq_run_lock::forget(trim_right(name));
}

void release_work_file(std::string_view name) {
  const std::string_view n = trim_right(name);
  std::erase_if(registered_work_files, [&](const std::string& w) { return w == n; });
}

bool is_work_file(std::string_view name) {
  const std::string_view n = trim_right(name);
  if (n.empty()) return false;
  for (const std::string& w : registered_work_files)
    if (w == n) return true;
  return false;
}

bool reaches_work_file(std::string_view name) {
  const std::string n(trim_right(name));
  if (n.empty()) return false;
  for (const std::string& w : registered_work_files)
    if (fio::same_result_file(w, n)) return true;
  return false;
}

const std::vector<std::string>& work_files() { return registered_work_files; }

void note_temporary_file(const std::string& path, bool created) {
  if (created) {
    kq_run_lock::note(path);
    return;
  }
  // Both sides are compared as normalised paths, so deleting "sub/../lin.swk" still finds the
  // entry "lin.swk". The name then stays in the lock file.
  const std::filesystem::path deleted = normal_path(path);
  for (const std::string& w : registered_work_files)
    if (normal_path(w) == deleted) return;
  kq_run_lock::forget(path);
}

void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction) {
  if (file_termination* n = first_of(unit_nr)) {
    n->file_description = description;
    n->faction = faction;
    if (n->faction == "delete") kq_run_lock::note(n->fname.trimmed());  // a temporary file of the run
    return;
  }
  kq_reports::list_record({std::string_view(" Unit Number "), unit_nr, std::string_view(" with description "),
                           description, std::string_view(" not in list")});
}

void delete_file_handle(std::int32_t unit_nr) {
  // link addresses the pointer that owns the current node, so the head and later nodes are
  // unlinked alike. For units 5, 7, 9 and unit_nr 7, link ends at the next of node 5 and prev is
  // node 5.
  std::unique_ptr<file_termination>* link = &ft_start;
  file_termination* prev = nullptr;
  while (*link) {
    if ((*link)->unit_nr == unit_nr) {
      // The node is held in gone while its successor moves into *link. It is freed on return,
      // after the comparison with ft_last.
      std::unique_ptr<file_termination> gone = std::move(*link);
      *link = std::move(gone->next);
      // When the only node goes, prev is null and so ft_last becomes null together with ft_start.
      if (ft_last == gone.get()) ft_last = prev;
      return;
    }
    prev = link->get();
    link = &(*link)->next;
  }
}

void print_file_handles() {
  for (file_termination* n = ft_start.get(); n; n = n->next.get())
    kq_reports::list_record({n->unit_nr, n->file_description.view(), n->faction.view()});
}

// The move assignment empties next before the old head is deleted, so each node is freed with no
// successor attached.
void destroy_file_termination_type() {
  // Unlinked one node at a time so that a long list is not freed recursively.
  while (ft_start) ft_start = std::move(ft_start->next);
  ft_last = nullptr;
}

void activate_error_handling(std::string_view rname) {
  // The list is created on first use. A name activated twice is stored twice and needs two
  // deactivations.
  if (extra_output.list_size < 0 || !extra_output.list_p) extra_output = kq_list_str::create_list_str(10, "extra_output");
  kq_list_str::list_str_append(extra_output, m_str::str_from_line_char(rname));
}

void deactivate_error_handling(std::string_view rname) {
  // Covers both the size of -1 before any activation and an emptied list.
  if (extra_output.list_size <= 0) return;
  const m_str::str name = m_str::str_from_line_char(rname);
  for (std::int32_t i = 1; i <= extra_output.list_size; ++i) {
    if (kq_list_str::list_str_get(extra_output, i) == name) {
      // Deleting shifts the later positions, so the search ends here instead of going on with i.
      kq_list_str::list_str_delete(extra_output, i);
      return;
    }
  }
}

void reset_for_tests() {
  destroy_file_termination_type();
  registered_work_files.clear();
  // Size -1 makes the next activation create the list again.
  extra_output = kq_list_str::list_str{std::nullopt, -1, m_str::str()};
}

}  // namespace termination_types
