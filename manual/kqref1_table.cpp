// The built-in manual table: the topics that messages cite and the landmarks of the manual, at
// their row numbers; the other rows of the 1387 are held blank.
#include "manual/kqref1.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kqref1 {
namespace {
// {row, topic id, section number, title}; titles are byte strings (row 1338 holds the byte 0x96).
constexpr Row rows[] = {
    {1, "kqd1.1", "1", "Introduction"},
    {6, "supportedos", "1.3", "Supported Operating Systems"},
    {81, "kqd1.2.8.1", "3.8.1", "Specifying a simulation via a KESTRAL command file"},
    {91, "kqd1.2.13.2", "3.12.2", "Johansen solutions"},
    {141, "kqd4.3.1", "5.0.1", "Data on Header Array files"},
    {207, "kqd2.3.1", "10.1", "SET"},
    {234, "kqd2.4.13.1", "10.11.1.1", "Programs report zerodivides"},
    {242, "kqd2.3.16_17_18", "10.16", "OMIT, SUBSTITUTE and BACKSOLVE"},
    {260, "kqd2.4.2.1", "11.2.1", "Names"},
    {264, "kqd2.4.2.4", "11.2.5", "Index expressions with elements from run-time sets"},
    {308, "kqd2.4.6.9", "11.7.10", "Reading set elements from a file"},
    {311, "kqd2.4.6.10", "11.7.11", "Creating element names for set products"},
    {355, "kqd2.4.14", "11.14", "Complementarity semantics"},
    {378, "kqd5.2.5.6", "12.2.6", "Default statements and certain qualifiers not relevant in PostSim part"},
    {395, "kqd5.3.3", "13.3", "Converting non-intertemporal sets to intertemporal sets and vice versa"},
    {424, "kqd2.7.2.1", "16.2.1", "Set size and set elements - fixed or determined at run time"},
    {426, "kqd2.7.4", "16.4", "Enhancements to semantics for intertemporal models"},
    {450, "kqd3.2", "20", "Command (CMF) files"},
    {461, "kqd3.2.5.4", "20.5.4", "Using &lt;CMF&gt; in command files"},
    {464, "kqd3.2.7", "20.7", "General points about command file statements"},
    {466, "cmfparm", "20.9", "Replaceable parameters in CMF files"},
    {467, "newcmf", "20.9.1", "The newcmf= option"},
    {488, "kqd3.4.4", "22.4", "Checking set and element information when reading data"},
    {500, "kqd3.5.2.4", "23.2.3", "Order of command file statements can be important"},
    {504, "kqd3.5.2.6", "23.2.6", "List of exogenous/endogenous variables when closure is invalid"},
    {510, "kqd3.5.5.3", "24.4", "Shock components must usually be in increasing order"},
    {514, "kqd3.5.5.4b", "24.6.2", "Shock statements using component numbers and/or lists of values"},
    {532, "kqd3.6.1", "25.1", "Possible actions in PALUNO and MORVA-generated programs"},
    {575, "kqd3.7.2.3", "26.2.3", "Extrapolation accuracy files"},
    {579, "kqd3.7.2.4", "26.2.6", "Command file statements affecting extrapolation accuracy reports"},
    {580, "kqd3.7.3", "26.3", "Splitting a simulation into several subintervals"},
    {589, "kqd3.7.5", "26.5", "Newton's method for levels models"},
    {598, "kqd3.7.6", "26.6", "Homotopy methods and levels equations"},
    {606, "kqd3.7.7.1", "26.7.1", "Saving solutions or updated data after each multi-step calculation"},
    {644, "kqd3.12.1", "30.1", "How KESTRAL programs solve linear equations"},
    {648, "kqd9.7.6", "30.1.4", "Accuracy warnings from iterative refinement"},
    {650, "kqd3.12.2", "30.2", "Gragg's method and the midpoint method"},
    {651, "kqd3.12.3", "30.3", "Reusing pivots"},
    {652, "kqd3.12.5", "30.4", "Ignoring/keeping zero coefficients"},
    {653, "kqd3.12.5a", "30.4.1", "More details about the \"iz1=no\" option"},
    {658, "kqd3.12.6.1", "30.6.1", "Warnings about equations not being satisfied very accurately"},
    {659, "kqd3.12.6.2", "30.6.2", "Warnings about variation between passes in endogenous results"},
    {683, "kqd3.13.3", "32.3", "MMNZ: Allocating memory for the LU decomposition"},
    {687, "kqd3.14", "33", "Options for PALUNO and MORVA-generated programs"},
    {689, "kqd3.14.2", "33.2", "Options affecting extrapolation accuracy summaries and files"},
    {691, "kqd3.14.4", "33.4", "Options affecting the actions carried out"},
    {697, "kqd3.15.1", "34.1", "Simulation fails because of a singular LHS matrix"},
    {699, "kqd3.15.2", "34.2", "Structurally singular matrices"},
    {701, "kqd9.7.4", "34.3", "Reporting arithmetic errors"},
    {705, "kqd3.18", "35", "Summary of command file statements"},
    {783, "kqd4.6", "38", "Syntax of KESTRAL text data files"},
    {976, "kqd8.5.0.0.1", "45.0.0.1", "Which Text Editor to Use?"},
    {1019, "kqd1.5.3", "48.3", "Interactive and batch operation, stored-input and log files"},
    {1022, "kqd1.5.3.3", "48.3.3", "Terminal output and log files"},
    {1026, "kqd1.5.4", "48.4", "Other program options"},
    {1042, "kqd9.4.1.1", "49.3.4", "Other size limits"},
    {1043, "kqd9.4.1.2", "49.3.5", "Limits for PALUNO"},
    {1075, "kqd3.16.5.6", "51.5.6", "Omitting the accurate run"},
    {1234, "kqd9.5.2", "61.1.3", "New command file statements for pivot re-use"},
    {1236, "kqd9.5.4", "61.1.5", "Never modify pivots if a triangular block would become non-triangular"},
    {1242, "kqd5.5.2.1", "61.2.3.1", "Compressions if using new MA48A routine"},
    {1243, "kqd5.5.2.2", "61.2.3.2", "Reallocations if using the new MA48 routines"},
    {1283, "kqd3.5.textfile", "66.1", "Reading closure or shocks from a text file"},
    {1284, "kqd3.5.8", "66.2", "Shock files -- fine print"},
    {1338, "kqd6.7.7", "74.3", "Compiler options \x96 Technical information"},
    {1385, "references", "81", "References"},
    {1387, "docend", "83", "End of document"},
};

// Tells fill which member of Row to copy. The choice there tests id, then sectionno, and takes
// title for whatever remains, so an enumerator added here would copy titles until that expression
// gets a case of its own.
enum class Field { id, sectionno, title };

// Writes rows 1..nhelpid of one column: the known value or blanks, padded to the field width.
void fill(std::span<char> column, std::size_t width, Field field) {
  // The division counts the whole fields the column can hold, and the smaller of that and 1387
  // limits all writing below. A column of 50 chars with width 20 gives n = 2, while one of 27740
  // gives the full 1387.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(nhelpid), column.size() / width);
  // Blanks go in first because the copies below write only the characters of each value: this
  // supplies both the padding after a short value and the rows missing from the table. Done after
  // the loop it would erase the values. Chars past n * width, such as the last 10 of a 50-char
  // column with width 20, keep what they held.
  std::fill(column.begin(), column.begin() + static_cast<std::ptrdiff_t>(n * width), ' ');
  for (const Row& r : rows) {
    // Rows count from 1 and offsets from 0. With width 20, row 6 starts at 5 * 20 = 100; with
    // width 70, row 1387 starts at 97020 and ends at 97090, exactly 1387 * 70.
    const std::size_t at = static_cast<std::size_t>(r.row - 1) * width;
    // Stopping at the first row that does not fit relies on the table being in ascending row
    // order. An entry added out of order could end the loop early and leave later rows blank, so
    // insert new entries by row number.
    if (static_cast<std::size_t>(r.row) > n) break;
    const char* v = field == Field::id ? r.id : field == Field::sectionno ? r.sectionno : r.title;
    // The length is capped at the width so that a long value is cut and cannot run into the next
    // row's field. No terminating zero is copied: the title of row 378 has exactly 70 characters
    // and fills its field, so readers must go by the width and not look for an end mark.
    std::memcpy(column.data() + at, v, std::min(width, std::strlen(v)));
  }
}
}  // namespace

// The span views the constant array itself, so it stays valid for the whole run and nobody has to
// free it. A position in it is not a row number: element 0 is row 1, but element 1 is row 6, so
// look at the row member to find a topic.
std::span<const Row> known_rows() { return rows; }

}  // namespace kqref1

// Callers can size their columns from this count: 1387 rows need 27740 chars for ids, 16644 for
// section numbers and 97090 for titles.
void getnhelpid(std::int32_t& nhelpid) { nhelpid = kqref1::nhelpid; }
void gethelpdate(std::int32_t& helpdate) { helpdate = kqref1::helpdate; }
// The width given here fixes the layout of the column, so it must agree with the field size the
// caller uses to read it. The longest id in the table has 15 characters, which leaves at least 5
// blanks.
void setmanref_id(std::span<char> column, std::int32_t) { kqref1::fill(column, 20, kqref1::Field::id); }
void setmanref_sectionno(std::span<char> column, std::int32_t) { kqref1::fill(column, 12, kqref1::Field::sectionno); }
// Some titles take all 70 characters, so a smaller width here would cut them.
void setmanref_text(std::span<char> column, std::int32_t) { kqref1::fill(column, 70, kqref1::Field::title); }
