// The register of files settled at the end of the run and the list of active special handlings.
#include <gtest/gtest.h>

#include "base/output/kq_files_end.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;
using namespace termination_types;

// Exercises two global registers: the linked list of file entries running from ft_start to
// ft_last, and the list of active handlings in extra_output. The tests change them through the
// add, set, delete, activate and deactivate calls and then read the globals directly, so they
// depend on both registers being unused when a test begins.
class FilesEnd : public RunCapture {};

std::vector<int> units() {
  std::vector<int> out;
  for (file_termination* n = ft_start.get(); n; n = n->next.get()) out.push_back(n->unit_nr);
  return out;
}

TEST_F(FilesEnd, DeletingKeepsTheListLinked) {
  add_file_handle(60, "created", "keep", "a");
  add_file_handle(61, "created", "keep", "b");
  add_file_handle(62, "created", "keep", "c");
  delete_file_handle(61);
  EXPECT_EQ(units(), (std::vector<int>{60, 62}));
  EXPECT_EQ(ft_last->unit_nr, 62);
  // Removing the tail has to move ft_last back to the entry for 60, or it would point at a node
  // that has left the list.
  delete_file_handle(62);
  EXPECT_EQ(ft_last->unit_nr, 60);
  delete_file_handle(60);
  EXPECT_EQ(ft_start, nullptr);
  EXPECT_EQ(ft_last, nullptr);
  delete_file_handle(99);  // nothing
  // An add to an emptied list must set ft_start anew.
  add_file_handle(63, "x", "keep", "d");
  EXPECT_EQ(units(), (std::vector<int>{63}));
}

TEST_F(FilesEnd, TwiceRegisteredUnitsAndFieldWidths) {
  add_file_handle(70, "first", "keep", std::string(100, 'n'));
  add_file_handle(70, std::string(60, 'd'), "delete", "second");
  // Two entries share unit 70 and the change reaches the first; the second keeps its description,
  // cut from 60 to 50 characters.
  set_file_handle(70, "changed", "delete");
  EXPECT_EQ(ft_start->file_description.trimmed(), "changed");
  EXPECT_EQ(ft_start->fname.trimmed(), std::string(80, 'n'));
  EXPECT_EQ(ft_last->file_description.trimmed(), std::string(50, 'd'));
  delete_file_handle(70);
  EXPECT_EQ(ft_start->fname.trimmed(), "second");
}

TEST_F(FilesEnd, DeactivationRemovesTheFirstCaseBlindMatch) {
  // The size is -1 before the first activation.
  EXPECT_EQ(extra_output.list_size, -1);
  deactivate_error_handling("IsSlave");  // nothing active: nothing happens
  activate_error_handling("IsSlave");
  activate_error_handling("xqvqen1clos");
  activate_error_handling("IsSlave");
  // The list is IsSlave, xqvqen1clos, IsSlave; the later IsSlave must survive.
  deactivate_error_handling("ISSLAVE");
  EXPECT_EQ(extra_output.list_size, 2);
  EXPECT_EQ(kq_list_str::list_str_get(extra_output, 1).view(), "xqvqen1clos");
  EXPECT_EQ(kq_list_str::list_str_get(extra_output, 2).view(), "IsSlave");
}

}  // namespace
