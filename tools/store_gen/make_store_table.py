#!/usr/bin/env python3
"""Remakes FENMOR's store table (model/store/store_table.txt) from the model's store listings kept
below as MORVA lists them: the shape catalogue of all coefficients, the allocation arms with their
extents, the updated coefficients and the variables by shape. The listings are cross-checked
against each other (rank and type of every arm against the catalogue, every update array against
its coefficient's shape) before anything is written.

usage: make_store_table.py [OUT]   (default: model/store/store_table.txt below the project root)
"""
import os
import re
import sys

# Shape catalogue: one code per coefficient number; s real scalar, v..z real ranks 1..5,
# j integer scalar, i integer rank 1, - string-valued (no array).
CATALOGUE = r"""
| 1-50 | sssssiswxw xwwxswwwww vvsxwsxyjx vxxxxxxxxx wwwwwwwxww |
| 51-100 | wwwwwvvxxx xwxwwwwwww vwvwvvxvww vwwvwwvxxv xvxxvxvvvs |
| 101-150 | wwvwvwxwwx wwvxxwwxxw xv-vvvvvvv vvvvvvvwwx wxwwvwwwxw |
| 151-200 | wwwwxyxsvy vvsyvwxxxx wwwwwxwxwx vvvvvjvvsw wvwvwvvvsv |
| 201-250 | wwwvvsvwww vwxwvvwvvw wxyyyxxxxw zyyywxwwxx xxxwwwwxxx |
| 251-300 | xwwwxvwwsv vvss-vvxxw wxsswwswwy wxwyzvwwww svwsvwsvwv |
| 301-350 | xw-vvwwsss svssvswxwx wxwxwxwxwx wxwxwxwxwx wxwxwxwxvs |
| 351-400 | wxwxwxwxwx wxwxwxwxwx wxwxwxwxwx wxvswxwxwx wxwxwxwxwx |
| 401-450 | wxwxwxwxwx wxwxwxvswx wxwxwxwxwx wxwxwxwxwx wxwxwxwxwx |
| 451-500 | vswxwxwxwx wxwxwxwxwx wxwxwxwxwx wxwxvswxwx wxwxwxwxwx |
| 501-550 | wxwxwxwxwx wxwxwxwxvs wxwxwxwxwx wxwxwxwxwx wxwxwxwxwx |
| 551-600 | wxvswxwxwx wxwxwxwxwx wxwxwxwxwx wxwxwxvswx wxwxwxwxwx |
| 601-650 | wxwxwxwxwx wxwxwxwxwx vswxwxwxwx wxwxwxwxwx wxwxwxwxwx |
| 651-700 | wxwxvswxwx wxwxwxwxwx wxwxwxwxwx wxwxwxwxvs wxwxwxwxwx |
| 701-750 | wxwxwxwxwx wxwxwxwxwx wxvswxwxwx wxwxwxwxwx wxwxwxwxwx |
| 751-800 | wxwxwxvswx wxwxwxwxwx wxwxwxwxwx wxwxwxwxwx vswxwxwxwx |
| 801-850 | wxwxwxwxwx wxwxwxwxwx wxwxvswxwx wxwxwxwxwx wxwxwxwxwx |
| 851-900 | wxwxwxwxvs wxwxwxwxwx wxwxwxwxwx wxwxwxwxwx wxvswxwxwx |
| 901-950 | wxwxwxwxwx wxwxwxwxwx wxwxwxvswx wxwxwxwxwx wxwxwxwxwx |
| 951-1000 | wxwxwxwxwx vswxwxwxwx wxwxwxwxwx wxwxwxwxwx wxwxvswvvx |
| 1001-1050 | vvwwvsvvvv vvvwwwwvvv vsvvvvswws wvwwwwwwww wiwwwwiivv |
| 1051-1100 | wvyyyyxxxy yxxyywyxww vwvwwvvvsw ivwyxvyxww vvsvyxx-w- |
| 1101-1150 | xxxxwwwwww wwxxyyyvvy ywwyyxxyxy xwxxxxxyyy yxvwwwwwwx |
| 1151-1200 | xxwxwwxxww wxwwxwxwww wwwwwwwxxx xxxvvxwxxx wwwwwwwxwx |
| 1201-1205 | wxvwx |
"""

# Allocation arms of coefficients 1 to 314 (sN: size of set N; a bare number: a constant extent).
ARMS = r"""
1-5: scalar; 6: s2 (integer); 7: scalar; 8: s1 × 2; 9: s31 × s30 × s32; 10: s5 × s32; 11: s30 × s5 × s1; 12: s1 × s36; 13: s44 × s1; 14: s5 × s17 × s1; 15: scalar; 16: s1 × s53; 17: s60 × s1; 18-20: s2 × s1; 21: s2; 22: s70; 23: scalar; 24: s2 × s1 × s1; 25: s1 × s79; 26: scalar; 27: s86 × s5 × s1; 28: s86 × s12 × s5 × s1; 29: scalar (integer); 30: s2 × s99 × s1; 31: s1; 32-35: s2 × s5 × s1; 36-38: s6 × s5 × s1; 39-40: s2 × s5 × s1; 41-47: s2 × s1; 48: s2 × s99 × s1; 49-55: s2 × s1.
56-57: s1; 58-61: s2 × s1 × s1; 62: s3 × s1; 63: s35 × s5 × s1; 64: s5 × s1; 65: s6 × s1; 66: s5 × s1; 67-70: s2 × s1; 71: s1; 72: s2 × s1; 73: s1; 74: s2 × s1; 75-76: s1; 77: s2 × s5 × s1; 78: s1; 79-80: s2 × s1; 81: s1; 82-83: s2 × s1; 84: s1; 85-86: s2 × s1; 87: s1; 88-89: s2 × s5 × s1; 90: s1; 91: s6 × s5 × s1; 92: s1; 93: s6 × s5 × s1; 94: s2 × s1 × s1; 95: s1; 96: s2 × s1 × s1; 97-99: s1; 100: scalar.
101-102: s2 × s1; 103: s1; 104: s2 × s1; 105: s1; 106: s5 × s1; 107: s12 × s5 × s1; 108-109: s5 × s1; 110: s2 × s5 × s1; 111-112: s5 × s1; 113: s6; 114: s6 × s5 × s1; 115: s2 × s5 × s1; 116-117: s5 × s1; 118-119: s2 × s5 × s1; 120: s2 × s1; 121: s2 × s5 × s1; 122: s1; 123: no arm; 124-137: s1; 138-139: s2 × s1; 140: s2 × s2 × s1; 141: s2 × s1; 142: s2 × s2 × s1; 143-144: s2 × s1; 145: s1; 146-148: s2 × s1; 149: s2 × s5 × s1; 150-154: s2 × s1.
155: s2 × s1 × s1; 156: s3 × s2 × s1 × s1; 157: s2 × s1 × s1; 158: scalar; 159: s3; 160: s3 × s2 × s1 × s1; 161: s3; 162: s1; 163: scalar; 164: s3 × s2 × s1 × s1; 165: s3; 166: s3 × s1; 167-169: s2 × s1 × s1; 170: s2 × s5 × s1; 171-174: s2 × s1; 175: s3 × s1; 176: s2 × s1 × s1; 177: s6 × s1; 178: s6 × s5 × s1; 179: s6 × s1; 180: s6 × s5 × s1; 181-185: s1; 186: scalar (integer); 187-188: s1; 189: scalar; 190-191: s2 × s1; 192: s1; 193: s2 × s1; 194: s1; 195: s1 × 6; 196-197: s1; 198: s2; 199: scalar; 200: s2.
201-203: s2 × s1; 204: s2; 205: s101; 206: scalar; 207: s1; 208: s2 × s1; 209: s3 × s1; 210: s2 × s1; 211: s1; 212: s2 × s1; 213: s2 × s1 × s1; 214: s3 × s1; 215-216: s1; 217: s1 × 5; 218-219: s1; 220: s1 × 3; 221: s1 × 2; 222: s1 × 2 × s2; 223-225: s2 × s1 × s1 × 2; 226-228: s2 × 3 × s1; 229: s5 × s1 × 2; 230: s2 × s1; 231: s12 × s5 × s1 × 2 × 2; 232-234: s2 × s1 × 2 × 2; 235: s2 × s1; 236: s2 × s1 × s1; 237-238: s2 × s1; 239: s2 × s1 × s1; 240: s5 × 4 × s1; 241: s2 × s5 × s1; 242-243: s6 × s5 × s1; 244-247: s2 × s1; 248-249: s2 × s5 × s1; 250-251: s2 × s1 × s1.
252-254: s2 × s1; 255: s154 × s149 × s1; 256: s2; 257: s2 × s1; 258: s156 × s2; 259: scalar; 260-262: s1; 263-264: scalar; 265: no arm; 266: s35; 267: s5; 268: s12 × s5 × s1; 269: s35 × s5 × s20; 270-271: s35 × s5; 272: s2 × s1 × s1; 273-274: scalar; 275-276: s2 × s1; 277: scalar; 278: s154 × s159; 279: s149 × s159; 280: s149 × s158 × s1 × s1; 281: s154 × s149; 282: s2 × s1 × s1; 283: s1 × s1; 284: s149 × s158 × s1 × s1; 285: s154 × s149 × s158 × s1 × s1; 286: s158; 287: s159 × s20; 288-290: s2 × s1; 291: scalar; 292: s1; 293: s148 × s1; 294: scalar; 295: s1; 296: s149 × s1; 297: scalar; 298: s1; 299: s143 × s1; 300: s1.
301: s16 × s5 × s1; 302: s16 × s1; 303: no arm; 304: s30; 305: s35; 306: s30 × s30; 307: s35 × s30; 308-311: scalar; 312: s1; 313-314: scalar.
"""

# Allocation arms of coefficients 995 to 1205: number, model name, element type, extents
# ([N]: size of set N; a bare number: a constant extent; a lone 1: one element).
ROWS = r"""
| 995 | real | [864] | membership values of the set `CURASS`: the set formula of `CURASS` takes the elements of set 864 at which this coefficient equals 1 |
| 996 | real | 1 | `SIZE_CURASS` |
| 997 |  | real | [865] × [1] |
| 998 | `ASYMPTOTE` | real | [1] |
| 999 |  | real | [1] |
| 1000 | `SHRLAND` | real | [17] × [5] × [1] |
| 1001 |  | real | [1] |
| 1002 | `AGLANDSUPPLY` | real | [1] |
| 1003 |  | real | [17] × [1] |
| 1004 |  | real | [17] × [43] |
| 1005 | `LANDSUPPLY` | real | [43] |
| 1006 |  | real | 1 |
| 1007 |  | real | [1] |
| 1008 | `LPEL0` | real | [39] |
| 1009 | `LANDELAST` | real | [39] |
| 1010 | `AGRILDEM` | real | [1] |
| 1011 | `GRASSLDEM` | real | [1] |
| 1012 |  | real | [1] |
| 1013 |  | real | [1] |
| 1014 |  | real | [865] × [1] |
| 1015 |  | real | [865] × [1] |
| 1016 |  | real | [865] × [1] |
| 1017 |  | real | [865] × [1] |
| 1018 | `COEF_A1` | real | [1] |
| 1019 | `COEF_B1` | real | [1] |
| 1020 | `COEF_G1` | real | [1] |
| 1021 | `COEF_G1_I` | real | [1] |
| 1022 |  | real | 1 |
| 1023 | `COEF_Z1` | real | [41] |
| 1024 | `COEF_Z2` | real | [41] |
| 1025 | `COEF_Z3` | real | [41] |
| 1026 | `H1` | real | [41] |
| 1027 |  | real | 1 |
| 1028 |  | real | [872] × [1] |
| 1029 |  | real | [875] × [872] |
| 1030 | `SIZE_SUBCET` | real | 1 |
| 1031 | `CETLANDVA` | real | [873] × [1] |
| 1032 | `CETLND_SUB` | real | [45] |
| 1033 |  | real | [877] × [45] |
| 1034 |  | real | [879] × [45] |
| 1035 |  | real | [881] × [45] |
| 1036 |  | real | [883] × [45] |
| 1037 |  | real | [885] × [45] |
| 1038 |  | real | [887] × [45] |
| 1039 |  | real | [889] × [45] |
| 1040 |  | real | [891] × [45] |
| 1041 |  | real | [893] × [45] |
| 1042 |  | integer | [66] |
| 1043 | `bresC` | real | [66] × [20] |
| 1044 |  | real | [2] × [1] |
| 1045 | `RPEL0` | real | [66] × [20] |
| 1046 |  | real | [66] × [20] |
| 1047 |  | integer | [895] |
| 1048 |  | integer | [895] |
| 1049 | `RESELAST2` | real | [895] |
| 1050 | `DSSHRTUP` | real | [895] |
| 1051 |  | real | [895] × [1] |
| 1052 | `ResDemTup` | real | [895] |
| 1053 |  | real | [86] × [89] × [92] × [1] |
| 1054 | `QGHGX` | real | [86] × [89] × [92] × [1] |
| 1055 | `QGHGXD` | real | [86] × [89] × [92] × [1] |
| 1056 | `QGHGXM` | real | [86] × [89] × [92] × [1] |
| 1057 |  | real | [89] × [92] × [1] |
| 1058 |  | real | [89] × [92] × [1] |
| 1059 |  | real | [89] × [92] × [1] |
| 1060 |  | real | [86] × [89] × [92] × [1] |
| 1061 | `DUM` | real | [86] × [89] × [92] × [1] |
| 1062 |  | real | [86] × [92] × [1] |
| 1063 |  | real | [86] × [92] × [1] |
| 1064 | `CEMAC` | real | [86] × [89] × [898] × [1] |
| 1065 | `MACCtax` | real | [86] × [89] × [898] × [1] |
| 1066 | `MACC` | real | [898] × [1] |
| 1067 | `intercept` | real | [86] × [89] × [898] × [1] |
| 1068 |  | real | [86] × [92] × [20] |
| 1069 |  | real | [96] × [20] |
| 1070 |  | real | [95] × [20] |
| 1071 |  | real | [20] |
| 1072 |  | real | [96] × [20] |
| 1073 | `DOMTREG` | real | [20] |
| 1074 | `EMISSR_T` | real | [96] × [20] |
| 1075 | `EMISCR_T` | real | [95] × [20] |
| 1076 | `EMISREG_T` | real | [20] |
| 1077 | `EMISR_T` | real | [902] |
| 1078 | `INTREG` | real | [20] |
| 1079 | `EMISETR_T` | real | 1 |
| 1080 | `DIFF_FILT` | real | [96] × [20] |
| 1081 |  | integer | [20] |
| 1082 | `EMIS_SHK` | real | [906] |
| 1083 | `EMIS_DF` | real | [86] × [20] |
| 1084 | `EMIS_G1` | real | [86] × [89] × [92] × [20] |
| 1085 | `EMIS_G2` | real | [86] × [92] × [20] |
| 1086 | `EMIS_G3` | real | [20] |
| 1087 | `GTAXRATE1` | real | [86] × [89] × [92] × [20] |
| 1088 | `GTAXRATE` | real | [89] × [92] × [20] |
| 1089 | `EMISSQ` | real | [96] × [902] |
| 1090 | `EMISCQ` | real | [95] × [902] |
| 1091 | `EMISSCQ_T` | real | [902] |
| 1092 |  | real | [904] |
| 1093 |  | real | 1 |
| 1094 |  | real | [1] |
| 1095 | `ETAXRATE` | real | [86] × [89] × [92] × [1] |
| 1096 | `GHGTAXREVD` | real | [89] × [92] × [1] |
| 1097 | `GHGTAXREVM` | real | [89] × [92] × [1] |
| 1099 | `SUBSIDY` | real | [96] × [1] |
| 1101 | `cTFDL` | real | [2] × [5] × [1] |
| 1102 | `TFD_L` | real | [2] × [5] × [1] |
| 1103 | `cTFML` | real | [2] × [5] × [1] |
| 1104 | `TFM_L` | real | [2] × [5] × [1] |
| 1105 | `cTPDL` | real | [2] × [1] |
| 1106 | `TPD_L` | real | [2] × [1] |
| 1107 | `cTPML` | real | [2] × [1] |
| 1108 | `TPM_L` | real | [2] × [1] |
| 1109 |  | real | [2] × [1] |
| 1110 | `TGD_L` | real | [2] × [1] |
| 1111 |  | real | [2] × [1] |
| 1112 | `TGM_L` | real | [2] × [1] |
| 1113 | `cTOL` | real | [2] × [5] × [1] |
| 1114 | `TO_L` | real | [2] × [5] × [1] |
| 1115 |  | real | [2] × [99] × [98] × [103] |
| 1116 |  | real | [2] × [99] × [98] × [103] |
| 1117 | `VDP` | real | [2] × [99] × [98] × [103] |
| 1118 |  | real | [2] |
| 1119 |  | real | [2] |
| 1120 | `VMRMSHR` | real | [101] × [99] × [98] × [103] |
| 1121 | `VMRDSHR` | real | [101] × [99] × [98] × [103] |
| 1122 |  | real | [101] × [103] |
| 1123 |  | real | [101] × [103] |
| 1124 |  | real | [2] × [99] × [98] × [103] |
| 1125 |  | real | [2] × [99] × [98] × [103] |
| 1126 | `SHRTYPD` | real | [2] × [99] × [103] |
| 1127 | `SHRTYPM` | real | [2] × [99] × [103] |
| 1128 |  | real | [2] × [99] × [98] × [1] |
| 1129 | `QRMP` | real | [2] × [99] × [1] |
| 1130 |  | real | [2] × [99] × [98] × [1] |
| 1131 | `QRDP` | real | [2] × [99] × [1] |
| 1132 |  | real | [99] × [1] |
| 1133 | `shtQRDP` | real | [2] × [99] × [1] |
| 1134 | `shtQRMP` | real | [2] × [99] × [1] |
| 1135 | `shQRDP` | real | [2] × [99] × [1] |
| 1136 | `shQRMP` | real | [2] × [99] × [1] |
| 1137 | `QNPt` | real | [99] × [98] × [1] |
| 1138 | `shQNDP` | real | [2] × [99] × [98] × [1] |
| 1139 | `shQNIP` | real | [2] × [99] × [98] × [1] |
| 1140 | `QMRMSHR` | real | [101] × [99] × [98] × [103] |
| 1141 | `QMRDSHR` | real | [101] × [99] × [98] × [103] |
| 1142 | `sankey_data` | real | [913] × [913] × [103] |
| 1143 | `NETFACTY` | real | [1] |
| 1144 | `vGDPExp` | real | 6 × [1] |
| 1145 | `pGDPExp` | real | 6 × [1] |
| 1146 | `qGDPExp` | real | 6 × [1] |
| 1147 | `vGDPInc` | real | 4 × [1] |
| 1148 | `pGDPInc` | real | 4 × [1] |
| 1149 | `qGDPInc` | real | 4 × [1] |
| 1150 | `BEVFP` | real | [6] × [5] × [1] |
| 1151 | `BVMFP` | real | [2] × [5] × [1] |
| 1152 | `BVDFP` | real | [2] × [5] × [1] |
| 1153 | `BVOS` | real | [5] × [1] |
| 1154 | `BVXSB` | real | [2] × [1] × [1] |
| 1155 | `BVDPB` | real | [2] × [1] |
| 1156 | `BVDGB` | real | [2] × [1] |
| 1157 | `BVDFB` | real | [2] × [5] × [1] |
| 1158 | `BEVFB` | real | [6] × [5] × [1] |
| 1159 | `BVDB` | real | [2] × [1] |
| 1160 | `BVST` | real | [3] × [1] |
| 1161 | `BVCB` | real | [2] × [1] |
| 1162 | `BVEB` | real | [6] × [5] × [1] |
| 1163 | `BMAKEACT` | real | [5] × [1] |
| 1164 | `BOUTAX` | real | [5] × [1] |
| 1165 | `BEVOS` | real | [6] × [5] × [1] |
| 1166 |  | real | [6] × [1] |
| 1167 | `BVMFB` | real | [2] × [5] × [1] |
| 1168 | `BVMPB` | real | [2] × [1] |
| 1169 | `BVMPP` | real | [2] × [1] |
| 1170 | `BVDPP` | real | [2] × [1] |
| 1171 | `BVMGB` | real | [2] × [1] |
| 1172 | `BVMGP` | real | [2] × [1] |
| 1173 | `BVDGP` | real | [2] × [1] |
| 1174 | `BVMIB` | real | [2] × [1] |
| 1175 | `BVMIP` | real | [2] × [1] |
| 1176 | `BVDIP` | real | [2] × [1] |
| 1177 | `BVDIB` | real | [2] × [1] |
| 1178 | `BVMSB` | real | [2] × [1] × [1] |
| 1179 | `BVCIF` | real | [2] × [1] × [1] |
| 1180 | `BMTAX` | real | [2] × [1] × [1] |
| 1181 | `BVFOB` | real | [2] × [1] × [1] |
| 1182 | `BXTAX` | real | [2] × [1] × [1] |
| 1183 | `BETAX` | real | [6] × [5] × [1] |
| 1184 |  | real | [1] |
| 1185 | `ISBAL` | real | [1] |
| 1186 | `DQXS` | real | [2] × [1] × [1] |
| 1187 | `DQDS` | real | [2] × [1] |
| 1188 | `DQFE` | real | [6] × [5] × [1] |
| 1189 | `DQFM` | real | [2] × [5] × [1] |
| 1190 | `DQFD` | real | [2] × [5] × [1] |
| 1191 | `DQPM` | real | [2] × [1] |
| 1192 | `DQPD` | real | [2] × [1] |
| 1193 | `DQGM` | real | [2] × [1] |
| 1194 | `DQGD` | real | [2] × [1] |
| 1195 | `DQC` | real | [2] × [1] |
| 1196 | `DQO` | real | [5] × [1] |
| 1197 |  | real | [1] × [1] |
| 1198 | `COSTSUM` | real | [5] × [1] × [921] |
| 1199 | `GDPINC` | real | [1] × [922] |
| 1200 |  | real | [2] × [1] × 6 |
| 1201 | `VDBCHK` | real | [2] × [1] |
| 1202 | `TRDCHK` | real | [2] × [1] × [1] |
| 1203 | `VTMCHK` | real | [3] |
| 1204 | `CHKMKClIMP` | real | [2] × [1] |
| 1205 | `VOSCHK` | real | [2] × [5] × [1] |
"""

# Updated coefficients by shape: rank, sets of the dimensions, count, members (CSNO `name`).
UPDATES = r"""
| 0 | none: one element, bounds 1:1 | 4 | 2 `VERNUM`, 15 `gap`, 277 `YEAR`, 1022 `DUM_YEAR1` |
| 1 | 1 | 22 | 57 `VDEP`, 75 `INCOME`, 76 `TRANSFR`, 105 `POP_ABS`, 124 `NETPOS`, 130 `DPARSUM`, 135 `UTILPRIV`, 136 `UTILGOV`, 137 `UTILSAVE`, 181 `VKB`, 197 `GDPV`, 260 `RGDP`, 261 `RPOP`, 998 `ASYMPTOTE`, 999 `LPRICE`, 1001 `LFOR`, 1012 `LPRICEI`, 1013 `LANDSUPPLYI`, 1018 `COEF_A1`, 1019 `COEF_B1`, 1020 `COEF_G1`, 1094 `NOMCTAX` |
| 1 | 43 | 1 | 1005 `LANDSUPPLY` |
| 2 | 2, 1 | 24 | 19 `ResMax`, 20 `ResDem`, 41 `VDGB`, 42 `VMGB`, 43 `VDGP`, 44 `VMGP`, 45 `VDPB`, 46 `VDPBA`, 47 `VMPB`, 49 `VMPBA`, 50 `VDPP`, 51 `VMPP`, 52 `VDIB`, 53 `VMIB`, 54 `VDIP`, 55 `VMIP`, 1105 `cTPDL`, 1106 `TPD_L`, 1107 `cTPML`, 1108 `TPM_L`, 1109 `cTGDL`, 1110 `TGD_L`, 1111 `cTGML`, 1112 `TGM_L` |
| 2 | 3, 1 | 1 | 62 `VST` |
| 2 | 17, 43 | 1 | 1004 `LANDTYPES` |
| 2 | 95, 902 | 1 | 1090 `EMISCQ` |
| 2 | 96, 1 | 1 | 1099 `SUBSIDY` |
| 2 | 96, 902 | 1 | 1089 `EMISSQ` |
| 2 | 159, 20 | 1 | 287 `Q_FBDG` |
| 2 | 873, 1 | 1 | 1031 `CETLANDVA` |
| 2 | 898, 1 | 1 | 1066 `MACC` |
| 3 | 2, 1, 1 | 5 | 58 `VXSB`, 59 `VFOB`, 60 `VCIF`, 61 `VMSB`, 272 `Q_VXSB` |
| 3 | 2, 5, 1 | 12 | 32 `VDFB`, 33 `VMFB`, 34 `VDFP`, 35 `VMFP`, 39 `MAKES`, 40 `MAKEB`, 1101 `cTFDL`, 1102 `TFD_L`, 1103 `cTFML`, 1104 `TFM_L`, 1113 `cTOL`, 1114 `TO_L` |
| 3 | 2, 99, 1 | 4 | 30 `DMARGB`, 48 `MMARGB`, 1129 `QRMP`, 1131 `QRDP` |
| 3 | 5, 17, 1 | 1 | 14 `LDEM` |
| 3 | 6, 5, 1 | 3 | 36 `EVOS`, 37 `EVFB`, 38 `EVFP` |
| 3 | 16, 5, 1 | 1 | 301 `QLAB` |
| 3 | 89, 92, 1 | 5 | 1057 `QGHGX_G`, 1058 `QGHGXD_G`, 1059 `QGHGXM_G`, 1096 `GHGTAXREVD`, 1097 `GHGTAXREVM` |
| 3 | 89, 92, 20 | 1 | 1088 `GTAXRATE` |
| 4 | 2, 99, 98, 1 | 2 | 1128 `QMARGMB`, 1130 `QMARGDB` |
| 4 | 2, 99, 98, 103 | 2 | 1115 `VMARGMB`, 1116 `VMARGDB` |
| 4 | 3, 2, 1, 1 | 1 | 156 `VTMFSD` |
| 4 | 86, 89, 92, 1 | 7 | 1053 `DQGHGX`, 1054 `QGHGX`, 1055 `QGHGXD`, 1056 `QGHGXM`, 1060 `EI`, 1061 `DUM`, 1095 `ETAXRATE` |
| 4 | 86, 89, 92, 20 | 1 | 1087 `GTAXRATE1` |
| 4 | 86, 89, 898, 1 | 2 | 1064 `CEMAC`, 1065 `MACCtax` |
| 4 | 149, 158, 1, 1 | 1 | 284 `QPC_PEQ` |
"""

# Variables by shape: rank, sets of the dimensions, count, members (VCNO `name`).
VARIABLES = r"""
| 0 | none: one element, bounds 1:1 | 31 | 1 `time`, 2 `zeroupdate`, 3, 65 `globalcgds`, 66, 176 `rorg`, 191, 192, 193, 194, 206 `pgdpwrld`, 210, 216 `pxwwld`, 225, 233, 244, 245, 257, 258, 259 `zero2one`, 260, 318, 319, 328 `xghgtot`, 355, 356, 367 `d_ghgtax_gas`, 370 `d_ghgINTtax`, 371, 377, 378 |
| 1 | 1 | 104 | 42, 43, 44 `pinv`, 45 `kb`, 51 `y`, 52 `pop`, 53 `pgov`, 54, 55, 56 `ppriv`, 57 `yp`, 58 `uepriv`, 59 `up`, 89, 94 `afreg`, 100, 104, 107, 111 `fincome`, 112 `c_NETPOS_L`, 113 `DVCO2TRA`, 114 `incomeslack`, 115 `del_indtaxr`, 116, 117 `dpsave`, 118 `dpgov`, 119 `dppriv`, 120, 121 `p`, 122 `au`, 123 `dpsum`, 124 `u`, 131 `qinv`, 140, 141, 166, 172 `ke`, 173 `rore`, 174 `rorc`, 175, 177 `cgdslack`, 179, 180 `del_taxrout`, 181 `del_taxrfu`, 182 `del_taxriu`, 183 `del_taxrpc`, 184 `del_taxrgc`, 185 `del_taxric`, 186 `del_taxrexp`, 187 `del_taxrimp`, 188 `del_taxrinc`, 189, 190, 197 `vxwreg`, 198 `vmwreg`, 200, 201, 202, 203, 204 `pgdp`, 205, 214, 218, 223, 227, 232, 234, 239, 240, 241, 242, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 307 `d_lfor`, 309 `p_agrildem`, 310 `p_grassldem`, 311 `p_aglandsupply`, 379 `d_NOMCTAX`, 401, 402, 403, 404 `vexp`, 405 `vimp`, 406 `pexp`, 407 `pimp`, 408, 409, 410 `qexp`, 411 `qimp`, 412, 413, 414, 415, 416, 417, 418 |
| 1 | 5 | 5 | 88, 93 `afsec`, 99, 103, 106 |
| 1 | 35 | 1 | 92 `afcom` |
| 1 | 6 | 1 | 102 |
| 1 | 3 | 2 | 135 `pt`, 136 |
| 1 | 2 | 12 | 138 `atm`, 139, 209 `vxwcom`, 211 `vmwcom`, 212 `valuew`, 215 `pxwcom`, 219 `pmwcom`, 220 `pw`, 224 `qxwcom`, 228 `qmwcom`, 229 `qow`, 300 |
| 1 | 113 | 2 | 213 `valuewu`, 221 `pwu` |
| 1 | 101 | 1 | 230 `qowu` |
| 1 | 20 | 12 | 246 `aknreg`, 248 `p_alandc`, 250 `p_alandg`, 270 `ap_ave`, 273 `apfood`, 274 `apprag`, 275 `apsvces`, 351 `p_EMISREG_T`, 352, 361, 365 `d_ghgtax_gas3`, 369 `d_ghgtaxdom` |
| 1 | 22 | 1 | 256 `walrasshift` |
| 1 | 39 | 1 | 303 `p_asymptote` |
| 1 | 43 | 2 | 304 `p_lprice`, 308 `p_landsupply` |
| 1 | 41 | 6 | 312 `d_a1`, 313 `d_b1`, 314 `d_g1`, 315 `d_z1`, 316 `d_z2`, 317 `d_z3` |
| 1 | 895 | 3 | 324 `bresTup`, 325 `pdsTup`, 326 `qdsTup` |
| 1 | 902 | 4 | 353, 354, 374, 375 |
| 1 | 906 | 2 | 357, 366 `d_ghgtax_gas4` |
| 1 | 904 | 1 | 376 `p_EMISRQ` |
| 1 | 103 | 2 | 392, 397 |
| 2 | 2, 1 | 63 | 6 `pds`, 8 `pms`, 20 `qgd`, 21 `qgm`, 22 `pgd`, 23 `pgm`, 24 `qpd`, 27 `qpda`, 28 `ppdb`, 29 `qpm`, 32 `qpma`, 33 `ppmb`, 34 `ppd`, 35 `ppda`, 36 `ppm`, 37 `ppma`, 38 `qid`, 39 `qim`, 40 `pid`, 41 `pim`, 64 `qms`, 70 `tpdghg`, 71 `tpmghg`, 72 `tgdghg`, 73 `tgmghg`, 110 `qc`, 125 `ppa`, 126 `qpa`, 127 `pga`, 128 `qga`, 129 `pia`, 130 `qia`, 143 `tx`, 145 `tm`, 147, 148 `qds`, 149 `tradslack`, 154 `tpd`, 155 `tpm`, 156 `tpm_b`, 157 `tpd_b`, 158 `tgd`, 159 `tgm`, 160 `tgm_b`, 161 `tgd_b`, 162, 163, 164, 165, 195 `vxwfob`, 196 `vmwcif`, 208 `pxw`, 217 `pmw`, 222 `qxw`, 226 `qmw`, 231, 235, 236, 237, 238, 243, 261, 323 `bres` |
| 2 | 3, 1 | 1 | 50 `qst` |
| 2 | 6, 1 | 1 | 63 `endwslack` |
| 2 | 5, 1 | 18 | 74 `po`, 75 `qo`, 76 `ao`, 77 `pint`, 78 `qint`, 79 `aint`, 80 `pva`, 81 `qva`, 82 `ava`, 87 `profitslack`, 90, 91, 101, 108, 109, 207, 252 `aIr`, 306 |
| 2 | 35, 1 | 1 | 98 `afcomreg` |
| 2 | 10, 1 | 2 | 167 `pe`, 168 `qe` |
| 2 | fixed 1:1, 1 | 1 | 178 |
| 2 | 5, 20 | 2 | 247 `aland`, 249 `p_alandc_com` |
| 2 | 35, 5 | 1 | 251 `afcomsec` |
| 2 | 159, 20 | 3 | 264 `qfbdg`, 265 `apfbdg`, 267 `tfbdg` |
| 2 | 2, 20 | 13 | 266 `apfbdgs`, 268 `tfbdgs`, 269 `ap`, 271, 272, 276, 288, 289, 295, 296, 297, 298, 299 |
| 2 | 16, 1 | 2 | 301 `labforce`, 302 |
| 2 | 873, 45 | 3 | 320 `qcetland`, 321 `pcetland`, 322 |
| 2 | 895, 1 | 1 | 327 |
| 2 | 96, 1 | 4 | 334 `aghg_fx`, 336, 386 `c_SUBSIDY`, 387 |
| 2 | 898, 1 | 2 | 343 `aomac`, 346 `c_MACC` |
| 2 | 96, 20 | 2 | 347 `p_EMISSR_T`, 349 |
| 2 | 95, 20 | 2 | 348 `p_EMISCR_T`, 350 |
| 2 | 86, 20 | 2 | 358, 368 |
| 2 | 96, 902 | 1 | 372 `p_EMISSQ` |
| 2 | 95, 902 | 1 | 373 `p_EMISCQ` |
| 2 | 99, 103 | 3 | 394, 398, 399 |
| 3 | 89, 92, 1 | 10 | 4 `aghg`, 5, 337, 338, 339, 381, 382, 383 `c_GHGTAXREVD`, 384 `c_GHGTAXREVM`, 385 |
| 3 | 2, 5, 1 | 13 | 7 `qfd`, 9 `qfm`, 10 `pfd`, 11 `pfm`, 17 `ps`, 18 `qca`, 19, 60 `to`, 61 `to_b`, 150 `tfd`, 151 `tfm`, 152 `tfd_b`, 153 `tfm_b` |
| 3 | 6, 5, 1 | 11 | 12 `pes`, 13 `qes`, 14 `peb`, 15 `qfe`, 16 `pfe`, 62, 86 `afe`, 105, 170 `tfe`, 171 `tfe_b`, 199 `pfactreal` |
| 3 | 2, 99, 1 | 4 | 25 `qrpd`, 26 `dmpds`, 30 `qrpm`, 31 `mmpds` |
| 3 | 2, 1, 1 | 9 | 46 `qxs`, 47 `pfob`, 48 `pcif`, 49 `pmds`, 132 `ams`, 133, 144, 146 `tms`, 262 `qpms` |
| 3 | 2, 96, 1 | 3 | 67 `toghg`, 68 `tfdghg`, 69 `tfmghg` |
| 3 | 35, 5, 1 | 6 | 83 `pfa`, 84 `qfa`, 85 `afa`, 95 `afall`, 96 `afall1`, 97 `afall2` |
| 3 | 11, 5, 1 | 1 | 169 |
| 3 | 35, 5, 20 | 1 | 253 |
| 3 | 2, 5, 20 | 6 | 254 `slck_affood`, 287, 291, 292, 293, 294 |
| 3 | 17, 157, 1 | 1 | 255 |
| 3 | 6, 5, 20 | 1 | 290 |
| 3 | 5, 17, 1 | 1 | 305 `p_ldem` |
| 3 | 86, 96, 1 | 1 | 335 |
| 3 | 86, 92, 20 | 2 | 360, 364 `d_ghgtax_gas2` |
| 3 | 89, 92, 20 | 1 | 362 `d_ghgtax` |
| 3 | 2, 99, 103 | 2 | 391 `arpd`, 393 |
| 3 | 99, 98, 103 | 2 | 395, 400 |
| 4 | 3, 2, 1, 1 | 3 | 134 `qtmfsd`, 137 `atmfsd`, 142 |
| 4 | 149, 158, 1, 1 | 1 | 263 `qpcpeq` |
| 4 | 86, 89, 92, 1 | 7 | 329 `xghg`, 330 `xghgd`, 331 `xghgm`, 332 `aghgg`, 333 `aghgge`, 341 `d_EI`, 342 |
| 4 | 86, 89, 92, 20 | 4 | 340 `MACCtax0`, 359, 363 `d_ghgtax_gas1`, 380 `d_ghgtax_gasg` |
| 4 | 86, 89, 898, 1 | 2 | 344 `c_CEMAC`, 345 `c_MACCtax` |
| 4 | 2, 99, 98, 103 | 4 | 388 `qmargd`, 389 `qmargm`, 390, 396 |
"""

NCS = 1205
NVC = 418
LETTERS = "ABCDEFGHIJKLMNOPQRST"


def fail(msg):
    sys.exit(f"make_store_table: {msg}")


def catalogue_codes():
    codes = {}
    for line in CATALOGUE.strip().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        first, last = (int(x) for x in cells[0].split("-"))
        text = cells[1].replace(" ", "")
        if len(text) != last - first + 1:
            fail(f"catalogue row {cells[0]} holds {len(text)} codes")
        for k, ch in enumerate(text):
            codes[first + k] = ch
    if sorted(codes) != list(range(1, NCS + 1)):
        fail("catalogue does not cover 1 to 1205")
    return codes


def numbers(span):
    if "-" in span:
        a, b = (int(x) for x in span.split("-"))
        return range(a, b + 1)
    return range(int(span), int(span) + 1)


def arm_extents(spec):
    """(type, extents) of an arm of the list of 1 to 314; extents '-' for a scalar."""
    spec = spec.strip()
    kind = "r"
    if spec.endswith("(integer)"):
        kind, spec = "i", spec[: -len("(integer)")].strip()
    if spec == "no arm":
        return "s", "-"
    if spec == "scalar":
        return kind, "-"
    parts = [p.strip() for p in spec.split("×")]
    for p in parts:
        if not re.fullmatch(r"s\d+|\d+", p):
            fail(f"arm extent {p!r}")
    return kind, ",".join(parts)


def row_extents(text):
    text = text.strip()
    if text == "1":
        return "-"
    out = []
    for p in (q.strip() for q in text.split("×")):
        m = re.fullmatch(r"\[(\d+)\]", p)
        if m:
            out.append("s" + m.group(1))
        elif re.fullmatch(r"\d+", p):
            out.append(p)
        else:
            fail(f"row extent {p!r}")
    return ",".join(out)


def coefficients():
    """number -> [type, extents, name]."""
    cs = {}
    for para in ARMS.strip().splitlines():
        for item in para.strip().rstrip(".").split(";"):
            span, spec = item.split(":")
            for n in numbers(span.strip()):
                cs[n] = list(arm_extents(spec)) + ["."]
    # Sector production-nest blocks: twenty blocks of 34 from 315; own set 184 + 34L, nest n's set
    # 217 + 34L - n, top-nest set 217 + 34L.
    for n in range(315, 995):
        L, off = divmod(n - 315, 34)
        own, top, letter = 184 + 34 * L, 217 + 34 * L, LETTERS[L]
        if off == 0:
            ext, name = "s34", f"TEST3_{letter}"
        elif off == 1:
            ext, name = "-", f"CNTNSUBP_{letter}"
        elif off == 32:
            ext, name = f"s{own},s27", f"VFP_TOP_{letter}"
        elif off == 33:
            ext, name = f"s{top},s{own},s27", f"CSINPTOP_{letter}"
        else:
            nest = 15 - (off - 2) // 2
            if off % 2 == 0:
                ext, name = f"s{own},s27", f"VFPSB{nest}_{letter}"
            else:
                ext, name = f"s{top - nest},s{own},s27", f"CSINP{nest}_{letter}"
        cs[n] = ["r", ext, name]
    for line in ROWS.strip().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        n = int(cells[0])
        if cells[1] in ("real", "integer"):      # number, type, extents, use
            kind, ext, name = cells[1], cells[2], cells[3] if re.fullmatch(r"`\w+`", cells[3]) else ""
        else:                                     # number, name, type, extents
            name, kind, ext = cells[1], cells[2], cells[3]
        cs[n] = ["r" if kind == "real" else "i", row_extents(ext), name.strip("`") or "."]
    for n in (1098, 1100):
        cs[n] = ["s", "-", "."]
    if sorted(cs) != list(range(1, NCS + 1)):
        fail("arms do not cover 1 to 1205: missing " + str(sorted(set(range(1, NCS + 1)) - set(cs))[:10]))
    return cs


def check_against_catalogue(cs, codes):
    want = {"s": ("r", 0), "v": ("r", 1), "w": ("r", 2), "x": ("r", 3), "y": ("r", 4), "z": ("r", 5),
            "j": ("i", 0), "i": ("i", 1), "-": ("s", 0)}
    for n in range(1, NCS + 1):
        kind, ext, _ = cs[n]
        rank = 0 if ext == "-" else len(ext.split(","))
        if want[codes[n]] != (kind, rank):
            fail(f"coefficient {n}: arm {kind} {ext} against catalogue code {codes[n]}")


def member_rows(text):
    """(extents, [(number, name)]) per shape row."""
    rows = []
    for line in text.strip().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        rank, sets, count = int(cells[0]), cells[1], int(cells[2])
        if sets.startswith("none"):
            ext = "-"
        else:
            ext = ",".join("1" if p.strip() == "fixed 1:1" else "s" + p.strip() for p in sets.split(","))
        if (0 if ext == "-" else len(ext.split(","))) != rank:
            fail(f"shape row {cells[0]} | {sets}: rank")
        members = []
        for m in cells[3].split(","):
            mm = re.fullmatch(r"\s*(\d+)(?:\s+`(\w+)`)?\s*", m)
            if not mm:
                fail(f"member {m!r}")
            members.append((int(mm.group(1)), mm.group(2) or "."))
        if len(members) != count:
            fail(f"shape row {sets}: {len(members)} members, count {count}")
        rows.append((ext, members))
    return rows


def main():
    codes = catalogue_codes()
    cs = coefficients()
    check_against_catalogue(cs, codes)
    updated = set()
    for ext, members in member_rows(UPDATES):
        for n, name in members:
            if cs[n][1] != ext:
                fail(f"update array of {n} ({ext}) differs from its coefficient ({cs[n][1]})")
            if cs[n][2] not in (".", name):
                fail(f"coefficient {n} named {cs[n][2]} and {name}")
            cs[n][2] = name
            updated.add(n)
    vc = {}
    for ext, members in member_rows(VARIABLES):
        for n, name in members:
            if n in vc:
                fail(f"variable {n} twice")
            vc[n] = (ext, name)
    if sorted(vc) != list(range(1, NVC + 1)):
        fail("variables do not cover 1 to 418")

    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "model", "store", "store_table.txt")
    with open(out, "w") as f:
        f.write("# FENMOR's model store, one row per coefficient (c) and variable (v); remade by\n"
                "# tools/store_gen/make_store_table.py, read by tools/store_gen/store_gen.\n"
                "# Columns: kind, number, type (r real, i 4-byte integer, s string-valued: no array),\n"
                "# extents in argument order (- one element; sN the size of set N; a bare number a\n"
                "# constant extent), u when the coefficient has an update array of the same shape,\n"
                "# and the model name (. when none is known).\n"
                "model fenmor\n")
        for n in range(1, NCS + 1):
            kind, ext, name = cs[n]
            f.write(f"c {n:5d} {kind} {ext:<22} {'u' if n in updated else '.'} {name}\n")
        for n in range(1, NVC + 1):
            ext, name = vc[n]
            f.write(f"v {n:5d} r {ext:<22} . {name}\n")


if __name__ == "__main__":
    main()
