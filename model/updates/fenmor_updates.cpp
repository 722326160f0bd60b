// FENMOR's update groups m00247 to m00274 as tables: one row per update routine in the order the
// group calls it (the order of the coefficient numbers), with its statements, kind, change and the
// range test after it.
#include "model/updates/fenmor_updates.hpp"

#include <array>

#include "model/updates/fenmor_changes.hpp"

namespace fenmor_updates {
namespace {

using update_pass::Form;
using update_pass::Routine;
using update_pass::Statement;
using Sets = std::array<std::int32_t, 4>;
using Stmts = std::array<Statement, 3>;
namespace fc = fenmor_changes;

// test_end runs the range test without returning on its outcome. It is used on the last row of
// groups 251 and 272, where the loop over the rows ends anyway.
enum After { none, test, test_end };  // test: returns when the continue flag is off

// FENMOR's variables without arguments: time (1), zeroupdate (2), 3 and 318.
constexpr bool single_value(std::int32_t v) { return v == 1 || v == 2 || v == 3 || v == 318; }

// Builds a row with one statement. v1 and v2 are variable numbers and 0 means there is none: zero
// uses neither, copy and percentage use v1, and product uses both.
constexpr Routine row(std::string_view routine, std::int32_t cs, std::string_view name, char kind, Sets sets,
                      Statement s, Form f, std::int32_t v1 = 0, std::int32_t v2 = 0, After a = none) {
  Routine r;
  r.routine = routine;
  r.csno = cs;
  r.name = name;
  r.kind = kind;
  r.sets = sets;
  // The array has room for three statements. nstatements tells how many count, so the empty ones
  // are never run.
  r.statements = {s, Statement{}, Statement{}};
  r.nstatements = 1;
  r.form = f;
  r.vars = {v1, v2};
  // A variable without arguments has one element, while the coefficient may have many. This flag
  // makes standard_change read element 1 throughout; without it the second element would already
  // stop the run.
  r.single = {single_value(v1), single_value(v2)};
  // The three cases give range_test and returns as follows: none gives false and false, test gives
  // true and true, test_end gives true and false.
  r.range_test = a != none;
  r.returns = a == test;
  return r;
}

// Builds a row whose values come from a function in fenmor_changes. n must match the statements
// filled in st and the cases the function tells apart, since the driver calls it with k = 0 up to
// n - 1.
constexpr Routine computed(std::string_view routine, std::int32_t cs, std::string_view name, char kind, Sets sets,
                           Stmts st, std::int32_t n, update_pass::ComputedChange fn, bool zero, After a = none) {
  // No variable numbers are passed on, because the function names its own variables. row() sets
  // only the first statement, so the full list and its count are put in afterwards.
  Routine r = row(routine, cs, name, kind, sets, st[0], Form::computed, 0, 0, a);
  r.statements = st;
  r.nstatements = n;
  r.computed = fn;
  // True is needed when the statements leave some elements unwritten, for example with subset
  // loops. The change array is applied as a whole, so values left in it from before would
  // otherwise count as changes.
  r.zero_first = zero;
  return r;
}

constexpr Form zero = Form::zero, copy = Form::copy, pct = Form::percentage, prod = Form::product;
// Goes in the third place of a statement. statement_place then writes that the coefficient is a
// levels variable instead of giving a line number.
constexpr std::int32_t levels = 0;  // no MRV line

// Rows stand in the order of their coefficient numbers, and the first number of a statement need
// not rise with them: LDEM has 63 next to VERNUM with 1. Empty sets mean one element. DMARGB has
// three statements in one row, so its change is applied once, after all three. VDFP carries no
// test of its own; group 248 starts with the one for coefficient 34.
const Routine g247[] = {
    row("s04014", 2, "VERNUM", 'c', {}, {1, 15, 164}, zero),
    row("s04026", 14, "LDEM", 'p', {5, 17, 1}, {63, 10354, 21439}, pct, 305),
    row("s04027", 15, "gap", 'c', {}, {112, 11622, levels}, copy, 3),
    computed("s04031", 19, "ResMax", 'p', {2, 1}, {{{74, 10695, 22432}}}, 1, fc::res_max, true),
    computed("s04032", 20, "ResDem", 'p', {2, 1}, {{{75, 10696, 22434}}}, 1, fc::res_dem, true),
    computed("s04042", 30, "DMARGB", 'p', {2, 99, 1}, {{{16, 512, 1236}, {17, 513, 1238}, {18, 514, 1240}}}, 3,
             fc::dmargb, true, test),
    computed("s04044", 32, "VDFB", 'p', {2, 5, 1}, {{{2, 452, 1031}}}, 1, fc::vdfb, false, test),
    computed("s04045", 33, "VMFB", 'p', {2, 5, 1}, {{{3, 457, 1051}}}, 1, fc::vmfb, false, test),
    row("s04046", 34, "VDFP", 'p', {2, 5, 1}, {4, 461, 1064}, prod, 7, 10),
};

// Runs only if the leading test on coefficient 34 leaves the continue flag on. A product row adds
// two rates: with C = 200 and rates 1 and 2 for variables 9 and 11, VMFP changes by 200 * (0.01 +
// 0.02) = 6. VMPP, the last row, is tested at the start of group 249.
const Routine g248[] = {
    row("s04047", 35, "VMFP", 'p', {2, 5, 1}, {5, 465, 1075}, prod, 9, 11, test),
    row("s04048", 36, "EVOS", 'p', {6, 5, 1}, {6, 470, 1089}, prod, 12, 13),
    row("s04049", 37, "EVFB", 'p', {6, 5, 1}, {7, 475, 1102}, prod, 14, 15, test),
    row("s04050", 38, "EVFP", 'p', {6, 5, 1}, {8, 479, 1113}, prod, 15, 16, test),
    row("s04051", 39, "MAKES", 'p', {2, 5, 1}, {9, 484, 1136}, prod, 17, 18),
    row("s04052", 40, "MAKEB", 'p', {2, 5, 1}, {10, 488, 1147}, prod, 18, 19),
    row("s04053", 41, "VDGB", 'p', {2, 1}, {11, 492, 1169}, prod, 6, 20, test),
    row("s04054", 42, "VMGB", 'p', {2, 1}, {12, 496, 1180}, prod, 8, 21, test),
    row("s04055", 43, "VDGP", 'p', {2, 1}, {13, 500, 1191}, prod, 20, 22, test),
    row("s04056", 44, "VMGP", 'p', {2, 1}, {14, 504, 1202}, prod, 21, 23, test),
    row("s04057", 45, "VDPB", 'p', {2, 1}, {15, 508, 1223}, prod, 6, 24, test),
    computed("s04058", 46, "VDPBA", 'p', {2, 1}, {{{19, 519, 1254}, {20, 520, 1256}, {21, 521, 1258}}}, 3, fc::vdpba,
             true, test),
    row("s04059", 47, "VMPB", 'p', {2, 1}, {22, 525, 1270}, prod, 8, 29, test),
    computed("s04060", 48, "MMARGB", 'p', {2, 99, 1}, {{{23, 530, 1286}, {24, 531, 1288}, {25, 532, 1290}}}, 3,
             fc::mmargb, true, test),
    computed("s04061", 49, "VMPBA", 'p', {2, 1}, {{{26, 537, 1303}, {27, 538, 1305}, {28, 539, 1307}}}, 3, fc::vmpba,
             true, test),
    computed("s04062", 50, "VDPP", 'p', {2, 1}, {{{29, 544, 1323}, {30, 545, 1325}}}, 2, fc::vdpp, true, test),
    computed("s04063", 51, "VMPP", 'p', {2, 1}, {{{31, 550, 1340}, {32, 551, 1342}}}, 2, fc::vmpp, true),
};

// Begins with the test on coefficient 51, left over from group 248. In TRANSFR the variable is
// number 2, which has a single value, so all elements over set 1 are scaled by the same rate.
// INCOME has variable 51, read element by element.
const Routine g249[] = {
    row("s04064", 52, "VDIB", 'p', {2, 1}, {33, 555, 1363}, prod, 6, 38, test),
    row("s04065", 53, "VMIB", 'p', {2, 1}, {34, 559, 1374}, prod, 8, 39, test),
    row("s04066", 54, "VDIP", 'p', {2, 1}, {35, 563, 1385}, prod, 38, 40, test),
    row("s04067", 55, "VMIP", 'p', {2, 1}, {36, 567, 1396}, prod, 39, 41, test),
    row("s04069", 57, "VDEP", 'p', {1}, {37, 575, 1441}, prod, 44, 45, test),
    computed("s04070", 58, "VXSB", 'p', {2, 1, 1}, {{{38, 579, 1466}}}, 1, fc::vxsb, false, test),
    row("s04071", 59, "VFOB", 'p', {2, 1, 1}, {39, 583, 1478}, prod, 46, 47, test),
    row("s04072", 60, "VCIF", 'p', {2, 1, 1}, {40, 587, 1490}, prod, 46, 48, test),
    row("s04073", 61, "VMSB", 'p', {2, 1, 1}, {41, 591, 1502}, prod, 46, 49, test),
    computed("s04074", 62, "VST", 'p', {3, 1}, {{{42, 595, 1524}}}, 1, fc::vst, false, test),
    row("s04087", 75, "INCOME", 'p', {1}, {44, 722, 1999}, pct, 51),
    row("s04088", 76, "TRANSFR", 'p', {1}, {43, 636, 1695}, pct, 2),
};

// NETPOS takes its change straight from variable 112. It is neither multiplied by the coefficient
// nor divided by 100, in contrast to POP_ABS, where a rate of 2 on a value of 50 gives 1.
const Routine g250[] = {
    row("s04117", 105, "POP_ABS", 'p', {1}, {45, 725, 2004}, pct, 52),
    row("s04136", 124, "NETPOS", 'c', {1}, {46, 860, 2715}, copy, 112),
};

// UTILSAVE is of kind 'c' although its formula does multiply by the coefficient. The kind is
// passed on to xquda2 and does not choose the formula; the form does.
const Routine g251[] = {
    row("s04142", 130, "DPARSUM", 'p', {1}, {47, 892, 2844}, pct, 123),
    row("s04147", 135, "UTILPRIV", 'p', {1}, {48, 903, 2870}, pct, 59),
    row("s04148", 136, "UTILGOV", 'p', {1}, {49, 906, 2877}, pct, 55),
    computed("s04149", 137, "UTILSAVE", 'c', {1}, {{{50, 909, 2884}}}, 1, fc::utilsave, false),
    computed("s04168", 156, "VTMFSD", 'p', {3, 2, 1, 1}, {{{51, 999, 3337}}}, 1, fc::vtmfsd, false, test_end),
};

// The test after VKB can end the group, in which case GDPV is not updated. GDPV itself has no
// test.
const Routine g252[] = {
    row("s04193", 181, "VKB", 'p', {1}, {52, 1143, 4029}, prod, 44, 45, test),
    row("s04209", 197, "GDPV", 'p', {1}, {53, 1256, 4847}, pct, 205),
};

// YEAR has no sets and copies variable 1, so one element is read and one written. A set number may
// occur twice, as in QPC_PEQ, and then counts as two arguments with the same extent.
const Routine g253[] = {
    row("s04232", 260, "RGDP", 'p', {1}, {54, 1915, 6746}, pct, 205),
    row("s04233", 261, "RPOP", 'p', {1}, {55, 1918, 6751}, pct, 52),
    row("s04244", 272, "Q_VXSB", 'p', {2, 1, 1}, {56, 1966, 6945}, pct, 46),
    row("s04249", 277, "YEAR", 'c', {}, {57, 1995, 7090}, copy, 1),
    row("s04256", 284, "QPC_PEQ", 'p', {149, 158, 1, 1}, {58, 2033, 7242}, pct, 263),
    row("s04259", 287, "Q_FBDG", 'p', {159, 20}, {59, 2042, 7270}, pct, 264),
};

// The function writes all elements of the coefficient, so clearing is off.
const Routine g254[] = {
    computed("s04273", 301, "QLAB", 'p', {16, 5, 1}, {{{60, 2140, 7696}}}, 1, fc::qlab, false),
};

// Clearing is on for the rows that reach set 1 through a subset. LANDTYPES goes over both its sets
// in full and does without. LANDSUPPLYI uses the single value of variable 2, much as LPRICEI does,
// but for all of set 1.
const Routine g268[] = {
    computed("s04970", 998, "ASYMPTOTE", 'p', {1}, {{{61, 10343, 21366}}}, 1, fc::asymptote, true),
    computed("s04971", 999, "LPRICE", 'p', {1}, {{{62, 10347, 21399}}}, 1, fc::lprice, true),
    row("s04973", 1001, "LFOR", 'c', {1}, {64, 10360, 21455}, copy, 307),
    computed("s04976", 1004, "LANDTYPES", 'p', {17, 43}, {{{65, 10396, 21581}}}, 1, fc::landtypes, false),
    row("s04977", 1005, "LANDSUPPLY", 'p', {43}, {66, 10397, 21582}, pct, 308),
    computed("s04984", 1012, "LPRICEI", 'p', {1}, {{{67, 10406, 21619}}}, 1, fc::lpricei, true),
    row("s04985", 1013, "LANDSUPPLYI", 'p', {1}, {68, 10409, 21623}, pct, 2),
    computed("s04990", 1018, "COEF_A1", 'c', {1}, {{{69, 10436, 21680}}}, 1, fc::coef_a1, true),
    computed("s04991", 1019, "COEF_B1", 'c', {1}, {{{70, 10437, 21682}}}, 1, fc::coef_b1, true),
};

// DQGHGX and QGHGX are driven by the same variable 329 and keep coefficient order, though their
// statement numbers 77 and 76 run the other way. DUM_YEAR1 copies variable 318, which is on the
// list of single values. CETLANDVA is the row that writes only part of set 1 here besides COEF_G1.
const Routine g269[] = {
    computed("s04992", 1020, "COEF_G1", 'c', {1}, {{{71, 10438, 21683}}}, 1, fc::coef_g1, true),
    row("s04994", 1022, "DUM_YEAR1", 'c', {}, {72, 10459, 21752}, copy, 318),
    computed("s05003", 1031, "CETLANDVA", 'p', {873, 1}, {{{73, 10570, 21958}}}, 1, fc::cetlandva, true),
    row("s05025", 1053, "DQGHGX", 'p', {86, 89, 92, 1}, {77, 10751, 22620}, pct, 329),
    row("s05026", 1054, "QGHGX", 'p', {86, 89, 92, 1}, {76, 10750, 22617}, pct, 329),
    row("s05027", 1055, "QGHGXD", 'p', {86, 89, 92, 1}, {78, 10762, 22648}, pct, 330),
    row("s05028", 1056, "QGHGXM", 'p', {86, 89, 92, 1}, {79, 10763, 22650}, pct, 331),
};

// Mixes percentage rows with copies, where the variable already is the change. The standard forms
// walk through elements in storage order, so a variable must have the same sets in the same order
// as its coefficient, for instance 86, 89, 92 and 20 in GTAXRATE1.
const Routine g270[] = {
    row("s05029", 1057, "QGHGX_G", 'p', {89, 92, 1}, {80, 10773, 22682}, pct, 337),
    row("s05030", 1058, "QGHGXD_G", 'p', {89, 92, 1}, {82, 10775, 22686}, pct, 338),
    row("s05031", 1059, "QGHGXM_G", 'p', {89, 92, 1}, {81, 10774, 22684}, pct, 339),
    row("s05032", 1060, "EI", 'c', {86, 89, 92, 1}, {113, 11623, levels}, copy, 341),
    row("s05033", 1061, "DUM", 'c', {86, 89, 92, 1}, {114, 11624, levels}, copy, 342),
    row("s05036", 1064, "CEMAC", 'c', {86, 89, 898, 1}, {115, 11625, levels}, copy, 344),
    row("s05037", 1065, "MACCtax", 'c', {86, 89, 898, 1}, {116, 11626, levels}, copy, 345),
    row("s05038", 1066, "MACC", 'c', {898, 1}, {117, 11627, levels}, copy, 346),
    row("s05059", 1087, "GTAXRATE1", 'c', {86, 89, 92, 20}, {83, 10945, 23338}, copy, 363),
    row("s05060", 1088, "GTAXRATE", 'c', {89, 92, 20}, {84, 10949, 23349}, copy, 362),
};

// Several coefficients come in pairs driven by one variable, such as cTFDL and TFD_L with 150.
// Both rows are needed, since a row changes only its own coefficient. No row here has a range
// test, so the continue flag does not cut this group short.
const Routine g271[] = {
    row("s05061", 1089, "EMISSQ", 'p', {96, 902}, {85, 10955, 23408}, pct, 372),
    row("s05062", 1090, "EMISCQ", 'p', {95, 902}, {86, 10959, 23420}, pct, 373),
    row("s05066", 1094, "NOMCTAX", 'c', {1}, {87, 10978, 23488}, copy, 379),
    computed("s05067", 1095, "ETAXRATE", 'c', {86, 89, 92, 1}, {{{88, 10991, 23569}}}, 1, fc::etaxrate, false),
    row("s05068", 1096, "GHGTAXREVD", 'c', {89, 92, 1}, {118, 11628, levels}, copy, 383),
    row("s05069", 1097, "GHGTAXREVM", 'c', {89, 92, 1}, {119, 11629, levels}, copy, 384),
    row("s05071", 1099, "SUBSIDY", 'c', {96, 1}, {120, 11630, levels}, copy, 386),
    row("s05073", 1101, "cTFDL", 'p', {2, 5, 1}, {89, 11017, 23655}, pct, 150),
    row("s05074", 1102, "TFD_L", 'p', {2, 5, 1}, {121, 11631, levels}, pct, 150),
    row("s05075", 1103, "cTFML", 'p', {2, 5, 1}, {90, 11024, 23683}, pct, 151),
    row("s05076", 1104, "TFM_L", 'p', {2, 5, 1}, {122, 11632, levels}, pct, 151),
    row("s05077", 1105, "cTPDL", 'p', {2, 1}, {91, 11032, 23715}, pct, 154),
    row("s05078", 1106, "TPD_L", 'p', {2, 1}, {123, 11633, levels}, pct, 154),
    row("s05079", 1107, "cTPML", 'p', {2, 1}, {92, 11048, 23749}, pct, 155),
    row("s05080", 1108, "TPM_L", 'p', {2, 1}, {124, 11634, levels}, pct, 155),
};

// The rows from VMARGMB on have several statements each, and the count must equal the cases in the
// helper: two for margin_value, three for margin_quantity and margin_rate. A failed test after one
// of them keeps the later ones from running, because their order is the table order.
const Routine g272[] = {
    row("s05081", 1109, "cTGDL", 'p', {2, 1}, {93, 11055, 23783}, pct, 158),
    row("s05082", 1110, "TGD_L", 'p', {2, 1}, {125, 11635, levels}, pct, 158),
    row("s05083", 1111, "cTGML", 'p', {2, 1}, {94, 11062, 23811}, pct, 159),
    row("s05084", 1112, "TGM_L", 'p', {2, 1}, {126, 11636, levels}, pct, 159),
    row("s05085", 1113, "cTOL", 'p', {2, 5, 1}, {95, 11069, 23869}, pct, 60),
    row("s05086", 1114, "TO_L", 'p', {2, 5, 1}, {127, 11637, levels}, pct, 60),
    computed("s05087", 1115, "VMARGMB", 'p', {2, 99, 98, 103}, {{{96, 11092, 24014}, {97, 11093, 24016}}}, 2,
             fc::vmargmb, true, test),
    computed("s05088", 1116, "VMARGDB", 'p', {2, 99, 98, 103}, {{{98, 11096, 24023}, {99, 11097, 24025}}}, 2,
             fc::vmargdb, true, test),
    computed("s05100", 1128, "QMARGMB", 'p', {2, 99, 98, 1},
             {{{100, 11144, 24111}, {101, 11145, 24113}, {102, 11146, 24115}}}, 3, fc::qmargmb, true, test),
    computed("s05101", 1129, "QRMP", 'p', {2, 99, 1}, {{{103, 11149, 24122}, {104, 11150, 24124}, {105, 11151, 24126}}},
             3, fc::qrmp, true, test),
    computed("s05102", 1130, "QMARGDB", 'p', {2, 99, 98, 1},
             {{{106, 11154, 24132}, {107, 11155, 24134}, {108, 11156, 24136}}}, 3, fc::qmargdb, true, test),
    computed("s05103", 1131, "QRDP", 'p', {2, 99, 1}, {{{109, 11159, 24143}, {110, 11160, 24145}, {111, 11161, 24147}}},
             3, fc::qrdp, true, test_end),
};

// Groups 255 to 267, 273 and 274 have no rows.
const std::array<update_pass::Group, 28> tables = [] {
  // Value-initialised, so an entry that gets no rows below stays an empty group and running it
  // does nothing.
  std::array<update_pass::Group, 28> t{};
  // Entry k belongs to group 247 + k. group<N> relies on this when it takes entry N - 247.
  for (std::size_t k = 0; k < t.size(); ++k) t[k].number = 247 + static_cast<std::int32_t>(k);
  t[0].routines = g247;
  // The entry is replaced as a whole, so the number has to be given again. The middle value is the
  // coefficient tested before the first row: 34 here, 51 for group 249.
  t[1] = {248, 34, g248};
  t[2] = {249, 51, g249};
  t[3].routines = g250;
  t[4].routines = g251;
  t[5].routines = g252;
  t[6].routines = g253;
  t[7].routines = g254;
  // The index jumps because groups 255 to 267 are empty: 268 - 247 = 21.
  t[21].routines = g268;
  t[22].routines = g269;
  t[23].routines = g270;
  t[24].routines = g271;
  t[25].routines = g272;
  return t;
}();

}  // namespace

// Hands out a view of the one static array; nothing is copied, and it stays usable for the whole
// run.
std::span<const update_pass::Group> group_tables() { return tables; }

}  // namespace fenmor_updates
