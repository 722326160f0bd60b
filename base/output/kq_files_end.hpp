// Module termination_types: the files settled at the end of the run and the active special error handlings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/containers/kq_lists.hpp"

namespace termination_types {

// One node of the list of registered files that are still open.
struct file_termination {
  std::int32_t unit_nr = 0;
  FixedText<80> fname;
  FixedText<50> file_description;
  FixedText<10> faction;  // at a fatal error: "keep" or "delete"
  // A file this run created and has not completed: a fatal error deletes it rather than leave a
  // half-written file under its final name (input and pre-existing files are never deleted). A
  // file the run has completed (mark_complete) is settled by its action alone.
  bool new_output = false;
  std::unique_ptr<file_termination> next;
};

// First and last node; both empty at start.
inline std::unique_ptr<file_termination> ft_start;
inline file_termination* ft_last = nullptr;
// Names of the active special handlings, in order of activation (size -1 until the first activation).
inline kq_list_str::list_str extra_output{std::nullopt, -1, m_str::str()};

// Appends a node (texts cut or blank-padded to their fields).
void add_file_handle(std::int32_t unit_nr,
                     std::string_view description,
                     std::string_view faction,
                     std::string_view fname,
                     bool new_output = false);
// Marks the first node of the unit as a new output file of this run (see file_termination).
void mark_new_output(std::int32_t unit_nr);
// The run has completed the file on the unit: a fatal error settles it by its action ("keep" keeps it).
void mark_complete(std::int32_t unit_nr);
// Work files of the run by name, open or closed: a run that ends with an error deletes each one
// still on disk (a normal end leaves them to the run, which deletes them itself). A new result file
// stays on the list until the run has written it in full (unregister_work_file).
void register_work_file(std::string_view name);
void unregister_work_file(std::string_view name);
// Off the work files (a run that ends with an error keeps it), but listed in the lock file until a
// unit deletes it, so that a signal or the next run after a killed one removes it meanwhile.
void release_work_file(std::string_view name);
bool is_work_file(std::string_view name);
// Whether the name leads to a work file of the run however it is spelt ("./lin.swk", "sub/../lin.swk")
// or reached (a symbolic or hard link to it).
bool reaches_work_file(std::string_view name);
// The record I/O layer's note of a temporary file made (created) or deleted by the run: the lock file
// lists it until it is deleted, but a work file stays listed when a unit deletes it, since the run may
// make it again (the IWK file of each subinterval), so that a signal still removes it.
void note_temporary_file(const std::string& path, bool created);
const std::vector<std::string>& work_files();
// Replaces description and action of the first node of the unit.
void set_file_handle(std::int32_t unit_nr, std::string_view description, std::string_view faction);
// Removes the first node of the unit, if any.
void delete_file_handle(std::int32_t unit_nr);
// One standard-output record per node: unit, description, action.
void print_file_handles();
void destroy_file_termination_type();
// Appends rname to the active special handlings.
void activate_error_handling(std::string_view rname);
// Removes the first equal name (same length, case ignored).
void deactivate_error_handling(std::string_view rname);

// Empties both registers (tests only).
void reset_for_tests();

}  // namespace termination_types
