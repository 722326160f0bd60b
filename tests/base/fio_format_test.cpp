// Formatted and list-directed output: edit descriptors, records, format errors and internal files.
// The expected texts are those GNU Fortran 12 writes for the same format and values.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"

namespace {

using fio::OutItem;

// The word is spelled out when the width has room for it: F10.3 gives Infinity, while F3.1 gives
// Inf. A sign needs one more column, so minus infinity under E8.3 is written as -Inf and under
// F3.1 as asterisks.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// These helpers fix which type an OutItem holds, and the type decides which edit descriptors
// accept it and how wide its list-directed field is: an I4 takes 11 columns there, an I8 takes 20.
OutItem I4(std::int32_t v) { return v; }
OutItem I8(std::int64_t v) { return v; }
OutItem R4(double v) { return static_cast<float>(v); }
OutItem R8(double v) { return v; }
// The view refers to the characters without owning them, which suits the string literals used
// here. Its length comes from the terminating zero, so trailing blanks count: "ab " has three
// characters.
OutItem Txt(const char* v) { return std::string_view(v); }

// Used for failure messages only. The case numbers are positions in OutItem's list of types, so a
// change in that order has to be followed here.
std::string show(const OutItem& item) {
  switch (item.index()) {
    case 0: return "int32 " + std::to_string(std::get<0>(item));
    case 1: return "int64 " + std::to_string(std::get<1>(item));
    case 2: return "float " + std::to_string(std::get<2>(item));
    case 3: return "double " + std::to_string(std::get<3>(item));
    case 4: return std::get<4>(item) ? "true" : "false";
    default: return "text '" + std::string(std::get<5>(item)) + "'";
  }
}

struct OneValue {
  // A scale factor acts differently by descriptor. Under F it multiplies: 2PF8.2 writes 1.5 as
  // 150.00. Under E it moves the point and lowers the exponent to match, so the value stays:
  // 2PE12.4 writes 1.0 as 10.000E-01. ES ignores it: 2PES12.4 writes 0.125 as 1.2500E-01.
  const char* format;
  OutItem item;
  const char* record;
};

// One value under one edit descriptor: rounding (ties to even on the exact binary value), field
// overflow, the optional zero, negative zero, scale factors, the G switch, Inf/NaN, I, L, A.
TEST(WriteFormatted, EditsOneValueAsGnuFortran) {
  // 0.125 is a true tie and F5.2 gives the even 0.12, while the double nearest 0.015 lies just
  // below its tie and gives 0.01. The width is tested after rounding: 9.996 under F4.2 becomes
  // 10.00, five characters, hence four asterisks. The zero before the point is dropped when it
  // does not fit, so 0.5 is .500 under F4.3 and 0.500 under F5.3. A three-digit exponent pushes
  // out the letter: 1e+100 under E12.4 ends in +101.
  const OneValue cases[] = {
      {"(F5.2)", R8(0.125), " 0.12"},
      {"(F5.0)", R8(2.5), "   2."},
      {"(F5.0)", R8(3.5), "   4."},
      {"(F10.2)", R8(0.005), "      0.01"},
      {"(F10.2)", R4(0.005), "      0.00"},
      {"(F10.2)", R8(0.015), "      0.01"},
      {"(F10.1)", R8(0.05), "       0.1"},
      {"(F10.1)", R8(0.35), "       0.3"},
      {"(F12.2)", R4(12.345), "       12.35"},
      {"(F12.2)", R8(12.345), "       12.35"},
      {"(F10.3)", R8(2.675), "     2.675"},
      {"(F10.2)", R8(9.995), "      9.99"},
      {"(F4.2)", R8(9.996), "****"},
      {"(F30.2)", R4(1e+20), "      100000002004087734272.00"},
      {"(F40.30)", R8(0.1), "        0.100000000000000005551115123126"},
      {"(F0.3)", R8(1e+20), "100000000000000000000.000"},
      {"(F5.2)", R8(-0.0), "-0.00"},
      {"(F5.2)", R8(-0.001), "-0.00"},
      {"(F0.0)", R8(-0.0), "-0."},
      {"(F3.2)", R8(-0.0), "***"},
      {"(F4.3)", R8(0.5), ".500"},
      {"(F5.3)", R8(0.5), "0.500"},
      {"(F4.3)", R8(-0.5), "****"},
      {"(F3.1)", R8(-0.04), "-.0"},
      {"(F2.0)", R8(0.4), "0."},
      {"(F1.0)", R8(0.4), "*"},
      {"(F0.2)", R8(0.5), ".50"},
      {"(F0.0)", R8(0.5), "0."},
      {"(F0.1)", R8(-5.0), "-5.0"},
      {"(F5.7)", R8(1.0), "*****"},
      {"(SP,F5.2)", R8(0.5), "+0.50"},
      {"(SP,F4.2)", R8(0.5), "+.50"},
      {"(SP,F6.2)", R8(0.0), " +0.00"},
      {"(2PF8.2)", R8(1.5), "  150.00"},
      {"(-2PF8.2)", R8(1.5), "    0.02"},
      {"(-1PF8.1)", R8(2.5), "     0.2"},
      {"(-3PF8.2)", R8(12345.0), "   12.34"},
      {"(-4PF8.1)", R8(501.0), "     0.1"},
      {"(3PF8.1)", R8(0.00125), "     1.3"},
      {"(E12.4)", R8(1234.5), "  0.1234E+04"},
      {"(E9.4)", R8(1234.5), ".1234E+04"},
      {"(E10.4)", R8(-1234.5), "-.1234E+04"},
      {"(E8.3)", R8(-1.0), "********"},
      {"(E10.2)", R8(0.125), "  0.12E+00"},
      {"(E10.3)", R8(9.9995), " 0.100E+02"},
      {"(E12.4E3)", R8(1234.5), " 0.1234E+004"},
      {"(E10.3E0)", R8(1.0), "  0.100E+1"},
      {"(E12.3E1)", R8(1000000000000000.0), "************"},
      {"(E15.7E5)", R8(1e-05), ".1000000E-00004"},
      {"(E12.4)", R8(1e+100), "  0.1000+101"},
      {"(E12.3)", R8(1e-310), "   0.100-309"},
      {"(E10.3)", R4(1e-45), " 0.140E-44"},
      {"(E12.3)", R8(9.9996e-100), "   0.100E-98"},
      {"(E10.3)", R8(0.0), " 0.000E+00"},
      {"(E10.3)", R8(-0.0), "-0.000E+00"},
      {"(E0.3)", R8(1e-05), "0.100E-4"},
      {"(E0.3)", R8(0.5), "0.500"},
      {"(-1PE12.4)", R8(0.125), "  0.0125E+01"},
      {"(2PE12.4)", R8(1.0), "  10.000E-01"},
      {"(5PE12.4)", R8(1.0), "  10000.E-04"},
      {"(-3PE12.4)", R8(99.99), "  0.0001E+06"},
      {"(1PE12.4)", R8(-9.99995), " -1.0000E+01"},
      {"(2PE12.4)", R8(0.0), "  00.000E+00"},
      {"(D12.4)", R8(1234.5), "  0.1234D+04"},
      {"(D12.3)", R8(1e+100), "   0.100+101"},
      {"(ES12.4)", R8(1234.5), "  1.2345E+03"},
      {"(ES10.3)", R8(9.9995), " 9.999E+00"},
      {"(ES10.3)", R8(-9.99951), "-1.000E+01"},
      {"(ES9.3)", R8(-9.99951), "*********"},
      {"(ES10.0)", R8(2.5), "    2.E+00"},
      {"(ES12.3)", R8(9.9996e+99), "   1.000+100"},
      {"(2PES12.4)", R8(0.125), "  1.2500E-01"},
      {"(ES0.3)", R8(12345.0), "1.234E+4"},
      {"(EN12.4)", R8(1234.5), "  1.2345E+03"},
      {"(EN12.3)", R8(-0.0001234), "-123.400E-06"},
      {"(EN10.1)", R8(999.96), "   1.0E+03"},
      {"(EN10.1)", R8(99.96), " 100.0E+00"},
      {"(EN12.3)", R8(9.9996e+99), "  10.000E+99"},
      {"(EN12.0)", R8(12345), "     12.E+03"},
      {"(EN12.3E3)", R8(1e+200), "100.000E+198"},
      {"(G10.3)", R8(0.1), " 0.100    "},
      {"(G10.3)", R8(0.09996), " 0.100    "},
      {"(G10.3)", R8(0.09994), " 0.999E-01"},
      {"(G10.3)", R8(999.4), "  999.    "},
      {"(G10.3)", R8(999.6), " 0.100E+04"},
      {"(G10.3)", R8(99.96), "  100.    "},
      {"(G15.7)", R8(9999999.4), "   9999999.    "},
      {"(G15.7)", R8(9999999.5), "  0.1000000E+08"},
      {"(G15.7)", R8(0.099999996), "  0.1000000    "},
      {"(G15.7)", R8(0.099999994), "  0.9999999E-01"},
      {"(G10.3E3)", R8(1.0), " 1.00     "},
      {"(G10.3E1)", R8(1.0), "   1.00   "},
      {"(G5.3)", R8(1.0), "*****"},
      {"(G8.3)", R8(0.5), ".500    "},
      {"(G9.3)", R8(0.5), "0.500    "},
      {"(G8.3)", R8(-0.0), "-.00    "},
      {"(G10.3)", R8(0.0), "  0.00    "},
      {"(2PG12.4)", R8(1.5), "   1.500    "},
      {"(2PG12.4)", R8(15000000000.0), "  15.000E+09"},
      {"(-1PG10.3)", R8(0.05), " 0.050E+00"},
      {"(4PG12.2)", R8(0.5), "    0.50    "},
      {"(1PG15.7E2)", R4(2.5), "   2.500000    "},
      {"(1PG15.7E2)", R4(-0.25), " -0.2500000    "},
      {"(1PG15.7E2)", R4(1.0), "   1.000000    "},
      {"(1PG15.7E2)", R4(123.4567), "   123.4567    "},
      {"(1PG15.7E2)", R4(0.1), "  0.1000000    "},
      {"(1PG15.7E2)", R4(0.0), "   0.000000    "},
      {"(1PG15.7E2)", R4(0.05), "  5.0000001E-02"},
      {"(1PG15.7E2)", R8(0.05), "  5.0000000E-02"},
      {"(1PG15.7E2)", R4(150000000.0), "  1.5000000E+08"},
      {"(1PG15.7E2)", R4(1e-05), "  9.9999997E-06"},
      {"(1PG15.7E2)", R8(1e-05), "  1.0000000E-05"},
      {"(1PG15.7E2)", R8(1e-100), "***************"},
      {"(1PG15.8E2)", R8(1.0), "  1.0000000    "},
      {"(1PG15.8E2)", R8(99999999.0), "  99999999.    "},
      {"(1PG15.8E2)", R8(100000000.0), " 1.00000000E+08"},
      {"(1PG15.8E2)", R4(0.05), " 5.00000007E-02"},
      {"(G0)", R4(1.5), "1.50000000"},
      {"(G0)", R8(1.5), "1.5000000000000000"},
      {"(G0)", R4(0.1), "0.100000001"},
      {"(G0)", R8(0.1), "0.10000000000000001"},
      {"(G0)", R4(1e+20), "0.100000002E+21"},
      {"(G0)", R4(0.01), "0.999999978E-2"},
      {"(G0)", R8(1e+300), "0.10000000000000001E+301"},
      {"(G0)", R4(100000000.0), "100000000."},
      {"(G0)", R8(1e+16), "10000000000000000."},
      {"(G0)", R8(0.0), "0.0000000000000000"},
      {"(G0)", R4(-0.0), "-0.00000000"},
      {"(G0.3)", R8(0.5), "0.500"},
      {"(G0.3)", R8(1e-05), "0.100E-4"},
      {"(G0.5E3)", R8(1e-05), "0.10000E-004"},
      {"(2PG0)", R8(-8e-05), "-80.000000000000007E-6"},
      {"(SP,G0)", R8(1.0), "+1.0000000000000000"},
      {"(G0)", I4(-5), "-5"},
      {"(G0)", true, "T"},
      {"(G0)", Txt("ab "), "ab "},
      {"(G10.3)", I4(5), "         5"},
      {"(G10.3)", true, "         T"},
      {"(G10.3)", Txt("abc"), "       abc"},
      {"(F10.3)", R8(kInf), "  Infinity"},
      {"(F10.3)", R8(-kInf), " -Infinity"},
      {"(F10.3)", R8(kNaN), "       NaN"},
      {"(F3.1)", R8(kInf), "Inf"},
      {"(F3.1)", R8(-kInf), "***"},
      {"(F4.1)", R8(-kInf), "-Inf"},
      {"(F2.1)", R8(kInf), "**"},
      {"(F2.1)", R8(kNaN), "**"},
      {"(E8.3)", R8(kInf), "Infinity"},
      {"(E8.3)", R8(-kInf), "    -Inf"},
      {"(SP,F10.3)", R8(kInf), " +Infinity"},
      {"(SP,F8.3)", R8(kInf), "    +Inf"},
      {"(SP,F3.1)", R8(kInf), "Inf"},
      {"(SP,F8.3)", R8(kNaN), "     NaN"},
      {"(G0)", R4(-kInf), "-Inf"},
      {"(G0)", R8(kNaN), "NaN"},
      {"(1PG15.7E2)", R4(kInf), "       Infinity"},
      {"(I5)", I4(42), "   42"},
      {"(I5.3)", I4(-4), " -004"},
      {"(I0)", I4(-42), "-42"},
      {"(I2)", I4(-42), "**"},
      {"(I3.3)", I4(-5), "***"},
      {"(I0.3)", I4(7), "007"},
      {"(I5.0)", I4(0), "     "},
      {"(I0.0)", I4(0), " "},
      {"(SP,I5)", I4(4), "   +4"},
      {"(SP,I0)", I4(0), "+0"},
      {"(I3)", I8(12345678901), "***"},
      {"(I0)", I8(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {"(I0)", I4(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {"(L3)", true, "  T"},
      {"(L1)", false, "F"},
      {"(L)", true, "T"},
      {"(A)", Txt("hello"), "hello"},
      {"(A3)", Txt("hello"), "hel"},
      {"(A7)", Txt("hello"), "  hello"},
      {"(A3)", Txt(""), "   "},
      {"(1pg15.7e2)", R8(1.0), "   1.000000    "},
      {"( 1 P G 15 . 7 E 2 )", R8(1.0), "   1.000000    "},
      {"(1P,E12.4)", R8(1.0), "  1.0000E+00"},
      {"(I5))", I4(1), "    1"},
  };
  for (const OneValue& c : cases) {
    std::vector<std::string> records;
    std::string msg;
    const int status = fio::write_formatted(c.format, std::span<const OutItem>(&c.item, 1), records, &msg);
    ASSERT_EQ(status, 0) << c.format << " " << show(c.item) << ": " << msg;
    ASSERT_EQ(records.size(), 1u) << c.format;
    EXPECT_EQ(records[0], c.record) << c.format << " " << show(c.item);
  }
}

// The item list may be longer or shorter than the format's descriptors. A shorter one ends the
// write at the first descriptor left without an item, but a literal before it is still written, so
// ("x",I5) with no items gives x.
struct ManyValues {
  const char* format;
  std::vector<OutItem> items;
  // One entry for each record, empty ones included: a slash ends a record and opens the next, so
  // (I3/) gives two and (3/) gives four.
  std::vector<std::string> records;
};

// Records made by slashes, repeat counts, groups and reversion; literals; positioning; the colon;
// sign and scale modes that last across records.
TEST(WriteFormatted, LaysOutRecordsAsGnuFortran) {
  // When items remain at the closing parenthesis, a new record starts and control goes back to the
  // last group at the top level, along with its repeat count. In (I2,2(I2,"a"),I2) with nine
  // items, the first record takes 1 to 4; the second starts again at 2(I2,"a") and takes 5, 6 and
  // 7; the third takes 8 and 9. A format without an inner group is repeated from its start.
  const ManyValues cases[] = {
      {"(2I3/I3)", {I4(1), I4(2), I4(3)}, {"  1  2", "  3"}},
      {"(I3/)", {I4(1)}, {"  1", ""}},
      {"(3/)", {}, {"", "", "", ""}},
      {"(I2,3/,I2)", {I4(1), I4(1)}, {" 1", "", "", " 1"}},
      {"(3(1X,I5))", {I4(1), I4(2)}, {"     1     2"}},
      {"(2(I2,3(I1)))", {I4(1), I4(2), I4(3), I4(4), I4(5), I4(6), I4(7), I4(8), I4(9), I4(10), I4(11)}, {" 1234 5678", " 9**"}},
      {"(I2)", {I4(1), I4(2), I4(3)}, {" 1", " 2", " 3"}},
      {"(I2,2(I2,\"a\"),I2)", {I4(1), I4(2), I4(3), I4(4), I4(5), I4(6), I4(7), I4(8), I4(9)}, {" 1 2a 3a 4", " 5a 6a 7", " 8a 9a"}},
      {"(I2,(I2,\"a\"))", {I4(1), I4(2), I4(3), I4(4), I4(5)}, {" 1 2a", " 3a", " 4a", " 5a"}},
      {"(I1,2(I2,(I3)))", {I4(1), I4(2), I4(3), I4(4), I4(5), I4(6), I4(7), I4(8)}, {"1 2  3 4  5", " 6  7 8"}},
      {"((I2),I3)", {I4(1), I4(2), I4(3), I4(4)}, {" 1  2", " 3  4"}},
      {"(I1,/,2(I2))", {I4(1), I4(2), I4(3), I4(4), I4(5)}, {"1", " 2 3", " 4 5"}},
      {"(SP,I3,/,I3)", {I4(1), I4(1), I4(1)}, {" +1", " +1", " +1", ""}},
      {"(1P,2(E10.3))", {R8(1.0), R8(1.0), R8(1.0)}, {" 1.000E+00 1.000E+00", " 1.000E+00"}},
      {"(1P,E10.3,F8.3,0P,E10.3)", {R8(1.0), R8(1.0), R8(1.0)}, {" 1.000E+00  10.000 0.100E+01"}},
      {"(SP,I3,SS,I3,S,I3)", {I4(4), I4(4), I4(4)}, {" +4  4  4"}},
      {"(2(I2,:,\"x\"))", {I4(1)}, {" 1"}},
      {"(I3,:,\"x\")", {I4(1), I4(2)}, {"  1x", "  2"}},
      {"(\"abc\",I2,\" def\",I2,\"ghi\")", {I4(1)}, {"abc 1 def"}},
      {"(\"x\",I5)", {}, {"x"}},
      {"(I5)", {}, {""}},
      {"(\"it''s\",'say \"x\"',\"a\"\"b\")", {}, {"it''ssay \"x\"a\"b"}},
      {"(3HABC,I2)", {I4(1)}, {"ABC 1"}},
      {"(3(\"ab\"))", {}, {"ababab"}},
      {"(I2,5X)", {I4(1)}, {" 1"}},
      {"(I2,5X,\"a\")", {I4(1)}, {" 1     a"}},
      {"(I2,T10,\"a\",T2,\"bc\")", {I4(1)}, {" bc      a"}},
      {"(I2,TR3,\"a\",TL2,\"b\")", {I4(1)}, {" 1  ba"}},
      {"(I2,TL5,\"a\")", {I4(1)}, {"a1"}},
      {"(T3,I2,TL4,I1)", {I4(12), I4(5)}, {"5 12"}},
      {"(3X,\"a\",T1,\"b\",T7,\"c\")", {}, {"b  a  c"}},
      {"(\"abc\",TL2,\"Z\")", {}, {"aZc"}},
      {"(10X,TL3,\"ab\")", {}, {"       ab"}},
      {"(I5 I5)", {I4(1), I4(2)}, {"    1    2"}},
      {"(2X3I2)", {I4(1)}, {"   1"}},
      {"(1P3E12.4)", {R8(1.0)}, {"  1.0000E+00"}},
      {"(BN,BZ,I3)", {I4(1)}, {"  1"}},
      {"(I2,A,I2)", {I4(1), Txt(""), I4(2)}, {" 1 2"}},
      {"(A,I3,L2,F6.2,ES10.2)", {Txt("x="), I8(7), false, R4(1.25), R8(-3e-07)}, {"x=  7 F  1.25 -3.00E-07"}},
  };
  for (const ManyValues& c : cases) {
    std::vector<std::string> records{"kept"};
    std::string msg;
    // X and T move the position without writing. Trailing ones leave nothing, so (I2,5X) gives two
    // characters, while a literal after them has the gap filled with blanks. TL stops at the first
    // column: in (I2,TL5,"a") the a replaces the blank before the 1.
    ASSERT_EQ(fio::write_formatted(c.format, c.items, records, &msg), 0) << c.format << ": " << msg;
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front(), "kept") << "records are appended";
    EXPECT_EQ(std::vector<std::string>(records.begin() + 1, records.end()), c.records) << c.format;
  }
}

// Where GNU Fortran lets pending X or TR positions survive a later T or TL, the standard's rule is
// kept: T and TL count from the record's start and the current position.
TEST(WriteFormatted, PositionsFollowTheStandardAfterSkips) {
  // In the fourth row T11 sets column 11 and TL2 goes back to 9, so 350 fills columns 9 to 11 with
  // seven blanks after the a. In the fifth, TL3 from column 3 would pass the start and stops at
  // column 1, where 75 replaces both letters.
  const ManyValues cases[] = {
      {"(5X,T2,\"a\")", {}, {" a"}},
      {"(2X,T2,I3)", {I4(333)}, {" 333"}},
      {"(3(T12,1X),I2)", {I4(15)}, {"            15"}},
      {"(\"a\",T11,TL2,I3)", {I4(350)}, {"a       350"}},
      {"(\"bc\",TL3,I2)", {I4(75)}, {"75"}},
  };
  for (const ManyValues& c : cases) {
    std::vector<std::string> records;
    ASSERT_EQ(fio::write_formatted(c.format, c.items, records), 0) << c.format;
    EXPECT_EQ(records, c.records) << c.format;
  }
}

struct Failure {
  const char* format;
  // Where items remain but the repeated part of the format takes none, as in (X) or (I2,("a")),
  // going over it again could never use them up, so the write fails.
  std::vector<OutItem> items;
  int status;
  const char* message;  // the first line of the message
  // Counted from 0 in the format text. A wrong item type points at the descriptor's letter, offset
  // 4 in (I2,I5). A format that ends too early has the caret under its last character, such as
  // offset 3 in (I5, here.
  int caret;            // offset the caret line points at, or -1 when the message has one line
};

TEST(WriteFormatted, ReportsBadFormatsAndItemsAsGnuFortran) {
  // For E and D with d digits the scale factor k must satisfy -d < k < d+2. With d = 4 that allows
  // -3 to 5, so -4P and 6P fail here while -3P and 5P appear among the valid rows above. With d =
  // 0 even k = 0 fails. G meets this rule when it turns to exponent form: 4PG12.2 fails for
  // 50000.0 but writes 0.5.
  const Failure cases[] = {
      {"I5", {I4(1)}, 5006, "Missing initial left parenthesis in format", 0},
      {"(Q5)", {I4(1)}, 5006, "Unexpected element 'Q' in format", 1},
      {"(I)", {I4(1)}, 5006, "Nonnegative width required in format", 2},
      {"(F5)", {R8(1.0)}, 5006, "Period required in format", 3},
      {"(E10.3E)", {R8(1.0)}, 5006, "Positive exponent width required in format", 7},
      {"(I5,", {I4(1)}, 5006, "Unexpected end of format string", 3},
      {"(T0,\"a\")", {}, 5006, "Positive integer required in format", 2},
      {"(TL0)", {}, 5006, "Positive integer required in format", 3},
      {"(0I5)", {I4(1)}, 5006, "Expected P edit descriptor in format", 2},
      {"(I5,,I5)", {I4(1)}, 5006, "Unexpected element ',' in format", 4},
      {"(A0)", {Txt("x")}, 5006, "Zero width in format descriptor", 2},
      {"(I10.12)", {I4(5)}, 5006, "Minimum digits exceeds field width", 6},
      {"(P)", {I4(1)}, 5006, "P descriptor requires leading scale factor", 1},
      {"(1PX)", {}, 5006, "Comma required after P descriptor", 3},
      {"(D10.3E3)", {R8(1.0)}, 5006, "Period required in format", 8},
      {"(\"abc)", {}, 5006, "Unexpected end of format string", 5},
      {"(I5)", {R8(1.0)}, 5006, "Expected INTEGER for item 1 in formatted transfer, got REAL", 1},
      {"(F5.1)", {I4(1)}, 5006, "Expected REAL for item 1 in formatted transfer, got INTEGER", 1},
      {"(E10.3)", {I8(1)}, 5006, "Expected REAL for item 1 in formatted transfer, got INTEGER", 1},
      {"(I5)", {true}, 5006, "Expected INTEGER for item 1 in formatted transfer, got LOGICAL", 1},
      {"(I2,I5)", {I4(1), Txt("x")}, 5006, "Expected INTEGER for item 2 in formatted transfer, got CHARACTER", 4},
      {"(X)", {I4(1)}, 5006, "Insufficient data descriptors in format after reversion", -1},
      {"()", {I4(1)}, 5006, "Insufficient data descriptors in format after reversion", -1},
      {"(\"x\")", {I4(1)}, 5006, "Insufficient data descriptors in format after reversion", -1},
      {"(I2,(\"a\"))", {I4(1), I4(2)}, 5006, "Insufficient data descriptors in format after reversion", -1},
      {"(-4PE12.4)", {R8(1.0)}, 5006, "Scale factor out of range in format specifier 'E' or 'D'", -1},
      {"(6PE12.4)", {R8(1.0)}, 5006, "Scale factor out of range in format specifier 'E' or 'D'", -1},
      {"(E10.0)", {R8(1.0)}, 5006, "Scale factor out of range in format specifier 'E' or 'D'", -1},
      {"(G10.0)", {R8(1.0)}, 5006, "Scale factor out of range in format specifier 'E' or 'D'", -1},
      {"(4PG12.2)", {R8(50000.0)}, 5006, "Scale factor out of range in format specifier 'E' or 'D'", -1},
  };
  for (const Failure& c : cases) {
    std::vector<std::string> records{"kept"};
    std::string msg;
    EXPECT_EQ(fio::write_formatted(c.format, c.items, records, &msg), c.status) << c.format;
    // Nothing is kept of a partly edited output: in (I2,("a")) the first item has its descriptor
    // before the fault is met, yet no record is appended.
    EXPECT_EQ(records, std::vector<std::string>{"kept"}) << c.format << ": no record on failure";
    // A message of one line has no newline; find then gives npos and substr takes the whole text,
    // so the comparison covers both shapes.
    const std::size_t nl = msg.find('\n');
    EXPECT_EQ(msg.substr(0, nl), c.message) << c.format;
    if (c.caret < 0) {
      EXPECT_EQ(nl, std::string::npos) << c.format;
    } else {
      // message, the format, then blanks and a caret under the offending character
      const std::string expected = std::string(c.message) + "\n" + c.format + "\n" +
                                   std::string(static_cast<std::size_t>(c.caret), ' ') + "^";
      EXPECT_EQ(msg, expected) << c.format;
    }
  }
}

TEST(WriteFormatted, MessageShowsTheFirst80CharactersOfALongFormat) {
  std::string format = "(";
  // One parenthesis and 50 times three characters put the Q at offset 151, well past the 80
  // characters that the message quotes.
  for (int i = 0; i < 50; ++i) format += "I1,";
  format += "Q)";
  std::vector<std::string> records;
  std::string msg;
  // No items are given, so output would end at the first I1. The fault behind it is still
  // reported, which shows that the format is parsed to that point before the items decide where to
  // stop.
  ASSERT_EQ(fio::write_formatted(format, {}, records, &msg), fio::kStatusFormatError);
  EXPECT_EQ(msg, "Unexpected element 'Q' in format\n" + format.substr(0, 80) + "\n" + std::string(151, ' ') + "^");
  EXPECT_EQ(fio::write_formatted("(Q)", {}, records), fio::kStatusFormatError) << "the message is optional";
}

struct Internal {
  const char* format;
  std::size_t length;
  std::vector<OutItem> items;
  int status;
  const char* field;  // the field after the write ('#' where it was left as it was)
  const char* message;
};

// One record of the field's length: padded with blanks; a longer record is "End of record", a
// second record "End of file"; the field stays as it was on any failure.
TEST(WriteInternal, FillsOneRecordOrFailsAsGnuFortran) {
  // Trailing skips do not count towards the length: (I2,9X) reaches column 11 of a 10-character
  // field and succeeds, but a literal after it would land in column 12 and fails. T10 fits and T11
  // does not. In (I2,/) the slash alone opens a second record, though nothing is put in it. In
  // (I2,TL1,I2) the 34 starts at column 2, over the 2 of 12, giving 134.
  const Internal cases[] = {
      {"(I5)", 10, {I4(42)}, 0, "   42     ", ""},
      {"(I5)", 5, {I4(42)}, 0, "   42", ""},
      {"(I5)", 3, {I4(42)}, -2, "###", "End of record"},
      {"(A)", 4, {Txt("abcdef")}, -2, "####", "End of record"},
      {"(I2,9X)", 10, {I4(1)}, 0, " 1        ", ""},
      {"(I2,9X,\"a\")", 10, {I4(1)}, -2, "##########", "End of record"},
      {"(T10,\"a\")", 10, {}, 0, "         a", ""},
      {"(T11,\"a\")", 10, {}, -2, "##########", "End of record"},
      {"(I2/I2)", 10, {I4(1), I4(2)}, -1, "##########", "End of file"},
      {"(I2)", 10, {I4(1), I4(2)}, -1, "##########", "End of file"},
      {"(I2,/)", 10, {I4(12)}, -1, "##########", "End of file"},
      {"(1PG15.7E2)", 20, {R4(2.5)}, 0, "   2.500000         ", ""},
      {"(I2,TL1,I2)", 10, {I4(12), I4(34)}, 0, "134       ", ""},
      {"(Q)", 20, {R4(2.5)}, 5006, "####################", "Unexpected element 'Q' in format"},
      {"(I5)", 20, {R4(2.5)}, 5006, "####################", "Expected INTEGER for item 1 in formatted transfer, got REAL"},
  };
  for (const Internal& c : cases) {
    // Neither these formats nor the padding can produce the filler, so a # found afterwards marks
    // a character the write did not touch.
    std::string field(c.length, '#');
    std::string msg;
    EXPECT_EQ(fio::write_internal(c.format, c.items, std::span<char>(field.data(), field.size()), &msg), c.status)
        << c.format;
    EXPECT_EQ(field, c.field) << c.format;
    EXPECT_EQ(msg.substr(0, msg.find('\n')), c.message) << c.format;
  }
}

struct ListCase {
  std::vector<OutItem> items;
  const char* record;
};

// write(*,*): a blank before each item except a text right after a text; integer widths 11 and 20;
// reals with 9 (4-byte) or 17 (8-byte) significant digits, fixed or exponent form; one record,
// however long (GNU Fortran does not split it).
TEST(WriteListDirected, LaysOutItemsAsGnuFortran) {
  // A float takes 17 columns and a double 26, separator included; in fixed form four or five
  // blanks stand where the exponent would be. Nonzero values stay fixed from 0.1 up to the number
  // of digits: 100000000.0 as a float has nine digits and stays fixed, 1000000000.0 needs ten and
  // gets E+09. Two neighbouring texts are joined, so a and b give ab after the first blank.
  const ListCase cases[] = {
      {{I4(1)}, "           1"},
      {{I4(std::numeric_limits<std::int32_t>::min())}, " -2147483648"},
      {{I8(1)}, "                    1"},
      {{I8(std::numeric_limits<std::int64_t>::min())}, " -9223372036854775808"},
      {{true, false}, " T F"},
      {{Txt("hello")}, " hello"},
      {{Txt("")}, " "},
      {{Txt("a"), Txt("b")}, " ab"},
      {{Txt("a "), Txt("b")}, " a b"},
      {{Txt("a"), I4(1)}, " a           1"},
      {{I4(1), Txt("a")}, "           1 a"},
      {{Txt(" a"), I4(1), Txt(" b")}, "  a           1  b"},
      {{Txt("x"), true, Txt("y")}, " x T y"},
      {{R8(1.5), Txt("z"), R8(2.0)}, "   1.5000000000000000      z   2.0000000000000000     "},
      {{R4(1.5), R4(2.5)}, "   1.50000000       2.50000000    "},
      {{R4(0.0)}, "   0.00000000    "},
      {{R4(-0.0)}, "  -0.00000000    "},
      {{R4(0.1)}, "  0.100000001    "},
      {{R4(1e-05)}, "   9.99999975E-06"},
      {{R4(100000000.0)}, "   100000000.    "},
      {{R4(1000000000.0)}, "   1.00000000E+09"},
      {{R4(123456789.0)}, "   123456792.    "},
      {{R4(-1.5e-20)}, "  -1.49999995E-20"},
      {{R4(0.09999)}, "   9.99900028E-02"},
      {{R4(kInf)}, "         Infinity"},
      {{R4(-kInf)}, "        -Infinity"},
      {{R4(kNaN)}, "              NaN"},
      {{R4(1e-45)}, "   1.40129846E-45"},
      {{R8(1.5)}, "   1.5000000000000000     "},
      {{R8(0.0)}, "   0.0000000000000000     "},
      {{R8(0.1)}, "  0.10000000000000001     "},
      {{R8(1e-05)}, "   1.0000000000000001E-005"},
      {{R8(1000000000000000.0)}, "   1000000000000000.0     "},
      {{R8(1e+16)}, "   10000000000000000.     "},
      {{R8(1e+17)}, "   1.0000000000000000E+017"},
      {{R8(-1.5e-200)}, "  -1.5000000000000000E-200"},
      {{R8(-0.6666666666666666)}, " -0.66666666666666663     "},
      {{R8(kInf)}, "                  Infinity"},
      {{R8(kNaN)}, "                       NaN"},
      {{R8(1e-310)}, "   9.9999999999999694E-311"},
      {{I4(1), I4(2), I4(3), I4(4), I4(5), I4(6), I4(7), I4(8)}, "           1           2           3           4           5           6           7           8"},
      {{Txt("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"), Txt("yyyyyyyyyyyyyyyyyyyy"), R8(1.0)}, " xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxyyyyyyyyyyyyyyyyyyyy   1.0000000000000000     "},
      {{}, ""},
  };
  for (const ListCase& c : cases) {
    const std::vector<std::string> records = fio::write_list_directed(c.items);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], c.record) << (c.items.empty() ? std::string("no items") : show(c.items[0]));
  }
}

}  // namespace

namespace {

// Splits "kind bits format|record|" (one line of a table made by tests/data/fio) into its parts.
struct TableLine {
  int kind = 0;
  // The value as its bit pattern in hexadecimal, which fixes it exactly; decimal text could round
  // to a neighbour and cross the boundary under test.
  std::uint64_t bits = 0;
  std::string format, record;
};

bool parse_table_line(const std::string& line, TableLine& out) {
  const std::size_t s1 = line.find(' '), s2 = line.find(' ', s1 + 1), bar = line.find('|', s2 + 1);
  // The order matters: an empty line fails at s1, before back() would be called on it.
  if (s1 == std::string::npos || s2 == std::string::npos || bar == std::string::npos || line.back() != '|') return false;
  out.kind = std::stoi(line.substr(0, s1));
  out.bits = std::stoull(line.substr(s1 + 1, s2 - s1 - 1), nullptr, 16);
  out.format = line.substr(s2 + 1, bar - s2 - 1);
  out.record = line.substr(bar + 1, line.size() - bar - 2);
  return true;
}

// A file that cannot be opened gives an empty list, not an error, so the caller has to test for
// that.
std::vector<std::string> table_lines(const char* name) {
  std::ifstream in(std::string(FENMOR_SOURCE_DIR) + "/tests/data/fio/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Reals on both sides of every decimal boundary that Gw.d meets (10^s and 10^s less half a unit
// of the d-th digit), 4- and 8-byte, with and without a scale factor, G0 and list-directed.
TEST(WriteFormatted, GSwitchesFormAtTheBoundariesAsGnuFortran) {
  const std::vector<std::string> lines = table_lines("g_edit_table.txt");
  // Without this the loop would run zero times and the test would pass on a missing table.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    TableLine t;
    ASSERT_TRUE(parse_table_line(line, t)) << line;
    OutItem item;
    if (t.kind == 4) {
      // Narrowing first takes the low 32 bits by value; copying four bytes straight from the
      // 64-bit number would depend on the byte order of the machine.
      const auto b = static_cast<std::uint32_t>(t.bits);
      float f;
      std::memcpy(&f, &b, sizeof f);
      // The item has to hold a float, because the number of digits under G0 and in list-directed
      // output follows from the type: 9 for a float, 17 for a double.
      item = f;
    } else {
      double d;
      std::memcpy(&d, &t.bits, sizeof d);
      item = d;
    }
    std::vector<std::string> records;
    if (t.format == "*") {
      records = fio::write_list_directed(std::span<const OutItem>(&item, 1));
    } else {
      ASSERT_EQ(fio::write_formatted(t.format, std::span<const OutItem>(&item, 1), records), 0) << line;
    }
    ASSERT_EQ(records.size(), 1u) << line;
    // Reports and goes on, so one run can show several rows that differ. The line already holds
    // the expected record, and the bars make blanks at the ends visible.
    if (records[0] != t.record) ADD_FAILURE() << line << " here: |" << records[0] << "|";
  }
}

}  // namespace

namespace {

// Nested repeat counts multiply: a format that needs more than the allowed work, or builds a record
// longer than the allowed length, is an error, not a hang or endless memory.
TEST(WriteFormatted, BoundsTheWorkAndTheRecordOfAFormat) {
  // Three nested counts of 1000000 multiply to 10^18 steps. The formats differ in what they would
  // pile up: positions without text, characters in one record, and empty records.
  for (const char* format : {"(1000000(1000000(1000000X)))", "(1000000(1000000(1000000\"ab\")))", "(1000000(1000000/))"}) {
    std::vector<std::string> records;
    std::string iomsg;
    // With no items, reversion plays no part: the repeats alone make the work, since X, literals
    // and slashes need no data.
    const std::vector<fio::OutItem> none;
    EXPECT_NE(fio::write_formatted(format, none, records, &iomsg), 0) << format;
    EXPECT_TRUE(records.empty()) << format;
  }
  // Literals repeated within the work bound: the characters of all records are bounded too.
  {
    std::vector<std::string> records;
    std::string iomsg;
    // A million records of 1000 characters each come to 10^9 characters. None is long in itself,
    // so a limit on the single record would not catch this; the total has to be counted across
    // records.
    const std::string format = "(1000000(\"" + std::string(1000, 'x') + "\"/))";
    EXPECT_NE(fio::write_formatted(format, std::vector<fio::OutItem>{}, records, &iomsg), 0);
    EXPECT_NE(iomsg.find("more output than allowed"), std::string::npos) << iomsg;
    EXPECT_TRUE(records.empty());
  }
  // Groups nested as deep as the bound allows are carried out; deeper ones are refused, not a crash.
  const auto nested = [](std::size_t depth) {
    // The extra parenthesis is the format's own outer pair, so depth counts the groups inside it:
    // nested(2) is ((("a"))).
    std::string f(depth + 1, '(');
    f += "\"a\"";
    f.append(depth + 1, ')');
    return f;
  };
  {
    std::vector<std::string> records;
    EXPECT_EQ(fio::write_formatted(nested(100), std::vector<fio::OutItem>{}, records), 0);
    EXPECT_EQ(records, std::vector<std::string>{"a"});
    std::string iomsg;
    EXPECT_NE(fio::write_formatted(nested(100000), std::vector<fio::OutItem>{}, records, &iomsg), 0);
    // The caret line of a message grows with the offset of the fault, so the failure text is cut
    // to 200 characters.
    EXPECT_NE(iomsg.find("Groups in format nested too deeply"), std::string::npos) << iomsg.substr(0, 200);
  }
  std::vector<std::string> records;
  EXPECT_EQ(fio::write_formatted("(2(3X,\"ab\"))", std::vector<fio::OutItem>{}, records), 0);
  EXPECT_EQ(records, std::vector<std::string>{"   ab   ab"});
  std::string line;
  std::int32_t v = 0;
  const fio::InItem in[] = {&v};
  // Reading through a format is bounded as well: 10^18 skips stand before the I1, and the call has
  // to come back with an error instead of carrying them out.
  EXPECT_NE(fio::read_internal("(1000000(1000000(1000000X)),I1)", "5", in), 0);
}

}  // namespace
