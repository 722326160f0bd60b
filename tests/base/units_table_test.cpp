// The unit table, its reports (kqtun, kqflatun, kqiefn, kqtios) and the I/O and allocation reports.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "base/fio/fio.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/units_fixture.hpp"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using UnitTable = UnitsTest;

// The table runs from unit 51 to 1074, which is 1024 numbers. Once they are all taken, a further
// request ends the program with status 1 instead of returning a special value.
TEST_F(UnitTable, HandsOutTheLowestFreeUnitUntilNoneIsLeft) {
  // ASSERT ends the test at the first wrong number, since one slip would make each later
  // comparison fail too.
  for (std::int32_t want = 51; want <= 1074; ++want) ASSERT_EQ(new_unit(), want);
  EXPECT_EQ(stops([&] { new_unit(); }), 1);
  EXPECT_THAT(out(), HasSubstr("E - No unit numbers left"));
}

TEST_F(UnitTable, EndNewWidthAndTempState) {
  for (int k = 0; k < 3; ++k) new_unit();
  // The unit argument is both input and output: "width" overwrites it with the answer. It
  // therefore has to be set back to 53 before a later call, or that call would act on unit 132.
  std::int32_t u = 53;
  kqunit("w150", u, errmes);
  kqunit("end", u, errmes);
  EXPECT_EQ(new_unit(), 53);
  u = 53;
  kqunit("width", u, errmes);
  // The width of 150 set before "end" is gone: unit 53 was released and handed out again, and
  // starts from 132.
  EXPECT_EQ(u, 132);
  char answer[3];
  u = 53;
  kquni2("tempc?", u, std::span<char>(answer), errmes);
  // The one-letter answer is padded with blanks to the length of the buffer.
  EXPECT_EQ(std::string(answer, 3), "n  ");
  u = 53;
  kqunit("w2000", u, errmes);
  u = 53;
  kqunit("width", u, errmes);
  // A width above 999 is cut to 999, so 2000 is accepted without an error.
  EXPECT_EQ(u, 999);
  u = 53;
  kqunit("w80", u, errmes);
  // No reset is needed here, because "w80" leaves the unit number in u as it was.
  kqunit("width", u, errmes);
  EXPECT_EQ(u, 80);
  EXPECT_TRUE(errmes.blank());
}

TEST_F(UnitTable, DescriptionsCutAndPadded) {
  std::int32_t u = 0;
  // A description keeps six characters: the eight of "HARFILEX" become "HARFIL". Reading it into
  // three characters cuts it to "HAR", and into ten adds four blanks.
  kquni2("new", u, std::string_view("HARFILEX"), errmes);
  char three[3], ten[10];
  std::int32_t v = u;
  kquni2("desc", v, std::span<char>(three), errmes);
  EXPECT_EQ(std::string(three, 3), "HAR");
  kquni2("desc", v, std::span<char>(ten), errmes);
  EXPECT_EQ(std::string(ten, 10), "HARFIL    ");
}

TEST_F(UnitTable, MisuseStops) {
  struct Case {
    std::function<void(ErrorText&)> call;
    int status;
    const char* text;
  };
  // "desc" is refused here by kqunit, which has no text argument to return it in; kquni2 accepts
  // the same action.
  const Case cases[] = {
      {[](ErrorText& e) { std::int32_t u = 51; kqunit("desc", u, e); }, 4, "E-Unexpected ACTION:desc"},
      {[](ErrorText& e) { std::int32_t u = 6; kquni2("end", u, std::string_view(), e); }, 1, "E - LUNIT does not exist"},
      {[](ErrorText& e) { std::int32_t u = 51; kquni2("w?", u, std::string_view(), e); }, 4, "E - bad KQUNIT action (w?)"},
      {[](ErrorText& e) { std::int32_t u = 51; kquni2("bogus", u, std::string_view(), e); }, 1,
       "E - Unexpected Action - bogus"},
      {[](ErrorText& e) {
         std::int32_t u = 51;
         char a[1];
         kquni2("tempc?", u, std::span<char>(a), e);  // state "?" after "begin"
       },
       4, "E-Unexpected value \"?\" in IsTempCopyOpen array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Emptied for each case, so that the text found below comes from this call and not from an
    // earlier one.
    cap.out.clear();
    ErrorText e;
    EXPECT_EQ(stops([&] { c.call(e); }), c.status);
    EXPECT_THAT(out(), HasSubstr(c.text));
    // The flag is global and would otherwise carry over from one stop into the next case.
    kqbas1_variables::kqinternalerroroccurred = false;
  }
}

TEST_F(UnitTable, FlatunReportsAMissingFile) {
  const std::int32_t u = new_unit();
  bool attached = true;
  // With the second argument false the answer comes back only in attached, and nothing is printed.
  kqflatun(u, false, "internal", attached, errmes);
  EXPECT_FALSE(attached);
  EXPECT_EQ(out(), "");
  // An error text that is already set survives the report: the message is printed, but the earlier
  // text stays.
  ErrorText earlier("E-Earlier problem");
  kqflatun(u, true, "internal", attached, earlier);
  EXPECT_THAT(out(), HasSubstr("[KQFLATUN. %% There is no file connected to unit 51]"));
  EXPECT_EQ(earlier, "E-Earlier problem");
  EXPECT_EQ(stops([&] { kqflatun(u, true, "fatal", attached, errmes); }), 1);
  // The output still holds the first report, but that one has KQFLATUN after the bracket, so this
  // match can only come from the second call.
  EXPECT_THAT(out(), HasSubstr("[ %% There is no file connected to unit 51]"));
  EXPECT_THAT(out(), HasSubstr("E-No file connected to unit"));
}

TEST_F(UnitTable, TunAndIefnNameTheFile) {
  std::int32_t u = 0;
  kquni2("new", u, std::string_view("INFILE"), errmes);
  fio::OpenSpec spec;
  spec.file = "short.txt";  // 9 characters
  spec.status = fio::Status::replace;
  ASSERT_EQ(fio::open(u, spec), 0);
  kqtun(u);
  EXPECT_THAT(out(), HasSubstr(" [Unit is INFILE]\n   File is: short.txt\n"));
  cap.out.clear();
  const std::string mes30(30, 'm');
  // Unit 0 is the terminal. Message and name take 30 + 9 = 39 characters, so they stay on one
  // line.
  kqiefn(0, u, mes30, errmes);
  EXPECT_EQ(out(), " (" + mes30 + " 'short.txt'.)\n");

  std::int32_t v = new_unit();
  spec.file = std::string(46, 'n') + ".txt";  // 50 characters: 30 + 50 > 71
  ASSERT_EQ(fio::open(v, spec), 0);
  cap.out.clear();
  kqiefn(0, v, mes30, errmes);
  EXPECT_EQ(out(), " (" + mes30 + "\n   '" + spec.file + "'.)\n");  // the terminal's blank, then its own
  // To a file unit the lines are comments.
  std::int32_t w = new_unit();
  spec.file = "report.txt";
  ASSERT_EQ(fio::open(w, spec), 0);
  kqiefn(w, u, "Opened", errmes);
  // Closed first, so that the whole line is in the file before its bytes are read.
  ASSERT_EQ(fio::close(w), 0);
  EXPECT_EQ(file_bytes(dir.file("report.txt")), "! (Opened 'short.txt'.)\n");
  // A unit with no file: the inquiry finds no name.
  cap.out.clear();
  // Units 51 to 53 are still taken. Closing the file on 53 did not give its number back, so the
  // next one is 54.
  std::int32_t free_unit = new_unit();
  kqiefn(0, free_unit, "Opened", errmes);
  EXPECT_THAT(out(), HasSubstr("** INQUIRE ERROR on unit number     54."));
  EXPECT_EQ(errmes, "E-INQUIRE ERROR");
  EXPECT_THAT(out(), HasSubstr("(ERROR RETURN FROM ROUTINE: KQIEFN)"));
}

TEST_F(UnitTable, TiosTexts) {
  kqtios(-1);
  EXPECT_THAT(out(), HasSubstr("error message is:\n end-of-file condition occurred\n"));
  cap.out.clear();
  // A status with no known text prints nothing. This holds only while iomsgstring is blank, so the
  // check has to come before the assignment below.
  kqtios(999);
  EXPECT_EQ(out(), "");
  kqbas1_variables::iomsgstring = "Cannot open file 'x': No such file or directory";
  kqtios(999);  // the last failed open's message is shown for any status
  EXPECT_THAT(out(), HasSubstr("Cannot open file 'x'"));
}

TEST_F(UnitTable, AllocationAndIoReports) {
  kqaerr(5014, errmes);
  EXPECT_THAT(out(), HasSubstr("%% Trying to allocate something already allocated."));
  // The text names both causes; the 70-character buffer keeps its first 70.
  EXPECT_EQ(errmes, std::string("E-Insufficient memory, or, trying to allocate something already allocated").substr(0, 70));
  // Unlike kqflatun above, kqaerr replaces the text left in errmes by the previous call.
  kqaerr(5020, errmes);
  EXPECT_THAT(out(), HasSubstr("%% Unable to allocate sufficient memory.\n  (IOSTAT value is 5020.)"));
  EXPECT_EQ(errmes, "E-Insufficient memory");

  // A failed deallocation stops the program with status 4, whereas kqaerr returns to its caller
  // with errmes set.
  EXPECT_EQ(stops([&] { kqderr(1, errmes); }), 4);
  EXPECT_THAT(out(), HasSubstr("E-Trying to deallocate something not allocated"));
  kqbas1_variables::kqinternalerroroccurred = false;
  EXPECT_EQ(stops([&] { kqderr(2, errmes); }), 4);
  EXPECT_THAT(out(), HasSubstr("E-Deallocation error"));

  const std::int32_t u = new_unit();
  // Needed for the check that IOSTAT is absent: the allocation report above printed that word. For
  // the same reason the check stands before kqrerr, which prints it again.
  cap.out.clear();
  kqeofe(u, errmes);
  EXPECT_EQ(errmes, "E--END OF FILE DURING READ");
  EXPECT_THAT(out(), HasSubstr("a read statement from unit number 51."));
  EXPECT_THAT(out(), Not(HasSubstr("IOSTAT")));
  kqrerr(u, 5010, errmes);
  EXPECT_EQ(errmes, "E-Read error");
  EXPECT_THAT(out(), HasSubstr("**STOP since error during read from unit number 51.\n      (IOSTAT value is 5010.)"));
  kqwerr(u, 28, errmes);
  EXPECT_EQ(errmes, "E-WRITE ERROR");
  EXPECT_THAT(out(), HasSubstr("Is the disk full?"));
  EXPECT_EQ(kqrun::kqrcon(25), 'y');
}

}  // namespace
