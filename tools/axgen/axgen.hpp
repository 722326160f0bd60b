// The auxiliary-file writer for small test models: the description, the derived tables and the writers.
#pragma once

// A Model is what a description says (identity, declarations, the statement program, edits);
// build() derives from it every table and count that must agree and gives Files, the exact
// contents of the auxiliary statement file (AXS) and the auxiliary table file (AXT) plus any data
// files; write_files() puts them on disk as STEM.axs, STEM.axt and the data files named.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace axgen {

// A fault in a description; the text begins "E-" and names the line.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One header of a header array file: an integer or real matrix or a list of fixed-length strings.
struct Header {
  std::string name;                   // 4 characters
  char type = 'i';                    // 'i' integers, 'r' 4-byte reals, 'c' strings
  std::int32_t rows = 0, cols = 1;    // 'i', 'r': matrix extents (column-major values)
  std::vector<std::int32_t> dims;     // 'i', 'r': the extents of an array of any rank, in place of rows and cols
  std::int32_t len = 1;               // 'c': string length
  std::vector<std::int32_t> ints;     // 'i': rows * cols values
  std::vector<float> reals;           // 'r': rows * cols values
  std::vector<std::string> strings;   // 'c': the strings (padded or cut to len when written)
  std::string longname;
  // 'i', 'r': the set of each dimension and its element names (empty: no set information); with
  // sets, set_elements holds one list per dimension, each as long as that dimension.
  std::vector<std::string> set_names;
  std::vector<std::vector<std::string>> set_elements;
  std::string coef_name;              // the coefficient the header holds (with set information)
};

// One field of a raw record: text written as it stands, or a little-endian number.
struct Field {
  char kind = 'c';    // 'c' text, 'i' 4-byte integer, 'q' 8-byte integer, 'r' 4-byte real, 'l' 4-byte logical
  std::string text;
  std::int64_t ival = 0;
  double rval = 0.0;
};
using Record = std::vector<Field>;

// A raw record of the statement file and where it goes.
struct RawRecord {
  std::string block;        // "BCBC", "BEQS", "BBSL" or "BUPD"
  std::size_t after = 0;    // BCBC: number of statements before it
  Record fields;
};

// A header array data file that a test asks for.
struct DataFile {
  std::string name;         // relative to the directory of the stem
  std::vector<Header> headers;
};

// --- What a description says ---

struct SetDecl {
  std::string name, label;
  std::int32_t size = 0;                 // upper bound of the size
  bool size_given = false;
  std::string size_coef;                 // the integer coefficient that gives the size
  std::vector<std::string> elements;     // listed element names
  bool listed = false;
  std::string read_file, read_header;    // elements read from a data file
  std::vector<std::string> expr;         // tokens of a set expression, a set equality or a product A x B
  std::string condition;                 // the big set whose members a set formula picks
  bool postsim = false;
  int line = 0;
};

struct SubsetDecl {
  std::string small, big;
  std::string read_file, read_header;    // element numbers read from a data file
  bool postsim = false;
  int line = 0;
};

struct CoefDecl {
  std::string name, label;
  char type = 'r';                       // 'r' real, 'i' integer, 's' string
  std::vector<std::string> args;         // argument sets
  std::string domain, codomain;          // a set mapping: from domain to codomain
  bool onto = false;
  bool postsim = false;
  std::vector<std::string> range;        // required range: one or two restrictions "GE0", "LT1.5"
  int line = 0;
  char vpq = 'u';                        // value, price or quantity type ("CSVT"): 'v', 'p', 'q', 'n' (none)
                                         // or 'u' (unspecified)
};

struct FileDecl {
  std::string name;                      // logical name
  std::string kind = "old";              // "old", "new" or "wuv"
  char form = 'h';                       // 'h' header array, 't' text
  std::string actual;                    // a name fixed by the model
  bool updated = false;
  int line = 0;
};

// One argument of a formula's left-hand coefficient in its mapping record: the index (or element)
// it starts from, the offset added first, then the set mappings applied in order.
struct LhsArg {
  std::string index;                     // an index of the formula ("all"), of an enclosing LOOP, or an
                                         // element's name (shown through the index-name table)
  char kind = 'a';                       // 'a' an ALL index of the formula, 'l' a LOOP index, 'e' an element
  std::string set;                       // 'l', 'e': the set of the LOOP index or of the element
  std::int32_t offset = 0;               // offset of the index before the first mapping
  std::vector<std::string> maps;         // mapping coefficients in the order applied
  std::vector<std::int32_t> map_offsets; // the offset of each mapping (missing entries: 0)
};

// The left-hand-side mapping record of a formula ("FSLM", "FMLM"), checked for collisions before
// the formula runs. Empty: the formula has none (size 0).
struct LhsMap {
  std::vector<std::pair<std::string, std::string>> all;  // the formula's ALL indices: name and set
  std::vector<LhsArg> args;              // one per argument of the left-hand coefficient
  int line = 0;                          // its line in the description (0: the formula's)
  bool empty() const { return all.empty() && args.empty(); }
};

// The kind of the statements that have no run-time action.
inline constexpr const char* kNoAction = "no";

// One statement of the statement program.
struct Statement {
  std::string kind;                      // st ss rd fm wr ds tr mf lp ud (object: the updated coefficient),
                                         // zd, eq (object: the equation), kNoAction
  int line = 0;
  int mrv_line = 0;                      // the statement's line in the model's own text (0: use line)
  int at = 0;                            // the statement number it must have (0: no check)
  char formula = 'c';                    // fm: 'c' coefficient formula, 's' set formula (object: the
                                         // set), 'a' assertion (no object)
  std::string zero, nonzero;             // zd: the values of zero and nonzero divided by zero
  bool postsim = false;
  std::string object;                    // set, coefficient or loop name; transfer header
  std::vector<std::string> uses;         // formula: coefficients on the right
  std::string file, file2, header, longname, label;
  bool initial = false;                  // FORMULA(INITIAL)
  std::string table_type;                // write table: type letter and coefficients
  std::vector<std::string> table;
  std::string from, to;                  // mapping statement: domain and codomain
  std::string over, index;               // LOOP begin: set and index name
  char loop_end = 'b';                   // 'b' begin, 'e' end
  LhsMap lhsmap;                         // fm 'c': the left-hand-side mapping record
};

// A variable of the linearised model.
struct VarDecl {
  std::string name, label;
  char kind = 'p';                       // 'p' percentage change, 'c' change
  std::vector<std::string> args;         // argument sets
  std::string levels;                    // the coefficient of its levels values, if any
  char status = 'c';                     // 'c' condensed, 'b' backsolved
  int line = 0;
  char vpq = 'u';                        // value, price or quantity type ("VCVT"): 'v', 'p', 'q', 'n' or 'u'
  std::string level_value;               // a constant ORIG_LEVEL (a change variable's level) in place of
                                         // a levels coefficient: "VCLV" -1 and the text in "VCLC"
};

// One block (submatrix) of an equation: the variable's coefficient in every row, a signed real
// constant or a signed coefficient. By default the variable's and the coefficient's arguments run
// over the equation's indices in order; var_pos and coef_pos place them explicitly.
struct Term {
  std::string var;
  bool is_coef = false;
  std::string coef;                      // is_coef: the coefficient
  std::string constant;                  // otherwise: the constant as written, without sign
  char sign = '+';
  bool compiled = false;                 // built by a compiled routine: only in the occurrence tables
                                         // ("ENSB", "EOIN", "VOIN", "VOSI"), no description in "BEQS";
                                         // it needs no value (neither is_coef nor a constant)
  std::vector<std::string> reads;        // compiled: the coefficients its routine reads, which the
                                         // variable's list of coefficients to work out ("CSMV") holds
  int line = 0;
  // For each argument of the variable, the index it runs over: 1 .. the equation's indices, then
  // the extra indices (extra_sets); -k fixes it at element k of its set. Empty: 1, 2, ... in order.
  // The variable's argument set must be the set of that index.
  std::vector<std::int32_t> var_pos;
  std::vector<std::int32_t> coef_pos;    // the same for the coefficient's arguments
  std::vector<std::string> extra_sets;   // indices of the block beyond the equation's (summed into each row)
  // Arguments of the variable (1-based) that may run over an index whose set is a subset of the
  // argument's set: the generic builder takes element k of the subset as element k of the set, so a
  // subset with listed elements must list the set's first elements in its order.
  std::vector<std::int32_t> subset_args;
};

struct EquationDecl {
  std::string name, label;
  std::vector<std::string> args;         // the equation's index sets
  std::vector<Term> terms;               // in the order of the model's calls
  int line = 0;
};

// An UPDATE of a coefficient by variables. Kind 'c' with no variables is a zero change.
struct UpdateDecl {
  std::string coef;
  char kind = 'p';                       // 'p' percentage change of the levels, 'c' change
  std::vector<std::string> vars;
  int line = 0;
  std::vector<std::string> reads;        // other coefficients the change reads ("UDCV" positive entries,
                                         // before the variables)
};

// A change made after the tables are derived: one entry, one count, or a header left out.
struct Edit {
  enum class Kind { value, text, count, flag, omit } kind = Kind::value;
  std::string name;                      // header or count name
  std::int32_t pos = 1;                  // 1-based entry
  std::int64_t ival = 0;
  std::string text;
  int line = 0;
};

struct Model {
  // Identity.
  std::int32_t version = 62;
  std::int32_t release = 121007;
  std::string compiler = "GF64";
  std::string codeform = "y";
  std::string axs_date = "at 14:02:05 on 07-AUG-2023";
  std::string axt_date = "at 14:02:05 on 07-AUG-2023";
  std::string mrv_file = "fenmor.tab";
  std::string sti_file;
  std::string info_file;
  std::int32_t copr = 4;

  std::vector<SetDecl> sets;
  std::vector<SubsetDecl> subsets;
  std::vector<CoefDecl> coefs;
  std::vector<FileDecl> files;
  std::vector<VarDecl> vars;
  std::vector<EquationDecl> equations;
  std::vector<UpdateDecl> updates;       // in order; each is also a statement "ud"
  std::vector<Statement> program;        // in order; set and subset declarations are statements too
  std::vector<Header> extra_axt;         // raw headers written after the derived ones
  std::vector<RawRecord> raw_axs;
  std::vector<DataFile> data_files;
  std::vector<Edit> edits;
};

// The operators of a set expression: ( ) u i + - \ (single elements are written [name]).
bool is_set_operator(std::string_view token);

// Reads a description; a fault throws DescriptionError naming the line.
Model parse_description(std::string_view text);
Model read_description_file(const std::string& path);

// --- What is written ---

struct Files {
  std::map<std::string, std::int64_t> counts;  // every number of the statement file's counts block, by name
  std::map<std::string, bool> flags;           // the 17 logicals of the "BPNF" record
  std::string info_file;                       // 512 characters on file
  std::string axs_date;                        // 40 characters on file
  std::vector<Header> axt;                     // in file order
  std::vector<Record> bcbc, beqs, bbsl, bupd;  // records after each block's tag record
  std::vector<DataFile> data_files;

  Header* header(std::string_view name);
  const Header* header(std::string_view name) const;
  // Leaves a header out; false when there is none of that name.
  bool omit(std::string_view name);
};

// Derives every table and count from the model and applies its edits.
Files build(const Model& model);

// The statement file's records in order (each a tag of 4 characters and its fields).
std::vector<Record> axs_records(const Files& files);
// The bytes of one record's contents.
std::string record_bytes(const Record& r);

// The header array engine's reason for a stop, from the report it printed: the text of its first
// "(E-...)" line ("" when it has none).
std::string stop_reason(const std::string& report);

// Writes STEM.axs, STEM.axt and the data files (beside the stem). Failures throw
// DescriptionError with one "E-" line (the engine's reason for a header array file it could not
// write, its report kept off the terminal).
void write_files(const Files& files, const std::string& stem);
void write(const Model& model, const std::string& stem);

// The program: axgen DESCRIPTION STEM. Returns the exit status (0, or 1 after an "E-" line on err).
int run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace axgen
