// The record I/O layer: framing byte by byte, damaged files, stream, direct, lines, inquire, faults.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// A view only, so the string must outlive its use; a temporary made from a literal lasts until the
// end of the call's full expression. The length comes from the string, so zero bytes inside it
// count.
std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}
// Built from pointer and length, so record bytes of zero are kept rather than ending the text.
std::string text_of(const std::vector<std::byte>& v) {
  return std::string(reinterpret_cast<const char*>(v.data()), v.size());
}
// The bytes of v, lowest first, whatever the byte order of the host. The cast to unsigned makes
// the shift of a negative count plain: le32(-4) gives FC FF FF FF, le32(5) gives 05 00 00 00.
std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

// A fresh fixture is built for each test, but the units, the subrecord limit and the planned
// failures belong to the fio layer and outlive it. They are therefore reset on both sides, so that
// a test which stops early at an ASSERT can't affect the next one.
class FioTest : public ::testing::Test {
 protected:
  void SetUp() override { fio::testing::reset(); }
  void TearDown() override { fio::testing::reset(); }
  // Opens with the defaults most record tests need, unformatted and sequential, and leaves the
  // error text in msg. Tests that set an action or a position fill in an OpenSpec themselves.
  int open(int unit, const std::string& name, fio::Status st, fio::Access acc = fio::Access::sequential,
           fio::Form form = fio::Form::unformatted, std::int32_t recl = 0) {
    fio::OpenSpec s;
    s.file = name;
    s.status = st;
    s.access = acc;
    s.form = form;
    s.recl = recl;
    return fio::open(unit, s, &msg);
  }
  ScratchDir dir;
  std::string msg;
};

// Writes whole and split records, compares the file with hand-built framing, then reads the same
// bytes back, so a mistake shared by writer and reader can't cancel out.
TEST_F(FioTest, RecordFramingByteByByte) {
  const std::string f = dir.file("a.bin");
  ASSERT_EQ(open(77, f, fio::Status::replace), 0);
  EXPECT_EQ(fio::write_record(77, bytes_of("abcde")), 0);
  EXPECT_EQ(fio::write_record(77, {}), 0);  // an empty record
  // Set only now, so the five bytes of "abcde" above stay in one piece although they exceed four.
  fio::testing::set_subrecord_limit(4);
  EXPECT_EQ(fio::write_record(77, bytes_of("0123456789")), 0);  // 4 + 4 + 2
  EXPECT_EQ(fio::write_record(77, bytes_of("WXYZ")), 0);        // exactly the limit: one subrecord
  ASSERT_EQ(fio::close(77), 0);
  // Each subrecord has a count before and after it. A negative leading count says that another
  // subrecord follows; a negative trailing count says that one came before. So the first of three
  // has -4 and 4, the middle one -4 and -4, and the last 2 and -2.
  const std::string want = le32(5) + "abcde" + le32(5) +              //
                           le32(0) + le32(0) +                        //
                           le32(-4) + "0123" + le32(4) +              // first of three
                           le32(-4) + "4567" + le32(-4) +             // middle
                           le32(2) + "89" + le32(-2) +                // last
                           le32(4) + "WXYZ" + le32(4);
  EXPECT_EQ(file_bytes(f), want);

  // Read back, then backspace over the split record and read it again.
  ASSERT_EQ(open(77, f, fio::Status::old), 0);
  std::vector<std::byte> rec;
  ASSERT_EQ(fio::read_record(77, rec, &msg), 0);
  EXPECT_EQ(text_of(rec), "abcde");
  ASSERT_EQ(fio::read_record(77, rec), 0);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(fio::read_record(77, rec), 0);
  EXPECT_EQ(text_of(rec), "0123456789");
  // One backspace must undo the whole ten-byte record: it follows the negative trailers back
  // through 2, 4 and 4 bytes, not just over the last subrecord.
  ASSERT_EQ(fio::backspace(77), 0);
  char five[5];
  // Five bytes end one byte into the second subrecord. The other three of it and the two of the
  // third must be passed over, or the next read would not start at WXYZ.
  ASSERT_EQ(fio::read_record_into(77, std::as_writable_bytes(std::span<char>(five)), &msg), 0);  // rest skipped
  EXPECT_EQ(std::string(five, 5), "01234");
  ASSERT_EQ(fio::read_record(77, rec), 0);
  EXPECT_EQ(text_of(rec), "WXYZ");
  EXPECT_EQ(fio::read_record(77, rec, &msg), fio::iostat_end);
  EXPECT_EQ(msg, "End of file");
  EXPECT_EQ(fio::read_record(77, rec, &msg), fio::iostat_conflict);  // after the end-of-file marker
  ASSERT_EQ(fio::backspace(77), 0);                                   // back before the marker
  // The step before only undid the end-of-file condition; this one goes back over WXYZ itself.
  ASSERT_EQ(fio::backspace(77), 0);
  ASSERT_EQ(fio::read_record(77, rec), 0);
  EXPECT_EQ(text_of(rec), "WXYZ");
}

// Checks that a failed short read still consumes its record, and that a write in the middle of a
// sequential file drops what lay behind it.
TEST_F(FioTest, ShortRecordAndRewriteTruncates) {
  const std::string f = dir.file("b.bin");
  ASSERT_EQ(open(51, f, fio::Status::replace), 0);
  ASSERT_EQ(fio::write_record(51, bytes_of("ab")), 0);
  ASSERT_EQ(fio::write_record(51, bytes_of("cd")), 0);
  ASSERT_EQ(fio::write_record(51, bytes_of("ef")), 0);
  ASSERT_EQ(fio::rewind(51), 0);
  char four[4];
  // Four bytes are asked of a two-byte record. The unit is then after "ab", which the write below
  // relies on: XY takes the place of "cd".
  EXPECT_EQ(fio::read_record_into(51, std::as_writable_bytes(std::span<char>(four)), &msg), fio::iostat_short_record);
  EXPECT_EQ(msg, "I/O past end of record on unformatted file");
  // A sequential write makes its record the last one.
  ASSERT_EQ(fio::write_record(51, bytes_of("XY")), 0);
  ASSERT_EQ(fio::close(51), 0);
  // Two records of 4 + 2 + 4 bytes remain, 20 of the 30 written; "ef" is gone although nothing was
  // written over it.
  EXPECT_EQ(file_bytes(f), le32(2) + "ab" + le32(2) + le32(2) + "XY" + le32(2));
}

// A damaged file is reported as corrupt and never read past its end.
TEST_F(FioTest, DamagedRecordCounts) {
  // The bytes of one file and the status its first read must return.
  struct Case {
    const char* what;
    std::string bytes;
    int status;
  };
  // The extreme counts test the arithmetic: INT32_MAX plus a four-byte trailer does not fit 32
  // bits, and INT32_MIN has no positive counterpart there. The half count is given its length,
  // since its second byte is zero. An empty file is no damage: it ends cleanly before any count.
  const Case cases[] = {
      {"count beyond the end", le32(100) + "abcd" + le32(4), fio::iostat_corrupt},
      {"huge count", le32(INT32_MAX) + "abcd", fio::iostat_corrupt},
      {"most negative count", le32(INT32_MIN) + "abcd", fio::iostat_corrupt},
      {"half a count", std::string("\x04\x00", 2), fio::iostat_corrupt},
      {"trailer differs", le32(4) + "abcd" + le32(5), fio::iostat_corrupt},
      {"trailer missing", le32(4) + "abcd", fio::iostat_corrupt},
      {"continued with nothing after", le32(-4) + "abcd" + le32(4), fio::iostat_corrupt},
      {"continuation trailer not negative", le32(-2) + "ab" + le32(2) + le32(2) + "cd" + le32(2), fio::iostat_corrupt},
      {"first trailer negative", le32(2) + "ab" + le32(-2), fio::iostat_corrupt},
      {"empty file", "", fio::iostat_end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string f = dir.file("bad.bin");
    make_file(f, c.bytes);
    ASSERT_EQ(open(60, f, fio::Status::old), 0);
    std::vector<std::byte> rec;
    // Cleared so that the message of the previous case can't satisfy the check below.
    msg.clear();
    EXPECT_EQ(fio::read_record(60, rec, &msg), c.status);
    if (c.status == fio::iostat_corrupt) {
      EXPECT_EQ(msg, "Corrupt unformatted sequential file");
    }
    // The same unit and file name serve the next case, so going on without a close would make its
    // result meaningless.
    ASSERT_EQ(fio::close(60), 0);
    EXPECT_EQ(file_bytes(f), c.bytes);  // never changed by reading
  }
}

// Stream positions count from 1, and position 0 means wherever the unit stands now.
TEST_F(FioTest, StreamReadsAndWritesAtPositions) {
  const std::string f = dir.file("s.har");
  ASSERT_EQ(open(52, f, fio::Status::new_file, fio::Access::stream), 0);
  // On a new file the current position is the first byte, so this fills bytes 1 to 5.
  ASSERT_EQ(fio::write_stream(52, 0, bytes_of("hello")), 0);
  ASSERT_EQ(fio::write_stream(52, 3, bytes_of("LL")), 0);  // overwrite in place
  // Two bytes from position 3 leave the unit at 5, although the file reaches further: an overwrite
  // neither truncates nor moves to the end.
  EXPECT_EQ(fio::stream_position(52), 5);
  ASSERT_EQ(fio::write_stream(52, 6, bytes_of("!")), 0);  // just past the end
  char buf[3];
  ASSERT_EQ(fio::read_stream(52, 2, std::as_writable_bytes(std::span<char>(buf))), 0);
  EXPECT_EQ(std::string(buf, 3), "eLL");
  // From position 5 only "o" and "!" are left, so a request for three bytes is an end of file, not
  // a short success.
  EXPECT_EQ(fio::read_stream(52, 5, std::as_writable_bytes(std::span<char>(buf)), &msg), fio::iostat_end);
  EXPECT_EQ(fio::inquire_unit(52).size, 6);
  ASSERT_EQ(fio::close(52), 0);
  EXPECT_EQ(file_bytes(f), "heLLo!");
}

// A positioning (a stream read of no bytes) leaves the written data buffered; a read after it sees
// them, and writes away from the buffered ones land where they were asked to.
TEST_F(FioTest, APositioningKeepsWritesBufferedAndReadsSeeThem) {
  // The position after each step is 6, 2, 3, 6, 7: "hello" is written at 1, the unit moves to 2,
  // "E" replaces the "e", and "!" is added as byte 6.
  const std::string f = dir.file("p.har");
  ASSERT_EQ(open(55, f, fio::Status::new_file, fio::Access::stream), 0);
  ASSERT_EQ(fio::write_stream(55, 1, bytes_of("hello")), 0);
  ASSERT_EQ(fio::read_stream(55, 2, {}), 0);
  EXPECT_EQ(fio::stream_position(55), 2);
  // The helper reads the file by name, apart from the unit, and so sees only what has left the
  // buffer.
  EXPECT_EQ(file_bytes(f), "");  // not yet written to the file
  ASSERT_EQ(fio::write_stream(55, 0, bytes_of("E")), 0);  // at the position set
  ASSERT_EQ(fio::read_stream(55, 6, {}), 0);
  ASSERT_EQ(fio::write_stream(55, 0, bytes_of("!")), 0);
  char buf[6];
  ASSERT_EQ(fio::read_stream(55, 1, std::as_writable_bytes(std::span<char>(buf))), 0);
  EXPECT_EQ(std::string(buf, 6), "hEllo!");
  ASSERT_EQ(fio::close(55), 0);
  EXPECT_EQ(file_bytes(f), "hEllo!");
}

TEST_F(FioTest, DirectAccessRecords) {
  const std::string f = dir.file("d.dat");
  ASSERT_EQ(open(53, f, fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 6), 0);
  // Record 2 goes to bytes 7 to 12 before record 1 exists; the six bytes in front of it must read
  // as zeros.
  ASSERT_EQ(fio::write_direct(53, 2, bytes_of("abc")), 0);
  // Refused as a whole, not cut to six bytes: the final comparison still finds record 1 all zeros.
  EXPECT_EQ(fio::write_direct(53, 1, bytes_of("1234567"), &msg), fio::iostat_direct_eor);
  EXPECT_EQ(msg, "Write exceeds length of DIRECT access record");
  char six[6];
  ASSERT_EQ(fio::read_direct(53, 2, std::as_writable_bytes(std::span<char>(six))), 0);
  // A short unformatted record is filled up with zero bytes, while the formatted one further down
  // is filled with blanks. The explicit length 6 keeps the zeros in the expected string.
  EXPECT_EQ(std::string(six, 6), std::string("abc\0\0\0", 6));
  // Twelve bytes at six a record make two records, so number 3 does not exist. This has its own
  // status, unlike the end of file a sequential read gives.
  EXPECT_EQ(fio::read_direct(53, 3, std::as_writable_bytes(std::span<char>(six)), &msg), fio::iostat_bad_option);
  EXPECT_EQ(msg, "Non-existing record number");
  char seven[7];
  EXPECT_EQ(fio::read_direct(53, 1, std::as_writable_bytes(std::span<char>(seven))), fio::iostat_short_record);
  ASSERT_EQ(fio::close(53), 0);
  EXPECT_EQ(file_bytes(f), std::string(6, '\0') + std::string("abc\0\0\0", 6));

  // Replacing drops the twelve old bytes, and a formatted direct record gets no newline: the file
  // ends up exactly four bytes long.
  ASSERT_EQ(open(54, f, fio::Status::replace, fio::Access::direct, fio::Form::formatted, 4), 0);
  ASSERT_EQ(fio::write_direct_line(54, 1, "ab"), 0);
  std::string line;
  ASSERT_EQ(fio::read_direct_line(54, 1, line), 0);
  EXPECT_EQ(line, "ab  ");
  ASSERT_EQ(fio::close(54), 0);
  EXPECT_EQ(file_bytes(f), "ab  ");
}

TEST_F(FioTest, FormattedLines) {
  const std::string f = dir.file("t.txt");
  // One line each of the awkward kinds: ended by CR LF, plain, empty, and last without a newline.
  // The CR is left out of the text read but stays in the file.
  make_file(f, "first line\r\nsecond\n\nlast without end");
  ASSERT_EQ(open(55, f, fio::Status::old, fio::Access::sequential, fio::Form::formatted), 0);
  std::string line;
  ASSERT_EQ(fio::read_line(55, line), 0);
  EXPECT_EQ(line, "first line");
  char field[4];
  // The cut drops "nd", and the next read starts at the following record, not at the rest of this
  // one.
  ASSERT_EQ(fio::read_line(55, std::span<char>(field)), 0);  // "(A)": cut
  EXPECT_EQ(std::string(field, 4), "seco");
  ASSERT_EQ(fio::read_line(55, std::span<char>(field)), 0);  // padded
  EXPECT_EQ(std::string(field, 4), "    ");
  ASSERT_EQ(fio::read_line(55, line), 0);
  EXPECT_EQ(line, "last without end");
  EXPECT_EQ(fio::read_line(55, line), fio::iostat_end);
  // Having met the end of the file, the unit refuses to write until it is moved back.
  EXPECT_EQ(fio::write_line(55, "x", &msg), fio::iostat_conflict);
  ASSERT_EQ(fio::backspace(55), 0);  // before the end-of-file marker
  ASSERT_EQ(fio::backspace(55), 0);  // before the last record
  ASSERT_EQ(fio::read_line(55, line), 0);
  EXPECT_EQ(line, "last without end");
  ASSERT_EQ(fio::backspace(55), 0);
  ASSERT_EQ(fio::backspace(55), 0);  // the empty record
  // The unit stands before the empty record, so this line replaces it and "last without end"
  // disappears with it.
  ASSERT_EQ(fio::write_line(55, "new end"), 0);
  ASSERT_EQ(fio::close(55), 0);
  EXPECT_EQ(file_bytes(f), "first line\r\nsecond\nnew end\n");

  fio::OpenSpec spec;
  spec.file = f;
  spec.status = fio::Status::old;
  spec.recl = 5;
  spec.position = fio::Position::append;
  ASSERT_EQ(fio::open(56, spec), 0);
  // Six characters exceed the record length of 5. Nothing of the refused line may reach the file,
  // as the last comparison shows; five characters just fit.
  EXPECT_EQ(fio::write_line(56, "123456", &msg), fio::iostat_eor);
  EXPECT_EQ(msg, "End of record");
  ASSERT_EQ(fio::write_line(56, "12345"), 0);
  ASSERT_EQ(fio::endfile(56), 0);
  ASSERT_EQ(fio::close(56), 0);
  EXPECT_EQ(file_bytes(f), "first line\r\nsecond\nnew end\n12345\n");
}

// Failures of the system come back as their errno values (2 no such file, 17 file exists, 21 is a
// directory), the layer's own as named iostat constants.
TEST_F(FioTest, OpenStatusesAndMessages) {
  const std::string f = dir.file("x.dat");
  EXPECT_EQ(open(57, f, fio::Status::old), 2);
  EXPECT_EQ(msg, "Cannot open file '" + f + "': No such file or directory");
  // A refused open must leave the unit free, since the opens below use 57 again.
  EXPECT_FALSE(fio::is_connected(57));
  ASSERT_EQ(open(57, f + "   ", fio::Status::new_file), 0);  // trailing blanks ignored
  ASSERT_EQ(fio::close(57), 0);
  EXPECT_EQ(open(57, f, fio::Status::new_file), 17);
  EXPECT_EQ(msg, "Cannot open file '" + f + "': File exists");
  EXPECT_EQ(open(57, dir.path(), fio::Status::old), 21);  // a directory
  EXPECT_EQ(open(57, f, fio::Status::old, fio::Access::direct), fio::iostat_bad_option);  // no record length
  // Scratch files vanish on close, whatever the status.
  ASSERT_EQ(open(58, "", fio::Status::scratch), 0);
  // The name is taken while the unit is open, because after the close the unit no longer leads to
  // the file.
  const std::string scratch = fio::inquire_unit(58).name;
  EXPECT_TRUE(fio::inquire_file(scratch).exists);
  ASSERT_EQ(fio::close(58, fio::CloseStatus::keep), 0);
  EXPECT_FALSE(fio::inquire_file(scratch).exists);
  // Close with delete, and a read-only file refuses writes.
  ASSERT_EQ(open(59, f, fio::Status::old), 0);
  ASSERT_EQ(fio::close(59, fio::CloseStatus::delete_file), 0);
  EXPECT_FALSE(fio::inquire_file(f).exists);
  // The delete above removed the file, and status old needs one to exist.
  make_file(f, "");
  fio::OpenSpec ro;
  ro.file = f;
  ro.status = fio::Status::old;
  ro.action = fio::Action::read;
  // Unformatted, so that the record write is refused for the action alone and the line read below
  // for the form.
  ro.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(59, ro), 0);
  EXPECT_EQ(fio::write_record(59, bytes_of("a"), &msg), fio::iostat_bad_action);
  EXPECT_EQ(msg, "Cannot write to file opened for READ");
  std::string line;
  EXPECT_EQ(fio::read_line(59, line, &msg), fio::iostat_conflict);  // formatted read on an unformatted unit
  std::vector<std::byte> rec;
  EXPECT_EQ(fio::read_record(1234567, rec, &msg), fio::iostat_bad_unit);
}

// A named pipe opened as an existing file to read is refused at once (an open would wait for a
// writer); a writer comes and goes meanwhile, so that a layer that opened it would not wait for ever.
TEST_F(FioTest, AnOpenToReadOfANamedPipeIsRefused) {
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::atomic<bool> done = false;
  // Opening a pipe to write with O_NONBLOCK fails at once when nobody reads, so this thread never
  // blocks and sees done within about one sleep.
  std::thread writer([&] {
    while (!done) {
      if (const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  for (const fio::Action action : {fio::Action::read, fio::Action::unspecified}) {
    fio::OpenSpec spec;
    spec.file = pipe;
    spec.status = fio::Status::old;
    spec.action = action;
    // The checks in this loop are EXPECT on purpose: an ASSERT would return before the join, and
    // destroying a joinable thread ends the whole program.
    EXPECT_EQ(fio::open(57, spec, &msg), ENXIO);
    EXPECT_EQ(msg, "Cannot open file '" + pipe + "' for reading: it is a named pipe, not a regular file");
    EXPECT_FALSE(fio::is_connected(57));
  }
  // Must come before the join, or the writer would loop for ever.
  done = true;
  writer.join();
}

TEST_F(FioTest, InquireByNameAndUnit) {
  const std::string f = dir.file("q.dat");
  // A unit exists when its number may be used, whether or not it is connected; a negative number,
  // tested last, does not.
  fio::UnitInquiry u = fio::inquire_unit(9998);
  EXPECT_TRUE(u.exists);
  EXPECT_FALSE(u.opened);
  EXPECT_EQ(u.access, "UNDEFINED");
  fio::FileInquiry q = fio::inquire_file(f);
  EXPECT_FALSE(q.exists);
  EXPECT_FALSE(q.opened);
  // With no file, both number and size are -1, which keeps a missing file apart from an empty one
  // of size 0.
  EXPECT_EQ(q.number, -1);
  EXPECT_EQ(q.size, -1);

  ASSERT_EQ(open(9998, f, fio::Status::new_file), 0);  // far outside the unit table's range
  ASSERT_EQ(fio::write_record(9998, bytes_of("abc")), 0);
  u = fio::inquire_unit(9998);
  EXPECT_TRUE(u.opened);
  EXPECT_EQ(u.name, f);
  EXPECT_EQ(u.access, "SEQUENTIAL");
  EXPECT_EQ(u.form, "UNFORMATTED");
  EXPECT_EQ(u.action, "READWRITE");
  // The size is 4 + 3 + 4: the two counts and the text.
  EXPECT_EQ(u.size, 11);  // buffered bytes count
  q = fio::inquire_file(f);
  EXPECT_TRUE(q.exists);
  EXPECT_TRUE(q.opened);
  EXPECT_EQ(q.number, 9998);
  EXPECT_EQ(q.size, 11);
  // The same file under another spelling of its name is the same connection.
  EXPECT_EQ(fio::inquire_file(dir.path() + "/./q.dat").number, 9998);
  // Preconnected standard units.
  EXPECT_TRUE(fio::inquire_unit(6).opened);
  EXPECT_TRUE(fio::inquire_unit(5).opened);
  EXPECT_FALSE(fio::inquire_unit(-3).exists);
}

// The name and the stream access a unit's quick queries give are those of the full inquiry.
TEST_F(FioTest, UnitNameAndStreamAccessAgreeWithTheInquiry) {
  ASSERT_EQ(open(9001, dir.file("s.dat"), fio::Status::replace), 0);
  ASSERT_EQ(open(9002, dir.file("t.bin"), fio::Status::replace, fio::Access::stream), 0);
  ASSERT_EQ(open(9003, dir.file("d.bin"), fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 8), 0);
  ASSERT_EQ(fio::write_stream(9002, 1, bytes_of("abc")), 0);  // written data still buffered
  // The list takes in a unit of each access, one never opened (9004) and the two standard units,
  // so the quick queries must also agree where there is no file.
  for (const int unit : {9001, 9002, 9003, 9004, 6, 5}) {
    SCOPED_TRACE(unit);
    const fio::UnitInquiry u = fio::inquire_unit(unit);
    EXPECT_EQ(fio::unit_name(unit), u.name);
    EXPECT_EQ(fio::stream_unit(unit), u.access == "STREAM");
  }
  // The loop only compares two answers with each other; these two checks pin them to known values,
  // in case both are wrong alike.
  EXPECT_TRUE(fio::stream_unit(9002));
  EXPECT_EQ(fio::unit_name(9002), dir.file("t.bin"));
}

TEST_F(FioTest, StandardUnitsGoThroughTheConsole) {
  // The order matters: locals are destroyed in reverse, so scoped goes before the console it was
  // given.
  console::CapturingConsole cap;
  console::ScopedConsole scoped(cap);
  cap.input.push_back("3 4");
  ASSERT_EQ(fio::write_line(6, " plain"), 0);
  ASSERT_EQ(fio::write_line(0, "err"), 0);
  std::int32_t a = 0, b = 0;
  // The items hold addresses, so the read stores straight into a and b.
  const fio::InItem items[] = {&a, &b};
  ASSERT_EQ(fio::read_list(5, items), 0);
  EXPECT_EQ(a + b, 7);
  EXPECT_EQ(cap.out, " plain\n");
  EXPECT_EQ(cap.err, "err\n");
  std::string line;
  // The single line pushed was used up by the list read, and an exhausted console reads as an end
  // of file.
  EXPECT_EQ(fio::read_line(5, line), fio::iostat_end);
}

// Fault injection: every Nth operation failing gives a clean status and leaves the unit usable.
TEST_F(FioTest, CountedFailures) {
  const std::string f = dir.file("fault.bin");
  // Round n makes the nth write fail. Three records need three writes, so rounds 1 to 3 lose one
  // record each and round 4 runs without failure and ends the loop.
  for (int n = 1;; ++n) {
    fio::testing::reset();
    fio::testing::fail_operations(fio::testing::Op::write, n);
    ASSERT_EQ(open(61, f, fio::Status::replace), 0);
    int failed = 0;
    for (int k = 0; k < 3; ++k) {
      const int st = fio::write_record(61, bytes_of("rec"), &msg);
      if (st != 0) {
        // 5 is EIO, the errno value the injected failures report.
        EXPECT_EQ(st, 5);
        EXPECT_EQ(msg, "Input/output error");
        ++failed;
      }
    }
    ASSERT_EQ(fio::close(61), 0);
    const std::string rec = le32(3) + "rec" + le32(3);
    if (failed == 0) {
      EXPECT_EQ(n, 4);
      EXPECT_EQ(file_bytes(f), rec + rec + rec);
      break;
    }
    // Whichever write failed, the two others stand next to each other, 22 bytes in all, with no
    // gap or partial frame between them.
    EXPECT_EQ(file_bytes(f), rec + rec);  // the failed write left nothing behind
  }
  // Starting with the first close, two in a row fail; the third attempt below goes through.
  fio::testing::fail_operations(fio::testing::Op::close, 1, 2);
  ASSERT_EQ(open(62, f, fio::Status::old), 0);
  EXPECT_NE(fio::close(62), 0);
  EXPECT_TRUE(fio::is_connected(62));  // a failed close keeps the unit for another try
  EXPECT_NE(fio::close(62), 0);
  EXPECT_EQ(fio::close(62), 0);
  EXPECT_FALSE(fio::is_connected(62));
  fio::testing::fail_operations(fio::testing::Op::open, 1);
  EXPECT_EQ(open(63, f, fio::Status::old), 5);
  EXPECT_EQ(msg, "Cannot open file '" + f + "': Input/output error");
  fio::testing::fail_operations(fio::testing::Op::inquire, 1);
  EXPECT_EQ(fio::inquire_file(f).iostat, 5);
}

TEST_F(FioTest, LargeRecordsCrossTheBuffers) {
  const std::string f = dir.file("big.bin");
  std::string big(700000, '\0');
  // The pattern repeats every 256 bytes, and 100000 is no multiple of 256, so the seven subrecords
  // start at different points of it. Pieces swapped or shifted would show.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  fio::testing::set_subrecord_limit(100000);
  ASSERT_EQ(open(64, f, fio::Status::replace), 0);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(fio::write_record(64, bytes_of(big)), 0);
  ASSERT_EQ(fio::rewind(64), 0);
  std::vector<std::byte> rec;
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(fio::read_record(64, rec, &msg), 0) << msg;
    ASSERT_EQ(text_of(rec), big);
  }
  // Each record splits into 7 subrecords with 8 bytes of counts each: 3 * 700056 = 2100168 bytes.
  EXPECT_EQ(fio::inquire_unit(64).size, 3 * (700000 + 7 * 8));
}

}  // namespace

namespace {

// A file's digest is a function of its bytes alone: each byte counts (the first, those at the edges
// of a 32-byte block and of the 1 MiB reads, the last of a tail shorter than a block), the length
// counts, and reading it leaves the unit where it was.
TEST_F(FioTest, FileDigestTellsEveryByte) {
  const std::string f = dir.file("d.bin");
  // Beyond the first MiB lie 45 bytes: one full block of 32 and a tail of 13.
  std::string bytes((std::size_t{1} << 20) + 45, '\0');
  std::uint32_t x = 12345;
  for (char& c : bytes) {
    // A fixed seed gives the same bytes on every run; unsigned arithmetic wraps by definition. The
    // top byte is taken because the low bits of such a generator repeat quickly.
    x = x * 1664525U + 1013904223U;
    c = static_cast<char>(x >> 24);
  }
  // Writes the content with plain system calls, so the digest is taken of bytes on disk rather
  // than of the unit's own buffers. It uses EXPECT because ASSERT can't be used in a function that
  // returns a value.
  auto digest_of = [&](const std::string& content) {
    {
      const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      EXPECT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
      ::close(fd);
    }
    EXPECT_EQ(open(60, f, fio::Status::old, fio::Access::stream), 0) << msg;
    std::uint64_t d = 0;
    EXPECT_TRUE(fio::file_digest(60, d));
    std::vector<std::byte> first(4);
    EXPECT_EQ(fio::read_stream(60, 1, first), 0);  // from the start still
    EXPECT_EQ(std::memcmp(first.data(), content.data(), 4), 0);
    // Each call opens unit 60 again on the rewritten file, so it has to be released here.
    EXPECT_EQ(fio::close(60), 0);
    return d;
  };
  const std::uint64_t whole = digest_of(bytes);
  EXPECT_EQ(digest_of(bytes), whole);
  const std::size_t mib = std::size_t{1} << 20;
  for (const std::size_t p : {std::size_t{0}, std::size_t{31}, std::size_t{32}, mib - 1, mib, bytes.size() - 1}) {
    std::string changed = bytes;
    // Flipping one bit makes sure the byte differs, whatever value it had.
    changed[p] = static_cast<char>(changed[p] ^ 0x10);
    EXPECT_NE(digest_of(changed), whole) << p;
  }
  EXPECT_NE(digest_of(bytes.substr(0, bytes.size() - 1)), whole);
  // An added zero byte would go unnoticed if a short tail were merely filled with zeros and the
  // length left out.
  EXPECT_NE(digest_of(bytes + '\0'), whole);
  std::uint64_t d = 0;
  EXPECT_FALSE(fio::file_digest(61, d));  // nothing connected
}

}  // namespace
