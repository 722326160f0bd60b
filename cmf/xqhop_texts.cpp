// The help paragraphs of the options menu and of the display, terminal and text-file screen. Each
// paragraph's text fills exactly the lines its page gives it (title block and references aside).
#include "cmf/xqhop_texts.hpp"

namespace xqhop_texts {
namespace {

using sv = std::string_view;

// The codes, references and text of a paragraph are separate constant arrays, and the tables
// further down hold only views of them. The arrays have static storage, so those views stay valid
// for the whole run.
constexpr sv eaa_codes[] = {"eaa"};
// Fifteen text lines and the three title rows make the 18 given in the menu table. write_paragraph
// puts ten blanks before a line, in addition to the blank it begins with here.
constexpr sv eaa_text[] = {
    " Echoing means reporting each read, formula, set, subset, display,",
    " write, backsolve and update at the moment it is calculated, and the",
    " number of nonzeros in each submatrix of the equations.",
    "",
    " When a simulation is carried out, the default is to echo this",
    " activity during the first step only.",
    "",
    " If you select EAA (or put \"eaa = yes ;\" in your Command file), all",
    " activity is echoed during all steps of a multi-step calculation.",
    "",
    " When no simulation is carried out, the default is to echo all",
    " activity.  If you deselect EAA (or put \"eaa = no ;\" in your",
    " Command file), no activity is echoed at all.",
    "",
    " Echoing is useful when you want to see exactly what is being done.",
};
constexpr sv cpu_codes[] = {"cpu"};
// The closing empty string is a printed row and is counted: nine text lines and three title rows
// give 12.
constexpr sv cpu_text[] = {
    " This option reports the processing (CPU) time taken for each stage",
    " of the simulation, such as the formulas, the equations, the LU",
    " decomposition and the updates.  Elapsed times are reported anyway.",
    "",
    " The times are shown on the screen and in the LOG file.",
    "",
    " Note that these reports are only valid under some operating",
    " systems.  Under others the times reported may not be accurate.",
    "",
};
constexpr sv cmf_codes[] = {"cmf"};
// Both references have after_line 0, so they come after the whole text, in the order of this
// array.
constexpr Reference cmf_refs[] = {{"kqd1.2.8.1", "[See also Section 2.8.1 of KQD-1.]", 0},
                                  {"kqd3.2", "[See also Chapter 2 of KQD-3 for further details.]", 0}};
// This is the fullest page of the two tables: three title rows, 15 text lines and two references
// of two rows give 22. Added lines soon reach the limit of the page.
constexpr sv cmf_text[] = {
    " MORVA-generated programs can be run from a Command file.",
    "",
    " A Command file is a text file containing brief commands which give",
    " the solution method, the number of steps, the names of the data",
    " and output files, the closure and the shocks.",
    "",
    " The syntax of these commands is simple, and they can mostly be",
    " given in any order.",
    "",
    " After you select CMF and give the name of the Command file, the",
    " program needs no further input from you, except where the Command",
    " file asks for reads from the terminal or from other files.",
    "",
    " Command files make it easy to repeat or to vary a simulation.",
    "",
};
// Six codes share one page. The title block shows "N**", but that field is never compared with the
// user's code, so a code is found only if it is listed here.
constexpr sv nxx_codes[] = {"neq", "nds", "nwr", "nas", "nud", "nsm"};
constexpr Reference nxx_refs[] = {{"kqd3.6.1", "[See Section 6.1 of KQD-3.]", 0}};
constexpr sv nxx_text[] = {
    " Options NEQ, NDS, NWR, NAS, NUD, and NSM allow you to leave out",
    " the equations, displays, writes, assertions, final updates or the",
    " simulation.",
    "",
    " With NUD the updates at intermediate steps still happen, but the",
    " final update of the data file is not done.",
    "",
    " With NEQ no equations are calculated, so no simulation can be",
    " carried out.",
    "",
};
// NIR is worded as a negative. The Command file reader stores its opposite in itref, so "NIR = yes
// ;" makes itref false and refinement is off.
constexpr sv nir_codes[] = {"nir"};
constexpr Reference nir_refs[] = {{"kqd3.12.1", "[See Section 12.1 of KQD-3.]", 0}};
constexpr sv nir_text[] = {
    " By default MORVA-generated programs refine the solution of the",
    " linear equations iteratively.  This usually improves the accuracy",
    " of the solution for little extra time and memory.",
    "",
    " If iterative refinement takes too long for your model, you can",
    " select option NIR to turn it off.",
    "",
    " The accuracy of the solution may then be lower.",
    "",
    "",
};
// NRP is a negative as well: the Command file reader keeps its opposite in rupiv, where true means
// that pivots are reused.
constexpr sv nrp_codes[] = {"nrp"};
constexpr Reference nrp_refs[] = {{"kqd3.12.3", "[See Section 12.3 of KQD-3.]", 0}};
// The three empty strings at the end are counted in the 17 rows: three for the title, 12 for the
// text and two for the reference.
constexpr sv nrp_text[] = {
    " By default the pivots of the LU decomposition found in the first",
    " step of a multi-step solution are saved and reused in the later",
    " steps.",
    "",
    " Reusing pivots is often faster, but it does not work well for all",
    " models: when the pivots cannot be reused, new ones are found, which",
    " costs extra time.",
    "",
    " Select option NRP if you do not want pivots to be reused.",
    "",
    "",
    "",
};
// The two codes share a page but are stored in opposite senses by the Command file reader: kzc1 is
// the opposite of IZ1, while kzc2 is KZ2 itself. With both settings false, IZ1 is selected and KZ2
// is not, which are the defaults the text describes.
constexpr sv iz1_codes[] = {"iz1", "kz2"};
constexpr Reference iz1_refs[] = {{"kqd3.12.5", "[See Section 12.5 of KQD-3 for definitions.]", 2}};
constexpr sv iz1_text[] = {
    " Zero coefficients are entries of the Equations matrix C which are",
    " zero for the current base data but might be nonzero for other data.",
    "",
    " By default, zero coefficients are not stored on the Equations file",
    " in step 1 (option IZ1 is selected), and they are not kept in steps",
    " 2, 3 and later (option KZ2 is not selected).",
    "",
    " Keeping zero coefficients in step 1 helps the reuse of pivots in",
    " later steps.  So, if you are doing more than one or two steps, it",
    " may be more efficient to choose -IZ1.",
    "",
    " Selecting KZ2 keeps zero coefficients in steps 2, 3 and later.",
    "",
    "",
    "",
};
constexpr sv rqf_codes[] = {"rqf"};
constexpr Reference rqf_refs[] = {{"kqd3.7.2.3", "[See Section 7.2.3 of KQD-3.]", 0}};
// Ten lines carry the message and three empty ones fill the page: 13 text lines, three title rows
// and two reference rows give 18.
constexpr sv rqf_text[] = {
    " The Extrapolation Accuracy file (XAC) reports how many figures of",
    " accuracy each component of each endogenous variable (and of the",
    " backsolved variables) has after extrapolation.",
    "",
    " Option RQF sets the number of figures of agreement required.  This",
    " decides which results are marked on the XAC file with the comments",
    " ERA and XRA.",
    "",
    " If you do not select RQF, the program's default number of figures",
    " is used.",
    "",
    "",
    "",
};
constexpr sv svx_codes[] = {"svx"};
// Two references take four rows, so the page of 21 leaves 14 for the text, six of them empty.
constexpr Reference svx_refs[] = {{"kqd3.7.2.4", "[See Section 7.2.4.2 of KQD-3.]", 0},
                                  {"kqd3.14.2", "[See also Section 14.2 of KQD-3.]", 0}};
constexpr sv svx_text[] = {
    " The Extrapolation Accuracy file (XAC) reports, by default, all the",
    " endogenous variables and the backsolved variables.",
    "",
    " If you select option SVX, you will be asked later in the run to",
    " select the variables reported on the XAC file.",
    "",
    " This can keep the XAC file small when your model has many",
    " variables.",
    "",
    "",
    "",
    "",
    "",
    "",
};
constexpr sv nwe_codes[] = {"nwe"};
constexpr Reference nwe_refs[] = {{"kqd3.12.6.1", "[See Section 12.6.1 of KQD-3.]", 0}};
// This paragraph describes a negative option too: the Command file reader sets wrnens false on
// "NWE = yes ;", and the warnings are given while wrnens is true.
constexpr sv nwe_text[] = {
    " Normally you are warned if the equations have not been solved very",
    " accurately, that is, if the left-hand side of some equations",
    " differs from the right-hand side by more than a small amount.",
    "",
    " Option NWE suppresses these warnings.",
    "",
    " We advise you never to select this option.",
    "",
    "",
    "",
};
constexpr sv ssi_codes[] = {"ssi"};
constexpr Reference ssi_refs[] = {{"kqd3.7.3", "[See Section 7.3 of KQD-3.]", 0}};
// Eight lines of message and three empty ones, with the title and one reference, give the 16 rows
// of the table entry.
constexpr sv ssi_text[] = {
    " Normally the three multi-step solutions are extrapolated after the",
    " third one has been completed.",
    "",
    " Option SSI splits the simulation into several subintervals.  In",
    " each subinterval the three multi-step calculations are made and",
    " extrapolated before the next subinterval starts.",
    "",
    " You will be asked how many subintervals you want.",
    "",
    "",
    "",
};
constexpr sv dto_codes[] = {"dto"};
// The screen that DTO opens has its own paragraphs in the second table. xqhop does not search that
// table, so a request for all help at the main menu shows this page but not those of the display
// options.
constexpr sv dto_text[] = {
    " Option DTO shows a new options screen with the options for",
    " displays and for writes to text files or to the terminal.",
    "",
    " A Carriage-Return on that screen returns you to this main options",
    " menu.",
    "",
    "",
};
constexpr sv m28_codes[] = {"m28"};
constexpr sv m28_text[] = {
    " By default PALUNO and MORVA-generated programs solve the linear",
    " equations with the newer MA48 routines.",
    "",
    " Option M28 selects the older MA28 routines instead.",
    "",
    "",
};
constexpr sv sui_codes[] = {"sui"};
// The two sample statements have extra leading blanks to set them off from the prose. The first of
// them is read by run_statements into suvfi, so a changed keyword there has to be changed here as
// well.
constexpr sv sui_text[] = {
    " By default the updated values of coefficients whose initial values",
    " come from a FORMULA(INITIAL) are not saved.",
    "",
    " Option SUI saves them in an extra updated data file.",
    "",
    " To use it, your Command file needs the statements",
    "",
    "    sui = yes ;",
    "    updated formula initial data = <filename> ;",
    "",
    " The file can then be used as the starting data of a later",
    " simulation.",
    "",
};
constexpr sv nwt_codes[] = {"nwt"};
constexpr Reference nwt_refs[] = {{"kqd3.7.5", "[See Section 7.5 of KQD-3.]", 0}};
// In a Command file "NWT = yes ;" does more than choose the method: run_statements also turns on
// the report of Newton errors at the start, which "report newton errors = n ;" can turn off again.
constexpr sv nwt_text[] = {
    " Newton's method may be useful for models whose equations are all",
    " written as levels equations in the MRV file.",
    "",
    " It should rarely if ever be used for other models.",
    "",
    "",
    "",
};

// The order here is the order in which a request for all help prints the pages, and for a single
// code the first entry that answers wins. The number in an entry is three title rows plus the text
// lines plus two rows per reference, for example 3 + 15 + 2 = 20 for IZ1, and has to be kept in
// step by hand when a text or a reference changes.
constexpr Paragraph menu[] = {
    {eaa_codes, "EAA", "Echo all activity", 18, {}, eaa_text},
    {cpu_codes, "CPU", "Report CPU times", 12, {}, cpu_text},
    {cmf_codes, "CMF", "Input from a KESTRAL command file", 22, cmf_refs, cmf_text},
    {nxx_codes, "N**", "Do no eq,displays,writes,assertions,updates,simulations", 15, nxx_refs, nxx_text},
    {nir_codes, "NIR", "Don't do solution iterative refinement", 15, nir_refs, nir_text},
    {nrp_codes, "NRP", "Don't reuse pivots", 17, nrp_refs, nrp_text},
    {iz1_codes, "IZ1 and KZ2", "Zero coefficients options", 20, iz1_refs, iz1_text},
    {rqf_codes, "RQF", "Required figures agreement (extrap)", 18, rqf_refs, rqf_text},
    {svx_codes, "SVX", "Select variables on XAC file (later)", 21, svx_refs, svx_text},
    {nwe_codes, "NWE", "Dont't warn how well equations solved", 15, nwe_refs, nwe_text},
    {ssi_codes, "SSI", "Several subintervals; extrap after each", 16, ssi_refs, ssi_text},
    {dto_codes, "DTO", "Display, Terminal/Text write Options", 10, {}, dto_text},
    {m28_codes, "M28", "Use MA28 routines (rather than MA48)", 9, {}, m28_text},
    {sui_codes, "SUI", "Save updated formula(initial) data", 16, {}, sui_text},
    {nwt_codes, "NWT", "Use Newton's method", 12, nwt_refs, nwt_text},
};

constexpr sv dpw_codes[] = {"dpw"};
// The limits 70 and 200 are the ones display_sizes enforces for "display width =", both ends
// included, so text and check must change together. The screen starts at 132.
constexpr sv dpw_text[] = {" Option DPW changes the page width of display files.",
                           " Page width can vary from 70 to 200 characters.", ""};
constexpr sv dpl_codes[] = {"dpl"};
// display_sizes refuses a length below 20 and sets no upper limit, as the text says. The screen
// starts at 58.
constexpr sv dpl_text[] = {" Option DPL changes the page length of display files.",
                           " Page length can be greater than or equal to 20 lines.", ""};
constexpr sv ddc_codes[] = {"ddc"};
// Both 0 and 10 are accepted by display_sizes. The screen starts with 6 decimals.
constexpr sv ddc_text[] = {" Option DDC changes the number of figures shown after the decimal",
                           " point in display files.", "",
                           " The number can be between 0 and 10.", ""};
constexpr sv dws_codes[] = {"dws"};
// One option governs both kinds of output: run_statements reads DWS into wtalls and copies it to
// dsalls.
constexpr sv dws_text[] = {
    " By default DISPLAY statements, and WRITE statements to the",
    " terminal, are carried out at the first step of a multi-step",
    " simulation only.",
    "",
    " Option DWS carries them out at all steps.",
    "",
    " Together with a LOG file, this lets you trace the values of a",
    " coefficient through the steps of a simulation.",
    "",
    "",
    "",
};
constexpr sv twc_codes[] = {"twc"};
constexpr Reference twc_refs[] = {{"kqd4.6", "[See Chapter 6 of KQD-4.]", 0}};
// The Command file reader keeps this choice as a word, not a flag: wtmo is "col" when TWC is
// selected and "row" otherwise.
constexpr sv twc_text[] = {
    " Arrays written to the terminal come in column order instead of the",
    " default row order.",
    "",
    " Column order is the same as col_order in the documentation.",
    "",
    "",
};
constexpr sv dpn_codes[] = {"dpn"};
// DisplayScreen starts with tdpn true, which is the default stated here. In the Command file
// options the sense is turned round: dspanp is true when every coefficient starts a new page.
constexpr sv dpn_text[] = {
    " By default, option DPN is selected.",
    "",
    " A page break is then inserted in the display file only when it is",
    " needed.",
    "",
    " If you select -DPN, each coefficient displayed starts on a new",
    " page.",
    "",
    " This default dates from Release 7.0.",
    "",
};
constexpr sv d1c_codes[] = {"d1c"};
// The Command file option d1drow has the opposite sense, so selecting D1C makes it false.
constexpr sv d1c_text[] = {
    " By default a one-dimensional array is shown as a row (across the",
    " page) in display files.",
    "",
    " Option D1C shows it as a column (down the page) instead.",
    "",
    "",
};
constexpr sv doi_codes[] = {"doi"};
// DOI is kept in its own sense in dspoim: true suppresses the messages about identical rows.
constexpr sv doi_text[] = {
    " By default, when two or more rows of a displayed matrix are equal,",
    " the later ones are not shown and a message says how many rows are",
    " identical.",
    "",
    " Option DOI shows all values and suppresses these messages.",
    "",
};
constexpr sv nel_codes[] = {"nel"};
constexpr sv nel_text[] = {
    " Writes to ROW_ORDER and COL_ORDER text files normally show the",
    " element names (or numbers when there are no names) of the position",
    " of each number.",
    "",
    " Option NEL leaves them out.",
    "",
    " It affects only ROW_ORDER and COL_ORDER output.",
    "",
};

// The entries follow the same rules as those of the menu, including the row count: TWC has 3 + 6 +
// 2 = 11. Only xqhxo1 walks this table, and nothing follows its last page.
constexpr Paragraph screen[] = {
    {dpw_codes, "DPW", "Change page width of display file", 6, {}, dpw_text},
    {dpl_codes, "DPL", "Change page length of display file", 6, {}, dpl_text},
    {ddc_codes, "DDC", "Change number of figures after decimal point in displays", 8, {}, ddc_text},
    {dws_codes, "DWS", "Do displays and terminal writes at all steps", 14, {}, dws_text},
    {twc_codes, "TWC", "Terminal writes in column order", 11, twc_refs, twc_text},
    {dpn_codes, "DPN", "New page in display files only if needed", 13, {}, dpn_text},
    {d1c_codes, "D1C", "In display files, show 1-dimensional array as a column", 9, {}, d1c_text},
    {doi_codes, "DOI", "In display files, omit \"identical\" row messages", 9, {}, doi_text},
    {nel_codes, "NEL", "No element labels on ROW_ORDER or COL_ORDER text files", 11, {}, nel_text},
};

}  // namespace

// The span takes its length from the array, so a new entry is found by the help routines without a
// count to change elsewhere.
std::span<const Paragraph> menu_paragraphs() { return menu; }
std::span<const Paragraph> screen_paragraphs() { return screen; }

}  // namespace xqhop_texts
