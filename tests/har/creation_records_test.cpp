// Tests of the creation records of each file kind and their report from old files (also through the
// file opener), time-and-date stamps, the version integers and copying single headers.
#include "har/creation_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/header_queries.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tests/har/record_files.hpp"

namespace {

using har_test::framed;

// Shorter than the 70 characters a creation record reserves for it, so the comparisons of raw
// bytes pad it with pad70.
const std::string program = "TESTPROG Version 1.5";

// Adds to the record-file fixture an error text shared by the calls expected to succeed. Calls
// expected to stop declare their own e inside the lambda, which hides this one, so the final
// checks that e holds no error see the successful calls alone.
class Creation : public har_test::RecordFiles {
 protected:
  ErrorText e;
  std::int32_t text_file(const std::string& name, fio::Status st) {
    return open_unit(name, st, fio::Access::sequential, 0, fio::Form::formatted);
  }
  // Returns just what this call prints, because the terminal capture is cleared first. With write
  // false an empty result means that nothing was reported. An error that comes back without a stop
  // fails the test here.
  std::string report(std::int32_t u, const char* kind, bool write = true) {
    cap.terminal.clear();
    ErrorText err;
    rcrepw(u, kind, write, 0, err);
    EXPECT_FALSE(is_error(err)) << err.view();
    return terminal();
  }
  // The text must not exceed 70 characters, as the number of blanks is an unsigned difference.
  static std::string pad70(const std::string& s) { return s + std::string(70 - s.size(), ' '); }
  // Reads a header's description without its values. The total number of elements is returned, and
  // the length of one string comes back through lenstrings.
  std::int64_t total_of(std::int32_t u, const char* header, std::int32_t& lenstrings) {
    char found = ' ';
    std::int32_t numdim = 0;
    std::int64_t dims[15], total = 0;
    kqbas1_procedures::tphabasicinfo info;
    hahmdv3(u, header, true, false, false, " ", found, numdim, dims, total, info, lenstrings, e);
    return total;
  }
};

TEST_F(Creation, HeaderArrayFiles) {
  kqrun::kqrcon(13) = 'y';  // header echo on: the creation headers are still written quietly
  const std::int32_t u = har_file("made.har", "new");
  cap.terminal.clear();
  wrcref(u, program, "Header", e);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
  // Two strings of 70 characters in XXCR, one of 70 in XXCD and one of 6 in XXCP.
  struct Want {
    const char* header;
    std::int64_t total;
    std::int32_t len;
  } want[] = {{"XXCR", 2, 70}, {"XXCD", 1, 70}, {"XXCP", 1, 6}};
  for (const Want& w : want) {
    std::int32_t len = 0;
    EXPECT_EQ(total_of(u, w.header, len), w.total) << w.header;
    EXPECT_EQ(len, w.len) << w.header;
  }
  // The file has to be closed and kept before the same name can be opened as an old file below.
  clnwhf(u, "keep", e);
  // Opened again with the echo of opened files and of creation information on: the opener reports.
  kqsefo(true);
  kqseci(true, e);
  cap.terminal.clear();
  // The report is printed by the opening itself; rcrepw is not called here.
  const std::int32_t r = har_file("made.har", "old");
  const std::string said_now = terminal();
  for (const std::string& line :
       {std::string(" !  This file was created at "), std::string(" by the program"), " !    " + program,
        std::string(" !  which accesses some of the routines in the KESTRAL software release"),
        std::string(" !  [The program which created this file was compiled with GF64.]")})
    EXPECT_NE(said_now.find(line), std::string::npos) << line << "\n" << said_now;
  // Header files are read only when the report is wanted.
  EXPECT_EQ(report(r, "header", false), "");
  // "Header" was accepted when the file was made. The lower-case word with a trailing blank is
  // refused.
  expect_stop([&] { ErrorText e; wrcref(r, program, "header ", e); }, 4, "E-UNEXPECTED FILE TYPE");
  // Print files can be given creation information but not asked for it.
  expect_stop([&] { ErrorText e; rcrepw(r, "print", true, 0, e); }, 4, "E-Print file creation read error");
  expect_stop([&] { ErrorText e; rcrepw(r, "Xyz", true, 0, e); }, 1, "E-UNEXPECTED FILE TYPE Xyz");
}

TEST_F(Creation, BinaryAndTextFiles) {
  const std::int32_t b = new_seq("made.bin");
  wrcref(b, program, "unformatted", e);
  fio::close(b);
  const std::vector<std::string> recs = contents("made.bin");
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0], "CREI");
  // Four blanks and three texts of 70 characters make 214. The program comes first, directly after
  // the blanks.
  EXPECT_EQ(recs[1].size(), 214u);
  EXPECT_EQ(recs[1].substr(0, 74), "    " + pad70(program));
  const std::string with_date = report(old_seq("made.bin"), "unformatted");
  EXPECT_NE(with_date.find(" !  This file was created at "), std::string::npos) << with_date;
  EXPECT_NE(with_date.find(" !    " + program), std::string::npos) << with_date;

  // The older layout without the date: two blanks between "created" and "by".
  make_file("old.bin", framed("CREI") + framed("    " + pad70(program) + pad70("Release 9")));
  // This record has 4 + 70 + 70 = 144 characters, and the reader must take it as the layout
  // without a date.
  const std::int32_t o = old_seq("old.bin");
  const std::string older = report(o, "unformatted");
  EXPECT_NE(older.find(" !  This file was created  by the program"), std::string::npos) << older;
  EXPECT_NE(older.find(" !    Release 9"), std::string::npos) << older;
  std::vector<std::byte> first;
  EXPECT_EQ(fio::read_record(o, first), 0);  // left rewound
  EXPECT_EQ(har_test::bytes_text(first), "CREI");

  const std::int32_t t = text_file("made.txt", fio::Status::replace);
  wrcref(t, program, "formatted", e);
  fio::close(t);
  EXPECT_EQ(file_bytes("made.txt").substr(0, 5 + 71), "CREI\n" + pad70(program) + "\n");
  const std::string text_report = report(text_file("made.txt", fio::Status::old), "formatted");
  EXPECT_NE(text_report.find(" !  This file was created  by the program"), std::string::npos) << text_report;

  // A header array file opened as a binary file: its headers are read only when the report is wanted.
  auto har_as_binary = [&](const std::string& fill) {
    return framed("XXCR") + framed("    1CFULL" + std::string(70, ' ') + har_test::ints({2, 2, 70})) +
           har_test::array_rec(1, 2, 2, pad70(program) + pad70("Release 9"), fill);
  };
  EXPECT_NE(report(seq_file("har.bin", har_as_binary("    ")), "unformatted").find(" !    " + program),
            std::string::npos);
  // The damage must go unnoticed while no report is wanted, since the array record is not read,
  // and must stop the run once a report is asked for.
  const std::int32_t damaged = seq_file("damaged.bin", har_as_binary("ZZZZ"));
  EXPECT_EQ(report(damaged, "unformatted", false), "");
  std::vector<std::byte> name;
  EXPECT_EQ(fio::read_record(damaged, name), 0);  // left rewound
  EXPECT_EQ(har_test::bytes_text(name), "XXCR");
  expect_stop([&] { ErrorText e; rcrepw(damaged, "unformatted", true, 0, e); }, 4, "E--TYPE: 2  POSITION: 225");

  // Files without creation records: a note only when the report is wanted.
  make_file("plain.txt", "first line\nsecond\n");
  const std::string note = " !  (There is no CREATION information on this file.)";
  EXPECT_NE(report(text_file("plain.txt", fio::Status::old), "formatted").find(note), std::string::npos);
  EXPECT_EQ(report(text_file("plain.txt", fio::Status::old), "formatted", false), "");
  // A capital first letter in the file type is accepted here.
  EXPECT_NE(report(seq_file("plain.bin", framed("ABCD")), "Unformatted").find(note), std::string::npos);
  EXPECT_NE(report(seq_file("empty.bin", ""), "unformatted").find(note), std::string::npos);

  // Damaged records stop even when nothing is to be printed.
  const std::int32_t ended = seq_file("ended.bin", framed("CREI"));
  expect_stop([&] { ErrorText e; rcrepw(ended, "unformatted", false, 0, e); }, 1,
              "E--ERROR READING CREATION INFORMATION");
  EXPECT_TRUE(said("    (FILE TYPE IS 'unformatted'.)")) << terminal();
  // The length is right, 4 + 210 = 214, but the first four characters are not blank, so the
  // content is refused and not the size.
  const std::int32_t filled = seq_file("filled.bin", framed("CREI") + framed("ABCD" + std::string(210, ' ')));
  expect_stop([&] { ErrorText e; rcrepw(filled, "unformatted", false, 0, e); }, 4, "E--TYPE: 3  POSITION: 210");
  // Seven characters are too few for either layout of the record.
  const std::int32_t short_text = seq_file("short.bin", framed("CREI") + framed("    abc"));
  expect_stop([&] { ErrorText e; rcrepw(short_text, "unformatted", false, 0, e); }, 1,
              "E--ERROR READING CREATION INFORMATION");
  // The text file ends after the program line, before the creation information is complete.
  make_file("cut.txt", "CREI\nonly the program\n");
  const std::int32_t cut = text_file("cut.txt", fio::Status::old);
  expect_stop([&] { ErrorText e; rcrepw(cut, "formatted", false, 0, e); }, 1, "E--ERROR READING CREATION INFORMATION");
}

TEST_F(Creation, PrintFiles) {
  const std::int32_t p = new_unit();
  bool ok = false;
  opflpn(p, "report.prn", "new", "print", ok, e);
  wrcref(p, program, "print", e);
  fio::close(p);
  const std::string text = file_bytes("report.prn");
  // A print file gets the lines in the file itself, with one blank after the exclamation mark
  // where the terminal report has two.
  EXPECT_NE(text.find("\n ! This file was created at "), std::string::npos) << text;
  EXPECT_NE(text.find(" by the program\n !  " + program + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" ! which accesses some of the routines in the KESTRAL software release\n !  "),
            std::string::npos)
      << text;
}

TEST_F(Creation, TimeAndDateStamps) {
  // The text has 26 characters, and 14 blanks bring it to the 40 that the stamp routines require.
  const std::string stamp = "at 10:11:12 on 05-MAR-2019" + std::string(14, ' ');
  kqrun::kqrcon(13) = 'y';
  // Both report switches are on, so the silence for XXTD below comes from the header name and not
  // from a setting.
  kqbas1_variables::putcv_write_log_report = true;
  const std::int32_t h = har_file("stamps.har", "new");
  cap.terminal.clear();
  wrtmdt(h, "unformatted", stamp, "XXTD", "time of the simulation", e);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
  wrtmdt(h, "unformatted", stamp, "TMDT", "time of the run", e);
  EXPECT_TRUE(said("TMDT")) << terminal();  // other headers are echoed
  FixedText<40> got;
  FixedText<70> lname;
  bool found = false;
  rdtmdt(h, "unformatted", "XXTD", found, text_out(got), text_out(lname), e);
  EXPECT_TRUE(found);
  EXPECT_EQ(got.view(), stamp);
  EXPECT_EQ(lname.trimmed(), "time of the simulation");
  rdtmdt(h, "unformatted", "NONE", found, text_out(got), text_out(lname), e);
  EXPECT_FALSE(found);
  EXPECT_EQ(got.view(), "??" + std::string(38, ' '));
  EXPECT_EQ(lname.trimmed(), "?");

  const std::int32_t t = text_file("stamps.txt", fio::Status::replace);
  wrtmdt(t, "formatted", stamp, "SLTD", "", e);
  fio::close(t);
  // A text file holds the header name and the stamp on two lines.
  EXPECT_EQ(file_bytes("stamps.txt"), "SLTD\n" + stamp + "\n");
  const std::int32_t r = text_file("stamps.txt", fio::Status::old);
  rdtmdt(r, "formatted", "SLTD", found, text_out(got), text_out(lname), e);
  EXPECT_TRUE(found);
  EXPECT_EQ(got.view(), stamp);
  // The same unit was just read to its stamp, and asking it for another name must give the
  // not-found values without an error.
  rdtmdt(r, "formatted", "OTHR", found, text_out(got), text_out(lname), e);
  EXPECT_FALSE(found);
  EXPECT_EQ(got.view(), "??" + std::string(38, ' '));
  EXPECT_FALSE(is_error(e)) << e.view();

  const std::int32_t t2 = text_file("short.txt", fio::Status::replace);
  // One character short. The length is checked before anything is written, as the empty file below
  // shows.
  expect_stop([&] { ErrorText e; wrtmdt(t2, "formatted", stamp.substr(0, 39), "SLTD", "", e); }, 4,
              "E-Unexpected TMDATE length");
  fio::close(t2);
  EXPECT_EQ(file_bytes("short.txt"), "");
  // The file type is matched with its case here, unlike in rcrepw, which takes "Unformatted". The
  // unit is already closed, so the type must be refused before the unit is used.
  expect_stop([&] { ErrorText e; wrtmdt(t2, "Formatted", stamp, "SLTD", "", e); }, 4, "E-Unexpected FILTYP");
  expect_stop([&] { ErrorText e; rdtmdt(r, "binary", "SLTD", found, text_out(got), text_out(lname), e); }, 4,
              "E-Unexpected FILTYP");
  // The header name is there but its stamp is missing, which is an early end of file and not a
  // missing header.
  make_file("ends.txt", "SLTD\n");
  const std::int32_t ends = text_file("ends.txt", fio::Status::old);
  expect_stop([&] { ErrorText e; rdtmdt(ends, "formatted", "SLTD", found, text_out(got), text_out(lname), e); }, 1,
              "END OF FILE");
}

TEST_F(Creation, VersionIntegersAndCopiedHeaders) {
  // The two integers are stored in the reverse of their order in kqrcni: index 15 comes back
  // first, as 3, and index 14 second, as 121007.
  kqruni::kqrcni[15] = 3;
  kqruni::kqrcni[14] = 121007;
  const std::int32_t a = har_file("a.har", "new");
  kqwpri(a, e);
  std::int32_t v[2] = {0, 0};
  FixedText<70> lname;
  getimc(a, "XXPR", v, 2, 1, 2, 1, text_out(lname), e);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 121007);
  EXPECT_EQ(lname.trimmed(), "Program and KESTRAL Release version integers");

  const std::vector<float> vals{1.5f, 2.5f, 3.5f};
  putrv(a, "VALS", vals, 3, 1, 3, 1, "three values", e);
  const std::int32_t b = har_file("b.har", "new");
  // Copies one header from the first unit to the second. The values and the long name must both
  // arrive.
  kqtrhd("VALS", a, b, e);
  std::vector<float> back(3);
  getrmc(b, "VALS", back, 3, 1, 3, 1, text_out(lname), e);
  EXPECT_EQ(back, vals);
  EXPECT_EQ(lname.trimmed(), "three values");
  EXPECT_FALSE(is_error(e)) << e.view();
  // The first transfer already put VALS on the second file, and a transfer does not replace an
  // existing header.
  expect_stop([&] { ErrorText e; kqtrhd("VALS", a, b, e); }, 1, "Header already on Outfile upon transfer");
  expect_stop([&] { ErrorText e; kqtrhd("NONE", a, b, e); }, 1, "Header Not on Infile upon transfer");
}

}  // namespace
