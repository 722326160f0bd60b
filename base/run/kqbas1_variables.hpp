// Module kqbas1_variables: run-wide settings shared by several subsystems (no code).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/fixed_text.hpp"

namespace kqbas1_variables {

// Lengths and limits.
inline constexpr int llerrmes = 70;
// FileName below is declared with a literal 512, so a change here must be made there too.
inline constexpr int llfnam = 512;
inline constexpr int llfile = 512;
// Has to agree with the literal 2048 in the declaration of kqcommandline.
inline constexpr int lenkqcommandline = 2048;
inline constexpr int llkqrcon = 128;
inline constexpr int dimkqrcni = 50;
// This limit and the two after it match the literal sizes 20, 4 and 3 of the word and file-name
// arrays below; raising one of them alone does not enlarge its array.
inline constexpr int dimpgotherwordscommandline = 20;
inline constexpr int dimpginfiles = 4;
inline constexpr int dimpgoutfiles = 3;
inline constexpr int lleha = 5;
// kqtdc refuses a buffer shorter than 40 characters, although the stamp it forms takes 26.
inline constexpr int lltmdate = 40;
// Seven characters hold "windows" exactly; "unix" leaves room to spare.
inline constexpr int llopsys = 7;
inline constexpr std::string_view opsyswindows = "windows";
inline constexpr std::string_view opsysunix = "unix";
inline constexpr int mmaxun = 1024;
inline constexpr int unitwide = 132;
inline constexpr int unitnwide = 999;
// Equals the width of the FixedText<6> entries in undsc.
inline constexpr int llundesc = 6;
inline constexpr int maxarithmeticproblemwarnings = 20;
inline constexpr std::string_view kqhawritetype = "ha";
inline constexpr std::string_view kq4bwritetype = "4b";
// Compiler codes (6 characters blank-padded when used) and the code of this build.
inline constexpr std::string_view compilerlf90 = "LF90";
inline constexpr std::string_view compilerlf95 = "LF95";
inline constexpr std::string_view compilerif32 = "IF32";
inline constexpr std::string_view compilerif64 = "IF64";
// With six characters this is one of the longest codes, which is why kqccmp asks its caller for
// room for six.
inline constexpr std::string_view compilerif64it = "IF64IT";
inline constexpr std::string_view compilerunix = "Unix";
inline constexpr std::string_view compilerunknown = "??";
inline constexpr std::string_view compilergfunix = "GFUnix";
inline constexpr std::string_view compilergf32 = "GF32";
inline constexpr std::string_view compilergf64 = "GF64";
// kqscmp looks this code up in its compiler table, so a code chosen here needs a row there;
// without one the call ends in its unknown-compiler error.
inline constexpr std::string_view thiscompiler = compilergf64;
// The letters 'a', 'y' and 'n' are the settings for writehav3char and writehav2char, which start
// below as 'y' (if needed) and 'n' (never).
inline constexpr char writehav3always = 'a';
inline constexpr char writehav2always = 'a';
inline constexpr char writehav3ifneeded = 'y';
inline constexpr char writehav2ifneeded = 'y';
inline constexpr char writehav3never = 'n';
inline constexpr char writehav2never = 'n';

using FileName = FixedText<512>;

// Command line.
inline bool cmfcml = false;
// Being inline, each of these variables is one object shared by the whole program, whichever
// source files include the header. They are plain objects with no locking of their own.
inline bool sticml = false;
inline bool logcml = false;
inline bool loncml = false;
inline FileName cmdfil;
inline FileName stifil;
inline FileName logfil;
inline FixedText<2048> kqcommandline;
inline std::array<FileName, 20> pgotherwordscommandline;
inline std::array<std::int32_t, 20> lenpgotherwordscmdline{};
inline std::int32_t pgnumotherwordscommandline = 0;
inline std::int32_t pgmaxotherwordscommandline = 0;
inline std::array<FileName, 4> pginfiles;
inline std::int32_t pgnuminfiles = 0;
inline std::int32_t pgmaxallowedinfiles = 0;
inline std::array<FileName, 3> pgoutfiles;
inline std::int32_t pgnumoutfiles = 0;
inline std::int32_t pgmaxallowedoutfiles = 0;

// Run clock.
inline std::int32_t runstartyear = 0;
// kqielaps counts days from 1 for the first of January, so the initial 0 is not a day number of a
// real date.
inline std::int32_t runstartdayno = 0;
inline std::int32_t runstartsecondsno = 0;

// Program and directory.
inline FileName programfullpathname;
inline FileName currentdirectory;
inline bool programfullpathnameknown = false;
inline bool currentdirectoryknown = false;

// Package directory and TEMP.
inline bool envkqdirdefined = false;
inline bool envvaluekqdirknown = false;
inline bool envvaluetempknown = false;
inline FileName envvaluekqdirasstring;
inline FileName envvaluetempasstring;

// Header-array writing.
inline char writehav3char = 'y';
inline char writehav2char = 'n';
inline bool writesparseha = true;
inline float sparsehamaxfraction = 0.4f;
inline bool echosparseheaderreadswrites = false;
// The initial "ha" here and in the next two lines is the same text as kqhawritetype, and two
// characters leave no room for a longer type.
inline FixedText<2> programslfilewritetype("ha");
inline FixedText<2> programeqfilewritetype("ha");
inline FixedText<2> programenvfilewritetype("ha");
inline bool putcv_write_log_report = false;
inline bool checkwithkqarrpos = true;

// Unit table (positions 1..mmaxun, index 0 unused).
inline std::array<std::int32_t, mmaxun + 1> kqunitnumber{};
// The extra element makes position 1024 a valid index, so a position is used as it stands, without
// subtracting 1.
inline std::array<bool, mmaxun + 1> unitalloc{};
inline std::array<std::int32_t, mmaxun + 1> unitwidth{};
inline std::array<FixedText<6>, mmaxun + 1> undsc;
// The empty braces start every entry as the null character, not as a blank or 'n', so a test for
// "not open" has to allow for that.
inline std::array<char, mmaxun + 1> istempcopyopen{};
inline std::array<bool, mmaxun + 1> kqishafile{};
inline FixedText<1024> iomsgstring;

// Arithmetic problems.
inline bool arithmeticproblemfatal = true;
inline std::int32_t numberarithmeticproblemsfound = 0;
inline bool intarithproblem = false;

// CPU clock.
inline bool pgknowscputimes = false;

// Internal error.
inline bool kqinternalerroroccurred = false;

// Sparse LU settings.
inline FixedText<3> compressma48a("no ");
// "veryfast" fills all eight characters; a longer setting would need a wider text.
inline FixedText<8> increasemmnzratema48("veryfast");
inline float totalcpuforcompressionsma48a = 0.0f;
inline float totalcpuforreallocatesma48 = 0.0f;
inline FileName xqmnzworkfile("kqxxx.w5k");
inline bool inmultithreadmode = false;

// Other.
inline FixedText<4> tfilpb;
inline bool echotbsmislevel = false;

// Puts every member back to its initial value (tests only).
void reset_for_tests();

}  // namespace kqbas1_variables
