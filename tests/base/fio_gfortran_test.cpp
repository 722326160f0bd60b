// Sequential unformatted files pass both ways between this layer and GNU Fortran (skipped without gfortran).
#include <gtest/gtest.h>

#include <cstring>

#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// Compiles a Fortran program with a small subrecord limit and runs it in dir; returns its output.
std::string run_fortran(const ScratchDir& dir, const std::string& source, int& status) {
  const auto gfortran = platform::find_program("gfortran");
  const std::string src = dir.file("p.f90"), exe = dir.file("p"), out = dir.file("out.txt");
  make_file(src, source);
  std::string err;
  long pid = platform::spawn_process(*gfortran, {"-fmax-subrecord-length=8", "-o", exe, src}, dir.file("cc.txt"), &err);
  status = pid < 0 ? -1 : platform::wait_process(pid);
  if (status != 0) return file_bytes(dir.file("cc.txt"));
  // The program opens its files by names relative to dir: run it from there.
  pid = platform::spawn_process(exe, {dir.path()}, out, &err);
  status = pid < 0 ? -1 : platform::wait_process(pid);
  return file_bytes(out);
}

// The same records from both sides: five integers (split at 8 bytes), an empty record, a text.
const char* const writer = R"(program p
  character(len=512) :: d
  call get_command_argument(1, d)
  open(10, file=trim(d)//'/g.bin', status='replace', form='unformatted')
  write(10) 1, 2, 3, 4, 5
  write(10)
  write(10) 'hello', 2.5d0
  close(10)
end program
)";

void write_same_records(int unit) {
  const std::int32_t ints[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(fio::write_record(unit, std::as_bytes(std::span<const std::int32_t>(ints))), 0);
  ASSERT_EQ(fio::write_record(unit, {}), 0);
  std::string text = "hello";
  const double d = 2.5;
  text.append(reinterpret_cast<const char*>(&d), sizeof d);
  ASSERT_EQ(fio::write_record(unit, std::as_bytes(std::span<const char>(text.data(), text.size()))), 0);
}

class Gfortran : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::find_program("gfortran")) GTEST_SKIP() << "gfortran is not on PATH";
    fio::testing::reset();
  }
  void TearDown() override { fio::testing::reset(); }
  ScratchDir dir;
};

TEST_F(Gfortran, ItsFileReadsBackHereAndMatchesOurBytes) {
  int status = 0;
  const std::string log = run_fortran(dir, writer, status);
  ASSERT_EQ(status, 0) << log;
  fio::OpenSpec spec;
  spec.file = dir.file("g.bin");
  spec.status = fio::Status::old;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(51, spec), 0);
  std::vector<std::byte> rec;
  ASSERT_EQ(fio::read_record(51, rec), 0);
  ASSERT_EQ(rec.size(), 20u);
  std::int32_t ints[5];
  std::memcpy(ints, rec.data(), 20);
  EXPECT_EQ(ints[0] + ints[1] + ints[2] + ints[3] + ints[4], 15);
  EXPECT_EQ(ints[4], 5);
  ASSERT_EQ(fio::read_record(51, rec), 0);
  EXPECT_TRUE(rec.empty());
  ASSERT_EQ(fio::read_record(51, rec), 0);
  ASSERT_EQ(rec.size(), 13u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data()), 5), "hello");
  EXPECT_EQ(fio::read_record(51, rec), fio::iostat_end);
  ASSERT_EQ(fio::close(51), 0);

  // Written here with the same subrecord limit, the file is the same, byte for byte.
  fio::testing::set_subrecord_limit(8);
  spec.file = dir.file("ours.bin");
  spec.status = fio::Status::replace;
  ASSERT_EQ(fio::open(52, spec), 0);
  write_same_records(52);
  ASSERT_EQ(fio::close(52), 0);
  EXPECT_EQ(file_bytes(dir.file("ours.bin")), file_bytes(dir.file("g.bin")));
}

TEST_F(Gfortran, OurFileReadsBackThere) {
  fio::testing::set_subrecord_limit(6);  // another split than gfortran's own
  fio::OpenSpec spec;
  spec.file = dir.file("g.bin");
  spec.status = fio::Status::replace;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(53, spec), 0);
  write_same_records(53);
  ASSERT_EQ(fio::close(53), 0);
  const char* const reader = R"(program p
  character(len=512) :: d
  character(len=5) :: s
  integer :: a(5), ios
  double precision :: x
  call get_command_argument(1, d)
  open(10, file=trim(d)//'/g.bin', status='old', form='unformatted')
  read(10) a
  read(10)
  read(10) s, x
  read(10, iostat=ios)
  write(*, '(5I3,1X,A,1X,F4.1,1X,I0)') a, s, x, ios
end program
)";
  int status = 0;
  const std::string out = run_fortran(dir, reader, status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out, "  1  2  3  4  5 hello  2.5 -1\n");
}

}  // namespace
