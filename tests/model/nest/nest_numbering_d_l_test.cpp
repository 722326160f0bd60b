// The numbers that the block listings of blocks D to L state for each member, row by row, against the
// block template; the closed forms of blocks E, F, K and L, the bases of blocks J to L with the offsets
// of the template from the set formula of SECTORS_X, and the kinds counted over blocks K and L.
#include <string>
#include <vector>

#include "model/formulas/nest/nest_routines.hpp"
#include "model/frames/formula_frame.hpp"
#include "tests/model/nest/nest_numbering_tables.hpp"

namespace {

using namespace nest_tables;

const Table blocksEAndFHeads{"blocks E and F heads", {
    {'E', "SECTORS_E", -1, {{routine, 701}, {formula, 701}, {statement, 3888}, {mrv, 10655}, {sect_set, 168},
      {sect_subset, 346}, {own_subset, 962}}},
    {'E', "TEST3_E", -1, {{routine, 702}, {formula, 702}, {statement, 3891}, {mrv, 10659}, {sect_set, 168},
      {sect_subset, 346}, {coef, 451}, {coef, 451}}},
    {'E', "SUBP_E", -1, {{routine, 703}, {formula, 703}, {statement, 3893}, {mrv, 10662}, {own_subset, 963},
      {test3_read, 451}}},
    {'E', "CNTNSUBP_E", -1, {{routine, 704}, {formula, 704}, {statement, 3908}, {mrv, 10668}, {sect_set, 168},
      {third_set, 322}, {sect_subset, 346}, {third_subset, 971}, {coef, 452}, {coef, 452}}},
    {'E', "assertion", -1, {{routine, 705}, {formula, 705}, {statement, 3909}, {mrv, 10670}, {cntnsubp_read, 452}}},
    {'F', "SECTORS_F", -1, {{routine, 784}, {formula, 784}, {statement, 4290}, {mrv, 11321}, {sect_set, 169},
      {sect_subset, 347}, {own_subset, 1112}}},
    {'F', "TEST3_F", -1, {{routine, 785}, {formula, 785}, {statement, 4293}, {mrv, 11325}, {sect_set, 169},
      {sect_subset, 347}, {coef, 485}, {coef, 485}}},
    {'F', "SUBP_F", -1, {{routine, 786}, {formula, 786}, {statement, 4295}, {mrv, 11328}, {own_subset, 1113},
      {test3_read, 485}}},
    {'F', "CNTNSUBP_F", -1, {{routine, 787}, {formula, 787}, {statement, 4310}, {mrv, 11334}, {sect_set, 169},
      {third_set, 356}, {sect_subset, 347}, {third_subset, 1121}, {coef, 486}, {coef, 486}}},
    {'F', "assertion", -1, {{routine, 788}, {formula, 788}, {statement, 4311}, {mrv, 11336}, {cntnsubp_read, 486}}},
}};
// Two pairs of rows depend on each other here. The test3_read of SUBP_E (451) is the coef of
// TEST3_E, and the cntnsubp_read of the assertion (452) is the coef of CNTNSUBP_E; block F does
// the same with 485 and 486. A change to the number of either coefficient therefore has to be made
// in both the row that makes it and the row that reads it.
TEST(nest_numbering_d_l, BlocksEAndFHeads) { check(blocksEAndFHeads); }

// Rows run from nest 15 down to nest 1 because that is the order of the formulas: the member for
// nest k has offset 20 - k, so SUB15_E is 701 + 5 = 706. Each following row adds 1 to formula, MRV
// line and own_set, 9 to the statement and 7 to own_subset. Two rows on, SUB13_E gives 708, 3911 +
// 18 = 3929, 10676, 975 + 14 = 989 and 325.
const Table blocksEAndFNestNumberSets{"blocks E and F nest-number sets", {
    {'E', "SUB15_E", 15, {{routine, 706}, {formula, 706}, {statement, 3911}, {mrv, 10674}, {own_subset, 975},
      {own_set, 323}}},
    {'E', "SUB14_E", 14, {{routine, 707}, {formula, 707}, {statement, 3920}, {mrv, 10675}, {own_subset, 982},
      {own_set, 324}}},
    {'E', "SUB13_E", 13, {{routine, 708}, {formula, 708}, {statement, 3929}, {mrv, 10676}, {own_subset, 989},
      {own_set, 325}}},
    {'E', "SUB12_E", 12, {{routine, 709}, {formula, 709}, {statement, 3938}, {mrv, 10677}, {own_subset, 996},
      {own_set, 326}}},
    {'E', "SUB11_E", 11, {{routine, 710}, {formula, 710}, {statement, 3947}, {mrv, 10678}, {own_subset, 1003},
      {own_set, 327}}},
    {'E', "SUB10_E", 10, {{routine, 711}, {formula, 711}, {statement, 3956}, {mrv, 10679}, {own_subset, 1010},
      {own_set, 328}}},
    {'E', "SUB9_E", 9, {{routine, 712}, {formula, 712}, {statement, 3965}, {mrv, 10680}, {own_subset, 1017},
      {own_set, 329}}},
    {'E', "SUB8_E", 8, {{routine, 713}, {formula, 713}, {statement, 3974}, {mrv, 10681}, {own_subset, 1024},
      {own_set, 330}}},
    {'E', "SUB7_E", 7, {{routine, 714}, {formula, 714}, {statement, 3983}, {mrv, 10682}, {own_subset, 1031},
      {own_set, 331}}},
    {'E', "SUB6_E", 6, {{routine, 715}, {formula, 715}, {statement, 3992}, {mrv, 10683}, {own_subset, 1038},
      {own_set, 332}}},
    {'E', "SUB5_E", 5, {{routine, 716}, {formula, 716}, {statement, 4001}, {mrv, 10684}, {own_subset, 1045},
      {own_set, 333}}},
    {'E', "SUB4_E", 4, {{routine, 717}, {formula, 717}, {statement, 4010}, {mrv, 10685}, {own_subset, 1052},
      {own_set, 334}}},
    {'E', "SUB3_E", 3, {{routine, 718}, {formula, 718}, {statement, 4019}, {mrv, 10686}, {own_subset, 1059},
      {own_set, 335}}},
    {'E', "SUB2_E", 2, {{routine, 719}, {formula, 719}, {statement, 4028}, {mrv, 10687}, {own_subset, 1066},
      {own_set, 336}}},
    {'E', "SUB1_E", 1, {{routine, 720}, {formula, 720}, {statement, 4037}, {mrv, 10688}, {own_subset, 1073},
      {own_set, 337}}},
    {'F', "SUB15_F", 15, {{routine, 789}, {formula, 789}, {statement, 4313}, {mrv, 11340}, {own_subset, 1125},
      {own_set, 357}}},
    {'F', "SUB14_F", 14, {{routine, 790}, {formula, 790}, {statement, 4322}, {mrv, 11341}, {own_subset, 1132},
      {own_set, 358}}},
    {'F', "SUB13_F", 13, {{routine, 791}, {formula, 791}, {statement, 4331}, {mrv, 11342}, {own_subset, 1139},
      {own_set, 359}}},
    {'F', "SUB12_F", 12, {{routine, 792}, {formula, 792}, {statement, 4340}, {mrv, 11343}, {own_subset, 1146},
      {own_set, 360}}},
    {'F', "SUB11_F", 11, {{routine, 793}, {formula, 793}, {statement, 4349}, {mrv, 11344}, {own_subset, 1153},
      {own_set, 361}}},
    {'F', "SUB10_F", 10, {{routine, 794}, {formula, 794}, {statement, 4358}, {mrv, 11345}, {own_subset, 1160},
      {own_set, 362}}},
    {'F', "SUB9_F", 9, {{routine, 795}, {formula, 795}, {statement, 4367}, {mrv, 11346}, {own_subset, 1167},
      {own_set, 363}}},
    {'F', "SUB8_F", 8, {{routine, 796}, {formula, 796}, {statement, 4376}, {mrv, 11347}, {own_subset, 1174},
      {own_set, 364}}},
    {'F', "SUB7_F", 7, {{routine, 797}, {formula, 797}, {statement, 4385}, {mrv, 11348}, {own_subset, 1181},
      {own_set, 365}}},
    {'F', "SUB6_F", 6, {{routine, 798}, {formula, 798}, {statement, 4394}, {mrv, 11349}, {own_subset, 1188},
      {own_set, 366}}},
    {'F', "SUB5_F", 5, {{routine, 799}, {formula, 799}, {statement, 4403}, {mrv, 11350}, {own_subset, 1195},
      {own_set, 367}}},
    {'F', "SUB4_F", 4, {{routine, 800}, {formula, 800}, {statement, 4412}, {mrv, 11351}, {own_subset, 1202},
      {own_set, 368}}},
    {'F', "SUB3_F", 3, {{routine, 801}, {formula, 801}, {statement, 4421}, {mrv, 11352}, {own_subset, 1209},
      {own_set, 369}}},
    {'F', "SUB2_F", 2, {{routine, 802}, {formula, 802}, {statement, 4430}, {mrv, 11353}, {own_subset, 1216},
      {own_set, 370}}},
    {'F', "SUB1_F", 1, {{routine, 803}, {formula, 803}, {statement, 4439}, {mrv, 11354}, {own_subset, 1223},
      {own_set, 371}}},
}};
TEST(nest_numbering_d_l, BlocksEAndFNestNumberSets) { check(blocksEAndFNestNumberSets); }

// Formula numbers advance by 4 per nest, since a nest has four members in a row: its input set,
// its value, its partial formula of VFP and its cost shares. INP15_E is 721 and INP14_E is 725.
// The sub_set of a row is the own_set of the nest-number set with the same k (323 for SUB15_E),
// and sub_in_nests is that set's own_subset plus 2, so 975 gives 977. The sector fields stay at
// one value throughout a block.
const Table blocksEAndFNestInputSets{"blocks E and F nest input sets", {
    {'E', "INP15_E", 15, {{routine, 721}, {formula, 721}, {statement, 4046}, {mrv, 10700}, {own_set, 338},
      {own_subset, 1080}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 323}, {sub_in_nests, 977}}},
    {'E', "INP14_E", 14, {{routine, 725}, {formula, 725}, {statement, 4057}, {mrv, 10732}, {own_set, 339},
      {own_subset, 1082}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 324}, {sub_in_nests, 984}}},
    {'E', "INP13_E", 13, {{routine, 729}, {formula, 729}, {statement, 4068}, {mrv, 10764}, {own_set, 340},
      {own_subset, 1084}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 325}, {sub_in_nests, 991}}},
    {'E', "INP12_E", 12, {{routine, 733}, {formula, 733}, {statement, 4079}, {mrv, 10796}, {own_set, 341},
      {own_subset, 1086}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 326}, {sub_in_nests, 998}}},
    {'E', "INP11_E", 11, {{routine, 737}, {formula, 737}, {statement, 4090}, {mrv, 10828}, {own_set, 342},
      {own_subset, 1088}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 327}, {sub_in_nests, 1005}}},
    {'E', "INP10_E", 10, {{routine, 741}, {formula, 741}, {statement, 4101}, {mrv, 10860}, {own_set, 343},
      {own_subset, 1090}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 328}, {sub_in_nests, 1012}}},
    {'E', "INP9_E", 9, {{routine, 745}, {formula, 745}, {statement, 4112}, {mrv, 10892}, {own_set, 344},
      {own_subset, 1092}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 329}, {sub_in_nests, 1019}}},
    {'E', "INP8_E", 8, {{routine, 749}, {formula, 749}, {statement, 4123}, {mrv, 10924}, {own_set, 345},
      {own_subset, 1094}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 330}, {sub_in_nests, 1026}}},
    {'E', "INP7_E", 7, {{routine, 753}, {formula, 753}, {statement, 4134}, {mrv, 10956}, {own_set, 346},
      {own_subset, 1096}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 331}, {sub_in_nests, 1033}}},
    {'E', "INP6_E", 6, {{routine, 757}, {formula, 757}, {statement, 4145}, {mrv, 10988}, {own_set, 347},
      {own_subset, 1098}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 332}, {sub_in_nests, 1040}}},
    {'E', "INP5_E", 5, {{routine, 761}, {formula, 761}, {statement, 4156}, {mrv, 11020}, {own_set, 348},
      {own_subset, 1100}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 333}, {sub_in_nests, 1047}}},
    {'E', "INP4_E", 4, {{routine, 765}, {formula, 765}, {statement, 4167}, {mrv, 11052}, {own_set, 349},
      {own_subset, 1102}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 334}, {sub_in_nests, 1054}}},
    {'E', "INP3_E", 3, {{routine, 769}, {formula, 769}, {statement, 4178}, {mrv, 11084}, {own_set, 350},
      {own_subset, 1104}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 335}, {sub_in_nests, 1061}}},
    {'E', "INP2_E", 2, {{routine, 773}, {formula, 773}, {statement, 4189}, {mrv, 11116}, {own_set, 351},
      {own_subset, 1106}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 336}, {sub_in_nests, 1068}}},
    {'E', "INP1_E", 1, {{routine, 777}, {formula, 777}, {statement, 4200}, {mrv, 11148}, {own_set, 352},
      {own_subset, 1108}, {sect_set, 168}, {sect_subset, 346}, {sub_set, 337}, {sub_in_nests, 1075}}},
    {'F', "INP15_F", 15, {{routine, 804}, {formula, 804}, {statement, 4448}, {mrv, 11366}, {own_set, 372},
      {own_subset, 1230}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 357}, {sub_in_nests, 1127}}},
    {'F', "INP14_F", 14, {{routine, 808}, {formula, 808}, {statement, 4459}, {mrv, 11398}, {own_set, 373},
      {own_subset, 1232}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 358}, {sub_in_nests, 1134}}},
    {'F', "INP13_F", 13, {{routine, 812}, {formula, 812}, {statement, 4470}, {mrv, 11430}, {own_set, 374},
      {own_subset, 1234}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 359}, {sub_in_nests, 1141}}},
    {'F', "INP12_F", 12, {{routine, 816}, {formula, 816}, {statement, 4481}, {mrv, 11462}, {own_set, 375},
      {own_subset, 1236}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 360}, {sub_in_nests, 1148}}},
    {'F', "INP11_F", 11, {{routine, 820}, {formula, 820}, {statement, 4492}, {mrv, 11494}, {own_set, 376},
      {own_subset, 1238}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 361}, {sub_in_nests, 1155}}},
    {'F', "INP10_F", 10, {{routine, 824}, {formula, 824}, {statement, 4503}, {mrv, 11526}, {own_set, 377},
      {own_subset, 1240}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 362}, {sub_in_nests, 1162}}},
    {'F', "INP9_F", 9, {{routine, 828}, {formula, 828}, {statement, 4514}, {mrv, 11558}, {own_set, 378},
      {own_subset, 1242}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 363}, {sub_in_nests, 1169}}},
    {'F', "INP8_F", 8, {{routine, 832}, {formula, 832}, {statement, 4525}, {mrv, 11590}, {own_set, 379},
      {own_subset, 1244}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 364}, {sub_in_nests, 1176}}},
    {'F', "INP7_F", 7, {{routine, 836}, {formula, 836}, {statement, 4536}, {mrv, 11622}, {own_set, 380},
      {own_subset, 1246}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 365}, {sub_in_nests, 1183}}},
    {'F', "INP6_F", 6, {{routine, 840}, {formula, 840}, {statement, 4547}, {mrv, 11654}, {own_set, 381},
      {own_subset, 1248}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 366}, {sub_in_nests, 1190}}},
    {'F', "INP5_F", 5, {{routine, 844}, {formula, 844}, {statement, 4558}, {mrv, 11686}, {own_set, 382},
      {own_subset, 1250}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 367}, {sub_in_nests, 1197}}},
    {'F', "INP4_F", 4, {{routine, 848}, {formula, 848}, {statement, 4569}, {mrv, 11718}, {own_set, 383},
      {own_subset, 1252}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 368}, {sub_in_nests, 1204}}},
    {'F', "INP3_F", 3, {{routine, 852}, {formula, 852}, {statement, 4580}, {mrv, 11750}, {own_set, 384},
      {own_subset, 1254}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 369}, {sub_in_nests, 1211}}},
    {'F', "INP2_F", 2, {{routine, 856}, {formula, 856}, {statement, 4591}, {mrv, 11782}, {own_set, 385},
      {own_subset, 1256}, {sect_set, 169}, {sect_subset, 347}, {sub_set, 370}, {sub_in_nests, 1218}}},
}};
// The F rows of this table stop at nest 2. INP1_F and INPTOP_F are stated in
// blocksFToHNestInputSets, and INPTOP_E in blocksDAndETopNests, so the number of rows here is not
// the number of input sets in the two blocks. Anyone changing the input sets of F has to look in
// both tables.
TEST(nest_numbering_d_l, BlocksEAndFNestInputSets) { check(blocksEAndFNestInputSets); }

const Table blocksEAndFNestValues{"blocks E and F nest values", {
    {'E', "VFPSB15_E", 15, {{routine, 722}, {formula, 722}, {statement, 4050}, {mrv, 10707}, {coef, 453},
      {inp_set, 338}, {inp_subset, 1080}}},
    {'E', "VFPSB14_E", 14, {{routine, 726}, {formula, 726}, {statement, 4061}, {mrv, 10739}, {coef, 455},
      {inp_set, 339}, {inp_subset, 1082}}},
    {'E', "VFPSB13_E", 13, {{routine, 730}, {formula, 730}, {statement, 4072}, {mrv, 10771}, {coef, 457},
      {inp_set, 340}, {inp_subset, 1084}}},
    {'E', "VFPSB12_E", 12, {{routine, 734}, {formula, 734}, {statement, 4083}, {mrv, 10803}, {coef, 459},
      {inp_set, 341}, {inp_subset, 1086}}},
    {'E', "VFPSB11_E", 11, {{routine, 738}, {formula, 738}, {statement, 4094}, {mrv, 10835}, {coef, 461},
      {inp_set, 342}, {inp_subset, 1088}}},
    {'E', "VFPSB10_E", 10, {{routine, 742}, {formula, 742}, {statement, 4105}, {mrv, 10867}, {coef, 463},
      {inp_set, 343}, {inp_subset, 1090}}},
    {'E', "VFPSB9_E", 9, {{routine, 746}, {formula, 746}, {statement, 4116}, {mrv, 10899}, {coef, 465}, {inp_set, 344},
      {inp_subset, 1092}}},
    {'E', "VFPSB8_E", 8, {{routine, 750}, {formula, 750}, {statement, 4127}, {mrv, 10931}, {coef, 467}, {inp_set, 345},
      {inp_subset, 1094}}},
    {'E', "VFPSB7_E", 7, {{routine, 754}, {formula, 754}, {statement, 4138}, {mrv, 10963}, {coef, 469}, {inp_set, 346},
      {inp_subset, 1096}}},
    {'E', "VFPSB6_E", 6, {{routine, 758}, {formula, 758}, {statement, 4149}, {mrv, 10995}, {coef, 471}, {inp_set, 347},
      {inp_subset, 1098}}},
    {'E', "VFPSB5_E", 5, {{routine, 762}, {formula, 762}, {statement, 4160}, {mrv, 11027}, {coef, 473}, {inp_set, 348},
      {inp_subset, 1100}}},
    {'E', "VFPSB4_E", 4, {{routine, 766}, {formula, 766}, {statement, 4171}, {mrv, 11059}, {coef, 475}, {inp_set, 349},
      {inp_subset, 1102}}},
    {'E', "VFPSB3_E", 3, {{routine, 770}, {formula, 770}, {statement, 4182}, {mrv, 11091}, {coef, 477}, {inp_set, 350},
      {inp_subset, 1104}}},
    {'E', "VFPSB2_E", 2, {{routine, 774}, {formula, 774}, {statement, 4193}, {mrv, 11123}, {coef, 479}, {inp_set, 351},
      {inp_subset, 1106}}},
    {'E', "VFPSB1_E", 1, {{routine, 778}, {formula, 778}, {statement, 4204}, {mrv, 11155}, {coef, 481}, {inp_set, 352},
      {inp_subset, 1108}}},
    {'F', "VFPSB15_F", 15, {{routine, 805}, {formula, 805}, {statement, 4452}, {mrv, 11373}, {coef, 487},
      {inp_set, 372}, {inp_subset, 1230}}},
    {'F', "VFPSB14_F", 14, {{routine, 809}, {formula, 809}, {statement, 4463}, {mrv, 11405}, {coef, 489},
      {inp_set, 373}, {inp_subset, 1232}}},
    {'F', "VFPSB13_F", 13, {{routine, 813}, {formula, 813}, {statement, 4474}, {mrv, 11437}, {coef, 491},
      {inp_set, 374}, {inp_subset, 1234}}},
    {'F', "VFPSB12_F", 12, {{routine, 817}, {formula, 817}, {statement, 4485}, {mrv, 11469}, {coef, 493},
      {inp_set, 375}, {inp_subset, 1236}}},
    {'F', "VFPSB11_F", 11, {{routine, 821}, {formula, 821}, {statement, 4496}, {mrv, 11501}, {coef, 495},
      {inp_set, 376}, {inp_subset, 1238}}},
    {'F', "VFPSB10_F", 10, {{routine, 825}, {formula, 825}, {statement, 4507}, {mrv, 11533}, {coef, 497},
      {inp_set, 377}, {inp_subset, 1240}}},
    {'F', "VFPSB9_F", 9, {{routine, 829}, {formula, 829}, {statement, 4518}, {mrv, 11565}, {coef, 499}, {inp_set, 378},
      {inp_subset, 1242}}},
    {'F', "VFPSB8_F", 8, {{routine, 833}, {formula, 833}, {statement, 4529}, {mrv, 11597}, {coef, 501}, {inp_set, 379},
      {inp_subset, 1244}}},
    {'F', "VFPSB7_F", 7, {{routine, 837}, {formula, 837}, {statement, 4540}, {mrv, 11629}, {coef, 503}, {inp_set, 380},
      {inp_subset, 1246}}},
    {'F', "VFPSB6_F", 6, {{routine, 841}, {formula, 841}, {statement, 4551}, {mrv, 11661}, {coef, 505}, {inp_set, 381},
      {inp_subset, 1248}}},
    {'F', "VFPSB5_F", 5, {{routine, 845}, {formula, 845}, {statement, 4562}, {mrv, 11693}, {coef, 507}, {inp_set, 382},
      {inp_subset, 1250}}},
    {'F', "VFPSB4_F", 4, {{routine, 849}, {formula, 849}, {statement, 4573}, {mrv, 11725}, {coef, 509}, {inp_set, 383},
      {inp_subset, 1252}}},
    {'F', "VFPSB3_F", 3, {{routine, 853}, {formula, 853}, {statement, 4584}, {mrv, 11757}, {coef, 511}, {inp_set, 384},
      {inp_subset, 1254}}},
}};
// Block F is covered here down to nest 3; VFPSB2_F, VFPSB1_F and VFP_TOP_F are rows of
// blocksFToHBundleValues. The closed form named block F nest values does reach nests 2 and 1 as
// well, so those two are stated once as rows and once as start and step.
TEST(nest_numbering_d_l, BlocksEAndFNestValues) { check(blocksEAndFNestValues); }

// Every row has the same name, VFP, so only the block letter and the nest number tell the rows
// apart. The value_read of a row is the coef of the value member just before it, 453 for nest 15
// of E, and sub_in_inputs is the own_subset of the nest-number set plus 6, so 975 gives 981. The
// single D row checks out from its block start: 618 + 82 - 4 = 696.
const Table blocksDToFPartialFormulasOfVFP{"blocks D to F partial formulas of VFP", {
    {'D', "VFP", 1, {{routine, 696}, {formula, 696}, {statement, 3803}, {mrv, 10491}, {value_read, 447},
      {sectors_set, 286}, {sectors_subset, 812}, {sub_set, 303}, {sub_in_inputs, 929}}},
    {'E', "VFP", 15, {{routine, 723}, {formula, 723}, {statement, 4051}, {mrv, 10709}, {value_read, 453},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 323}, {sub_in_inputs, 981}}},
    {'E', "VFP", 14, {{routine, 727}, {formula, 727}, {statement, 4062}, {mrv, 10741}, {value_read, 455},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 324}, {sub_in_inputs, 988}}},
    {'E', "VFP", 13, {{routine, 731}, {formula, 731}, {statement, 4073}, {mrv, 10773}, {value_read, 457},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 325}, {sub_in_inputs, 995}}},
    {'E', "VFP", 12, {{routine, 735}, {formula, 735}, {statement, 4084}, {mrv, 10805}, {value_read, 459},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 326}, {sub_in_inputs, 1002}}},
    {'E', "VFP", 11, {{routine, 739}, {formula, 739}, {statement, 4095}, {mrv, 10837}, {value_read, 461},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 327}, {sub_in_inputs, 1009}}},
    {'E', "VFP", 10, {{routine, 743}, {formula, 743}, {statement, 4106}, {mrv, 10869}, {value_read, 463},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 328}, {sub_in_inputs, 1016}}},
    {'E', "VFP", 9, {{routine, 747}, {formula, 747}, {statement, 4117}, {mrv, 10901}, {value_read, 465},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 329}, {sub_in_inputs, 1023}}},
    {'E', "VFP", 8, {{routine, 751}, {formula, 751}, {statement, 4128}, {mrv, 10933}, {value_read, 467},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 330}, {sub_in_inputs, 1030}}},
    {'E', "VFP", 7, {{routine, 755}, {formula, 755}, {statement, 4139}, {mrv, 10965}, {value_read, 469},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 331}, {sub_in_inputs, 1037}}},
    {'E', "VFP", 6, {{routine, 759}, {formula, 759}, {statement, 4150}, {mrv, 10997}, {value_read, 471},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 332}, {sub_in_inputs, 1044}}},
    {'E', "VFP", 5, {{routine, 763}, {formula, 763}, {statement, 4161}, {mrv, 11029}, {value_read, 473},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 333}, {sub_in_inputs, 1051}}},
    {'E', "VFP", 4, {{routine, 767}, {formula, 767}, {statement, 4172}, {mrv, 11061}, {value_read, 475},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 334}, {sub_in_inputs, 1058}}},
    {'E', "VFP", 3, {{routine, 771}, {formula, 771}, {statement, 4183}, {mrv, 11093}, {value_read, 477},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 335}, {sub_in_inputs, 1065}}},
    {'E', "VFP", 2, {{routine, 775}, {formula, 775}, {statement, 4194}, {mrv, 11125}, {value_read, 479},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 336}, {sub_in_inputs, 1072}}},
    {'E', "VFP", 1, {{routine, 779}, {formula, 779}, {statement, 4205}, {mrv, 11157}, {value_read, 481},
      {sectors_set, 320}, {sectors_subset, 962}, {sub_set, 337}, {sub_in_inputs, 1079}}},
    {'F', "VFP", 15, {{routine, 806}, {formula, 806}, {statement, 4453}, {mrv, 11375}, {value_read, 487},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 357}, {sub_in_inputs, 1131}}},
    {'F', "VFP", 14, {{routine, 810}, {formula, 810}, {statement, 4464}, {mrv, 11407}, {value_read, 489},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 358}, {sub_in_inputs, 1138}}},
    {'F', "VFP", 13, {{routine, 814}, {formula, 814}, {statement, 4475}, {mrv, 11439}, {value_read, 491},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 359}, {sub_in_inputs, 1145}}},
    {'F', "VFP", 12, {{routine, 818}, {formula, 818}, {statement, 4486}, {mrv, 11471}, {value_read, 493},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 360}, {sub_in_inputs, 1152}}},
    {'F', "VFP", 11, {{routine, 822}, {formula, 822}, {statement, 4497}, {mrv, 11503}, {value_read, 495},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 361}, {sub_in_inputs, 1159}}},
    {'F', "VFP", 10, {{routine, 826}, {formula, 826}, {statement, 4508}, {mrv, 11535}, {value_read, 497},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 362}, {sub_in_inputs, 1166}}},
    {'F', "VFP", 9, {{routine, 830}, {formula, 830}, {statement, 4519}, {mrv, 11567}, {value_read, 499},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 363}, {sub_in_inputs, 1173}}},
    {'F', "VFP", 8, {{routine, 834}, {formula, 834}, {statement, 4530}, {mrv, 11599}, {value_read, 501},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 364}, {sub_in_inputs, 1180}}},
    {'F', "VFP", 7, {{routine, 838}, {formula, 838}, {statement, 4541}, {mrv, 11631}, {value_read, 503},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 365}, {sub_in_inputs, 1187}}},
    {'F', "VFP", 6, {{routine, 842}, {formula, 842}, {statement, 4552}, {mrv, 11663}, {value_read, 505},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 366}, {sub_in_inputs, 1194}}},
    {'F', "VFP", 5, {{routine, 846}, {formula, 846}, {statement, 4563}, {mrv, 11695}, {value_read, 507},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 367}, {sub_in_inputs, 1201}}},
    {'F', "VFP", 4, {{routine, 850}, {formula, 850}, {statement, 4574}, {mrv, 11727}, {value_read, 509},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 368}, {sub_in_inputs, 1208}}},
    {'F', "VFP", 3, {{routine, 854}, {formula, 854}, {statement, 4585}, {mrv, 11759}, {value_read, 511},
      {sectors_set, 354}, {sectors_subset, 1112}, {sub_set, 369}, {sub_in_inputs, 1215}}},
}};
// No row has nest number 0. The top nest makes VFP_TOP instead of an entry of VFP, and the offset
// such a row would have, 82 - 4 * 0, belongs to the top cost shares. The sectors_subset 962 in the
// E rows is the own_subset of SECTORS_E, and 1112 in the F rows that of SECTORS_F, so these must
// move together with the head rows.
TEST(nest_numbering_d_l, BlocksDToFPartialFormulasOfVFP) { check(blocksDToFPartialFormulasOfVFP); }

const Table blocksDToFNestCostShares{"blocks D to F nest cost shares", {
    {'D', "CSINP1_D", 1, {{routine, 697}, {formula, 697}, {statement, 3806}, {mrv, 10498}, {coef, 448}, {inp_set, 318},
      {sectors_set, 286}, {sub_set, 303}, {inp_subset, 958}, {sectors_subset, 812}, {sub_in_inputs, 929}}},
    {'E', "CSINP15_E", 15, {{routine, 724}, {formula, 724}, {statement, 4054}, {mrv, 10716}, {coef, 454},
      {inp_set, 338}, {sectors_set, 320}, {sub_set, 323}, {inp_subset, 1080}, {sectors_subset, 962},
      {sub_in_inputs, 981}}},
    {'E', "CSINP14_E", 14, {{routine, 728}, {formula, 728}, {statement, 4065}, {mrv, 10748}, {coef, 456},
      {inp_set, 339}, {sectors_set, 320}, {sub_set, 324}, {inp_subset, 1082}, {sectors_subset, 962},
      {sub_in_inputs, 988}}},
    {'E', "CSINP13_E", 13, {{routine, 732}, {formula, 732}, {statement, 4076}, {mrv, 10780}, {coef, 458},
      {inp_set, 340}, {sectors_set, 320}, {sub_set, 325}, {inp_subset, 1084}, {sectors_subset, 962},
      {sub_in_inputs, 995}}},
    {'E', "CSINP12_E", 12, {{routine, 736}, {formula, 736}, {statement, 4087}, {mrv, 10812}, {coef, 460},
      {inp_set, 341}, {sectors_set, 320}, {sub_set, 326}, {inp_subset, 1086}, {sectors_subset, 962},
      {sub_in_inputs, 1002}}},
    {'E', "CSINP11_E", 11, {{routine, 740}, {formula, 740}, {statement, 4098}, {mrv, 10844}, {coef, 462},
      {inp_set, 342}, {sectors_set, 320}, {sub_set, 327}, {inp_subset, 1088}, {sectors_subset, 962},
      {sub_in_inputs, 1009}}},
    {'E', "CSINP10_E", 10, {{routine, 744}, {formula, 744}, {statement, 4109}, {mrv, 10876}, {coef, 464},
      {inp_set, 343}, {sectors_set, 320}, {sub_set, 328}, {inp_subset, 1090}, {sectors_subset, 962},
      {sub_in_inputs, 1016}}},
    {'E', "CSINP9_E", 9, {{routine, 748}, {formula, 748}, {statement, 4120}, {mrv, 10908}, {coef, 466}, {inp_set, 344},
      {sectors_set, 320}, {sub_set, 329}, {inp_subset, 1092}, {sectors_subset, 962}, {sub_in_inputs, 1023}}},
    {'E', "CSINP8_E", 8, {{routine, 752}, {formula, 752}, {statement, 4131}, {mrv, 10940}, {coef, 468}, {inp_set, 345},
      {sectors_set, 320}, {sub_set, 330}, {inp_subset, 1094}, {sectors_subset, 962}, {sub_in_inputs, 1030}}},
    {'E', "CSINP7_E", 7, {{routine, 756}, {formula, 756}, {statement, 4142}, {mrv, 10972}, {coef, 470}, {inp_set, 346},
      {sectors_set, 320}, {sub_set, 331}, {inp_subset, 1096}, {sectors_subset, 962}, {sub_in_inputs, 1037}}},
    {'E', "CSINP6_E", 6, {{routine, 760}, {formula, 760}, {statement, 4153}, {mrv, 11004}, {coef, 472}, {inp_set, 347},
      {sectors_set, 320}, {sub_set, 332}, {inp_subset, 1098}, {sectors_subset, 962}, {sub_in_inputs, 1044}}},
    {'E', "CSINP5_E", 5, {{routine, 764}, {formula, 764}, {statement, 4164}, {mrv, 11036}, {coef, 474}, {inp_set, 348},
      {sectors_set, 320}, {sub_set, 333}, {inp_subset, 1100}, {sectors_subset, 962}, {sub_in_inputs, 1051}}},
    {'E', "CSINP4_E", 4, {{routine, 768}, {formula, 768}, {statement, 4175}, {mrv, 11068}, {coef, 476}, {inp_set, 349},
      {sectors_set, 320}, {sub_set, 334}, {inp_subset, 1102}, {sectors_subset, 962}, {sub_in_inputs, 1058}}},
    {'E', "CSINP3_E", 3, {{routine, 772}, {formula, 772}, {statement, 4186}, {mrv, 11100}, {coef, 478}, {inp_set, 350},
      {sectors_set, 320}, {sub_set, 335}, {inp_subset, 1104}, {sectors_subset, 962}, {sub_in_inputs, 1065}}},
    {'E', "CSINP2_E", 2, {{routine, 776}, {formula, 776}, {statement, 4197}, {mrv, 11132}, {coef, 480}, {inp_set, 351},
      {sectors_set, 320}, {sub_set, 336}, {inp_subset, 1106}, {sectors_subset, 962}, {sub_in_inputs, 1072}}},
    {'E', "CSINP1_E", 1, {{routine, 780}, {formula, 780}, {statement, 4208}, {mrv, 11164}, {coef, 482}, {inp_set, 352},
      {sectors_set, 320}, {sub_set, 337}, {inp_subset, 1108}, {sectors_subset, 962}, {sub_in_inputs, 1079}}},
    {'F', "CSINP15_F", 15, {{routine, 807}, {formula, 807}, {statement, 4456}, {mrv, 11382}, {coef, 488},
      {inp_set, 372}, {sectors_set, 354}, {sub_set, 357}, {inp_subset, 1230}, {sectors_subset, 1112},
      {sub_in_inputs, 1131}}},
    {'F', "CSINP14_F", 14, {{routine, 811}, {formula, 811}, {statement, 4467}, {mrv, 11414}, {coef, 490},
      {inp_set, 373}, {sectors_set, 354}, {sub_set, 358}, {inp_subset, 1232}, {sectors_subset, 1112},
      {sub_in_inputs, 1138}}},
    {'F', "CSINP13_F", 13, {{routine, 815}, {formula, 815}, {statement, 4478}, {mrv, 11446}, {coef, 492},
      {inp_set, 374}, {sectors_set, 354}, {sub_set, 359}, {inp_subset, 1234}, {sectors_subset, 1112},
      {sub_in_inputs, 1145}}},
    {'F', "CSINP12_F", 12, {{routine, 819}, {formula, 819}, {statement, 4489}, {mrv, 11478}, {coef, 494},
      {inp_set, 375}, {sectors_set, 354}, {sub_set, 360}, {inp_subset, 1236}, {sectors_subset, 1112},
      {sub_in_inputs, 1152}}},
    {'F', "CSINP11_F", 11, {{routine, 823}, {formula, 823}, {statement, 4500}, {mrv, 11510}, {coef, 496},
      {inp_set, 376}, {sectors_set, 354}, {sub_set, 361}, {inp_subset, 1238}, {sectors_subset, 1112},
      {sub_in_inputs, 1159}}},
    {'F', "CSINP10_F", 10, {{routine, 827}, {formula, 827}, {statement, 4511}, {mrv, 11542}, {coef, 498},
      {inp_set, 377}, {sectors_set, 354}, {sub_set, 362}, {inp_subset, 1240}, {sectors_subset, 1112},
      {sub_in_inputs, 1166}}},
    {'F', "CSINP9_F", 9, {{routine, 831}, {formula, 831}, {statement, 4522}, {mrv, 11574}, {coef, 500}, {inp_set, 378},
      {sectors_set, 354}, {sub_set, 363}, {inp_subset, 1242}, {sectors_subset, 1112}, {sub_in_inputs, 1173}}},
    {'F', "CSINP8_F", 8, {{routine, 835}, {formula, 835}, {statement, 4533}, {mrv, 11606}, {coef, 502}, {inp_set, 379},
      {sectors_set, 354}, {sub_set, 364}, {inp_subset, 1244}, {sectors_subset, 1112}, {sub_in_inputs, 1180}}},
    {'F', "CSINP7_F", 7, {{routine, 839}, {formula, 839}, {statement, 4544}, {mrv, 11638}, {coef, 504}, {inp_set, 380},
      {sectors_set, 354}, {sub_set, 365}, {inp_subset, 1246}, {sectors_subset, 1112}, {sub_in_inputs, 1187}}},
    {'F', "CSINP6_F", 6, {{routine, 843}, {formula, 843}, {statement, 4555}, {mrv, 11670}, {coef, 506}, {inp_set, 381},
      {sectors_set, 354}, {sub_set, 366}, {inp_subset, 1248}, {sectors_subset, 1112}, {sub_in_inputs, 1194}}},
    {'F', "CSINP5_F", 5, {{routine, 847}, {formula, 847}, {statement, 4566}, {mrv, 11702}, {coef, 508}, {inp_set, 382},
      {sectors_set, 354}, {sub_set, 367}, {inp_subset, 1250}, {sectors_subset, 1112}, {sub_in_inputs, 1201}}},
    {'F', "CSINP4_F", 4, {{routine, 851}, {formula, 851}, {statement, 4577}, {mrv, 11734}, {coef, 510}, {inp_set, 383},
      {sectors_set, 354}, {sub_set, 368}, {inp_subset, 1252}, {sectors_subset, 1112}, {sub_in_inputs, 1208}}},
    {'F', "CSINP3_F", 3, {{routine, 855}, {formula, 855}, {statement, 4588}, {mrv, 11766}, {coef, 512}, {inp_set, 384},
      {sectors_set, 354}, {sub_set, 369}, {inp_subset, 1254}, {sectors_subset, 1112}, {sub_in_inputs, 1215}}},
}};
// For block D the table holds only the shares of nest 1. The rule named blocks D to F nest cost
// shares by block index runs over nests 1 to 15 from D onwards, and so covers nests 2 to 15 of D,
// which have no row of their own here. For nest 1 of D both must give the same: formula 392 + 249
// + 56 = 697.
TEST(nest_numbering_d_l, BlocksDToFNestCostShares) { check(blocksDToFNestCostShares); }

// The top nest has three members at offsets 80 to 82, with no partial formula of VFP, and its rows
// have no sub_set, as no subproduct is made by it. For D, whose first formula is 618, that gives
// 698 to 700. The spacing differs from a sub-nest: the value stands 10 lines after the input set
// instead of 7, and the shares 7 statements after it instead of 8, as 3809, 3813 and 3816 show.
const Table blocksDAndETopNests{"blocks D and E top nests", {
    {'D', "INPTOP_D", 0, {{routine, 698}, {formula, 698}, {statement, 3809}, {mrv, 10514}, {sect_set, 167},
      {sect_subset, 345}, {own_subset, 960}}},
    {'D', "VFP_TOP_D", 0, {{routine, 699}, {formula, 699}, {statement, 3813}, {mrv, 10524}, {sectors_set, 286},
      {inp_set, 319}, {sectors_subset, 812}, {inp_subset, 960}, {coef, 449}, {coef, 449}}},
    {'D', "CSINPTOP_D", 0, {{routine, 700}, {formula, 700}, {statement, 3816}, {mrv, 10531}, {sectors_set, 286},
      {inp_set, 319}, {sectors_subset, 812}, {inp_subset, 960}, {top_value, 449}, {coef, 450}, {coef, 450}}},
    {'E', "INPTOP_E", 0, {{routine, 781}, {formula, 781}, {statement, 4211}, {mrv, 11180}, {sect_set, 168},
      {sect_subset, 346}, {own_subset, 1110}}},
    {'E', "VFP_TOP_E", 0, {{routine, 782}, {formula, 782}, {statement, 4215}, {mrv, 11190}, {sectors_set, 320},
      {inp_set, 353}, {sectors_subset, 962}, {inp_subset, 1110}, {coef, 483}, {coef, 483}}},
    {'E', "CSINPTOP_E", 0, {{routine, 783}, {formula, 783}, {statement, 4218}, {mrv, 11197}, {sectors_set, 320},
      {inp_set, 353}, {sectors_subset, 962}, {inp_subset, 1110}, {top_value, 483}, {coef, 484}, {coef, 484}}},
}};
// The top cost shares hold the last coefficient number of a block, and the next block's TEST3
// takes the following one: 484 for CSINPTOP_E, 485 for TEST3_F. That gives 34 coefficients per
// block, made up of 2 in the head, 2 for each of 15 nests and 2 for the top. The top_value of a
// share row is the coef of the VFP_TOP row above it, 449 in D and 483 in E.
TEST(nest_numbering_d_l, BlocksDAndETopNests) { check(blocksDAndETopNests); }

// These rows give each coef once, where the table for E and F gives it twice; the number is the
// same either way, 315 + 34b with b counted from A = 0, so 519 for TEST3_G. The third set has a
// number, 390 in G, but no formula, which is why it shows up only as third_set and third_subset of
// CNTNSUBP_G.
const Table blocksGAndHHeads{"blocks G and H heads", {
    {'G', "SECTORS_G", -1, {{routine, 867}, {formula, 867}, {statement, 4692}, {mrv, 11987}, {own_subset, 1262},
      {sect_subset, 348}, {sect_set, 170}}},
    {'G', "TEST3_G", -1, {{routine, 868}, {formula, 868}, {statement, 4695}, {mrv, 11991}, {coef, 519},
      {sect_subset, 348}}},
    {'G', "SUBP_G", -1, {{routine, 869}, {formula, 869}, {statement, 4697}, {mrv, 11994}, {test3_read, 519},
      {own_subset, 1263}}},
    {'G', "CNTNSUBP_G", -1, {{routine, 870}, {formula, 870}, {statement, 4712}, {mrv, 12000}, {coef, 520},
      {sect_subset, 348}, {third_subset, 1271}, {third_set, 390}}},
    {'G', "assertion", -1, {{routine, 871}, {formula, 871}, {statement, 4713}, {mrv, 12002}, {cntnsubp_read, 520}}},
    {'H', "SECTORS_H", -1, {{routine, 950}, {formula, 950}, {statement, 5094}, {mrv, 12653}, {own_subset, 1412},
      {sect_subset, 349}, {sect_set, 171}}},
    {'H', "TEST3_H", -1, {{routine, 951}, {formula, 951}, {statement, 5097}, {mrv, 12657}, {coef, 553},
      {sect_subset, 349}}},
    {'H', "SUBP_H", -1, {{routine, 952}, {formula, 952}, {statement, 5099}, {mrv, 12660}, {test3_read, 553},
      {own_subset, 1413}}},
    {'H', "CNTNSUBP_H", -1, {{routine, 953}, {formula, 953}, {statement, 5114}, {mrv, 12666}, {coef, 554},
      {sect_subset, 349}, {third_subset, 1421}, {third_set, 424}}},
    {'H', "assertion", -1, {{routine, 954}, {formula, 954}, {statement, 5115}, {mrv, 12668}, {cntnsubp_read, 554}}},
}};
// The rules for the heads of G and H later in the file compute the statements of members 1 to 4
// from nest::statement_number(b, 0), not from a constant. A shift of all statements of a block
// would pass those rules unnoticed. The literal statements here, such as 4692 for SECTORS_G and
// 5094 for SECTORS_H, are what pin the absolute position.
TEST(nest_numbering_d_l, BlocksGAndHHeads) { check(blocksGAndHHeads); }

// Compared with the rows for E and F, these also state subp_set and set_statement. The set being
// selected from is the same for all fifteen sets of a block, 389 in G and 423 in H, which is 185 +
// 34b. The set statement stands directly before the formula's statement, so SUB15_G has 4714 and
// 4715, and nine statements later SUB14_G has 4723 and 4724.
const Table blocksGAndHSelectorSets{"blocks G and H selector sets", {
    {'G', "SUB15_G", 15, {{routine, 872}, {formula, 872}, {statement, 4715}, {mrv, 12006}, {subp_set, 389},
      {own_subset, 1275}, {own_set, 391}, {set_statement, 4714}}},
    {'G', "SUB14_G", 14, {{routine, 873}, {formula, 873}, {statement, 4724}, {mrv, 12007}, {subp_set, 389},
      {own_subset, 1282}, {own_set, 392}, {set_statement, 4723}}},
    {'G', "SUB13_G", 13, {{routine, 874}, {formula, 874}, {statement, 4733}, {mrv, 12008}, {subp_set, 389},
      {own_subset, 1289}, {own_set, 393}, {set_statement, 4732}}},
    {'G', "SUB12_G", 12, {{routine, 875}, {formula, 875}, {statement, 4742}, {mrv, 12009}, {subp_set, 389},
      {own_subset, 1296}, {own_set, 394}, {set_statement, 4741}}},
    {'G', "SUB11_G", 11, {{routine, 876}, {formula, 876}, {statement, 4751}, {mrv, 12010}, {subp_set, 389},
      {own_subset, 1303}, {own_set, 395}, {set_statement, 4750}}},
    {'G', "SUB10_G", 10, {{routine, 877}, {formula, 877}, {statement, 4760}, {mrv, 12011}, {subp_set, 389},
      {own_subset, 1310}, {own_set, 396}, {set_statement, 4759}}},
    {'G', "SUB9_G", 9, {{routine, 878}, {formula, 878}, {statement, 4769}, {mrv, 12012}, {subp_set, 389},
      {own_subset, 1317}, {own_set, 397}, {set_statement, 4768}}},
    {'G', "SUB8_G", 8, {{routine, 879}, {formula, 879}, {statement, 4778}, {mrv, 12013}, {subp_set, 389},
      {own_subset, 1324}, {own_set, 398}, {set_statement, 4777}}},
    {'G', "SUB7_G", 7, {{routine, 880}, {formula, 880}, {statement, 4787}, {mrv, 12014}, {subp_set, 389},
      {own_subset, 1331}, {own_set, 399}, {set_statement, 4786}}},
    {'G', "SUB6_G", 6, {{routine, 881}, {formula, 881}, {statement, 4796}, {mrv, 12015}, {subp_set, 389},
      {own_subset, 1338}, {own_set, 400}, {set_statement, 4795}}},
    {'G', "SUB5_G", 5, {{routine, 882}, {formula, 882}, {statement, 4805}, {mrv, 12016}, {subp_set, 389},
      {own_subset, 1345}, {own_set, 401}, {set_statement, 4804}}},
    {'G', "SUB4_G", 4, {{routine, 883}, {formula, 883}, {statement, 4814}, {mrv, 12017}, {subp_set, 389},
      {own_subset, 1352}, {own_set, 402}, {set_statement, 4813}}},
    {'G', "SUB3_G", 3, {{routine, 884}, {formula, 884}, {statement, 4823}, {mrv, 12018}, {subp_set, 389},
      {own_subset, 1359}, {own_set, 403}, {set_statement, 4822}}},
    {'G', "SUB2_G", 2, {{routine, 885}, {formula, 885}, {statement, 4832}, {mrv, 12019}, {subp_set, 389},
      {own_subset, 1366}, {own_set, 404}, {set_statement, 4831}}},
    {'G', "SUB1_G", 1, {{routine, 886}, {formula, 886}, {statement, 4841}, {mrv, 12020}, {subp_set, 389},
      {own_subset, 1373}, {own_set, 405}, {set_statement, 4840}}},
    {'H', "SUB15_H", 15, {{routine, 955}, {formula, 955}, {statement, 5117}, {mrv, 12672}, {subp_set, 423},
      {own_subset, 1425}, {own_set, 425}, {set_statement, 5116}}},
    {'H', "SUB14_H", 14, {{routine, 956}, {formula, 956}, {statement, 5126}, {mrv, 12673}, {subp_set, 423},
      {own_subset, 1432}, {own_set, 426}, {set_statement, 5125}}},
    {'H', "SUB13_H", 13, {{routine, 957}, {formula, 957}, {statement, 5135}, {mrv, 12674}, {subp_set, 423},
      {own_subset, 1439}, {own_set, 427}, {set_statement, 5134}}},
    {'H', "SUB12_H", 12, {{routine, 958}, {formula, 958}, {statement, 5144}, {mrv, 12675}, {subp_set, 423},
      {own_subset, 1446}, {own_set, 428}, {set_statement, 5143}}},
    {'H', "SUB11_H", 11, {{routine, 959}, {formula, 959}, {statement, 5153}, {mrv, 12676}, {subp_set, 423},
      {own_subset, 1453}, {own_set, 429}, {set_statement, 5152}}},
    {'H', "SUB10_H", 10, {{routine, 960}, {formula, 960}, {statement, 5162}, {mrv, 12677}, {subp_set, 423},
      {own_subset, 1460}, {own_set, 430}, {set_statement, 5161}}},
    {'H', "SUB9_H", 9, {{routine, 961}, {formula, 961}, {statement, 5171}, {mrv, 12678}, {subp_set, 423},
      {own_subset, 1467}, {own_set, 431}, {set_statement, 5170}}},
    {'H', "SUB8_H", 8, {{routine, 962}, {formula, 962}, {statement, 5180}, {mrv, 12679}, {subp_set, 423},
      {own_subset, 1474}, {own_set, 432}, {set_statement, 5179}}},
    {'H', "SUB7_H", 7, {{routine, 963}, {formula, 963}, {statement, 5189}, {mrv, 12680}, {subp_set, 423},
      {own_subset, 1481}, {own_set, 433}, {set_statement, 5188}}},
    {'H', "SUB6_H", 6, {{routine, 964}, {formula, 964}, {statement, 5198}, {mrv, 12681}, {subp_set, 423},
      {own_subset, 1488}, {own_set, 434}, {set_statement, 5197}}},
    {'H', "SUB5_H", 5, {{routine, 965}, {formula, 965}, {statement, 5207}, {mrv, 12682}, {subp_set, 423},
      {own_subset, 1495}, {own_set, 435}, {set_statement, 5206}}},
    {'H', "SUB4_H", 4, {{routine, 966}, {formula, 966}, {statement, 5216}, {mrv, 12683}, {subp_set, 423},
      {own_subset, 1502}, {own_set, 436}, {set_statement, 5215}}},
    {'H', "SUB3_H", 3, {{routine, 967}, {formula, 967}, {statement, 5225}, {mrv, 12684}, {subp_set, 423},
      {own_subset, 1509}, {own_set, 437}, {set_statement, 5224}}},
    {'H', "SUB2_H", 2, {{routine, 968}, {formula, 968}, {statement, 5234}, {mrv, 12685}, {subp_set, 423},
      {own_subset, 1516}, {own_set, 438}, {set_statement, 5233}}},
    {'H', "SUB1_H", 1, {{routine, 969}, {formula, 969}, {statement, 5243}, {mrv, 12686}, {subp_set, 423},
      {own_subset, 1523}, {own_set, 439}, {set_statement, 5242}}},
}};
// The rule for the selector sets of G and H asks for two numbers that have no column here,
// stmt_plus1 and stmt_plus7, one and seven statements after the formula. For SUB15_G, whose
// statement is 4715, they are 4716 and 4722, both still before the set statement 4723 of SUB14_G.
TEST(nest_numbering_d_l, BlocksGAndHSelectorSets) { check(blocksGAndHSelectorSets); }

const Table blocksFToHNestInputSets{"blocks F to H nest input sets", {
    {'F', "INP1_F", 1, {{routine, 860}, {formula, 860}, {statement, 4602}, {mrv, 11814}, {own_set, 386},
      {own_subset, 1258}, {sub_set, 371}, {sub_in_nests, 1225}, {sect_set, 169}, {sect_subset, 347}}},
    {'F', "INPTOP_F", 0, {{routine, 864}, {formula, 864}, {statement, 4613}, {mrv, 11846}, {own_set, 387},
      {own_subset, 1260}, {sect_set, 169}, {sect_subset, 347}}},
    {'G', "INP15_G", 15, {{routine, 887}, {formula, 887}, {statement, 4850}, {mrv, 12032}, {own_set, 406},
      {own_subset, 1380}, {sub_set, 391}, {sub_in_nests, 1277}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP14_G", 14, {{routine, 891}, {formula, 891}, {statement, 4861}, {mrv, 12064}, {own_set, 407},
      {own_subset, 1382}, {sub_set, 392}, {sub_in_nests, 1284}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP13_G", 13, {{routine, 895}, {formula, 895}, {statement, 4872}, {mrv, 12096}, {own_set, 408},
      {own_subset, 1384}, {sub_set, 393}, {sub_in_nests, 1291}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP12_G", 12, {{routine, 899}, {formula, 899}, {statement, 4883}, {mrv, 12128}, {own_set, 409},
      {own_subset, 1386}, {sub_set, 394}, {sub_in_nests, 1298}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP11_G", 11, {{routine, 903}, {formula, 903}, {statement, 4894}, {mrv, 12160}, {own_set, 410},
      {own_subset, 1388}, {sub_set, 395}, {sub_in_nests, 1305}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP10_G", 10, {{routine, 907}, {formula, 907}, {statement, 4905}, {mrv, 12192}, {own_set, 411},
      {own_subset, 1390}, {sub_set, 396}, {sub_in_nests, 1312}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP9_G", 9, {{routine, 911}, {formula, 911}, {statement, 4916}, {mrv, 12224}, {own_set, 412},
      {own_subset, 1392}, {sub_set, 397}, {sub_in_nests, 1319}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP8_G", 8, {{routine, 915}, {formula, 915}, {statement, 4927}, {mrv, 12256}, {own_set, 413},
      {own_subset, 1394}, {sub_set, 398}, {sub_in_nests, 1326}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP7_G", 7, {{routine, 919}, {formula, 919}, {statement, 4938}, {mrv, 12288}, {own_set, 414},
      {own_subset, 1396}, {sub_set, 399}, {sub_in_nests, 1333}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP6_G", 6, {{routine, 923}, {formula, 923}, {statement, 4949}, {mrv, 12320}, {own_set, 415},
      {own_subset, 1398}, {sub_set, 400}, {sub_in_nests, 1340}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP5_G", 5, {{routine, 927}, {formula, 927}, {statement, 4960}, {mrv, 12352}, {own_set, 416},
      {own_subset, 1400}, {sub_set, 401}, {sub_in_nests, 1347}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP4_G", 4, {{routine, 931}, {formula, 931}, {statement, 4971}, {mrv, 12384}, {own_set, 417},
      {own_subset, 1402}, {sub_set, 402}, {sub_in_nests, 1354}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP3_G", 3, {{routine, 935}, {formula, 935}, {statement, 4982}, {mrv, 12416}, {own_set, 418},
      {own_subset, 1404}, {sub_set, 403}, {sub_in_nests, 1361}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP2_G", 2, {{routine, 939}, {formula, 939}, {statement, 4993}, {mrv, 12448}, {own_set, 419},
      {own_subset, 1406}, {sub_set, 404}, {sub_in_nests, 1368}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INP1_G", 1, {{routine, 943}, {formula, 943}, {statement, 5004}, {mrv, 12480}, {own_set, 420},
      {own_subset, 1408}, {sub_set, 405}, {sub_in_nests, 1375}, {sect_set, 170}, {sect_subset, 348}}},
    {'G', "INPTOP_G", 0, {{routine, 947}, {formula, 947}, {statement, 5015}, {mrv, 12512}, {own_set, 421},
      {own_subset, 1410}, {sect_set, 170}, {sect_subset, 348}}},
    {'H', "INP15_H", 15, {{routine, 970}, {formula, 970}, {statement, 5252}, {mrv, 12698}, {own_set, 440},
      {own_subset, 1530}, {sub_set, 425}, {sub_in_nests, 1427}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP14_H", 14, {{routine, 974}, {formula, 974}, {statement, 5263}, {mrv, 12730}, {own_set, 441},
      {own_subset, 1532}, {sub_set, 426}, {sub_in_nests, 1434}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP13_H", 13, {{routine, 978}, {formula, 978}, {statement, 5274}, {mrv, 12762}, {own_set, 442},
      {own_subset, 1534}, {sub_set, 427}, {sub_in_nests, 1441}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP12_H", 12, {{routine, 982}, {formula, 982}, {statement, 5285}, {mrv, 12794}, {own_set, 443},
      {own_subset, 1536}, {sub_set, 428}, {sub_in_nests, 1448}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP11_H", 11, {{routine, 986}, {formula, 986}, {statement, 5296}, {mrv, 12826}, {own_set, 444},
      {own_subset, 1538}, {sub_set, 429}, {sub_in_nests, 1455}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP10_H", 10, {{routine, 990}, {formula, 990}, {statement, 5307}, {mrv, 12858}, {own_set, 445},
      {own_subset, 1540}, {sub_set, 430}, {sub_in_nests, 1462}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP9_H", 9, {{routine, 994}, {formula, 994}, {statement, 5318}, {mrv, 12890}, {own_set, 446},
      {own_subset, 1542}, {sub_set, 431}, {sub_in_nests, 1469}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP8_H", 8, {{routine, 998}, {formula, 998}, {statement, 5329}, {mrv, 12922}, {own_set, 447},
      {own_subset, 1544}, {sub_set, 432}, {sub_in_nests, 1476}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP7_H", 7, {{routine, 1002}, {formula, 1002}, {statement, 5340}, {mrv, 12954}, {own_set, 448},
      {own_subset, 1546}, {sub_set, 433}, {sub_in_nests, 1483}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP6_H", 6, {{routine, 1006}, {formula, 1006}, {statement, 5351}, {mrv, 12986}, {own_set, 449},
      {own_subset, 1548}, {sub_set, 434}, {sub_in_nests, 1490}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP5_H", 5, {{routine, 1010}, {formula, 1010}, {statement, 5362}, {mrv, 13018}, {own_set, 450},
      {own_subset, 1550}, {sub_set, 435}, {sub_in_nests, 1497}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP4_H", 4, {{routine, 1014}, {formula, 1014}, {statement, 5373}, {mrv, 13050}, {own_set, 451},
      {own_subset, 1552}, {sub_set, 436}, {sub_in_nests, 1504}, {sect_set, 171}, {sect_subset, 349}}},
    {'H', "INP3_H", 3, {{routine, 1018}, {formula, 1018}, {statement, 5384}, {mrv, 13082}, {own_set, 452},
      {own_subset, 1554}, {sub_set, 437}, {sub_in_nests, 1511}, {sect_set, 171}, {sect_subset, 349}}},
}};
// Rules by block index cover F to H in two entries. The first runs from nest 0 and holds the
// fields that each input set has; the second starts at nest 1 and holds sub_set and sub_in_nests,
// which the INPTOP rows do not state. Merging the two would ask the top nest for a nest set it
// does not have.
TEST(nest_numbering_d_l, BlocksFToHNestInputSets) { check(blocksFToHNestInputSets); }

// The MRV line is the one column in which the top value breaks the pattern of the sub-nests. Going
// from VFPSB1_F to VFP_TOP_F the formula rises by 4, the statement by 11 and the coef by 2 as
// usual, but the line rises by 35, from 11821 to 11856, where one nest to the next is 32. The rule
// for these values therefore has a separate case for k == 0.
const Table blocksFToHBundleValues{"blocks F to H bundle values", {
    {'F', "VFPSB2_F", 2, {{routine, 857}, {formula, 857}, {statement, 4595}, {mrv, 11789}, {sectors_set, 354},
      {sectors_subset, 1112}, {inp_set, 385}, {inp_subset, 1256}, {coef, 513}}},
    {'F', "VFPSB1_F", 1, {{routine, 861}, {formula, 861}, {statement, 4606}, {mrv, 11821}, {sectors_set, 354},
      {sectors_subset, 1112}, {inp_set, 386}, {inp_subset, 1258}, {coef, 515}}},
    {'F', "VFP_TOP_F", 0, {{routine, 865}, {formula, 865}, {statement, 4617}, {mrv, 11856}, {sectors_set, 354},
      {sectors_subset, 1112}, {inp_set, 387}, {inp_subset, 1260}, {coef, 517}}},
    {'G', "VFPSB15_G", 15, {{routine, 888}, {formula, 888}, {statement, 4854}, {mrv, 12039}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 406}, {inp_subset, 1380}, {coef, 521}}},
    {'G', "VFPSB14_G", 14, {{routine, 892}, {formula, 892}, {statement, 4865}, {mrv, 12071}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 407}, {inp_subset, 1382}, {coef, 523}}},
    {'G', "VFPSB13_G", 13, {{routine, 896}, {formula, 896}, {statement, 4876}, {mrv, 12103}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 408}, {inp_subset, 1384}, {coef, 525}}},
    {'G', "VFPSB12_G", 12, {{routine, 900}, {formula, 900}, {statement, 4887}, {mrv, 12135}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 409}, {inp_subset, 1386}, {coef, 527}}},
    {'G', "VFPSB11_G", 11, {{routine, 904}, {formula, 904}, {statement, 4898}, {mrv, 12167}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 410}, {inp_subset, 1388}, {coef, 529}}},
    {'G', "VFPSB10_G", 10, {{routine, 908}, {formula, 908}, {statement, 4909}, {mrv, 12199}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 411}, {inp_subset, 1390}, {coef, 531}}},
    {'G', "VFPSB9_G", 9, {{routine, 912}, {formula, 912}, {statement, 4920}, {mrv, 12231}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 412}, {inp_subset, 1392}, {coef, 533}}},
    {'G', "VFPSB8_G", 8, {{routine, 916}, {formula, 916}, {statement, 4931}, {mrv, 12263}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 413}, {inp_subset, 1394}, {coef, 535}}},
    {'G', "VFPSB7_G", 7, {{routine, 920}, {formula, 920}, {statement, 4942}, {mrv, 12295}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 414}, {inp_subset, 1396}, {coef, 537}}},
    {'G', "VFPSB6_G", 6, {{routine, 924}, {formula, 924}, {statement, 4953}, {mrv, 12327}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 415}, {inp_subset, 1398}, {coef, 539}}},
    {'G', "VFPSB5_G", 5, {{routine, 928}, {formula, 928}, {statement, 4964}, {mrv, 12359}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 416}, {inp_subset, 1400}, {coef, 541}}},
    {'G', "VFPSB4_G", 4, {{routine, 932}, {formula, 932}, {statement, 4975}, {mrv, 12391}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 417}, {inp_subset, 1402}, {coef, 543}}},
    {'G', "VFPSB3_G", 3, {{routine, 936}, {formula, 936}, {statement, 4986}, {mrv, 12423}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 418}, {inp_subset, 1404}, {coef, 545}}},
    {'G', "VFPSB2_G", 2, {{routine, 940}, {formula, 940}, {statement, 4997}, {mrv, 12455}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 419}, {inp_subset, 1406}, {coef, 547}}},
    {'G', "VFPSB1_G", 1, {{routine, 944}, {formula, 944}, {statement, 5008}, {mrv, 12487}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 420}, {inp_subset, 1408}, {coef, 549}}},
    {'G', "VFP_TOP_G", 0, {{routine, 948}, {formula, 948}, {statement, 5019}, {mrv, 12522}, {sectors_set, 388},
      {sectors_subset, 1262}, {inp_set, 421}, {inp_subset, 1410}, {coef, 551}}},
    {'H', "VFPSB15_H", 15, {{routine, 971}, {formula, 971}, {statement, 5256}, {mrv, 12705}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 440}, {inp_subset, 1530}, {coef, 555}}},
    {'H', "VFPSB14_H", 14, {{routine, 975}, {formula, 975}, {statement, 5267}, {mrv, 12737}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 441}, {inp_subset, 1532}, {coef, 557}}},
    {'H', "VFPSB13_H", 13, {{routine, 979}, {formula, 979}, {statement, 5278}, {mrv, 12769}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 442}, {inp_subset, 1534}, {coef, 559}}},
    {'H', "VFPSB12_H", 12, {{routine, 983}, {formula, 983}, {statement, 5289}, {mrv, 12801}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 443}, {inp_subset, 1536}, {coef, 561}}},
    {'H', "VFPSB11_H", 11, {{routine, 987}, {formula, 987}, {statement, 5300}, {mrv, 12833}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 444}, {inp_subset, 1538}, {coef, 563}}},
    {'H', "VFPSB10_H", 10, {{routine, 991}, {formula, 991}, {statement, 5311}, {mrv, 12865}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 445}, {inp_subset, 1540}, {coef, 565}}},
    {'H', "VFPSB9_H", 9, {{routine, 995}, {formula, 995}, {statement, 5322}, {mrv, 12897}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 446}, {inp_subset, 1542}, {coef, 567}}},
    {'H', "VFPSB8_H", 8, {{routine, 999}, {formula, 999}, {statement, 5333}, {mrv, 12929}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 447}, {inp_subset, 1544}, {coef, 569}}},
    {'H', "VFPSB7_H", 7, {{routine, 1003}, {formula, 1003}, {statement, 5344}, {mrv, 12961}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 448}, {inp_subset, 1546}, {coef, 571}}},
    {'H', "VFPSB6_H", 6, {{routine, 1007}, {formula, 1007}, {statement, 5355}, {mrv, 12993}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 449}, {inp_subset, 1548}, {coef, 573}}},
    {'H', "VFPSB5_H", 5, {{routine, 1011}, {formula, 1011}, {statement, 5366}, {mrv, 13025}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 450}, {inp_subset, 1550}, {coef, 575}}},
    {'H', "VFPSB4_H", 4, {{routine, 1015}, {formula, 1015}, {statement, 5377}, {mrv, 13057}, {sectors_set, 422},
      {sectors_subset, 1412}, {inp_set, 451}, {inp_subset, 1552}, {coef, 577}}},
}};
// H stops at nest 4 in this table; VFPSB3_H down to VFP_TOP_H open blocksHToJNestInputValues. The
// sectors_set of each row, 354, 388 or 422, is 184 + 34b and constant within its block, so a row
// whose number differs from its neighbours in the same block is a typing slip rather than a
// special case.
TEST(nest_numbering_d_l, BlocksFToHBundleValues) { check(blocksFToHBundleValues); }

// A row follows its nest's value member by one formula, one statement and two MRV lines: VFPSB2_F
// at 857, 4595 and 11789 is followed here by 858, 4596 and 11791. As a trace of the rule for
// sub_in_inputs, nest 10 of G has 1131 + 150 * (6 - 5) + 7 * (15 - 10) = 1316.
const Table blocksFToHBundleEntriesOfVFP{"blocks F to H bundle entries of VFP", {
    {'F', "VFP", 2, {{routine, 858}, {formula, 858}, {statement, 4596}, {mrv, 11791}, {value_read, 513}, {sub_set, 370},
      {sub_in_inputs, 1222}, {sectors_set, 354}, {sectors_subset, 1112}}},
    {'F', "VFP", 1, {{routine, 862}, {formula, 862}, {statement, 4607}, {mrv, 11823}, {value_read, 515}, {sub_set, 371},
      {sub_in_inputs, 1229}, {sectors_set, 354}, {sectors_subset, 1112}}},
    {'G', "VFP", 15, {{routine, 889}, {formula, 889}, {statement, 4855}, {mrv, 12041}, {value_read, 521},
      {sub_set, 391}, {sub_in_inputs, 1281}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 14, {{routine, 893}, {formula, 893}, {statement, 4866}, {mrv, 12073}, {value_read, 523},
      {sub_set, 392}, {sub_in_inputs, 1288}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 13, {{routine, 897}, {formula, 897}, {statement, 4877}, {mrv, 12105}, {value_read, 525},
      {sub_set, 393}, {sub_in_inputs, 1295}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 12, {{routine, 901}, {formula, 901}, {statement, 4888}, {mrv, 12137}, {value_read, 527},
      {sub_set, 394}, {sub_in_inputs, 1302}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 11, {{routine, 905}, {formula, 905}, {statement, 4899}, {mrv, 12169}, {value_read, 529},
      {sub_set, 395}, {sub_in_inputs, 1309}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 10, {{routine, 909}, {formula, 909}, {statement, 4910}, {mrv, 12201}, {value_read, 531},
      {sub_set, 396}, {sub_in_inputs, 1316}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 9, {{routine, 913}, {formula, 913}, {statement, 4921}, {mrv, 12233}, {value_read, 533}, {sub_set, 397},
      {sub_in_inputs, 1323}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 8, {{routine, 917}, {formula, 917}, {statement, 4932}, {mrv, 12265}, {value_read, 535}, {sub_set, 398},
      {sub_in_inputs, 1330}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 7, {{routine, 921}, {formula, 921}, {statement, 4943}, {mrv, 12297}, {value_read, 537}, {sub_set, 399},
      {sub_in_inputs, 1337}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 6, {{routine, 925}, {formula, 925}, {statement, 4954}, {mrv, 12329}, {value_read, 539}, {sub_set, 400},
      {sub_in_inputs, 1344}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 5, {{routine, 929}, {formula, 929}, {statement, 4965}, {mrv, 12361}, {value_read, 541}, {sub_set, 401},
      {sub_in_inputs, 1351}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 4, {{routine, 933}, {formula, 933}, {statement, 4976}, {mrv, 12393}, {value_read, 543}, {sub_set, 402},
      {sub_in_inputs, 1358}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 3, {{routine, 937}, {formula, 937}, {statement, 4987}, {mrv, 12425}, {value_read, 545}, {sub_set, 403},
      {sub_in_inputs, 1365}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 2, {{routine, 941}, {formula, 941}, {statement, 4998}, {mrv, 12457}, {value_read, 547}, {sub_set, 404},
      {sub_in_inputs, 1372}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "VFP", 1, {{routine, 945}, {formula, 945}, {statement, 5009}, {mrv, 12489}, {value_read, 549}, {sub_set, 405},
      {sub_in_inputs, 1379}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'H', "VFP", 15, {{routine, 972}, {formula, 972}, {statement, 5257}, {mrv, 12707}, {value_read, 555},
      {sub_set, 425}, {sub_in_inputs, 1431}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 14, {{routine, 976}, {formula, 976}, {statement, 5268}, {mrv, 12739}, {value_read, 557},
      {sub_set, 426}, {sub_in_inputs, 1438}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 13, {{routine, 980}, {formula, 980}, {statement, 5279}, {mrv, 12771}, {value_read, 559},
      {sub_set, 427}, {sub_in_inputs, 1445}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 12, {{routine, 984}, {formula, 984}, {statement, 5290}, {mrv, 12803}, {value_read, 561},
      {sub_set, 428}, {sub_in_inputs, 1452}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 11, {{routine, 988}, {formula, 988}, {statement, 5301}, {mrv, 12835}, {value_read, 563},
      {sub_set, 429}, {sub_in_inputs, 1459}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 10, {{routine, 992}, {formula, 992}, {statement, 5312}, {mrv, 12867}, {value_read, 565},
      {sub_set, 430}, {sub_in_inputs, 1466}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 9, {{routine, 996}, {formula, 996}, {statement, 5323}, {mrv, 12899}, {value_read, 567}, {sub_set, 431},
      {sub_in_inputs, 1473}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 8, {{routine, 1000}, {formula, 1000}, {statement, 5334}, {mrv, 12931}, {value_read, 569},
      {sub_set, 432}, {sub_in_inputs, 1480}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 7, {{routine, 1004}, {formula, 1004}, {statement, 5345}, {mrv, 12963}, {value_read, 571},
      {sub_set, 433}, {sub_in_inputs, 1487}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 6, {{routine, 1008}, {formula, 1008}, {statement, 5356}, {mrv, 12995}, {value_read, 573},
      {sub_set, 434}, {sub_in_inputs, 1494}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 5, {{routine, 1012}, {formula, 1012}, {statement, 5367}, {mrv, 13027}, {value_read, 575},
      {sub_set, 435}, {sub_in_inputs, 1501}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "VFP", 4, {{routine, 1016}, {formula, 1016}, {statement, 5378}, {mrv, 13059}, {value_read, 577},
      {sub_set, 436}, {sub_in_inputs, 1508}, {sectors_set, 422}, {sectors_subset, 1412}}},
}};
// The rows for nests 2 and 1 of F complete the set begun in blocksDToFPartialFormulasOfVFP, and
// those for nests 3 to 1 of H are in blocksHToJNestInputValues. Since the name is VFP everywhere,
// a row copied to the wrong table or given the wrong nest number can only be recognised by its
// numbers.
TEST(nest_numbering_d_l, BlocksFToHBundleEntriesOfVFP) { check(blocksFToHBundleEntriesOfVFP); }

// Sub-nest and top rows are mixed here, and they state different fields. A sub-nest row has
// sub_set and sub_in_inputs, while a top row has top_value in their place, the coefficient just
// before its own: 517 before 518 in F. The top row also sits one formula earlier than the sub-nest
// pattern would put it, at INPTOP_F + 2 = 866, because the top nest has no partial formula of VFP.
const Table blocksFToHNestCostShares{"blocks F to H nest cost shares", {
    {'F', "CSINP2_F", 2, {{routine, 859}, {formula, 859}, {statement, 4599}, {mrv, 11798}, {coef, 514}, {inp_set, 385},
      {inp_subset, 1256}, {sub_set, 370}, {sub_in_inputs, 1222}, {sectors_set, 354}, {sectors_subset, 1112}}},
    {'F', "CSINP1_F", 1, {{routine, 863}, {formula, 863}, {statement, 4610}, {mrv, 11830}, {coef, 516}, {inp_set, 386},
      {inp_subset, 1258}, {sub_set, 371}, {sub_in_inputs, 1229}, {sectors_set, 354}, {sectors_subset, 1112}}},
    {'F', "CSINPTOP_F", 0, {{routine, 866}, {formula, 866}, {statement, 4620}, {mrv, 11863}, {coef, 518},
      {inp_set, 387}, {inp_subset, 1260}, {top_value, 517}, {sectors_set, 354}, {sectors_subset, 1112}}},
    {'G', "CSINP15_G", 15, {{routine, 890}, {formula, 890}, {statement, 4858}, {mrv, 12048}, {coef, 522},
      {inp_set, 406}, {inp_subset, 1380}, {sub_set, 391}, {sub_in_inputs, 1281}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP14_G", 14, {{routine, 894}, {formula, 894}, {statement, 4869}, {mrv, 12080}, {coef, 524},
      {inp_set, 407}, {inp_subset, 1382}, {sub_set, 392}, {sub_in_inputs, 1288}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP13_G", 13, {{routine, 898}, {formula, 898}, {statement, 4880}, {mrv, 12112}, {coef, 526},
      {inp_set, 408}, {inp_subset, 1384}, {sub_set, 393}, {sub_in_inputs, 1295}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP12_G", 12, {{routine, 902}, {formula, 902}, {statement, 4891}, {mrv, 12144}, {coef, 528},
      {inp_set, 409}, {inp_subset, 1386}, {sub_set, 394}, {sub_in_inputs, 1302}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP11_G", 11, {{routine, 906}, {formula, 906}, {statement, 4902}, {mrv, 12176}, {coef, 530},
      {inp_set, 410}, {inp_subset, 1388}, {sub_set, 395}, {sub_in_inputs, 1309}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP10_G", 10, {{routine, 910}, {formula, 910}, {statement, 4913}, {mrv, 12208}, {coef, 532},
      {inp_set, 411}, {inp_subset, 1390}, {sub_set, 396}, {sub_in_inputs, 1316}, {sectors_set, 388},
      {sectors_subset, 1262}}},
    {'G', "CSINP9_G", 9, {{routine, 914}, {formula, 914}, {statement, 4924}, {mrv, 12240}, {coef, 534}, {inp_set, 412},
      {inp_subset, 1392}, {sub_set, 397}, {sub_in_inputs, 1323}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP8_G", 8, {{routine, 918}, {formula, 918}, {statement, 4935}, {mrv, 12272}, {coef, 536}, {inp_set, 413},
      {inp_subset, 1394}, {sub_set, 398}, {sub_in_inputs, 1330}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP7_G", 7, {{routine, 922}, {formula, 922}, {statement, 4946}, {mrv, 12304}, {coef, 538}, {inp_set, 414},
      {inp_subset, 1396}, {sub_set, 399}, {sub_in_inputs, 1337}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP6_G", 6, {{routine, 926}, {formula, 926}, {statement, 4957}, {mrv, 12336}, {coef, 540}, {inp_set, 415},
      {inp_subset, 1398}, {sub_set, 400}, {sub_in_inputs, 1344}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP5_G", 5, {{routine, 930}, {formula, 930}, {statement, 4968}, {mrv, 12368}, {coef, 542}, {inp_set, 416},
      {inp_subset, 1400}, {sub_set, 401}, {sub_in_inputs, 1351}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP4_G", 4, {{routine, 934}, {formula, 934}, {statement, 4979}, {mrv, 12400}, {coef, 544}, {inp_set, 417},
      {inp_subset, 1402}, {sub_set, 402}, {sub_in_inputs, 1358}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP3_G", 3, {{routine, 938}, {formula, 938}, {statement, 4990}, {mrv, 12432}, {coef, 546}, {inp_set, 418},
      {inp_subset, 1404}, {sub_set, 403}, {sub_in_inputs, 1365}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP2_G", 2, {{routine, 942}, {formula, 942}, {statement, 5001}, {mrv, 12464}, {coef, 548}, {inp_set, 419},
      {inp_subset, 1406}, {sub_set, 404}, {sub_in_inputs, 1372}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINP1_G", 1, {{routine, 946}, {formula, 946}, {statement, 5012}, {mrv, 12496}, {coef, 550}, {inp_set, 420},
      {inp_subset, 1408}, {sub_set, 405}, {sub_in_inputs, 1379}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'G', "CSINPTOP_G", 0, {{routine, 949}, {formula, 949}, {statement, 5022}, {mrv, 12529}, {coef, 552},
      {inp_set, 421}, {inp_subset, 1410}, {top_value, 551}, {sectors_set, 388}, {sectors_subset, 1262}}},
    {'H', "CSINP15_H", 15, {{routine, 973}, {formula, 973}, {statement, 5260}, {mrv, 12714}, {coef, 556},
      {inp_set, 440}, {inp_subset, 1530}, {sub_set, 425}, {sub_in_inputs, 1431}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP14_H", 14, {{routine, 977}, {formula, 977}, {statement, 5271}, {mrv, 12746}, {coef, 558},
      {inp_set, 441}, {inp_subset, 1532}, {sub_set, 426}, {sub_in_inputs, 1438}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP13_H", 13, {{routine, 981}, {formula, 981}, {statement, 5282}, {mrv, 12778}, {coef, 560},
      {inp_set, 442}, {inp_subset, 1534}, {sub_set, 427}, {sub_in_inputs, 1445}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP12_H", 12, {{routine, 985}, {formula, 985}, {statement, 5293}, {mrv, 12810}, {coef, 562},
      {inp_set, 443}, {inp_subset, 1536}, {sub_set, 428}, {sub_in_inputs, 1452}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP11_H", 11, {{routine, 989}, {formula, 989}, {statement, 5304}, {mrv, 12842}, {coef, 564},
      {inp_set, 444}, {inp_subset, 1538}, {sub_set, 429}, {sub_in_inputs, 1459}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP10_H", 10, {{routine, 993}, {formula, 993}, {statement, 5315}, {mrv, 12874}, {coef, 566},
      {inp_set, 445}, {inp_subset, 1540}, {sub_set, 430}, {sub_in_inputs, 1466}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP9_H", 9, {{routine, 997}, {formula, 997}, {statement, 5326}, {mrv, 12906}, {coef, 568}, {inp_set, 446},
      {inp_subset, 1542}, {sub_set, 431}, {sub_in_inputs, 1473}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'H', "CSINP8_H", 8, {{routine, 1001}, {formula, 1001}, {statement, 5337}, {mrv, 12938}, {coef, 570},
      {inp_set, 447}, {inp_subset, 1544}, {sub_set, 432}, {sub_in_inputs, 1480}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP7_H", 7, {{routine, 1005}, {formula, 1005}, {statement, 5348}, {mrv, 12970}, {coef, 572},
      {inp_set, 448}, {inp_subset, 1546}, {sub_set, 433}, {sub_in_inputs, 1487}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP6_H", 6, {{routine, 1009}, {formula, 1009}, {statement, 5359}, {mrv, 13002}, {coef, 574},
      {inp_set, 449}, {inp_subset, 1548}, {sub_set, 434}, {sub_in_inputs, 1494}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP5_H", 5, {{routine, 1013}, {formula, 1013}, {statement, 5370}, {mrv, 13034}, {coef, 576},
      {inp_set, 450}, {inp_subset, 1550}, {sub_set, 435}, {sub_in_inputs, 1501}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP4_H", 4, {{routine, 1017}, {formula, 1017}, {statement, 5381}, {mrv, 13066}, {coef, 578},
      {inp_set, 451}, {inp_subset, 1552}, {sub_set, 436}, {sub_in_inputs, 1508}, {sectors_set, 422},
      {sectors_subset, 1412}}},
}};
// For the shares of F to H there are two rules, one through share_member for nests 1 to 15 and one
// through top_share_member for the top. The split is needed because formula, statement and line of
// the top do not follow from putting k = 0 into the sub-nest expressions: those would give 331 and
// 541 for statement and line, where the top has 330 and 542.
TEST(nest_numbering_d_l, BlocksFToHNestCostShares) { check(blocksFToHNestCostShares); }

// Unlike the earlier head tables, the rows are grouped by member and not by block, and the first
// three groups include block K. Both numbers of a set are stated, its set statement and the
// statement of its formula one later, 5495 and 5496 for SECTORS_I. SUBP takes the set number after
// SECTORS, 457 after 456, and the subset number after it as well, 1563 after 1562.
const Table blocksIAndJHeads{"blocks I and J heads", {
    {'I', "SECTORS_I", -1, {{routine, 1033}, {formula, 1033}, {statement, 5496}, {set_statement, 5495}, {mrv, 13319},
      {sect_set, 172}, {sect_subset, 350}, {own_subset, 1562}, {own_set, 456}}},
    {'J', "SECTORS_J", -1, {{routine, 1116}, {formula, 1116}, {statement, 5898}, {set_statement, 5897}, {mrv, 13985},
      {sect_set, 173}, {sect_subset, 351}, {own_subset, 1712}, {own_set, 490}}},
    {'K', "SECTORS_K", -1, {{routine, 1199}, {formula, 1199}, {statement, 6300}, {set_statement, 6299}, {mrv, 14651},
      {sect_set, 174}, {sect_subset, 352}, {own_subset, 1862}, {own_set, 524}}},
    {'I', "TEST3_I", -1, {{routine, 1034}, {formula, 1034}, {statement, 5499}, {mrv, 13323}, {sect_set, 172},
      {sect_subset, 350}, {coef, 587}, {coef, 587}}},
    {'J', "TEST3_J", -1, {{routine, 1117}, {formula, 1117}, {statement, 5901}, {mrv, 13989}, {sect_set, 173},
      {sect_subset, 351}, {coef, 621}, {coef, 621}}},
    {'K', "TEST3_K", -1, {{routine, 1200}, {formula, 1200}, {statement, 6303}, {mrv, 14655}, {sect_set, 174},
      {sect_subset, 352}, {coef, 655}, {coef, 655}}},
    {'I', "SUBP_I", -1, {{routine, 1035}, {formula, 1035}, {statement, 5501}, {set_statement, 5500}, {mrv, 13326},
      {test3_read, 587}, {own_subset, 1563}, {own_set, 457}}},
    {'J', "SUBP_J", -1, {{routine, 1118}, {formula, 1118}, {statement, 5903}, {set_statement, 5902}, {mrv, 13992},
      {test3_read, 621}, {own_subset, 1713}, {own_set, 491}}},
    {'K', "SUBP_K", -1, {{routine, 1201}, {formula, 1201}, {statement, 6305}, {set_statement, 6304}, {mrv, 14658},
      {test3_read, 655}, {own_subset, 1863}, {own_set, 525}}},
    {'I', "CNTNSUBP_I", -1, {{routine, 1036}, {formula, 1036}, {statement, 5516}, {mrv, 13332}, {sect_set, 172},
      {sect_subset, 350}, {third_set, 458}, {third_subset, 1571}, {coef, 588}, {coef, 588}}},
    {'J', "CNTNSUBP_J", -1, {{routine, 1119}, {formula, 1119}, {statement, 5918}, {mrv, 13998}, {sect_set, 173},
      {sect_subset, 351}, {third_set, 492}, {third_subset, 1721}, {coef, 622}, {coef, 622}}},
    {'I', "assertion", -1, {{routine, 1037}, {formula, 1037}, {statement, 5517}, {mrv, 13334}, {cntnsubp_read, 588}}},
    {'J', "assertion", -1, {{routine, 1120}, {formula, 1120}, {statement, 5919}, {mrv, 14000}, {cntnsubp_read, 622}}},
}};
TEST(nest_numbering_d_l, BlocksIAndJHeads) { check(blocksIAndJHeads); }

const Table blocksIAndJSubproductElementSets{"blocks I and J subproduct element sets", {
    {'I', "SUB15_I", 15, {{routine, 1038}, {formula, 1038}, {statement, 5519}, {mrv, 13338}, {subp_set, 457},
      {own_subset, 1575}, {own_set, 459}}},
    {'I', "SUB14_I", 14, {{routine, 1039}, {formula, 1039}, {statement, 5528}, {mrv, 13339}, {subp_set, 457},
      {own_subset, 1582}, {own_set, 460}}},
    {'I', "SUB13_I", 13, {{routine, 1040}, {formula, 1040}, {statement, 5537}, {mrv, 13340}, {subp_set, 457},
      {own_subset, 1589}, {own_set, 461}}},
    {'I', "SUB12_I", 12, {{routine, 1041}, {formula, 1041}, {statement, 5546}, {mrv, 13341}, {subp_set, 457},
      {own_subset, 1596}, {own_set, 462}}},
    {'I', "SUB11_I", 11, {{routine, 1042}, {formula, 1042}, {statement, 5555}, {mrv, 13342}, {subp_set, 457},
      {own_subset, 1603}, {own_set, 463}}},
    {'I', "SUB10_I", 10, {{routine, 1043}, {formula, 1043}, {statement, 5564}, {mrv, 13343}, {subp_set, 457},
      {own_subset, 1610}, {own_set, 464}}},
    {'I', "SUB9_I", 9, {{routine, 1044}, {formula, 1044}, {statement, 5573}, {mrv, 13344}, {subp_set, 457},
      {own_subset, 1617}, {own_set, 465}}},
    {'I', "SUB8_I", 8, {{routine, 1045}, {formula, 1045}, {statement, 5582}, {mrv, 13345}, {subp_set, 457},
      {own_subset, 1624}, {own_set, 466}}},
    {'I', "SUB7_I", 7, {{routine, 1046}, {formula, 1046}, {statement, 5591}, {mrv, 13346}, {subp_set, 457},
      {own_subset, 1631}, {own_set, 467}}},
    {'I', "SUB6_I", 6, {{routine, 1047}, {formula, 1047}, {statement, 5600}, {mrv, 13347}, {subp_set, 457},
      {own_subset, 1638}, {own_set, 468}}},
    {'I', "SUB5_I", 5, {{routine, 1048}, {formula, 1048}, {statement, 5609}, {mrv, 13348}, {subp_set, 457},
      {own_subset, 1645}, {own_set, 469}}},
    {'I', "SUB4_I", 4, {{routine, 1049}, {formula, 1049}, {statement, 5618}, {mrv, 13349}, {subp_set, 457},
      {own_subset, 1652}, {own_set, 470}}},
    {'I', "SUB3_I", 3, {{routine, 1050}, {formula, 1050}, {statement, 5627}, {mrv, 13350}, {subp_set, 457},
      {own_subset, 1659}, {own_set, 471}}},
    {'I', "SUB2_I", 2, {{routine, 1051}, {formula, 1051}, {statement, 5636}, {mrv, 13351}, {subp_set, 457},
      {own_subset, 1666}, {own_set, 472}}},
    {'I', "SUB1_I", 1, {{routine, 1052}, {formula, 1052}, {statement, 5645}, {mrv, 13352}, {subp_set, 457},
      {own_subset, 1673}, {own_set, 473}}},
    {'J', "SUB15_J", 15, {{routine, 1121}, {formula, 1121}, {statement, 5921}, {mrv, 14004}, {subp_set, 491},
      {own_subset, 1725}, {own_set, 493}}},
    {'J', "SUB14_J", 14, {{routine, 1122}, {formula, 1122}, {statement, 5930}, {mrv, 14005}, {subp_set, 491},
      {own_subset, 1732}, {own_set, 494}}},
    {'J', "SUB13_J", 13, {{routine, 1123}, {formula, 1123}, {statement, 5939}, {mrv, 14006}, {subp_set, 491},
      {own_subset, 1739}, {own_set, 495}}},
    {'J', "SUB12_J", 12, {{routine, 1124}, {formula, 1124}, {statement, 5948}, {mrv, 14007}, {subp_set, 491},
      {own_subset, 1746}, {own_set, 496}}},
    {'J', "SUB11_J", 11, {{routine, 1125}, {formula, 1125}, {statement, 5957}, {mrv, 14008}, {subp_set, 491},
      {own_subset, 1753}, {own_set, 497}}},
    {'J', "SUB10_J", 10, {{routine, 1126}, {formula, 1126}, {statement, 5966}, {mrv, 14009}, {subp_set, 491},
      {own_subset, 1760}, {own_set, 498}}},
    {'J', "SUB9_J", 9, {{routine, 1127}, {formula, 1127}, {statement, 5975}, {mrv, 14010}, {subp_set, 491},
      {own_subset, 1767}, {own_set, 499}}},
    {'J', "SUB8_J", 8, {{routine, 1128}, {formula, 1128}, {statement, 5984}, {mrv, 14011}, {subp_set, 491},
      {own_subset, 1774}, {own_set, 500}}},
    {'J', "SUB7_J", 7, {{routine, 1129}, {formula, 1129}, {statement, 5993}, {mrv, 14012}, {subp_set, 491},
      {own_subset, 1781}, {own_set, 501}}},
    {'J', "SUB6_J", 6, {{routine, 1130}, {formula, 1130}, {statement, 6002}, {mrv, 14013}, {subp_set, 491},
      {own_subset, 1788}, {own_set, 502}}},
    {'J', "SUB5_J", 5, {{routine, 1131}, {formula, 1131}, {statement, 6011}, {mrv, 14014}, {subp_set, 491},
      {own_subset, 1795}, {own_set, 503}}},
    {'J', "SUB4_J", 4, {{routine, 1132}, {formula, 1132}, {statement, 6020}, {mrv, 14015}, {subp_set, 491},
      {own_subset, 1802}, {own_set, 504}}},
    {'J', "SUB3_J", 3, {{routine, 1133}, {formula, 1133}, {statement, 6029}, {mrv, 14016}, {subp_set, 491},
      {own_subset, 1809}, {own_set, 505}}},
    {'J', "SUB2_J", 2, {{routine, 1134}, {formula, 1134}, {statement, 6038}, {mrv, 14017}, {subp_set, 491},
      {own_subset, 1816}, {own_set, 506}}},
    {'J', "SUB1_J", 1, {{routine, 1135}, {formula, 1135}, {statement, 6047}, {mrv, 14018}, {subp_set, 491},
      {own_subset, 1823}, {own_set, 507}}},
}};
TEST(nest_numbering_d_l, BlocksIAndJSubproductElementSets) { check(blocksIAndJSubproductElementSets); }

const Table blocksHToJNestInputSets{"blocks H to J nest input sets", {
    {'H', "INP2_H", 2, {{routine, 1022}, {formula, 1022}, {statement, 5395}, {set_statement, 5394}, {mrv, 13114},
      {own_subset, 1556}, {own_set, 453}, {sect_set, 171}, {sect_subset, 349}, {sub_set, 438}, {sub_in_nests, 1518}}},
    {'H', "INP1_H", 1, {{routine, 1026}, {formula, 1026}, {statement, 5406}, {set_statement, 5405}, {mrv, 13146},
      {own_subset, 1558}, {own_set, 454}, {sect_set, 171}, {sect_subset, 349}, {sub_set, 439}, {sub_in_nests, 1525}}},
    {'H', "INPTOP_H", 0, {{routine, 1030}, {formula, 1030}, {statement, 5417}, {set_statement, 5416}, {mrv, 13178},
      {own_subset, 1560}, {own_set, 455}, {sect_set, 171}, {sect_subset, 349}}},
    {'I', "INP15_I", 15, {{routine, 1053}, {formula, 1053}, {statement, 5654}, {set_statement, 5653}, {mrv, 13364},
      {own_subset, 1680}, {own_set, 474}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 459}, {sub_in_nests, 1577}}},
    {'I', "INP14_I", 14, {{routine, 1057}, {formula, 1057}, {statement, 5665}, {set_statement, 5664}, {mrv, 13396},
      {own_subset, 1682}, {own_set, 475}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 460}, {sub_in_nests, 1584}}},
    {'I', "INP13_I", 13, {{routine, 1061}, {formula, 1061}, {statement, 5676}, {set_statement, 5675}, {mrv, 13428},
      {own_subset, 1684}, {own_set, 476}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 461}, {sub_in_nests, 1591}}},
    {'I', "INP12_I", 12, {{routine, 1065}, {formula, 1065}, {statement, 5687}, {set_statement, 5686}, {mrv, 13460},
      {own_subset, 1686}, {own_set, 477}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 462}, {sub_in_nests, 1598}}},
    {'I', "INP11_I", 11, {{routine, 1069}, {formula, 1069}, {statement, 5698}, {set_statement, 5697}, {mrv, 13492},
      {own_subset, 1688}, {own_set, 478}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 463}, {sub_in_nests, 1605}}},
    {'I', "INP10_I", 10, {{routine, 1073}, {formula, 1073}, {statement, 5709}, {set_statement, 5708}, {mrv, 13524},
      {own_subset, 1690}, {own_set, 479}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 464}, {sub_in_nests, 1612}}},
    {'I', "INP9_I", 9, {{routine, 1077}, {formula, 1077}, {statement, 5720}, {set_statement, 5719}, {mrv, 13556},
      {own_subset, 1692}, {own_set, 480}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 465}, {sub_in_nests, 1619}}},
    {'I', "INP8_I", 8, {{routine, 1081}, {formula, 1081}, {statement, 5731}, {set_statement, 5730}, {mrv, 13588},
      {own_subset, 1694}, {own_set, 481}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 466}, {sub_in_nests, 1626}}},
    {'I', "INP7_I", 7, {{routine, 1085}, {formula, 1085}, {statement, 5742}, {set_statement, 5741}, {mrv, 13620},
      {own_subset, 1696}, {own_set, 482}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 467}, {sub_in_nests, 1633}}},
    {'I', "INP6_I", 6, {{routine, 1089}, {formula, 1089}, {statement, 5753}, {set_statement, 5752}, {mrv, 13652},
      {own_subset, 1698}, {own_set, 483}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 468}, {sub_in_nests, 1640}}},
    {'I', "INP5_I", 5, {{routine, 1093}, {formula, 1093}, {statement, 5764}, {set_statement, 5763}, {mrv, 13684},
      {own_subset, 1700}, {own_set, 484}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 469}, {sub_in_nests, 1647}}},
    {'I', "INP4_I", 4, {{routine, 1097}, {formula, 1097}, {statement, 5775}, {set_statement, 5774}, {mrv, 13716},
      {own_subset, 1702}, {own_set, 485}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 470}, {sub_in_nests, 1654}}},
    {'I', "INP3_I", 3, {{routine, 1101}, {formula, 1101}, {statement, 5786}, {set_statement, 5785}, {mrv, 13748},
      {own_subset, 1704}, {own_set, 486}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 471}, {sub_in_nests, 1661}}},
    {'I', "INP2_I", 2, {{routine, 1105}, {formula, 1105}, {statement, 5797}, {set_statement, 5796}, {mrv, 13780},
      {own_subset, 1706}, {own_set, 487}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 472}, {sub_in_nests, 1668}}},
    {'I', "INP1_I", 1, {{routine, 1109}, {formula, 1109}, {statement, 5808}, {set_statement, 5807}, {mrv, 13812},
      {own_subset, 1708}, {own_set, 488}, {sect_set, 172}, {sect_subset, 350}, {sub_set, 473}, {sub_in_nests, 1675}}},
    {'I', "INPTOP_I", 0, {{routine, 1113}, {formula, 1113}, {statement, 5819}, {set_statement, 5818}, {mrv, 13844},
      {own_subset, 1710}, {own_set, 489}, {sect_set, 172}, {sect_subset, 350}}},
    {'J', "INP15_J", 15, {{routine, 1136}, {formula, 1136}, {statement, 6056}, {set_statement, 6055}, {mrv, 14030},
      {own_subset, 1830}, {own_set, 508}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 493}, {sub_in_nests, 1727}}},
    {'J', "INP14_J", 14, {{routine, 1140}, {formula, 1140}, {statement, 6067}, {set_statement, 6066}, {mrv, 14062},
      {own_subset, 1832}, {own_set, 509}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 494}, {sub_in_nests, 1734}}},
    {'J', "INP13_J", 13, {{routine, 1144}, {formula, 1144}, {statement, 6078}, {set_statement, 6077}, {mrv, 14094},
      {own_subset, 1834}, {own_set, 510}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 495}, {sub_in_nests, 1741}}},
    {'J', "INP12_J", 12, {{routine, 1148}, {formula, 1148}, {statement, 6089}, {set_statement, 6088}, {mrv, 14126},
      {own_subset, 1836}, {own_set, 511}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 496}, {sub_in_nests, 1748}}},
    {'J', "INP11_J", 11, {{routine, 1152}, {formula, 1152}, {statement, 6100}, {set_statement, 6099}, {mrv, 14158},
      {own_subset, 1838}, {own_set, 512}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 497}, {sub_in_nests, 1755}}},
    {'J', "INP10_J", 10, {{routine, 1156}, {formula, 1156}, {statement, 6111}, {set_statement, 6110}, {mrv, 14190},
      {own_subset, 1840}, {own_set, 513}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 498}, {sub_in_nests, 1762}}},
    {'J', "INP9_J", 9, {{routine, 1160}, {formula, 1160}, {statement, 6122}, {set_statement, 6121}, {mrv, 14222},
      {own_subset, 1842}, {own_set, 514}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 499}, {sub_in_nests, 1769}}},
    {'J', "INP8_J", 8, {{routine, 1164}, {formula, 1164}, {statement, 6133}, {set_statement, 6132}, {mrv, 14254},
      {own_subset, 1844}, {own_set, 515}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 500}, {sub_in_nests, 1776}}},
    {'J', "INP7_J", 7, {{routine, 1168}, {formula, 1168}, {statement, 6144}, {set_statement, 6143}, {mrv, 14286},
      {own_subset, 1846}, {own_set, 516}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 501}, {sub_in_nests, 1783}}},
    {'J', "INP6_J", 6, {{routine, 1172}, {formula, 1172}, {statement, 6155}, {set_statement, 6154}, {mrv, 14318},
      {own_subset, 1848}, {own_set, 517}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 502}, {sub_in_nests, 1790}}},
    {'J', "INP5_J", 5, {{routine, 1176}, {formula, 1176}, {statement, 6166}, {set_statement, 6165}, {mrv, 14350},
      {own_subset, 1850}, {own_set, 518}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 503}, {sub_in_nests, 1797}}},
    {'J', "INP4_J", 4, {{routine, 1180}, {formula, 1180}, {statement, 6177}, {set_statement, 6176}, {mrv, 14382},
      {own_subset, 1852}, {own_set, 519}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 504}, {sub_in_nests, 1804}}},
    {'J', "INP3_J", 3, {{routine, 1184}, {formula, 1184}, {statement, 6188}, {set_statement, 6187}, {mrv, 14414},
      {own_subset, 1854}, {own_set, 520}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 505}, {sub_in_nests, 1811}}},
    {'J', "INP2_J", 2, {{routine, 1188}, {formula, 1188}, {statement, 6199}, {set_statement, 6198}, {mrv, 14446},
      {own_subset, 1856}, {own_set, 521}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 506}, {sub_in_nests, 1818}}},
    {'J', "INP1_J", 1, {{routine, 1192}, {formula, 1192}, {statement, 6210}, {set_statement, 6209}, {mrv, 14478},
      {own_subset, 1858}, {own_set, 522}, {sect_set, 173}, {sect_subset, 351}, {sub_set, 507}, {sub_in_nests, 1825}}},
    {'J', "INPTOP_J", 0, {{routine, 1196}, {formula, 1196}, {statement, 6221}, {set_statement, 6220}, {mrv, 14510},
      {own_subset, 1860}, {own_set, 523}, {sect_set, 173}, {sect_subset, 351}}},
}};
TEST(nest_numbering_d_l, BlocksHToJNestInputSets) { check(blocksHToJNestInputSets); }

// Values and partial formulas alternate, so each sub-nest appears as a pair. The coef of the first
// row of a pair is the value_read of the second: VFPSB3_H makes 579 and the VFP row for nest 3
// reads 579. The first row links to the input set of the nest, the second to its nest-number set.
// The top nests close each block with a single row, as VFP_TOP has no VFP row after it.
const Table blocksHToJNestInputValues{"blocks H to J nest input values", {
    {'H', "VFPSB3_H", 3, {{routine, 1019}, {formula, 1019}, {statement, 5388}, {mrv, 13089}, {coef, 579},
      {sectors_set, 422}, {sectors_subset, 1412}, {inp_set, 452}, {inp_subset, 1554}}},
    {'H', "VFP", 3, {{routine, 1020}, {formula, 1020}, {statement, 5389}, {mrv, 13091}, {value_read, 579},
      {sectors_set, 422}, {sectors_subset, 1412}, {sub_set, 437}, {sub_in_inputs, 1515}}},
    {'H', "VFPSB2_H", 2, {{routine, 1023}, {formula, 1023}, {statement, 5399}, {mrv, 13121}, {coef, 581},
      {sectors_set, 422}, {sectors_subset, 1412}, {inp_set, 453}, {inp_subset, 1556}}},
    {'H', "VFP", 2, {{routine, 1024}, {formula, 1024}, {statement, 5400}, {mrv, 13123}, {value_read, 581},
      {sectors_set, 422}, {sectors_subset, 1412}, {sub_set, 438}, {sub_in_inputs, 1522}}},
    {'H', "VFPSB1_H", 1, {{routine, 1027}, {formula, 1027}, {statement, 5410}, {mrv, 13153}, {coef, 583},
      {sectors_set, 422}, {sectors_subset, 1412}, {inp_set, 454}, {inp_subset, 1558}}},
    {'H', "VFP", 1, {{routine, 1028}, {formula, 1028}, {statement, 5411}, {mrv, 13155}, {value_read, 583},
      {sectors_set, 422}, {sectors_subset, 1412}, {sub_set, 439}, {sub_in_inputs, 1529}}},
    {'H', "VFP_TOP_H", 0, {{routine, 1031}, {formula, 1031}, {statement, 5421}, {mrv, 13188}, {coef, 585},
      {sectors_set, 422}, {sectors_subset, 1412}, {inp_set, 455}, {inp_subset, 1560}}},
    {'I', "VFPSB15_I", 15, {{routine, 1054}, {formula, 1054}, {statement, 5658}, {mrv, 13371}, {coef, 589},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 474}, {inp_subset, 1680}}},
    {'I', "VFP", 15, {{routine, 1055}, {formula, 1055}, {statement, 5659}, {mrv, 13373}, {value_read, 589},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 459}, {sub_in_inputs, 1581}}},
    {'I', "VFPSB14_I", 14, {{routine, 1058}, {formula, 1058}, {statement, 5669}, {mrv, 13403}, {coef, 591},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 475}, {inp_subset, 1682}}},
    {'I', "VFP", 14, {{routine, 1059}, {formula, 1059}, {statement, 5670}, {mrv, 13405}, {value_read, 591},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 460}, {sub_in_inputs, 1588}}},
    {'I', "VFPSB13_I", 13, {{routine, 1062}, {formula, 1062}, {statement, 5680}, {mrv, 13435}, {coef, 593},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 476}, {inp_subset, 1684}}},
    {'I', "VFP", 13, {{routine, 1063}, {formula, 1063}, {statement, 5681}, {mrv, 13437}, {value_read, 593},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 461}, {sub_in_inputs, 1595}}},
    {'I', "VFPSB12_I", 12, {{routine, 1066}, {formula, 1066}, {statement, 5691}, {mrv, 13467}, {coef, 595},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 477}, {inp_subset, 1686}}},
    {'I', "VFP", 12, {{routine, 1067}, {formula, 1067}, {statement, 5692}, {mrv, 13469}, {value_read, 595},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 462}, {sub_in_inputs, 1602}}},
    {'I', "VFPSB11_I", 11, {{routine, 1070}, {formula, 1070}, {statement, 5702}, {mrv, 13499}, {coef, 597},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 478}, {inp_subset, 1688}}},
    {'I', "VFP", 11, {{routine, 1071}, {formula, 1071}, {statement, 5703}, {mrv, 13501}, {value_read, 597},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 463}, {sub_in_inputs, 1609}}},
    {'I', "VFPSB10_I", 10, {{routine, 1074}, {formula, 1074}, {statement, 5713}, {mrv, 13531}, {coef, 599},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 479}, {inp_subset, 1690}}},
    {'I', "VFP", 10, {{routine, 1075}, {formula, 1075}, {statement, 5714}, {mrv, 13533}, {value_read, 599},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 464}, {sub_in_inputs, 1616}}},
    {'I', "VFPSB9_I", 9, {{routine, 1078}, {formula, 1078}, {statement, 5724}, {mrv, 13563}, {coef, 601},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 480}, {inp_subset, 1692}}},
    {'I', "VFP", 9, {{routine, 1079}, {formula, 1079}, {statement, 5725}, {mrv, 13565}, {value_read, 601},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 465}, {sub_in_inputs, 1623}}},
    {'I', "VFPSB8_I", 8, {{routine, 1082}, {formula, 1082}, {statement, 5735}, {mrv, 13595}, {coef, 603},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 481}, {inp_subset, 1694}}},
    {'I', "VFP", 8, {{routine, 1083}, {formula, 1083}, {statement, 5736}, {mrv, 13597}, {value_read, 603},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 466}, {sub_in_inputs, 1630}}},
    {'I', "VFPSB7_I", 7, {{routine, 1086}, {formula, 1086}, {statement, 5746}, {mrv, 13627}, {coef, 605},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 482}, {inp_subset, 1696}}},
    {'I', "VFP", 7, {{routine, 1087}, {formula, 1087}, {statement, 5747}, {mrv, 13629}, {value_read, 605},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 467}, {sub_in_inputs, 1637}}},
    {'I', "VFPSB6_I", 6, {{routine, 1090}, {formula, 1090}, {statement, 5757}, {mrv, 13659}, {coef, 607},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 483}, {inp_subset, 1698}}},
    {'I', "VFP", 6, {{routine, 1091}, {formula, 1091}, {statement, 5758}, {mrv, 13661}, {value_read, 607},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 468}, {sub_in_inputs, 1644}}},
    {'I', "VFPSB5_I", 5, {{routine, 1094}, {formula, 1094}, {statement, 5768}, {mrv, 13691}, {coef, 609},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 484}, {inp_subset, 1700}}},
    {'I', "VFP", 5, {{routine, 1095}, {formula, 1095}, {statement, 5769}, {mrv, 13693}, {value_read, 609},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 469}, {sub_in_inputs, 1651}}},
    {'I', "VFPSB4_I", 4, {{routine, 1098}, {formula, 1098}, {statement, 5779}, {mrv, 13723}, {coef, 611},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 485}, {inp_subset, 1702}}},
    {'I', "VFP", 4, {{routine, 1099}, {formula, 1099}, {statement, 5780}, {mrv, 13725}, {value_read, 611},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 470}, {sub_in_inputs, 1658}}},
    {'I', "VFPSB3_I", 3, {{routine, 1102}, {formula, 1102}, {statement, 5790}, {mrv, 13755}, {coef, 613},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 486}, {inp_subset, 1704}}},
    {'I', "VFP", 3, {{routine, 1103}, {formula, 1103}, {statement, 5791}, {mrv, 13757}, {value_read, 613},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 471}, {sub_in_inputs, 1665}}},
    {'I', "VFPSB2_I", 2, {{routine, 1106}, {formula, 1106}, {statement, 5801}, {mrv, 13787}, {coef, 615},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 487}, {inp_subset, 1706}}},
    {'I', "VFP", 2, {{routine, 1107}, {formula, 1107}, {statement, 5802}, {mrv, 13789}, {value_read, 615},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 472}, {sub_in_inputs, 1672}}},
    {'I', "VFPSB1_I", 1, {{routine, 1110}, {formula, 1110}, {statement, 5812}, {mrv, 13819}, {coef, 617},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 488}, {inp_subset, 1708}}},
    {'I', "VFP", 1, {{routine, 1111}, {formula, 1111}, {statement, 5813}, {mrv, 13821}, {value_read, 617},
      {sectors_set, 456}, {sectors_subset, 1562}, {sub_set, 473}, {sub_in_inputs, 1679}}},
    {'I', "VFP_TOP_I", 0, {{routine, 1114}, {formula, 1114}, {statement, 5823}, {mrv, 13854}, {coef, 619},
      {sectors_set, 456}, {sectors_subset, 1562}, {inp_set, 489}, {inp_subset, 1710}}},
    {'J', "VFPSB15_J", 15, {{routine, 1137}, {formula, 1137}, {statement, 6060}, {mrv, 14037}, {coef, 623},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 508}, {inp_subset, 1830}}},
    {'J', "VFP", 15, {{routine, 1138}, {formula, 1138}, {statement, 6061}, {mrv, 14039}, {value_read, 623},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 493}, {sub_in_inputs, 1731}}},
    {'J', "VFPSB14_J", 14, {{routine, 1141}, {formula, 1141}, {statement, 6071}, {mrv, 14069}, {coef, 625},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 509}, {inp_subset, 1832}}},
    {'J', "VFP", 14, {{routine, 1142}, {formula, 1142}, {statement, 6072}, {mrv, 14071}, {value_read, 625},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 494}, {sub_in_inputs, 1738}}},
    {'J', "VFPSB13_J", 13, {{routine, 1145}, {formula, 1145}, {statement, 6082}, {mrv, 14101}, {coef, 627},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 510}, {inp_subset, 1834}}},
    {'J', "VFP", 13, {{routine, 1146}, {formula, 1146}, {statement, 6083}, {mrv, 14103}, {value_read, 627},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 495}, {sub_in_inputs, 1745}}},
    {'J', "VFPSB12_J", 12, {{routine, 1149}, {formula, 1149}, {statement, 6093}, {mrv, 14133}, {coef, 629},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 511}, {inp_subset, 1836}}},
    {'J', "VFP", 12, {{routine, 1150}, {formula, 1150}, {statement, 6094}, {mrv, 14135}, {value_read, 629},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 496}, {sub_in_inputs, 1752}}},
    {'J', "VFPSB11_J", 11, {{routine, 1153}, {formula, 1153}, {statement, 6104}, {mrv, 14165}, {coef, 631},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 512}, {inp_subset, 1838}}},
    {'J', "VFP", 11, {{routine, 1154}, {formula, 1154}, {statement, 6105}, {mrv, 14167}, {value_read, 631},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 497}, {sub_in_inputs, 1759}}},
    {'J', "VFPSB10_J", 10, {{routine, 1157}, {formula, 1157}, {statement, 6115}, {mrv, 14197}, {coef, 633},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 513}, {inp_subset, 1840}}},
    {'J', "VFP", 10, {{routine, 1158}, {formula, 1158}, {statement, 6116}, {mrv, 14199}, {value_read, 633},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 498}, {sub_in_inputs, 1766}}},
    {'J', "VFPSB9_J", 9, {{routine, 1161}, {formula, 1161}, {statement, 6126}, {mrv, 14229}, {coef, 635},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 514}, {inp_subset, 1842}}},
    {'J', "VFP", 9, {{routine, 1162}, {formula, 1162}, {statement, 6127}, {mrv, 14231}, {value_read, 635},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 499}, {sub_in_inputs, 1773}}},
    {'J', "VFPSB8_J", 8, {{routine, 1165}, {formula, 1165}, {statement, 6137}, {mrv, 14261}, {coef, 637},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 515}, {inp_subset, 1844}}},
    {'J', "VFP", 8, {{routine, 1166}, {formula, 1166}, {statement, 6138}, {mrv, 14263}, {value_read, 637},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 500}, {sub_in_inputs, 1780}}},
    {'J', "VFPSB7_J", 7, {{routine, 1169}, {formula, 1169}, {statement, 6148}, {mrv, 14293}, {coef, 639},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 516}, {inp_subset, 1846}}},
    {'J', "VFP", 7, {{routine, 1170}, {formula, 1170}, {statement, 6149}, {mrv, 14295}, {value_read, 639},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 501}, {sub_in_inputs, 1787}}},
    {'J', "VFPSB6_J", 6, {{routine, 1173}, {formula, 1173}, {statement, 6159}, {mrv, 14325}, {coef, 641},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 517}, {inp_subset, 1848}}},
    {'J', "VFP", 6, {{routine, 1174}, {formula, 1174}, {statement, 6160}, {mrv, 14327}, {value_read, 641},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 502}, {sub_in_inputs, 1794}}},
    {'J', "VFPSB5_J", 5, {{routine, 1177}, {formula, 1177}, {statement, 6170}, {mrv, 14357}, {coef, 643},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 518}, {inp_subset, 1850}}},
    {'J', "VFP", 5, {{routine, 1178}, {formula, 1178}, {statement, 6171}, {mrv, 14359}, {value_read, 643},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 503}, {sub_in_inputs, 1801}}},
    {'J', "VFPSB4_J", 4, {{routine, 1181}, {formula, 1181}, {statement, 6181}, {mrv, 14389}, {coef, 645},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 519}, {inp_subset, 1852}}},
    {'J', "VFP", 4, {{routine, 1182}, {formula, 1182}, {statement, 6182}, {mrv, 14391}, {value_read, 645},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 504}, {sub_in_inputs, 1808}}},
    {'J', "VFPSB3_J", 3, {{routine, 1185}, {formula, 1185}, {statement, 6192}, {mrv, 14421}, {coef, 647},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 520}, {inp_subset, 1854}}},
    {'J', "VFP", 3, {{routine, 1186}, {formula, 1186}, {statement, 6193}, {mrv, 14423}, {value_read, 647},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 505}, {sub_in_inputs, 1815}}},
    {'J', "VFPSB2_J", 2, {{routine, 1189}, {formula, 1189}, {statement, 6203}, {mrv, 14453}, {coef, 649},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 521}, {inp_subset, 1856}}},
    {'J', "VFP", 2, {{routine, 1190}, {formula, 1190}, {statement, 6204}, {mrv, 14455}, {value_read, 649},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 506}, {sub_in_inputs, 1822}}},
    {'J', "VFPSB1_J", 1, {{routine, 1193}, {formula, 1193}, {statement, 6214}, {mrv, 14485}, {coef, 651},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 522}, {inp_subset, 1858}}},
    {'J', "VFP", 1, {{routine, 1194}, {formula, 1194}, {statement, 6215}, {mrv, 14487}, {value_read, 651},
      {sectors_set, 490}, {sectors_subset, 1712}, {sub_set, 507}, {sub_in_inputs, 1829}}},
    {'J', "VFP_TOP_J", 0, {{routine, 1197}, {formula, 1197}, {statement, 6225}, {mrv, 14520}, {coef, 653},
      {sectors_set, 490}, {sectors_subset, 1712}, {inp_set, 523}, {inp_subset, 1860}}},
}};
TEST(nest_numbering_d_l, BlocksHToJNestInputValues) { check(blocksHToJNestInputValues); }

const Table blocksHToJNestCostShares{"blocks H to J nest cost shares", {
    {'H', "CSINP3_H", 3, {{routine, 1021}, {formula, 1021}, {statement, 5392}, {mrv, 13098}, {coef, 580},
      {inp_set, 452}, {inp_subset, 1554}, {sub_set, 437}, {sub_in_inputs, 1515}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP2_H", 2, {{routine, 1025}, {formula, 1025}, {statement, 5403}, {mrv, 13130}, {coef, 582},
      {inp_set, 453}, {inp_subset, 1556}, {sub_set, 438}, {sub_in_inputs, 1522}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'H', "CSINP1_H", 1, {{routine, 1029}, {formula, 1029}, {statement, 5414}, {mrv, 13162}, {coef, 584},
      {inp_set, 454}, {inp_subset, 1558}, {sub_set, 439}, {sub_in_inputs, 1529}, {sectors_set, 422},
      {sectors_subset, 1412}}},
    {'I', "CSINP15_I", 15, {{routine, 1056}, {formula, 1056}, {statement, 5662}, {mrv, 13380}, {coef, 590},
      {inp_set, 474}, {inp_subset, 1680}, {sub_set, 459}, {sub_in_inputs, 1581}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP14_I", 14, {{routine, 1060}, {formula, 1060}, {statement, 5673}, {mrv, 13412}, {coef, 592},
      {inp_set, 475}, {inp_subset, 1682}, {sub_set, 460}, {sub_in_inputs, 1588}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP13_I", 13, {{routine, 1064}, {formula, 1064}, {statement, 5684}, {mrv, 13444}, {coef, 594},
      {inp_set, 476}, {inp_subset, 1684}, {sub_set, 461}, {sub_in_inputs, 1595}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP12_I", 12, {{routine, 1068}, {formula, 1068}, {statement, 5695}, {mrv, 13476}, {coef, 596},
      {inp_set, 477}, {inp_subset, 1686}, {sub_set, 462}, {sub_in_inputs, 1602}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP11_I", 11, {{routine, 1072}, {formula, 1072}, {statement, 5706}, {mrv, 13508}, {coef, 598},
      {inp_set, 478}, {inp_subset, 1688}, {sub_set, 463}, {sub_in_inputs, 1609}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP10_I", 10, {{routine, 1076}, {formula, 1076}, {statement, 5717}, {mrv, 13540}, {coef, 600},
      {inp_set, 479}, {inp_subset, 1690}, {sub_set, 464}, {sub_in_inputs, 1616}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP9_I", 9, {{routine, 1080}, {formula, 1080}, {statement, 5728}, {mrv, 13572}, {coef, 602},
      {inp_set, 480}, {inp_subset, 1692}, {sub_set, 465}, {sub_in_inputs, 1623}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP8_I", 8, {{routine, 1084}, {formula, 1084}, {statement, 5739}, {mrv, 13604}, {coef, 604},
      {inp_set, 481}, {inp_subset, 1694}, {sub_set, 466}, {sub_in_inputs, 1630}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP7_I", 7, {{routine, 1088}, {formula, 1088}, {statement, 5750}, {mrv, 13636}, {coef, 606},
      {inp_set, 482}, {inp_subset, 1696}, {sub_set, 467}, {sub_in_inputs, 1637}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP6_I", 6, {{routine, 1092}, {formula, 1092}, {statement, 5761}, {mrv, 13668}, {coef, 608},
      {inp_set, 483}, {inp_subset, 1698}, {sub_set, 468}, {sub_in_inputs, 1644}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP5_I", 5, {{routine, 1096}, {formula, 1096}, {statement, 5772}, {mrv, 13700}, {coef, 610},
      {inp_set, 484}, {inp_subset, 1700}, {sub_set, 469}, {sub_in_inputs, 1651}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP4_I", 4, {{routine, 1100}, {formula, 1100}, {statement, 5783}, {mrv, 13732}, {coef, 612},
      {inp_set, 485}, {inp_subset, 1702}, {sub_set, 470}, {sub_in_inputs, 1658}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP3_I", 3, {{routine, 1104}, {formula, 1104}, {statement, 5794}, {mrv, 13764}, {coef, 614},
      {inp_set, 486}, {inp_subset, 1704}, {sub_set, 471}, {sub_in_inputs, 1665}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP2_I", 2, {{routine, 1108}, {formula, 1108}, {statement, 5805}, {mrv, 13796}, {coef, 616},
      {inp_set, 487}, {inp_subset, 1706}, {sub_set, 472}, {sub_in_inputs, 1672}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'I', "CSINP1_I", 1, {{routine, 1112}, {formula, 1112}, {statement, 5816}, {mrv, 13828}, {coef, 618},
      {inp_set, 488}, {inp_subset, 1708}, {sub_set, 473}, {sub_in_inputs, 1679}, {sectors_set, 456},
      {sectors_subset, 1562}}},
    {'J', "CSINP15_J", 15, {{routine, 1139}, {formula, 1139}, {statement, 6064}, {mrv, 14046}, {coef, 624},
      {inp_set, 508}, {inp_subset, 1830}, {sub_set, 493}, {sub_in_inputs, 1731}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP14_J", 14, {{routine, 1143}, {formula, 1143}, {statement, 6075}, {mrv, 14078}, {coef, 626},
      {inp_set, 509}, {inp_subset, 1832}, {sub_set, 494}, {sub_in_inputs, 1738}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP13_J", 13, {{routine, 1147}, {formula, 1147}, {statement, 6086}, {mrv, 14110}, {coef, 628},
      {inp_set, 510}, {inp_subset, 1834}, {sub_set, 495}, {sub_in_inputs, 1745}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP12_J", 12, {{routine, 1151}, {formula, 1151}, {statement, 6097}, {mrv, 14142}, {coef, 630},
      {inp_set, 511}, {inp_subset, 1836}, {sub_set, 496}, {sub_in_inputs, 1752}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP11_J", 11, {{routine, 1155}, {formula, 1155}, {statement, 6108}, {mrv, 14174}, {coef, 632},
      {inp_set, 512}, {inp_subset, 1838}, {sub_set, 497}, {sub_in_inputs, 1759}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP10_J", 10, {{routine, 1159}, {formula, 1159}, {statement, 6119}, {mrv, 14206}, {coef, 634},
      {inp_set, 513}, {inp_subset, 1840}, {sub_set, 498}, {sub_in_inputs, 1766}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP9_J", 9, {{routine, 1163}, {formula, 1163}, {statement, 6130}, {mrv, 14238}, {coef, 636},
      {inp_set, 514}, {inp_subset, 1842}, {sub_set, 499}, {sub_in_inputs, 1773}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP8_J", 8, {{routine, 1167}, {formula, 1167}, {statement, 6141}, {mrv, 14270}, {coef, 638},
      {inp_set, 515}, {inp_subset, 1844}, {sub_set, 500}, {sub_in_inputs, 1780}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP7_J", 7, {{routine, 1171}, {formula, 1171}, {statement, 6152}, {mrv, 14302}, {coef, 640},
      {inp_set, 516}, {inp_subset, 1846}, {sub_set, 501}, {sub_in_inputs, 1787}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP6_J", 6, {{routine, 1175}, {formula, 1175}, {statement, 6163}, {mrv, 14334}, {coef, 642},
      {inp_set, 517}, {inp_subset, 1848}, {sub_set, 502}, {sub_in_inputs, 1794}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP5_J", 5, {{routine, 1179}, {formula, 1179}, {statement, 6174}, {mrv, 14366}, {coef, 644},
      {inp_set, 518}, {inp_subset, 1850}, {sub_set, 503}, {sub_in_inputs, 1801}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP4_J", 4, {{routine, 1183}, {formula, 1183}, {statement, 6185}, {mrv, 14398}, {coef, 646},
      {inp_set, 519}, {inp_subset, 1852}, {sub_set, 504}, {sub_in_inputs, 1808}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP3_J", 3, {{routine, 1187}, {formula, 1187}, {statement, 6196}, {mrv, 14430}, {coef, 648},
      {inp_set, 520}, {inp_subset, 1854}, {sub_set, 505}, {sub_in_inputs, 1815}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP2_J", 2, {{routine, 1191}, {formula, 1191}, {statement, 6207}, {mrv, 14462}, {coef, 650},
      {inp_set, 521}, {inp_subset, 1856}, {sub_set, 506}, {sub_in_inputs, 1822}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'J', "CSINP1_J", 1, {{routine, 1195}, {formula, 1195}, {statement, 6218}, {mrv, 14494}, {coef, 652},
      {inp_set, 522}, {inp_subset, 1858}, {sub_set, 507}, {sub_in_inputs, 1829}, {sectors_set, 490},
      {sectors_subset, 1712}}},
    {'H', "CSINPTOP_H", 0, {{routine, 1032}, {formula, 1032}, {statement, 5424}, {mrv, 13195}, {top_value, 585},
      {coef, 586}, {inp_set, 455}, {inp_subset, 1560}, {sectors_set, 422}, {sectors_subset, 1412}}},
    {'I', "CSINPTOP_I", 0, {{routine, 1115}, {formula, 1115}, {statement, 5826}, {mrv, 13861}, {top_value, 619},
      {coef, 620}, {inp_set, 489}, {inp_subset, 1710}, {sectors_set, 456}, {sectors_subset, 1562}}},
    {'J', "CSINPTOP_J", 0, {{routine, 1198}, {formula, 1198}, {statement, 6228}, {mrv, 14527}, {top_value, 653},
      {coef, 654}, {inp_set, 523}, {inp_subset, 1860}, {sectors_set, 490}, {sectors_subset, 1712}}},
}};
// With these shares the coefficients of J are used up at 654, and TEST3_K starts the next block at
// 655. In the same way formula 1198 for CSINPTOP_J is followed by 1199 for SECTORS_K. Both joins
// are worth checking after a change, because an extra or dropped member in one block moves
// everything behind it.
TEST(nest_numbering_d_l, BlocksHToJNestCostShares) { check(blocksHToJNestCostShares); }

// Closed forms of blocks E and F (nest-number sets and nest values), k = 1 .. 15.
const Forms closed_forms_e_f[] = {
    {"block E nest-number sets", 'E', &sub_nest_member, 1,
     {{formula, 721, -1}, {statement, 4046, -9}, {mrv, 10689, -1}, {subp_set, 321, 0}, {own_subset, 1080, -7},
      {own_set, 338, -1}}},
    {"block F nest-number sets", 'F', &sub_nest_member, 1,
     {{formula, 804, -1}, {statement, 4448, -9}, {mrv, 11355, -1}, {subp_set, 355, 0}, {own_subset, 1230, -7},
      {own_set, 372, -1}}},
    // The same in terms of the block index: 369 + 83b + 5 + (15 - k), 2280 + 402b + 23 + 9(15 - k),
    // 7991 + 666b + 19 + (15 - k), for b = 4 and 5.
    {"block E nest-number sets by block index", 'E', &sub_nest_member, 1,
     {{formula, 369 + 83 * 4 + 20, -1}, {statement, 2280 + 402 * 4 + 23 + 135, -9}, {mrv, 7991 + 666 * 4 + 34, -1}}},
    {"block F nest-number sets by block index", 'F', &sub_nest_member, 1,
     {{formula, 369 + 83 * 5 + 20, -1}, {statement, 2280 + 402 * 5 + 23 + 135, -9}, {mrv, 7991 + 666 * 5 + 34, -1}}},
    {"block E nest values", 'E', &value_member, 1,
     {{formula, 782, -4}, {statement, 4215, -11}, {mrv, 11187, -32}, {coef, 483, -2}, {inp_set, 353, -1},
      {inp_subset, 1110, -2}}},
    {"block F nest values", 'F', &value_member, 1,
     {{formula, 865, -4}, {statement, 4617, -11}, {mrv, 11853, -32}, {coef, 517, -2}, {inp_set, 387, -1},
      {inp_subset, 1260, -2}}},
};

// An entry gives a start and a step per field, and the number for nest k is start + step * k. For
// SUB15_E that is 721 - 15 = 706, 4046 - 135 = 3911, 10689 - 15 = 10674, 1080 - 105 = 975 and 338
// - 15 = 323. The entries by block index write out how the starts arise: 369 + 332 + 20 = 721,
// 2280 + 1608 + 158 = 4046 and 7991 + 2664 + 34 = 10689.
TEST(nest_numbering_d_l, ClosedFormsOfBlocksEAndF) {
  // The start of a form is its value at k = 0 and need not belong to a member. For the nest values
  // of E the starts 782, 4215, 483, 353 and 1110 are those of VFP_TOP_E, but 11187 is not its MRV
  // line, which is 11190. These entries therefore begin at nest 1; lowering that to 0 would fail
  // on the line.
  for (const Forms& f : closed_forms_e_f) check(f);
}

// Blocks K and L: the head's sets, maps and coefficients, and the closed forms of the nest members (the
// input sets and nest values from k = 0, the top nest).
const Table blocksKAndLHeads{"blocks K and L heads", {
    {'L', "SECTORS_L", -1, {{routine, 1282}, {formula, 1282}, {own_set, 558}, {own_subset, 2012}, {sect_set, 175},
      {sect_subset, 353}}},
    {'L', "TEST3_L", -1, {{routine, 1283}, {formula, 1283}, {coef, 689}, {sect_set, 175}, {sect_subset, 353}}},
    {'L', "SUBP_L", -1, {{routine, 1284}, {formula, 1284}, {own_set, 559}, {own_subset, 2013}, {test3_read, 689}}},
    {'K', "CNTNSUBP_K", -1, {{routine, 1202}, {formula, 1202}, {coef, 656}, {sect_set, 174}, {sect_subset, 352},
      {third_set, 526}, {third_subset, 1871}}},
    {'L', "CNTNSUBP_L", -1, {{routine, 1285}, {formula, 1285}, {coef, 690}, {sect_set, 175}, {sect_subset, 353},
      {third_set, 560}, {third_subset, 2021}}},
    {'K', "assertion", -1, {{routine, 1203}, {formula, 1203}, {cntnsubp_read, 656}}},
    {'L', "assertion", -1, {{routine, 1286}, {formula, 1286}, {cntnsubp_read, 690}}},
}};
// The rows state neither a statement nor an MRV line, so a slip in those would not show here;
// OffsetsFromTheSetFormulaOfSectors covers them for all members of K and L. The numbers follow the
// block steps: from CNTNSUBP_K to CNTNSUBP_L the formula rises from 1202 to 1285, the coef from
// 656 to 690, third_set from 526 to 560 and third_subset from 1871 to 2021.
TEST(nest_numbering_d_l, BlocksKAndLHeads) { check(blocksKAndLHeads); }

// The number before the field list is the first nest an entry covers. Input sets and value sums
// start at 0, since the top nest fits their steps: 1279 is INPTOP_K and 1280 VFP_TOP_K. Sub-nest
// sets, partial formulas and shares start at 1. For the shares, 1282 - 4 * 0 would be the formula
// of SECTORS_L, and for the partial formulas 1281 is that of CSINPTOP_K. The nest-set fields of
// the input sets have an entry of their own for the same reason.
const Forms closed_forms_k_l[] = {
    {"block K sub-product sets", 'K', &sub_nest_member, 1,
     {{formula, 1219, -1}, {subp_set, 525, 0}, {own_subset, 1980, -7}, {own_set, 542, -1}}},
    {"block L sub-product sets", 'L', &sub_nest_member, 1,
     {{formula, 1302, -1}, {subp_set, 559, 0}, {own_subset, 2130, -7}, {own_set, 576, -1}}},
    {"block K nest input sets", 'K', &inputs_member, 0,
     {{formula, 1279, -4}, {own_subset, 2010, -2}, {sect_set, 174, 0}, {sect_subset, 352, 0}, {own_set, 557, -1}}},
    {"block L nest input sets", 'L', &inputs_member, 0,
     {{formula, 1362, -4}, {own_subset, 2160, -2}, {sect_set, 175, 0}, {sect_subset, 353, 0}, {own_set, 591, -1}}},
    {"block K nest input sets, their nest sets", 'K', &inputs_member, 1, {{sub_set, 542, -1}, {sub_in_nests, 1982, -7}}},
    {"block L nest input sets, their nest sets", 'L', &inputs_member, 1, {{sub_set, 576, -1}, {sub_in_nests, 2132, -7}}},
    {"block K nest value sums", 'K', &value_member, 0,
     {{formula, 1280, -4}, {coef, 687, -2}, {inp_set, 557, -1}, {inp_subset, 2010, -2}, {sectors_set, 524, 0},
      {sectors_subset, 1862, 0}}},
    {"block L nest value sums", 'L', &value_member, 0,
     {{formula, 1363, -4}, {coef, 721, -2}, {inp_set, 591, -1}, {inp_subset, 2160, -2}, {sectors_set, 558, 0},
      {sectors_subset, 2012, 0}}},
    {"block K partial formulas of VFP", 'K', &vfp_member, 1,
     {{formula, 1281, -4}, {value_read, 687, -2}, {sub_set, 542, -1}, {sub_in_inputs, 1986, -7},
      {sectors_set, 524, 0}, {sectors_subset, 1862, 0}}},
    {"block L partial formulas of VFP", 'L', &vfp_member, 1,
     {{formula, 1364, -4}, {value_read, 721, -2}, {sub_set, 576, -1}, {sub_in_inputs, 2136, -7},
      {sectors_set, 558, 0}, {sectors_subset, 2012, 0}}},
    {"block K nest cost shares", 'K', &share_member, 1,
     {{formula, 1282, -4}, {coef, 688, -2}, {inp_set, 557, -1}, {inp_subset, 2010, -2}, {sectors_set, 524, 0},
      {sectors_subset, 1862, 0}, {sub_set, 542, -1}, {sub_in_inputs, 1986, -7}}},
    {"block L nest cost shares", 'L', &share_member, 1,
     {{formula, 1365, -4}, {coef, 722, -2}, {inp_set, 591, -1}, {inp_subset, 2160, -2}, {sectors_set, 558, 0},
      {sectors_subset, 2012, 0}, {sub_set, 576, -1}, {sub_in_inputs, 2136, -7}}},
};

// The entries come in pairs, K then L, and the starts of a pair differ by the block steps while
// the steps per nest are equal: 1302 - 1219 = 83 for formulas, 2130 - 1980 = 150 for subsets, 576
// - 542 = 34 for sets. A form edited for one block should be edited for the other too, or this
// relation no longer holds.
TEST(nest_numbering_d_l, ClosedFormsOfBlocksKAndL) {
  // As a trace through the cost shares of K, nest 10 has formula 1282 - 40 = 1242, coef 688 - 20 =
  // 668, inp_set 557 - 10 = 547, inp_subset 2010 - 20 = 1990, sub_set 542 - 10 = 532 and
  // sub_in_inputs 1986 - 70 = 1916. The top cost share is outside these forms and is checked by
  // the three expectations after the loop.
  for (const Forms& f : closed_forms_k_l) check(f);
  // The top cost share of block K sums over INPTOP_K, set 557, subset 2010 in set 35.
  EXPECT_EQ(nest::inp_set(10, 0), 557);
  // The subset keeps the step of 2 per nest down to k = 0. Nest 15 of K has 1980, and thirty
  // further on the top input set has 2010, which is also 510 + 150 * 10.
  EXPECT_EQ(nest::inp_subset(10, 0), 2010);
  // Written as 656 + 32 to show the count from CNTNSUBP_K: after its coefficient 656 come two for
  // each of the 15 sub-nests and two for the top nest, of which the share is the second. The
  // result 688 is the start of the closed form for the shares, so the coefficient follows that
  // form at k = 0 even though the formula number does not.
  EXPECT_EQ(nest::share_coef(10, 0), 656 + 32);
}

// The bases of blocks J, K and L (at the set formula of SECTORS_X; the statement base is that formula's
// statement, one after the block's set statement of SECTORS_X), converted to the template's origin.
struct Base {
  // Upper-case letter, turned into the block index by subtracting 'A', which gives 9 for J, 10 for
  // K and 11 for L. The index functions of nest count blocks from 0.
  char block;
  // The rows of bases fill these by position, so a change of order here silently mixes up the
  // numbers, all being int. The tests compare them, in this order, with the formula, the
  // statement, the MRV line and the subset of member 0, then with the sector set, the coefficient
  // of TEST3 and the set SUBP_X of the block.
  int f0, g0, n0, s0, t0, c0, subp;
};
// Going down a column adds the block step: 83, 402, 666, 150, and 34 for each of the last three.
// The last set number is one above the sector set, 491 after 490. K and L also serve as the origin
// in OffsetsFromTheSetFormulaOfSectors, so an error in one of those rows shows up there as a
// failure of many members at once.
const Base bases[] = {
    {'J', 1116, 5898, 13985, 1712, 490, 621, 491},
    {'K', 1199, 6300, 14651, 1862, 524, 655, 525},
    {'L', 1282, 6702, 15317, 2012, 558, 689, 559},
};

// The literals are compared with the functions of nest at offset 0, the first member of a block.
// Everything else in a block is a fixed distance from these seven numbers, which is what the next
// test builds on, so when both fail this one is the place to begin.
TEST(nest_numbering_d_l, BasesOfBlocksJToL) {
  for (const Base& base : bases) {
    // The trace adds the block letter to each failure raised in this pass of the loop. The
    // std::string around the literal matters: adding a char to a bare literal would move the
    // pointer by the char's code instead of appending the letter.
    SCOPED_TRACE(std::string("bases of block ") + base.block);
    // Blocks are indexed from A = 0, so the letters J, K and L become 9, 10 and 11.
    const int b = base.block - 'A';
    // For J the formula is 369 + 83 * 9 = 1116. Blocks have 83 members each, at offsets 0 to 82,
    // hence the factor.
    EXPECT_EQ(nest::formula_number(b, 0), base.f0);
    // Checks the two constants directly, without going through statement_number. The first
    // statement of a block is its set statement of SECTORS_X, and the formula follows it, hence
    // the + 1. For J the set statement is 5897 and the formula 5898; with a step of 402 per block
    // this puts the base at 5897 - 3618 = 2279.
    EXPECT_EQ(nest::kStatementBase + nest::kStatementStep * b + 1, base.g0);
    // The same number as in the line above, this time through the function that adds the member's
    // own statement offset, so member 0 must come out at one past the set statement.
    EXPECT_EQ(nest::statement_number(b, 0), base.g0);
    // Lines advance by 666 per block, so J starts at 7991 + 5994 = 13985 and K at 14651.
    EXPECT_EQ(nest::mrv_line(b, 0), base.n0);
    // The first subset number of a block belongs to the sector set: 362 + 150 * 9 = 1712 for J.
    // Subsets of later set formulas are measured from here, for example 148 more for the top input
    // set.
    EXPECT_EQ(nest::subset_number(b, 0), base.s0);
    // A block takes 34 set numbers, namely the sector set, SUBP, the third set, 15 sub-nest sets
    // and 16 input sets. The sector set is the first of them, 184 + 34 * 9 = 490 for J.
    EXPECT_EQ(nest::sectors_set(b), base.t0);
    // TEST3 holds the first coefficient number of a block, 315 + 306 = 621 for J, and CNTNSUBP the
    // one after it.
    EXPECT_EQ(nest::test3_coef(b), base.c0);
    // The set directly after the sector set. It is kept as a number of its own because the offsets
    // test needs it as the superset of the sub-nest sets.
    EXPECT_EQ(nest::subp_set(b), base.subp);
  }
}

// The template's offsets from the set formula of SECTORS_X: statement, MRV line, subset and superset
// (0 where the member has none; -1 for SUBP_X as the superset).
struct Offsets {
  // Position of the member in its block, 0 to 82. It indexes both nest::members and, with a block
  // index, nest::row, so it must stay in that range.
  int o;
  // Kind in the sense of the template, nest::Kind, which is a different enumeration from the
  // formula_frame::Kind that a row carries.
  nest::Kind kind;
  // True for the cost shares and false for all other members. With 15 sub-nests and the top nest
  // that makes 16 members per block.
  bool divides;
  // The first three are distances from member 0 of the same block, so one table serves every
  // block. The superset is an absolute set number, except that -1 asks for the block's own SUBP
  // set. Subset and superset are compared for set formulas only; the zeros given for other kinds
  // are fillers that no expectation reads.
  int statement, line, subset, superset;
};
// Lists the 83 members of a block once each: eight written out, which are the five of the head and
// the three of the top nest, and five for each of the 15 sub-nests, so 8 + 75 = 83. The order of
// the entries is not that of the offsets, and need not be, because each entry carries its own
// offset.
std::vector<Offsets> offsets_from_sectors() {
  using K = nest::Kind;
  std::vector<Offsets> v = {
      {0, K::set_formula, false, 0, 0, 0, 5},     {1, K::coef_formula, false, 3, 4, 0, 0},
      {2, K::set_formula, false, 5, 7, 1, 34},    {3, K::coef_formula, false, 20, 13, 0, 0},
      {4, K::assertion, false, 21, 15, 0, 0},     {80, K::set_formula, false, 323, 525, 148, 35},
      {81, K::coef_formula, false, 327, 535, 0, 0}, {82, K::coef_formula, true, 330, 542, 0, 0},
  };
  // Nest 1 fills offsets 19 and 76 to 79, nest 15 offsets 5 and 20 to 23. Over all nests the first
  // push covers 5 to 19 and the other four cover 20 to 79, so that nothing overlaps with the eight
  // entries above. The bound kNests must be 15 for the table to reach the 83 entries the test
  // expects.
  for (int k = 1; k <= nest::kNests; ++k) {
    v.push_back({20 - k, K::set_formula, false, 158 - 9 * k, 34 - k, 118 - 7 * k, -1});
    v.push_back({80 - 4 * k, K::set_formula, false, 323 - 11 * k, 525 - 32 * k, 148 - 2 * k, 35});
    v.push_back({81 - 4 * k, K::coef_formula, false, 327 - 11 * k, 532 - 32 * k, 0, 0});
    v.push_back({82 - 4 * k, K::coef_formula, false, 328 - 11 * k, 534 - 32 * k, 0, 0});
    v.push_back({83 - 4 * k, K::coef_formula, true, 331 - 11 * k, 541 - 32 * k, 0, 0});
  }
  // Returned by value, so a caller holds its own table and may read it for several blocks without
  // building it again.
  return v;
}

// Each of the 83 members is checked in K and in L against one shared table of distances. Agreement
// in both blocks shows that the template is the same from block to block and that only the
// starting numbers move.
TEST(nest_numbering_d_l, OffsetsFromTheSetFormulaOfSectors) {
  const auto table = offsets_from_sectors();
  // The loops below visit only the entries that exist, so a member left out of the table would go
  // unchecked without any failure. The count guards against that. It does not detect an offset
  // entered twice in place of another one. The unsigned literal matches the type of size().
  EXPECT_EQ(table.size(), 83u);
  for (const Base& base : bases) {
    // J has its base tested above and its members stated row by row in the tables for H to J. K
    // and L have statements and lines for few members in rows, so the offsets are what cover them.
    if (base.block == 'J') continue;
    // K gives 10 and L gives 11, the same conversion as for the bases.
    const int b = base.block - 'A';
    for (const Offsets& t : table) {
      // With 166 passes through the body, the trace has to name the member as well as the block
      // for a failure to be of use. The name comes from lhs_name, for block and offset together.
      SCOPED_TRACE(std::string("offsets of block ") + base.block + ", " + nest::lhs_name(b, t.o));
      // Indexed by offset alone, so it holds what all blocks have in common, such as the kind.
      const nest::Member& m = nest::members[t.o];
      // The row for one block and member, with the numbers already worked out. Kind is taken from
      // the template and the rest partly from the row, so both descriptions of a member are
      // compared with the table.
      const formula_frame::Row& r = nest::row(b, t.o);
      // Compares nest::Kind values. The kind of the row is a separate type and is checked by the
      // count over blocks K and L instead.
      EXPECT_EQ(m.kind, t.kind);
      // A wrong flag on a member that does not divide is caught here too, since the table states
      // false for those and not just true for the shares.
      EXPECT_EQ(r.divides, t.divides);
      // The literal base is subtracted, not statement_number(b, 0). A shift of the whole block
      // would cancel out in the second form, while here it fails. For the assertion of L, 6723 -
      // 6702 = 21.
      EXPECT_EQ(nest::statement_number(b, t.o) - base.g0, t.statement);
      // Same approach with the literal MRV line. For the assertion of L, 15332 - 15317 = 15; for
      // VFP_TOP_L, 15852 - 15317 = 535.
      EXPECT_EQ(nest::mrv_line(b, t.o) - base.n0, t.line);
      // Coefficient formulas and assertions form no set. Without this exit the filler zeros of the
      // table would be compared with whatever their rows hold for subset and superset.
      if (t.kind != nest::Kind::set_formula) continue;
      // For INPTOP_L the row has 2160, and 2160 - 2012 = 148. Sub-nest sets are 7 subset numbers
      // apart and input sets 2 apart, so the distance alone tells which family a wrong number came
      // from.
      EXPECT_EQ(r.subset - base.s0, t.subset);
      // A negative superset stands for the block's own SUBP set, so SUB1_K to SUB15_K expect 525
      // and those of L expect 559. The other set formulas name a set that is the same in every
      // block, such as 35 for the inputs.
      EXPECT_EQ(r.big_set, t.superset < 0 ? base.subp : t.superset);
    }
  }
}

// The worked examples of blocks K and L, with the texts their frame writes.
TEST(nest_numbering_d_l, WorkedExamplesOfBlocksKAndL) {
  // Block index 10 is K, and offset 16 is 20 - 4, so this is the sub-nest set of nest 4. The
  // offset is written as a plain number here instead of through sub_nest_offset, which makes the
  // example independent of that function.
  const formula_frame::Row& sub4 = nest::row(10, 16);
  // First formula of K plus the offset: 1199 + 16 = 1215.
  EXPECT_EQ(sub4.formula, 1215);
  EXPECT_EQ(sub4.name, "SUB4_K");
  // The field igno holds what statement_number returns elsewhere: 6300 + 158 - 9 * 4 = 6422.
  EXPECT_EQ(sub4.igno, 6422);
  // Sub-nest sets lie on consecutive lines, so nest 4 is at 14651 + 34 - 4 = 14681.
  EXPECT_EQ(sub4.mrvline, 14681);
  // 1862 + 118 - 7 * 4 = 1952, that is 28 below the subset 1980 of INP15_K.
  EXPECT_EQ(sub4.subset, 1952);
  // The set SUBP_K that the elements are taken from, one above the sector set 524.
  EXPECT_EQ(sub4.big_set, 525);
  // A label is 32 characters wide. Here the kind takes 12 characters with its space and the name
  // 6, so 14 blanks fill the rest; the trailing blanks are part of the expected value and must not
  // be trimmed by an editor.
  EXPECT_EQ(formula_frame::label(sub4), "Set formula SUB4_K              ");
  // The line number is written without padding, so this text varies in length with the number,
  // unlike the label.
  EXPECT_EQ(formula_frame::line_text(sub4), "at line 14681 in the MRV file");
  // The text is not padded like the label: the words before the name take 36 characters with their
  // leading blank, and the name with its two quotation marks takes 8, which makes 44. A longer set
  // name would raise the number by its extra letters.
  EXPECT_EQ(formula_frame::before_text(sub4).size(), 44u);
  // Offset 23 is 83 - 4 * 15, the cost shares of nest 15, the last of the first group of four
  // after the sub-nest sets.
  const formula_frame::Row& cs15 = nest::row(10, 23);
  // 1199 + 23 = 1222, which is also 1282 - 4 * 15 in the closed form for the shares of K.
  EXPECT_EQ(cs15.formula, 1222);
  EXPECT_EQ(cs15.name, "CSINP15_K");
  // 6300 + 331 - 11 * 15 = 6466.
  EXPECT_EQ(cs15.igno, 6466);
  // 14651 + 541 - 32 * 15 = 14712, sixteen lines after INP15_K.
  EXPECT_EQ(cs15.mrvline, 14712);
  // The shares are a quotient by the nest's value, and the flag records it. This is the only
  // worked example with the flag set.
  EXPECT_TRUE(cs15.divides);
  // The words for a coefficient take 13 characters, one more than for a set, so the name of 9
  // letters is followed by 10 blanks to reach the same 32.
  EXPECT_EQ(formula_frame::label(cs15), "Coef formula CSINP15_K          ");
  // The words before the name come to 43 characters and CSINP15_K in quotation marks to 11,
  // together 54. The text says coefficient where that of a set says set, which accounts for most
  // of the difference from the length 44 above.
  EXPECT_EQ(formula_frame::while_text(cs15).size(), 54u);
  // Block index 11 is L, and offset 4 is the assertion, the last member of the head.
  const formula_frame::Row& as = nest::row(11, 4);
  EXPECT_EQ(as.formula, 1286);
  // Compared with the frame's enumeration, not with nest::Kind::assertion, as the value comes from
  // a row.
  EXPECT_EQ(as.kind, formula_frame::Kind::as);
  // 6702 + 21 = 6723, directly after the statement 6722 of CNTNSUBP_L whose result the assertion
  // reads.
  EXPECT_EQ(as.igno, 6723);
  // 15317 + 15 = 15332, two lines after CNTNSUBP_L.
  EXPECT_EQ(as.mrvline, 15332);
  // An assertion has a title in place of a name, and the title is too long for the label. The
  // label is cut at 32 characters, so the blank at the end is the one after the word subproducts
  // and not padding, and the quotation mark that opens the title is never closed.
  EXPECT_EQ(formula_frame::label(as), "assertion \"Non-used subproducts ");
  // Here the limit is 61 characters. The longer opening word before leaves room for the title up
  // to the end of sector, with no blank after it.
  EXPECT_EQ(formula_frame::before_text(as), " before calculating assertion \"Non-used subproducts in sector");
  // Again 61 characters. Since while is one letter shorter than before, one more character of the
  // title fits, which is the blank after sector. The two expected strings therefore differ at the
  // end as well as at the start.
  EXPECT_EQ(formula_frame::while_text(as), " while calculating assertion \"Non-used subproducts in sector ");
  // Offset 81 in block L is the value of the top nest. It is the last member that the count over K
  // and L below includes.
  const formula_frame::Row& top = nest::row(11, 81);
  // 1282 + 81 = 1363, which the closed form for the value sums of L has as its start.
  EXPECT_EQ(top.formula, 1363);
  EXPECT_EQ(top.name, "VFP_TOP_L");
  // 6702 + 327 = 7029, four statements after the top input set.
  EXPECT_EQ(top.igno, 7029);
  // 15317 + 535 = 15852. With the 532 of the sub-nest values it would be 15849, so this example
  // guards the special case of the top nest.
  EXPECT_EQ(top.mrvline, 15852);
  // Every partial formula of VFP carries the same label.
  EXPECT_EQ(formula_frame::label(nest::row(10, 22)), formula_frame::label(nest::row(11, 78)));
}

// Blocks K (o = 3 .. 82) and L (o = 0 .. 81): 64 set formulas, 96 coefficient formulas of which 31
// divide, and 2 assertions.
TEST(nest_numbering_d_l, KindsCountedOverBlocksKAndL) {
  // The counters are shared by both calls of the lambda below, so the totals are over the two
  // blocks together and a surplus in one could hide a shortage in the other. The count of routines
  // is the number of rows visited.
  int sets = 0, coefs = 0, divides = 0, assertions = 0, routines = 0;
  // Both ends of the range are included. The counters are captured by reference and so keep their
  // values from the first call to the second.
  const auto count = [&](int b, int first, int last) {
    for (int o = first; o <= last; ++o) {
      const formula_frame::Row& r = nest::row(b, o);
      ++routines;
      // Adds a comparison, which counts as 1 when true and 0 otherwise. The same is done for the
      // other kinds, so a row of any further kind would raise only the number of routines, and the
      // three kinds would no longer add up to it.
      sets += r.kind == formula_frame::Kind::st;
      coefs += r.kind == formula_frame::Kind::fm;
      // Counted apart from the kind: a member that divides is also a coefficient formula, so these
      // are part of coefs and not in addition to it.
      divides += r.divides;
      assertions += r.kind == formula_frame::Kind::as;
    }
  };
  // Starts at offset 3, CNTNSUBP_K, so SECTORS, TEST3 and SUBP of K are left out, and runs to the
  // top shares. That is 80 rows.
  count(10, 3, 82);
  // Stops at the value of the top nest, one before the top shares of L at offset 82. That is 82
  // rows.
  count(11, 0, 81);
  // 80 + 82 = 162, and also the sum of the three kinds, 64 + 96 + 2.
  EXPECT_EQ(routines, 162);
  // The formula numbers at the two ends of the range, this one and 1363 below, enclose exactly
  // 1363 - 1202 + 1 = 162 numbers. This ties the count of rows to a run of formulas without a gap
  // across the join of the blocks.
  EXPECT_EQ(nest::formula_number(10, 3), 1202);
  // Last formula of the range, 1282 + 81.
  EXPECT_EQ(nest::formula_number(11, 81), 1363);
  // K gives 15 sub-nest sets and 16 input sets, 31 in all; L gives the same 31 plus SECTORS_L and
  // SUBP_L, 33 in all.
  EXPECT_EQ(sets, 64);
  // K gives CNTNSUBP, three for each of 15 nests and two for the top, 1 + 45 + 2 = 48. L gives
  // TEST3 and CNTNSUBP, the same 45, and the top value only, 2 + 45 + 1 = 48.
  EXPECT_EQ(coefs, 96);
  // K has 16 with its top shares, while L has 15, because its top shares lie just outside the
  // range.
  EXPECT_EQ(divides, 31);
  // One per block, at offset 4, which both ranges include.
  EXPECT_EQ(assertions, 2);
}

// The rules by block index b that the listings of blocks D to J give beside their rows.
int sectors_member(int) { return 0; }
// Takes a nest number it does not use, so that it has the same signature as the members that
// depend on the nest and can be put in the same column of the rules. The entries for the head pass
// -1 as the nest number.
int test3_member(int) { return 1; }
// SUBP follows TEST3 whose result it tests, so the offset must stay above that of TEST3.
int subp_member(int) { return 2; }
// Directly after SUBP by formula, although 15 statements later: 3893 and 3908 in E. The third set
// stands between them and has a statement but no formula, so it takes no offset.
int cntnsubp_member(int) { return 3; }
// Last of the head. The sub-nest sets begin at the next offset, 5, with nest 15.
int assertion_member(int) { return 4; }
// The top shares need a function of their own. The sub-nest shares are at 83 - 4k, and k = 0 there
// would give 83, which is past the last member of the block. The actual offset is one lower
// because the top nest has no partial formula of VFP.
int top_share_member(int) { return 82; }

// An entry holds a title, the first and last block, the function that gives the offset, the first
// and last nest, and for each field an expression in block index b and nest k. For the shares of
// nest 1 in D, b = 3 gives 392 + 249 + 56 = 697, 2446 + 1206 + 154 = 3806, 8052 + 1998 + 448 =
// 10498 and coef 348 + 102 - 2 = 448, as in the row of CSINP1_D. Entries with one title are told
// apart by member or nest range.
const Rules rules_d_j[] = {
    {"blocks E and F heads by block index", 'E', 'F', &sectors_member, -1, -1,
     {{sectors_subset, [](int b, int) { return 362 + 150 * b; }},
      {sect_set, [](int b, int) { return 164 + b; }},
      {sect_subset, [](int b, int) { return 342 + b; }}}},
    {"blocks E and F heads by block index", 'E', 'F', &subp_member, -1, -1,
     {{own_subset, [](int b, int) { return 363 + 150 * b; }}}},
    {"blocks E and F heads by block index", 'E', 'F', &cntnsubp_member, -1, -1,
     {{third_set, [](int b, int) { return 186 + 34 * b; }},
      {third_subset, [](int b, int) { return 371 + 150 * b; }}}},
    {"blocks D to F nest cost shares by block index", 'D', 'F', &share_member, 1, 15,
     {{formula, [](int b, int k) { return 392 + 83 * b + 4 * (15 - k); }},
      {statement, [](int b, int k) { return 2446 + 402 * b + 11 * (15 - k); }},
      {mrv, [](int b, int k) { return 8052 + 666 * b + 32 * (15 - k); }},
      {coef, [](int b, int k) { return 348 + 34 * b - 2 * k; }},
      {inp_set, [](int b, int k) { return 217 + 34 * b - k; }},
      {sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sub_set, [](int b, int k) { return 202 + 34 * b - k; }},
      {inp_subset, [](int b, int k) { return 510 + 150 * b - 2 * k; }},
      {sectors_subset, [](int b, int) { return 362 + 150 * b; }},
      {sub_in_inputs, [](int b, int k) { return 486 + 150 * b - 7 * k; }}}},
    {"blocks D and E top nests by block index", 'D', 'E', &inputs_member, 0, 0,
     {{own_set, [](int b, int) { return 217 + 34 * b; }},
      {own_subset, [](int b, int) { return 510 + 150 * b; }},
      {sect_set, [](int b, int) { return 164 + b; }},
      {sect_subset, [](int b, int) { return 342 + b; }}}},
    {"blocks D and E top nests by block index", 'D', 'E', &value_member, 0, 0,
     {{sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sectors_subset, [](int b, int) { return 362 + 150 * b; }},
      {inp_set, [](int b, int) { return 217 + 34 * b; }},
      {inp_subset, [](int b, int) { return 510 + 150 * b; }}}},
    // Blocks G and H: the head from s0, the statement of the set formula of SECTORS_X.
    {"blocks G and H heads by block index", 'G', 'H', &sectors_member, -1, -1,
     {{formula, [](int b, int) { return 369 + 83 * b; }}, {mrv, [](int b, int) { return 7991 + 666 * b; }}}},
    {"blocks G and H heads by block index", 'G', 'H', &test3_member, -1, -1,
     {{formula, [](int b, int) { return 370 + 83 * b; }},
      {statement, [](int b, int) { return nest::statement_number(b, 0) + 3; }},
      {mrv, [](int b, int) { return 7995 + 666 * b; }}}},
    {"blocks G and H heads by block index", 'G', 'H', &subp_member, -1, -1,
     {{formula, [](int b, int) { return 371 + 83 * b; }},
      {statement, [](int b, int) { return nest::statement_number(b, 0) + 5; }},
      {mrv, [](int b, int) { return 7998 + 666 * b; }}}},
    {"blocks G and H heads by block index", 'G', 'H', &cntnsubp_member, -1, -1,
     {{formula, [](int b, int) { return 372 + 83 * b; }},
      {statement, [](int b, int) { return nest::statement_number(b, 0) + 20; }},
      {mrv, [](int b, int) { return 8004 + 666 * b; }}}},
    {"blocks G and H heads by block index", 'G', 'H', &assertion_member, -1, -1,
     {{formula, [](int b, int) { return 373 + 83 * b; }},
      {statement, [](int b, int) { return nest::statement_number(b, 0) + 21; }},
      {mrv, [](int b, int) { return 8006 + 666 * b; }}}},
    {"blocks G and H selector sets by block index", 'G', 'H', &sub_nest_member, 1, 15,
     {{formula, [](int b, int k) { return 389 + 83 * b - k; }},
      {statement, [](int b, int k) { return 2438 + 402 * b - 9 * k; }},
      {set_statement, [](int b, int k) { return 2438 + 402 * b - 9 * k - 1; }},
      {stmt_plus1, [](int b, int k) { return 2438 + 402 * b - 9 * k + 1; }},
      {stmt_plus7, [](int b, int k) { return 2438 + 402 * b - 9 * k + 7; }},
      {mrv, [](int b, int k) { return 8025 + 666 * b - k; }},
      {subp_set, [](int b, int) { return 185 + 34 * b; }},
      {own_set, [](int b, int k) { return 184 + 34 * b + 18 - k; }},
      {own_subset, [](int b, int k) { return 1125 + 150 * (b - 5) + 7 * (15 - k); }}}},
    {"blocks F to H nest input sets by block index", 'F', 'H', &inputs_member, 0, 15,
     {{formula, [](int b, int k) { return 369 + 83 * b + 80 - 4 * k; }},
      {statement, [](int b, int k) { return 2280 + 402 * b + 323 - 11 * k; }},
      {mrv, [](int b, int k) { return 7991 + 666 * b + 525 - 32 * k; }},
      {own_set, [](int b, int k) { return 184 + 34 * b + 33 - k; }},
      {own_subset, [](int b, int k) { return 1260 + 150 * (b - 5) - 2 * k; }},
      {sect_set, [](int b, int) { return 164 + b; }},
      {sect_subset, [](int b, int) { return 342 + b; }}}},
    {"blocks F to H nest input sets by block index", 'F', 'H', &inputs_member, 1, 15,
     {{sub_set, [](int b, int k) { return 184 + 34 * b + 18 - k; }},
      {sub_in_nests, [](int b, int k) { return 1127 + 150 * (b - 5) + 7 * (15 - k); }}}},
    {"blocks F to H bundle values by block index", 'F', 'H', &value_member, 0, 15,
     {{statement, [](int b, int k) { return 2280 + 402 * b + 327 - 11 * k; }},
      {formula, [](int b, int k) { return 369 + 83 * b + 81 - 4 * k; }},
      {mrv, [](int b, int k) { return 7991 + 666 * b + (k == 0 ? 535 : 532 - 32 * k); }},
      {sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sectors_subset, [](int b, int) { return 1112 + 150 * (b - 5); }},
      {inp_set, [](int b, int k) { return 184 + 34 * b + 33 - k; }},
      {inp_subset, [](int b, int k) { return 1112 + 150 * (b - 5) + 148 - 2 * k; }},
      {coef, [](int b, int k) { return 347 + 34 * b - 2 * k; }}}},
    {"blocks F to H bundle entries of VFP by block index", 'F', 'H', &vfp_member, 1, 15,
     {{statement, [](int b, int k) { return 2280 + 402 * b + 328 - 11 * k; }},
      {formula, [](int b, int k) { return 369 + 83 * b + 82 - 4 * k; }},
      {mrv, [](int b, int k) { return 7991 + 666 * b + 534 - 32 * k; }},
      {sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sectors_subset, [](int b, int) { return 1112 + 150 * (b - 5); }},
      {sub_set, [](int b, int k) { return 184 + 34 * b + 18 - k; }},
      {sub_in_inputs, [](int b, int k) { return 1131 + 150 * (b - 5) + 7 * (15 - k); }},
      {value_read, [](int b, int k) { return 347 + 34 * b - 2 * k; }}}},
    {"blocks F to H nest cost shares by block index", 'F', 'H', &share_member, 1, 15,
     {{statement, [](int b, int k) { return 2280 + 402 * b + 331 - 11 * k; }},
      {formula, [](int b, int k) { return 369 + 83 * b + 83 - 4 * k; }},
      {mrv, [](int b, int k) { return 7991 + 666 * b + 541 - 32 * k; }},
      {sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sectors_subset, [](int b, int) { return 1112 + 150 * (b - 5); }},
      {inp_set, [](int b, int k) { return 184 + 34 * b + 33 - k; }},
      {inp_subset, [](int b, int k) { return 1230 + 150 * (b - 5) + 2 * (15 - k); }},
      {sub_set, [](int b, int k) { return 184 + 34 * b + 18 - k; }},
      {sub_in_inputs, [](int b, int k) { return 1131 + 150 * (b - 5) + 7 * (15 - k); }},
      {coef, [](int b, int k) { return 348 + 34 * b - 2 * k; }}}},
    {"blocks F to H top cost shares by block index", 'F', 'H', &top_share_member, 0, 0,
     {{statement, [](int b, int) { return 2280 + 402 * b + 330; }},
      {formula, [](int b, int) { return 369 + 83 * b + 82; }},
      {mrv, [](int b, int) { return 7991 + 666 * b + 542; }},
      {sectors_set, [](int b, int) { return 184 + 34 * b; }},
      {sectors_subset, [](int b, int) { return 1112 + 150 * (b - 5); }},
      {inp_set, [](int b, int) { return 184 + 34 * b + 33; }},
      {inp_subset, [](int b, int) { return 1260 + 150 * (b - 5); }},
      {coef, [](int b, int) { return 348 + 34 * b; }},
      {top_value, [](int b, int) { return 347 + 34 * b; }}}},
    // Blocks H to J: the sets of the nest values and partial formulas, 15 - k after nest 15.
    {"block H nest input values, their sets", 'H', 'H', &vfp_member, 1, 15,
     {{sub_set, [](int, int k) { return 425 + (15 - k); }},
      {sub_in_inputs, [](int, int k) { return 1431 + 7 * (15 - k); }}}},
    {"block I nest input values, their sets", 'I', 'I', &vfp_member, 1, 15,
     {{sub_set, [](int, int k) { return 459 + (15 - k); }},
      {sub_in_inputs, [](int, int k) { return 1581 + 7 * (15 - k); }}}},
    {"block J nest input values, their sets", 'J', 'J', &vfp_member, 1, 15,
     {{sub_set, [](int, int k) { return 493 + (15 - k); }},
      {sub_in_inputs, [](int, int k) { return 1731 + 7 * (15 - k); }}}},
    {"block H nest input values, their sets", 'H', 'H', &value_member, 1, 15,
     {{inp_set, [](int, int k) { return 440 + (15 - k); }}, {inp_subset, [](int, int k) { return 1530 + 2 * (15 - k); }}}},
    {"block I nest input values, their sets", 'I', 'I', &value_member, 1, 15,
     {{inp_set, [](int, int k) { return 474 + (15 - k); }}, {inp_subset, [](int, int k) { return 1680 + 2 * (15 - k); }}}},
    {"block J nest input values, their sets", 'J', 'J', &value_member, 1, 15,
     {{inp_set, [](int, int k) { return 508 + (15 - k); }}, {inp_subset, [](int, int k) { return 1830 + 2 * (15 - k); }}}},
};

// Some fields are written in more than one way for different blocks, and the forms must agree
// where they meet. The subset of an input set is 510 + 150b - 2k in the rule for D to F and 1260 +
// 150 * (b - 5) - 2k in the rule for F to H; both give 1260 for the top of F. A change of a step
// has to be carried through all such forms.
TEST(nest_numbering_d_l, RulesByBlockIndex) {
  // Each entry is evaluated over its blocks and nests, so one wrong constant tends to fail for all
  // of them, while a single failing nest points to the template or to a special case such as the
  // line of the top value.
  for (const Rules& r : rules_d_j) check(r);
}

// Blocks H to J: the sector sets, the top nests and the head coefficients the listings name.
const Table blocksHToJSetsAndCoefficients{"blocks H to J sets and coefficients", {
    {'H', "SECTORS_H", -1, {{own_set, 422}, {own_subset, 1412}}},
    {'I', "SECTORS_I", -1, {{own_set, 456}, {own_subset, 1562}}},
    {'J', "SECTORS_J", -1, {{own_set, 490}, {own_subset, 1712}}},
    {'H', "INPTOP_H", 0, {{own_set, 455}, {own_subset, 1560}}},
    {'I', "INPTOP_I", 0, {{own_set, 489}, {own_subset, 1710}}},
    {'J', "INPTOP_J", 0, {{own_set, 523}, {own_subset, 1860}}},
    {'H', "VFP_TOP_H", 0, {{coef, 585}}},
    {'I', "VFP_TOP_I", 0, {{coef, 619}}},
    {'J', "VFP_TOP_J", 0, {{coef, 653}}},
    {'H', "CSINPTOP_H", 0, {{coef, 586}, {top_value, 585}}},
    {'I', "CSINPTOP_I", 0, {{coef, 620}, {top_value, 619}}},
    {'J', "CSINPTOP_J", 0, {{coef, 654}, {top_value, 653}}},
    {'I', "VFPSB10_I", 10, {{coef, 599}}},
    {'I', "TEST3_I", -1, {{coef, 587}}},
    {'J', "TEST3_J", -1, {{coef, 621}}},
    {'K', "TEST3_K", -1, {{coef, 655}}},
    {'I', "CNTNSUBP_I", -1, {{coef, 588}}},
    {'J', "CNTNSUBP_J", -1, {{coef, 622}}},
}};
// Several of these numbers are also in the larger tables, and the two statements of each must
// agree. Two are new for H, the own_set of SECTORS_H (422) and its pairing with the subset 1412,
// since the head table for G and H gives no own_set. For the lone sub-nest row, VFPSB10_I, the
// coef is 347 + 34 * 8 - 20 = 599.
TEST(nest_numbering_d_l, BlocksHToJSetsAndCoefficients) { check(blocksHToJSetsAndCoefficients); }

// From one block to the next: formula +83, statement +402, MRV line +666, an input set's membership subset
// and its nest map +150, the set formed and the nest set +34, the sector set and its map +1.
TEST(nest_numbering_d_l, StepsFromBlockToBlock) {
  for (int b = 7; b < 9; ++b) {
    // Includes k = 0, the top nest, for the numbers that its input set has as well.
    for (int k = 0; k <= nest::kNests; ++k) {
      // Names the input set of the lower block, so that a failure in one of 32 passes can be
      // placed; the other block of the difference is the next letter.
      SCOPED_TRACE(nest::lhs_name(b, nest::inputs_offset(k)));
      // Offset of the input set of nest k, 80 - 4k, so 20 for nest 15 and 80 for the top. The same
      // offset is used in both blocks, which is what makes the differences independent of the
      // nest.
      const int o = nest::inputs_offset(k);
      // Equal to the number of members of a block, offsets 0 to 82. For nest 15, 1053 - 970 = 83.
      EXPECT_EQ(nest::formula_number(b + 1, o) - nest::formula_number(b, o), 83);
      // For nest 15 from H to I, 5654 - 5252 = 402. A block holds more statements than formulas,
      // since set statements such as that of the third set count here too.
      EXPECT_EQ(nest::statement_number(b + 1, o) - nest::statement_number(b, o), 402);
      // For nest 15 from H to I, 13364 - 12698 = 666.
      EXPECT_EQ(nest::mrv_line(b + 1, o) - nest::mrv_line(b, o), 666);
      // For nest 15 from H to I, 1680 - 1530 = 150.
      EXPECT_EQ(nest::inp_subset(b + 1, k) - nest::inp_subset(b, k), 150);
      // The number of sets a block declares: SECTORS, SUBP, the third set, 15 sub-nest sets and 16
      // input sets.
      EXPECT_EQ(nest::inp_set(b + 1, k) - nest::inp_set(b, k), 34);
      // These sets are not among the 34 of a block. They lie side by side, one per block, from 171
      // in H to 173 in J, hence a step of 1.
      EXPECT_EQ(nest::sect_set(b + 1) - nest::sect_set(b), 1);
      EXPECT_EQ(nest::sect_subset(b + 1) - nest::sect_subset(b), 1);
      // The top nest has no nest-number set, so the two functions below have nothing to be asked
      // for at k = 0.
      if (k == 0) continue;
      // For nest 15 from H to I, 1577 - 1427 = 150, the same step as for the input set's own
      // subset, since both kinds of subset are numbered in one series.
      EXPECT_EQ(nest::sub_in_nests(b + 1, k) - nest::sub_in_nests(b, k), 150);
      // For nest 15 from H to I, 459 - 425 = 34.
      EXPECT_EQ(nest::sub_set(b + 1, k) - nest::sub_set(b, k), 34);
    }
  }
}

// The frame's texts of the listings' examples in blocks I and J.
TEST(nest_numbering_d_l, FrameTextsOfBlocksIAndJ) {
  // Block index 8 is I. The offset of nest 13 is 20 - 13 = 7, so this is the third of the sub-nest
  // sets.
  const formula_frame::Row& sub13 = nest::row(8, nest::sub_nest_offset(13));
  // 1033 + 7 = 1040.
  EXPECT_EQ(sub13.formula, 1040);
  // 5496 + 158 - 9 * 13 = 5537, the statement in the row for SUB13_I.
  EXPECT_EQ(sub13.igno, 5537);
  // The name has one letter more than SUB4_K, so 13 blanks follow in place of 14 and the width
  // stays at 32.
  EXPECT_EQ(formula_frame::label(sub13), "Set formula SUB13_I             ");
  // 13319 + 34 - 13 = 13340.
  EXPECT_EQ(formula_frame::line_text(sub13), "at line 13340 in the MRV file");
  // This text and the one for while end with the closing quotation mark of the name and carry no
  // blanks after it, in contrast to the label.
  EXPECT_EQ(formula_frame::before_text(sub13), " before calculating formula for set \"SUB13_I\"");
  EXPECT_EQ(formula_frame::while_text(sub13), " while calculating formula for set \"SUB13_I\"");
  // The echo writes the name in single quotation marks and starts with a capital, where the texts
  // for before and while use double ones. The difference is part of the expected output.
  EXPECT_EQ(formula_frame::echo_text(sub13), " Formula for set 'SUB13_I'");
  // Block index 9 is J. The offset of nest 14 is 80 - 56 = 24, which gives formula 1116 + 24 =
  // 1140.
  const formula_frame::Row& inp14 = nest::row(9, nest::inputs_offset(14));
  EXPECT_EQ(inp14.formula, 1140);
  // 5898 + 323 - 11 * 14 = 6067.
  EXPECT_EQ(inp14.igno, 6067);
  EXPECT_EQ(formula_frame::label(inp14), "Set formula INP14_J             ");
  // 13985 + 525 - 32 * 14 = 14062.
  EXPECT_EQ(formula_frame::line_text(inp14), "at line 14062 in the MRV file");
  // The head members are addressed by their plain offsets, 0, 1, 3 and 4, as they do not depend on
  // a nest. With a name of 9 letters, 11 blanks complete the 32 characters.
  EXPECT_EQ(formula_frame::label(nest::row(9, 0)), "Set formula SECTORS_J           ");
  // Same width with the longer word for a coefficient: 13 + 7 letters + 12 blanks = 32.
  EXPECT_EQ(formula_frame::label(nest::row(9, 1)), "Coef formula TEST3_J            ");
  // The longest of the head's names leaves 9 blanks, 13 + 10 + 9 = 32.
  EXPECT_EQ(formula_frame::label(nest::row(9, 3)), "Coef formula CNTNSUBP_J         ");
  // For a coefficient the text has the word coefficient before the name, for a set the word set;
  // the rest of the sentence is common to both.
  EXPECT_EQ(formula_frame::before_text(nest::row(9, 1)), " before calculating formula for coefficient \"TEST3_J\"");
  // The description keeps more of the title than the label does, but it is cut as well: the
  // expected text is 62 characters long and stops inside a word, after its first letter, with the
  // quotation mark still open. The string must not be completed by hand.
  EXPECT_EQ(formula_frame::description(nest::row(9, 4)),
            "assertion \"Non-used subproducts in sector S should not be in n");
}

// The set statement that stands between SUBP_X and CNTNSUBP_X (the third set, which has no formula) is the
// block's 14th statement.
TEST(nest_numbering_d_l, SetStatementOfTheThirdSet) {
  // Six blocks serve as samples, two pairs of neighbours early in the alphabet and late, and O and
  // P between them. Within a pair the statements differ by 402, for example 4302 - 3900. The
  // blocks from O on have no rows in the tables above, so this is where the range of the formula
  // is stretched.
  const struct {
    // Also written to the failure message of the first expectation, which is the only one of the
    // three that names the block.
    char block;
    // Written out as a number, so that the constants of the template are compared with something
    // not derived from them.
    int statement;
  } third[] = {{'E', 3900}, {'F', 4302}, {'O', 7920}, {'P', 8322}, {'S', 9528}, {'T', 9930}};
  for (const auto& t : third) {
    // O, P, S and T give 14, 15, 18 and 19.
    const int b = t.block - 'A';
    // The block's first statement is at offset 0 from the constants, so the 14th is at + 13. For E
    // this is 2279 + 1608 + 13 = 3900, for T 2279 + 7638 + 13 = 9930. There is no member to ask
    // for it, as the set has no formula and hence no offset.
    EXPECT_EQ(nest::kStatementBase + nest::kStatementStep * b + 13, t.statement) << t.block;
    // Offset 2 is SUBP_X, in E at statement 3893, seven before the third set.
    EXPECT_GT(t.statement, nest::statement_number(b, 2));
    // Offset 3 is CNTNSUBP_X, in E at 3908. The order matters because CNTNSUBP_X sums over the
    // third set, so the set has to be declared before it.
    EXPECT_LT(t.statement, nest::statement_number(b, 3));
  }
}

}  // namespace
