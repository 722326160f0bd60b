// The variables the wholly generic equations determine. The model store names a variable only where
// a compiled routine or the store's table gives it a name; the variables that only generic records
// hold are unnamed there. Each wholly generic equation E_x determines x: this table gives the
// store's variable and its name, else the equation owns the variable of the store named x (E_qc:
// qc). Most numbers are the unnamed variables the equations took in equation order (each the first
// one no routine held) when the invented records were made; where FENMOR's order of declaration
// puts x elsewhere, the entry says where, and an entry moved there names the one it had before.
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

// Equation, store variable, name (empty: the variable keeps its invented name), the variable it
// owned before a move (the invented records are picked with that one). The shifters 99 to
// 108 (avasec, avareg, avaall, afecom, afesec, afereg, afeall, aintsec, aintreg, aintall by the
// store's order, the parts E_ava, E_afe and E_aint sum) are owned here by equations of other names.
constexpr OwnVariable kOwn[] = {
    {"E_pb", 3, ""},
    {"E_qsave", 5, ""},
    {"E_yg", 19, ""},
    {"E_uelas", 42, ""},
    {"E_dpav", 43, ""},
    {"E_ug", 54, ""},
    // The transport price of a route and the world's demand for each margin follow the routes'
    // variables in the store: ptrans(i,r,s) after ams, qtm(m) after pt. E_del_tbalry and E_c2_cr,
    // which took those two, take the variables E_ptrans and E_qtm left.
    {"E_ptrans", 133, "ptrans", 55},
    {"E_qtm", 136, "qtm", 62},
    {"E_pr", 66, ""},
    {"E_atpd", 88, ""},
    {"E_atpm", 89, ""},
    {"E_del_ttaxr", 90, ""},
    {"E_pfactor", 91, ""},
    {"E_walras_sup", 99, ""},
    {"E_walras_dem", 100, ""},
    {"E_walraslack", 101, ""},
    // The region's demand price beside E_psw's supply price (284), on the unnamed variable before
    // it; before, E_pdw held afe's part by endowment (102, afecom), over the endowments.
    {"E_pdw", 283, "pdw", 102},
    {"E_tot", 103, ""},
    {"E_compvalad", 104, ""},
    // The world's export value and the regions' import indexes on the store's variables by
    // FENMOR's order, each the sum of its parts (true_records.cpp); afe's part over all three
    // indices (105) and aint's by region (107) are owned by none of them now.
    {"E_vxwwld", 210, "vxwwld", 105},
    {"E_pxwreg", 106, ""},  // by FENMOR's order 214 pxwreg, E_qfactinc's here
    {"E_pmwreg", 218, "pmwreg", 107},
    {"E_qxwreg", 108, ""},  // by FENMOR's order 223 qxwreg
    {"E_qxwwld", 109, ""},  // by FENMOR's order 225 qxwwld
    {"E_qmwreg", 227, "qmwreg", 116},
    {"E_ywld", 120, ""},
    {"E_del_tbalry", 55, "", 133},
    {"E_c2_cr", 62, "", 136},
    {"E_c3_cr", 139, ""},
    {"E_c1_r", 140, ""},
    {"E_c2_r", 141, ""},
    {"E_c3_r", 142, ""},
    {"E_tot2", 144, ""},
    {"E_pdswrite", 147, ""},
    {"E_pfactwld", 162, ""},
    {"E_qxswld", 163, ""},
    {"E_qgdpwld", 164, ""},
    {"E_qpc", 165, ""},
    {"E_slackfood", 166, ""},
    {"E_d_dum_year1", 169, ""},
    {"E_d_EMISSR_T", 175, ""},
    {"E_d_EMISCR_T", 178, ""},
    {"E_d_EMISREG_T", 179, ""},
    {"E_d_EMISR_T", 189, ""},
    {"E_d_EMISETR_T", 190, ""},
    {"E_p_EMISTR_slack", 191, ""},
    {"E_p_EMISTW_slck", 192, ""},
    {"E_anpd", 193, ""},
    {"E_vpriv", 194, ""},
    {"E_vINV", 200, ""},
    {"E_vgov", 201, ""},
    {"E_qpriv", 202, ""},
    {"E_qgovt", 203, ""},
    // Factor income net of depreciation and its price and quantity parts (true_records.cpp). E_vfactinc
    // took 205, which E_qgdp makes GDP's quantity index; it takes 223, which only its own and
    // E_qfactinc's invented records held.
    {"E_vfactinc", 223, "vfactinc", 205},
    {"E_vdepr", 207, ""},
    // E_pfactinc took 210 as the first free variable; it takes 116, which E_qmwreg left (FENMOR's
    // order would give it 415, which E_rental's invented price holds).
    {"E_pfactinc", 116, "pfactinc", 210},
    {"E_qfactinc", 214, "qfactinc"},
};

// With the world's saving and investment accounts (Database::walras_records) the three equations own
// held scalars (E_pr's records on 244 and 245 enter nothing, and so do E_c2_cr's and E_anpd's on 371,
// place_walras_records()), so that E_ava's parts by activity and over activities and regions (99,
// 101) are held as technical change.
constexpr OwnVariable kWalras[] = {
    {"E_walras_sup", 244, "walras_sup", 99},
    {"E_walras_dem", 245, "walras_dem", 100},
    {"E_walraslack", 371, "walraslack", 101},
};

}  // namespace

std::span<const OwnVariable> own_variables() { return kOwn; }

std::vector<OwnVariable> own_variables(const Database& db) {
  std::vector<OwnVariable> table(std::begin(kOwn), std::end(kOwn));
  if (db.walras_records)
    for (OwnVariable& o : table)
      for (const OwnVariable& w : kWalras)
        if (o.equation == w.equation) o = w;
  return table;
}

void name_own_variables(std::vector<VariableData>& vars, const Database& db) {
  std::set<std::string> names;
  for (const VariableData& v : vars) names.insert(v.name);
  for (const CoefData& c : db.coefs) names.insert(c.name);
  const auto name = [&](std::int32_t number, std::string_view as) {
    if (as.empty()) return;
    VariableData& v = vars.at(static_cast<std::size_t>(number - 1));
    if (!invented(v.name))
      throw Error("E-Variable " + std::to_string(number) + " is " + v.name + ", not the unnamed variable " + std::string(as));
    if (!names.insert(std::string(as)).second) throw Error("E-Variable name " + std::string(as) + " is taken");
    v.name = std::string(as);
  };
  for (const OwnVariable& o : own_variables(db)) name(o.number, o.name);
  // afe's parts by endowment and over all three indices, which no equation owns.
  name(102, "afecom");
  name(105, "afeall");
  // The terms of two capital equations that are their own: the rental of capital's services
  // (E_rental's, which E_rorc weighs) and the endowment's growth beyond the capital stock
  // (E_expand's, qe = kb + expand).
  name(415, "rental");
  name(418, "expand");
}

}  // namespace fensyn
