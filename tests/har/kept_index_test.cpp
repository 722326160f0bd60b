// The index of a closed header array file kept for its next opening: given back only to the same
// file unchanged and only while it is exactly what its parse made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/typed_headers.hpp"
#include "har/walk.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"

using namespace har_test;
using m_str::str;

namespace {

std::string text_of(const std::vector<std::byte>& b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }

// Two files of the same size: header ONE or TWO with two integers, then a real header with set
// information (whose element names the parse reads and keeps).
std::vector<std::byte> file_with(const std::string& first, std::int32_t a, std::int32_t b) {
  return cat({v1_matrix_i(first, "first", 1, 2, {a, b}),
              v1_re_full("COEF", "Coefficient", "CSHR", {{"COM", 'k'}}, {{"food", "mfg"}}, {2}, {1.5f, 2.5f})});
}

class KeptIndex : public HarTest {
 protected:
  void SetUp() override {
    HarTest::SetUp();
    name = dir.file("d.har");
    make_file(name, text_of(file_with("ONE ", 1, 2)));
  }
  void TearDown() override {
    har_files::reset_for_tests();
    fio::testing::reset();
    HarTest::TearDown();
  }
  void open_unit(fio::Action action = fio::Action::read) {
    fio::OpenSpec spec;
    spec.file = name;
    spec.status = fio::Status::old;
    spec.access = fio::Access::stream;
    spec.form = fio::Form::unformatted;
    spec.action = action;
    ASSERT_EQ(fio::open(kUnit, spec), 0);
    read_header_methods::create_har_file_index(kUnit);
  }
  // As a run closes a header array file: the index goes, then the unit.
  void close_unit() {
    har_files::remove_har_file_index(kUnit);
    ASSERT_EQ(fio::close(kUnit), 0);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const str& s : har_files::headers_on_file(kUnit)) out.emplace_back(s.view());
    return out;
  }
  // The program's read: the array is attached, filled and taken off the index again.
  std::vector<std::int32_t> read_ints(const std::string& header) {
    std::vector<std::int32_t> out(2);
    data_container_types::data_args a;
    a.idat = har_walk::flat_view(out.data(), 2);
    indexing_types::indexer_ptr ix = whole({1, 2});
    har_record_layer::read_into(kUnit, header, a, ix);
    return out;
  }
  header_index_types::header_index_ptr record(const std::string& header) {
    header_index_types::header_index_ptr h;
    har_files::get_header_index(kUnit, header, h, false);
    return h;
  }
  // Opens and closes the file twice (the second parse may be kept) and opens it again.
  void third_opening(const std::function<void()>& between = [] {}) {
    open_unit();
    close_unit();
    open_unit();
    EXPECT_EQ(read_ints("ONE"), (std::vector<std::int32_t>{1, 2}));
    between_closes();
    close_unit();
    between();
    open_unit();
  }
  std::function<void()> between_closes = [] {};
  static constexpr int kUnit = 63;
  ScratchDir dir;
  std::string name;
};

TEST_F(KeptIndex, AnUnchangedFileGetsTheIndexItsLastParseMade) {
  open_unit();
  close_unit();
  open_unit();
  const std::weak_ptr<header_index_types::header_index> one = record("ONE");  // not a holder
  const std::string file_text(read_write_error_handler::filename.view());
  const std::string header_text(read_write_error_handler::headname.view());
  const std::int64_t pos = fio::stream_position(kUnit);
  EXPECT_EQ(read_ints("ONE"), (std::vector<std::int32_t>{1, 2}));
  close_unit();
  cap.terminal.clear();
  read_write_error_handler::set_error_text("other", "XXXX");

  open_unit();
  // As the parse leaves them: the unit's position and the read reports' texts, and nothing said.
  EXPECT_EQ(fio::stream_position(kUnit), pos);
  EXPECT_EQ(std::string(read_write_error_handler::filename.view()), file_text);
  EXPECT_EQ(std::string(read_write_error_handler::headname.view()), header_text);
  EXPECT_EQ(terminal(), "");
  ASSERT_FALSE(one.expired());
  EXPECT_EQ(record("ONE"), one.lock());  // kept, not parsed again
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE", "COEF"}));
  EXPECT_EQ(read_ints("ONE"), (std::vector<std::int32_t>{1, 2}));
  close_unit();
  open_unit();
  EXPECT_EQ(record("ONE"), one.lock());  // and again at every opening
}

TEST_F(KeptIndex, AFileChangedSinceIsIndexedAfresh) {
  const std::string other = text_of(file_with("TWO ", 7, 8));
  const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    const char* what;
    bool by_times;  // the file counts as changed long before it was indexed: only its times tell
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"rewritten in place by the run, same size", false,
       [&] {
         fio::OpenSpec spec;
         spec.file = name;
         spec.status = fio::Status::old;
         spec.access = fio::Access::stream;
         spec.form = fio::Form::unformatted;
         spec.action = fio::Action::readwrite;
         ASSERT_EQ(fio::open(70, spec), 0);
         ASSERT_EQ(fio::write_stream(70, 1, std::as_bytes(std::span(other))), 0);
         ASSERT_EQ(fio::close(70), 0);
       }},
      {"rewritten in place by another program, same size", false, [&] { make_file(name, other); }},
      {"replaced by another file of the same size", true,
       [&] {
         make_file(name + ".new", other);
         std::filesystem::rename(name + ".new", name);
       }},
      {"rewritten, same size, its time of change moved", true,
       [&] {
         make_file(name, other);
         std::filesystem::last_write_time(name, old_time);
       }},
      {"grown", true, [&] { make_file(name, other + text_of(v1_matrix_i("MORE", "more", 1, 1, {3}))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    har_files::set_recent_window_for_tests(c.by_times ? 0 : std::int64_t{3} * 1000000000);
    make_file(name, text_of(file_with("ONE ", 1, 2)));
    third_opening(c.change);
    EXPECT_EQ(names().front(), "TWO");
    EXPECT_EQ(read_ints("TWO"), (std::vector<std::int32_t>{7, 8}));
    close_unit();
    har_files::reset_for_tests();
  }
}

TEST_F(KeptIndex, AnIndexLeftChangedIsNotKept) {
  header_index_types::header_index_ptr held;
  struct Case {
    const char* what;
    std::function<void()> before_close, after_close, check;
  };
  std::vector<std::int32_t> attached(2);
  const std::vector<Case> cases{
      {"a read that left its array attached",
       [&] {
         data_container_types::data_args a;
         a.idat = har_walk::flat_view(attached.data(), 2);
         a.index = whole({1, 2});
         create_header_methods::register_header_data_obj(kUnit, "ONE", std::nullopt, a);
       },
       [] {},
       // A kept record would still hold the array: a second array for it would be refused.
       [&] { EXPECT_EQ(read_ints("ONE"), (std::vector<std::int32_t>{1, 2})); }},
      {"a record held by a caller and changed after the close", [&] { held = record("ONE"); },
       [&] {
         held->pos = 999;
         held->hinfo_dict->clear();
       },
       [&] {
         EXPECT_NE(record("ONE").get(), held.get());
         EXPECT_EQ(read_ints("ONE"), (std::vector<std::int32_t>{1, 2}));
       }},
      {"a header added",
       [&] {
         header_index_types::header_index_ptr h;
         har_files::get_header_index(kUnit, "NEW", h, true);
       },
       [] {}, [&] { EXPECT_EQ(names(), (std::vector<std::string>{"ONE", "COEF"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    between_closes = c.before_close;
    third_opening(c.after_close);
    c.check();
    close_unit();
    held.reset();
    har_files::reset_for_tests();
  }
}

TEST_F(KeptIndex, RepeatedHeadersAreReportedAtEveryOpening) {
  make_file(name, text_of(cat({v1_matrix_i("ONE ", "first", 1, 2, {1, 2}), v1_matrix_i("one ", "again", 1, 2, {3, 4})})));
  for (int k = 0; k < 3; ++k) {
    cap.terminal.clear();
    open_unit();
    EXPECT_NE(terminal().find("This Header Array file contains two or more"), std::string::npos) << k;
    close_unit();
  }
}

// A large index that is not kept is freed beside the run: the records only the index held go (once
// the frees are settled), a record a caller still holds stays whole, and the file indexed again reads
// as before. A file opened once is never kept, so both closes below drop their index.
TEST_F(KeptIndex, ALargeIndexDroppedAtTheCloseIsFreedBesideTheRun) {
  std::vector<std::byte> bytes;
  std::vector<std::string> expected;
  for (int k = 0; k < 100; ++k) {
    const std::string h = "H" + std::to_string(100 + k);
    const std::vector<std::byte> one = v1_matrix_i(h, "header " + h, 1, 2, {k, -k});
    bytes.insert(bytes.end(), one.begin(), one.end());
    expected.push_back(h);
  }
  make_file(name, text_of(bytes));
  for (const bool hold : {false, true}) {
    SCOPED_TRACE(hold ? "a record held" : "nothing held");
    open_unit();
    EXPECT_EQ(names(), expected);
    std::weak_ptr<header_index_types::header_index> first = record("H100"), last = record("H199");
    header_index_types::header_index_ptr held = hold ? record("H150") : nullptr;
    close_unit();
    har_files::settle_released_indexes();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(last.expired());
    if (hold) {
      ASSERT_EQ(held.use_count(), 1);
      EXPECT_EQ(std::string(held->header_name.view()), "H150");
      EXPECT_EQ(held->hinfo_dict->size(), 2);  // its data and its long name
    }
    open_unit();
    EXPECT_EQ(names(), expected);
    std::vector<std::int32_t> out(2);
    data_container_types::data_args a;
    a.idat = har_walk::flat_view(out.data(), 2);
    indexing_types::indexer_ptr ix = whole({1, 2});
    har_record_layer::read_into(kUnit, "H150", a, ix);
    EXPECT_EQ(out, (std::vector<std::int32_t>{50, -50}));
    har_files::reset_for_tests();
    fio::testing::reset();
  }
}

}  // namespace

namespace {

// The unit stays open between two indexings of its file (as a lookup that indexes a unit for a
// moment does) and the run writes a header on it in between: the write may still sit in the unit's
// buffer, where the file's times and size do not show it yet.
TEST_F(KeptIndex, AWriteStillBufferedOnTheUnitIsSeen) {
  har_files::set_recent_window_for_tests(0);  // only the times tell
  open_unit(fio::Action::readwrite);
  close_unit();
  open_unit(fio::Action::readwrite);
  har_files::remove_har_file_index(kUnit);  // the index may be kept, the unit open
  const std::string more = text_of(v1_matrix_i("MORE", "more", 1, 1, {3}));
  const std::int64_t end = static_cast<std::int64_t>(std::filesystem::file_size(name)) + 1;
  ASSERT_EQ(fio::write_stream(kUnit, end, std::as_bytes(std::span(more))), 0);
  ASSERT_EQ(fio::read_stream(kUnit, 1, {}), 0);  // positioned only: the write stays buffered
  read_header_methods::create_har_file_index(kUnit);
  EXPECT_EQ(names(), (std::vector<std::string>{"ONE", "COEF", "MORE"}));
  close_unit();
}
}  // namespace
