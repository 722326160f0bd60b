// The synthetic FENMOR database: the statement table, the invented sets and data, the checks the
// data must pass, and the writer of the auxiliary files, the data files and the Command file.
#pragma once

// read_program() reads FENMOR's statement table (model/formulas/set_statements.txt), read_store()
// the coefficient rows of the model store's table; invent() makes a small database for them;
// check() refuses data that the formula groups cannot run on; generate() builds the description
// through axgen's library, checks every statement number, writes the files and reads the table
// file back.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/axgen/axgen.hpp"

namespace fensyn {

// A fault in a table, in the data or in what was written; the text begins "E-".
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- The statement table ---

struct Row {
  std::int32_t ig = 0;
  std::string kind;                    // no eq st ss rw mf fm sf as lp
  std::int32_t number = 0;             // set, subset, formula or equation number, the LOOP's set; 0 when none
  std::string name;                    // model name; empty when none
  std::string sets;                    // st "cond:B/K", ss "A/B" or "elt/B", fm storage, sf "B/K"
  std::vector<std::int32_t> reads;     // coefficients a formula reads
  bool reads_variables = false;        // a formula reads simulation results too
  std::int32_t line = 0;               // MRV line; 0 when not given
  bool gated = false;
};

struct Group {
  std::string name;
  std::int32_t first = 0, last = 0;
};

// A step of a group that is no statement: xqal1c of a list, or xqchmr of one set mapping.
struct Step {
  std::string kind;                    // "alloc", "check", or "project" (xqpmp of projection mappings)
  std::string group;
  std::int32_t after = 0;              // the statement it follows
  std::vector<std::int32_t> coefs;
};

struct Program {
  std::vector<Row> rows;               // rows[k] is statement k + 1
  std::vector<Group> groups;
  std::vector<Step> steps;
  // Big set and subset of "B/K".
  static std::pair<std::int32_t, std::int32_t> pair(std::string_view text);
};

// A table whose first statement is first (a stretch read on its own; 0: the first row's).
Program parse_program(std::string_view text, std::int32_t first = 1);
// Fills in the numbers that set and subset statements leave open: both are numbered in statement
// order. A given number must be the one its place derives.
void number_sets(Program& p);
// Appends a stretch that continues p; the rows it repeats must be p's (the same kind, the same
// number where both give one).
void append_stretch(Program& p, Program&& s);
Program read_program(const std::string& path);
// The statement table of the tree at tables: every stretch it has, read as one.
Program read_program_stretches(const std::string& tables);

// One coefficient row of the model store's table.
struct StoreCoef {
  std::int32_t number = 0;
  char type = 'r';
  std::vector<std::string> extents;    // "sN" the size of set N, a bare number a constant extent
  std::string name;                    // empty when the store knows none
};
std::vector<StoreCoef> parse_store(std::string_view text);
std::vector<StoreCoef> read_store(const std::string& path);

// --- The invented database ---

struct SetData {
  std::string name;
  std::vector<std::string> elements;   // listed elements, or those of the union
  std::vector<std::int32_t> union_of;  // a union of sets (by number), elements known here
  std::int32_t condition = 0;          // picked by a set formula from this big set
  bool known = false;                  // picked so, but its members (elements) fixed by the data
  std::vector<std::int32_t> product_of;  // the product of two sets (by number), the first fastest
};

struct SubsetData {
  std::int32_t small = 0, big = 0;
  // By element numbers: the position in the big set of each element of the small set, which the
  // subset statement reads from a header (empty: by the elements' names).
  std::vector<std::int32_t> positions;
};

struct CoefData {
  std::int32_t number = 0;
  std::string name;
  char type = 'r';
  std::vector<std::int32_t> sets;      // argument sets
  std::int32_t domain = 0, codomain = 0;  // a set mapping
  std::vector<float> reals;            // values of read data, column-major
  std::vector<std::int32_t> ints;
  std::string file;                    // the logical file its READs read
};

// --- The simulation: variables, equations with their blocks, updates, closure ---

// One variable of the model store (its number is its place in the list).
struct VariableData {
  std::int32_t number = 0;
  std::string name;
  std::vector<std::int32_t> sets;      // argument sets
  char kind = 'p';                     // 'p' percentage change, 'c' change
  char vpq = ' ';                      // the value-price-quantity type once decided (blank: by its name)
  std::int32_t level = 0;              // a change variable's level (ORIG_LEVEL): the coefficient holding it, 0 none
  std::string level_value;             // or one level for every component, a number (ORIG_LEVEL's constant form)
};

// One block of an equation, in call order: a compiled routine (number sNNNNN) or a generic record.
struct BlockData {
  std::int32_t place = 0;              // the submatrix number, 2317 to 4012
  std::int32_t variable = 0;
  bool generic = false;
  float constant = 0.0F;               // a generic record's entry in every row (its sign included)
  bool own = false;                    // a generic record on its equation's own variable (entry 1)
  // A generic record that takes its entries from a coefficient (coef > 0) in place of the constant:
  // the coefficient's argument positions as var_pos gives them (empty: the first in order), and
  // the sign of its entries.
  std::int32_t coef = 0;
  std::vector<std::int32_t> coef_pos;
  char sign = '+';
  bool fixed_entry = false;            // a routine without a body: one constant entry in every row
  std::vector<std::int32_t> reads;     // a compiled block: the coefficients its routine reads
  // For each argument of the variable, the block index it runs over (1 .. the equation's indices,
  // then extra_sets'); empty: the equation's first indices in order.
  std::vector<std::int32_t> var_pos;
  std::vector<std::int32_t> extra_sets;  // the block's indices beyond the equation's
};

struct EquationData {
  std::int32_t number = 0;
  std::string name;
  std::int32_t statement = 0;          // its place in the statement program
  std::vector<std::int32_t> sets;      // index sets, first fastest
  std::vector<BlockData> blocks;
};

struct UpdateData {
  std::int32_t number = 0;
  std::int32_t statement = 0;
  std::int32_t coef = 0;
  char kind = 'p';
  std::vector<std::int32_t> variables;
};

// An exogenous variable of the closure: all components (none listed) or the listed ones (from 1).
struct Exogenous {
  std::int32_t variable = 0;
  std::vector<std::int32_t> components;
};

// Where the world's margin market is taken up under the tariff rule with the margins' world price
// held (closure.cpp's world_margin_column()): the margin pair's route tariff from the last region into
// the first (the default), the margins' world price itself with the world's price level the numeraire,
// or the export or import tax of the commodity and region whose trade carries the most of it.
enum class MarginColumn { route_tariff, world_price, heaviest_exports, heaviest_imports };

struct Simulation {
  std::vector<VariableData> variables;  // variables[k] is variable k + 1
  std::vector<EquationData> equations;  // equations[k] is equation k + 1
  std::vector<UpdateData> updates;      // updates[k] is update k + 1
  std::vector<Exogenous> closure;
  std::string solution = "syn";         // the Solution file's name without its suffix
  std::map<std::string, std::int32_t> run_sizes;  // set sizes a run reported (LOG), by set name
  std::map<std::int32_t, std::vector<std::string>> run_members;  // the elements of sets picked at run time, by number
  // The role closure squared by block (a flow from the equations' rows to the variables' components,
  // the components their equations reach kept endogenous) instead of by count.
  bool squared_by_blocks = false;
  // The greenhouse-gas block's standard closure (Sizes::standard_emissions).
  bool standard_emissions = false;
  // The count's closure made structurally nonsingular over the pattern the blocks foresee (a
  // matching of its rows to its columns; closure_match.cpp), so that the first run needs no repair.
  bool matched_closure = false;
  // The standard closure (Sizes::standard_closure).
  bool standard_closure = false;
  // The import markets a held source pins cleared by that flow's tariff (Sizes::pinned_tariff).
  bool pinned_tariff = false;
  // Every commodity's import markets so cleared, not the first's alone (Sizes::every_pinned_tariff).
  bool every_pinned_tariff = false;
  // The column that takes up the world's margin market under the tariff rule (Sizes::margin_column).
  MarginColumn margin_column = MarginColumn::route_tariff;
  // The margin pair's first commodity's imports into the first region cleared by the government's
  // imports, the import tax held there (Sizes::pair_government_imports).
  bool pair_government_imports = false;
  // E_arpd's route pair term free in place of the first commodity's (Sizes::whole_route_terms).
  bool whole_route_terms = false;
  std::vector<std::string> empty_columns;         // the columns a run reported empty ("name(...)")
  std::vector<std::string> empty_rows;            // the rows a run reported with no endogenous entry
};

// The world's transport weighted by commodity (weighted_transport() in land_stretch.cpp): `lead`
// gives the weights of the first commodities in order, `cycle` those of the rest in turn. Both empty:
// every commodity's routes carry the invented transport.
struct TransportWeights {
  std::vector<double> lead, cycle;
  bool operator==(const TransportWeights&) const = default;
};

// Data levers on the margin's domestic market from four regions on (Sizes::margin_market;
// land_stretch.cpp), at the default database's values; 0 gives each one's earlier data.
struct MarginMarket {
  std::int32_t household_margins = 20;  // the households' route margins in sixteenths of the invented units (0: by the regions, household_margin_share())
  std::int32_t government = 0;          // the government's domestic purchase of the margin in quarters (0: as the final demands give it)
  std::int32_t firms = 28;              // the firms' domestic purchases of the margin in quarters of the invented units (0: R / 3 times from nine regions on)
  std::int32_t pair_households = 0;     // the households' part of the pair's first commodity's import rest in eighths
  std::int32_t marginless_from = 7;     // the first commodity whose routes carry no margins, the fuels and route margins aside (0: none)
  bool operator==(const MarginMarket&) const = default;
};

// Data levers on the government's fuels (Sizes::government): its gas-tax chain's
// inverse column, K EI for each gas (K the chain's gain into the economy over 100, EI its emissions per
// value), grows with its fuel purchases and its substitution elasticity ESUBG, and its emission rows'
// column goes as some 500 / EI (README, "The government's gas-tax chain").
struct GovernmentFuels {
  std::int32_t purchases = 1;     // its fuel purchases in quarters of what the final demands give them (4: as given)
  std::int32_t substitution = 2;  // the top of its substitution elasticity ESUBG (3: the invented 1 to 3)
  std::int32_t emissions = 15;    // its fuels' emissions per value in twentieths of the other emitters' (three quarters)
  std::int32_t substitution_eighths = 3;  // ESUBG in eighths of the values above (8: as they are)
  bool operator==(const GovernmentFuels&) const = default;
};

// Data levers on two elasticities from twelve regions on, each in eighths of the generator's values (8: as
// they are; the default database ESUBT as it is and ESUBD six eighths): the margins' substitution ESUBT
// (E_qst) and the domestic against imported substitution ESUBD (README, "Scale 4 with K 7 on today's data").
struct SubstitutionEighths {
  std::int32_t margins = 8;   // ESUBT, c00165 (--margin-substitution-eighths K)
  std::int32_t domestic = 6;  // ESUBD, c00104 (--domestic-substitution-eighths K)
  bool operator==(const SubstitutionEighths&) const = default;
};

struct Database {
  Simulation simulation;               // empty: the description marks no simulation
  bool extra_statements = false;       // the Command file may carry extra statements (xwrite ...)
  bool make_supply = false;            // the commodities' supply from the make matrix (Sizes::make_supply)
  bool standard_closure = false;       // the mobile endowment's market in every region (Sizes::standard_closure)
  bool paid_margins = false;           // the households' purchasers' values hold their margins (Sizes::paid_margins)
  bool zero_profit = false;            // each activity's output its cost (Sizes::zero_profit)
  bool profit_by_output = false;       // by its output, not its factor payments (Sizes::profit_by_output)
  bool profit_by_purchases = false;    // by the firms' purchases of one another (Sizes::profit_by_purchases)
  bool carried_freed_loss = false;     // the freed activity's loss carried by its region's largest earner (Sizes::carried_freed_loss)
  std::int32_t profit_purchases_tenths = 10;  // the tenths of each profit that buy the losers' products (Sizes::profit_purchases_tenths)
  std::int32_t loss_capital_tenths = 0;  // the tenths of a loser's capital payments that may take up its loss (Sizes::loss_capital_tenths)
  bool income_share = false;           // E_yp as yp = y (Sizes::income_share)
  bool food_quantity_shares = false;   // the group share rows on the food quantity v140 (Sizes::food_quantity_shares)
  bool household_purchases = false;    // the households' purchases grown with the regions (Sizes::household_purchases)
  bool make_record = false;            // E_qc's record from the make matrix (Sizes::make_record)
  bool heavier_transport = true;       // the routes' transport twice the invented units (Sizes::heavier_transport)
  bool nine_region_transport = false;  // from nine regions on 2.25 times, the pair's first a quarter (Sizes::nine_region_transport)
  bool government_emissions = true;    // the government's fuels three quarters of the emissions (Sizes::government_emissions)
  bool varied_gas_emissions = false;   // the emissions' factor varied by gas (Sizes::varied_gas_emissions)
  bool varied_user_emissions = true;   // the households' and the endowment's factor the firms' (Sizes::varied_user_emissions)
  bool free_output_labour = true;      // the nest regions' freed activity a large employer (Sizes::free_output_labour)
  bool make_price = false;             // E_po the make matrix's average of the supply prices (Sizes::make_price)
  bool walras_records = false;         // the world's saving and investment accounts (Sizes::walras_records)
  bool near_one_top_elasticity = false;  // c00106 near one (Sizes::near_one_top_elasticity)
  std::int32_t top_elasticity_tenths = 0;  // c00106 1 + K v / 10 from twelve regions on (Sizes::top_elasticity_tenths)
  bool households_price_index = false;   // E_ppriv the households' price index (Sizes::households_price_index)
  MarginMarket margin_market{};        // the margin's domestic market's data levers (Sizes::margin_market)
  std::int32_t household_pair = 0;     // the households' purchases of the pair's first commodity in quarters (Sizes::household_pair)
  std::int32_t household_pair_margins = 0;  // the households' margins on it in quarters of the others' (Sizes::household_pair_margins)
  GovernmentFuels government{};        // the government's fuels' data levers (Sizes::government)
  SubstitutionEighths substitution{};  // ESUBT's and ESUBD's data levers (Sizes::substitution)
  TransportWeights transport_weights{};  // the world's transport by commodity (Sizes::transport_weights)
  std::vector<SetData> sets;           // sets[k] is set k + 1
  std::vector<SubsetData> subsets;     // subsets[k] is subset k + 1
  std::vector<CoefData> coefs;         // coefs[k] is coefficient k + 1
  std::map<std::int32_t, std::int32_t> read_of;      // statement -> coefficient its READ brings in
  std::map<std::int32_t, std::string> read_header;  // statement -> the header its READ reads
  std::int32_t mapping_from = 0, mapping_to = 0;  // the sets of the mapping statement

  const SetData& set(std::int32_t n) const { return sets.at(static_cast<std::size_t>(n - 1)); }
  CoefData& coef(std::int32_t n) { return coefs.at(static_cast<std::size_t>(n - 1)); }
  const CoefData& coef(std::int32_t n) const { return coefs.at(static_cast<std::size_t>(n - 1)); }
  std::int32_t size(std::int32_t set) const;   // -1 for a set a set formula picks (unless known)
  // The 1-based position in the big set of the single element of element subset k.
  std::int32_t element_position(std::int32_t k) const;
};

// The sizes of a variant of the database (sizes.cpp): the scale, by which regions, commodities and
// activities grow, and the sectors of set 32 (0: by the scale, 3 at scale 1; set 5 holds at least one
// activity for each).
struct Sizes {
  std::int32_t sectors = 0;
  std::int32_t scale = 1;
  // One dimension at a time (--regions N, --commodities N): set 1, or set 2 with the activities and the
  // sectors, sized alone; 0 takes 3 * scale.
  std::int32_t regions = 0;
  std::int32_t commodities = 0;
  // A route margin of its own (--route-margin): one commodity more, set 98's only element, not
  // traded and bought by no agent, in place of c3 as both the international and the route margin.
  bool route_margin = false;
  // Two route margins (--two-margins): set 98 holds c3 and the last other commodity, so that each
  // route's margin is a mix of the two and their shares (QMRMSHR) lie below 1.
  bool two_margins = false;
  // The greenhouse-gas block in its standard closure (--standard-emissions): the emission targets'
  // gas weight a share, the emission levels and sums on their own rows, explained there and
  // endogenous, and the emission flows that are no flow exogenous (true_records.cpp, closure.cpp).
  bool standard_emissions = false;
  // The commodities' supply from the make matrix (--make-supply): E_qc as MAKEBCOM qc = sum(a, MAKEB
  // qca), and each activity making one commodity but the margin, made by two that emit nothing (the
  // others' make flows a trace).
  bool make_supply = false;
  // The activities' accounts. By default the database is balanced: the households pay their margins,
  // c3 sells them, and the firms in profit buy the products of those at a loss, the nest regions' freed
  // activity keeping its loss against its region's largest earner, each loser first paying its capital
  // less by up to three tenths of those payments (profit_by_purchases, carried_freed_loss and
  // loss_capital_tenths 3). unbalance_profits() leaves the profits and the households' margins as
  // generated (--unbalanced-profits, the earlier default).
  // The households pay their margins (--paid-margins): VDPBA = VDPB + the margins, VDPP = VDPBA + a
  // purchase tax of 2 to 6 percent of VDPB (likewise the imports), so that DPTAX and MPTAX are the
  // tax; else VDPP = VDPB and the private tax is minus the margins.
  bool paid_margins = false;
  // Each activity's output its cost (--zero-profit, which implies --paid-margins): the margin c3
  // sells the households' margins (margins_seller()), zero_profit() runs before the world's
  // accounts are closed, and check_zero_profit() is among the checks.
  bool zero_profit = true;
  // With zero_profit, the outputs and the households' purchases take up each activity's profit in
  // place of its factor payments (--zero-profit-by-output, which implies --zero-profit;
  // zero_profit_by_output()).
  bool profit_by_output = false;
  // With zero_profit, the activities in profit buy the products of those at a loss, the rest going to
  // the capital's payments or to the final demands' purchases (--zero-profit-by-purchases, which implies
  // --zero-profit; zero_profit_by_purchases()).
  bool profit_by_purchases = true;
  // With profit_by_purchases, in each nest region the activity whose output the closure frees keeps
  // its loss and the region's largest earner as much profit, so that the region's profits still sum
  // to 0 (--carried-freed-loss, which implies --zero-profit-by-purchases; carried_loss()).
  bool carried_freed_loss = true;
  // With profit_by_purchases, the tenths of each activity's profit (0 to 10; -1, the generator's
  // default, all of it) that buy the products of those at a loss; the rest goes to its capital's
  // payments and the final demands buy the losses left (--profit-purchases-tenths K, which implies
  // --zero-profit-by-purchases; 0 carries every profit into capital income).
  std::int32_t profit_purchases_tenths = -1;
  // With profit_by_purchases, each activity at a loss first pays its capital less by its loss, at most
  // K tenths of those payments (1 to 9; 0 none), before the earners and the final demands buy the rest
  // (--loss-capital-tenths K, which implies --zero-profit-by-purchases).
  std::int32_t loss_capital_tenths = 3;
  // The standard closure (--standard-closure): every region in GMOEND_REG (the mobile endowment's
  // market and firm price everywhere) and the factor tax's part v290 of E_tfeB exogenous.
  bool standard_closure = false;
  // The governments' purchase taxes rates where the supply is held (--pinned-tariff): every domestic
  // price left to its market, E_tgdB's part held but at the margin, the margin pair's imports' tax
  // free and the export tax of its first commodity in the last region, the import markets that a
  // held source pins cleared by that flow's tariff (every_pinned_tariff's reach), and the margins' world
  // price the one numeraire (closure.cpp's pinned_import_tariff()). The default closure; the role
  // closure without it (--unpinned-tariff) holds the role's numeraires and needs the repair from scale 2.
  bool pinned_tariff = true;
  // The tariff rule's import markets cleared by the held flow's tariff for every commodity a held
  // flow pins but the margin and the margin pair, not the first's alone, and the pair's first
  // commodity's flow from the last region by its route's tariff (the default; --every-pinned-tariff
  // names it). --c1-pinned-tariff clears the first commodity's markets alone and frees the pair's
  // first export tax in the last region instead, the earlier default.
  bool every_pinned_tariff = true;
  // The column that takes up the world's margin market (--margin-column route|price|exports|imports).
  MarginColumn margin_column = MarginColumn::route_tariff;
  // Under the tariff rule, the margin pair's first commodity's import market in the first region, where
  // its held flow from the last region enters, cleared by the government's imports (E_tgmB's part free)
  // with the import tax held there (--pair-government-imports; closure.cpp's first_region_pair_imports()).
  bool pair_government_imports = false;
  // Where the closure frees E_arpd's invented term of the first commodity at the sources whose routes
  // repeat an earlier source's, the route pair's term over every commodity (v398) free there instead, the
  // first commodity's held whole (the default; --whole-route-terms names it, closure.cpp's
  // whole_route_terms()). --first-route-terms frees the first commodity's terms, the earlier default.
  bool whole_route_terms = true;
  // The households' spending a fixed share of the region's income (--income-share): E_yp as yp = y,
  // in place of its invented records (true_records.cpp).
  bool income_share = false;
  // The households' group share rows (E_shrfoodexp, E_shrpragexp, E_shrsvcesexp) on the food quantity
  // v140 by 1.5, 1.5 and 1.2 (--food-quantity-shares), the earlier records, in place of the utility per
  // head up by the same constants (place_true_records() in true_records.cpp).
  bool food_quantity_shares = false;
  // The households' purchases 2 R / 3 times the invented units (--household-purchases), so that their
  // share of income holds as the regions grow (households_purchases() in land_stretch.cpp): on
  // --make-supply, the default database's final demands growing so anyway (final_demands()).
  bool household_purchases = false;
  // E_qc's record from the make matrix on this database's make matrix (--make-record; --make-supply
  // has it too): the supply follows its makers' outputs, so that the updated data keep VDBCHK.
  bool make_record = false;
  // The margins' transport on the routes of every commodity but the fuels twice the invented units from
  // four regions on, the households taking up half of what is left of each import's landed value
  // (heavier_transport() in land_stretch.cpp); --invented-transport keeps the invented units.
  bool heavier_transport = true;
  // From nine regions on that transport 2.25 times the invented units, and the households taking up a
  // quarter, not half, of what is left of the first traded commodity's imports (the margin pair's first)
  // (transport_size() and pair_take_up() in land_stretch.cpp; --nine-region-transport, candidate C's
  // data): the first step at scale 3 better conditioned, but at scale 5 beside the households' margins at
  // 20 sixteenths the population shock's Gragg runs 4.9e-3 apart (README, "Scale 5's condition"). By
  // default (--twice-transport names it) twice the invented units and the households' half at every
  // region count, as in the earlier default.
  bool nine_region_transport = false;
  // The government's fuels emitting three quarters as much per value as the other emitters
  // (government_emission_share() in equation_sets.cpp); --even-emissions keeps every emitter alike.
  bool government_emissions = true;
  // The emissions per value at the top of their band for every gas, fuel, user and region
  // (emission_step() in equation_sets.cpp); --varied-gas-emissions varies them by gas, fuel, user and
  // region (0.15 to 0.2), as before.
  bool varied_gas_emissions = false;
  // The households' fuels and the endowment emitting as much per value as the firms' fuels
  // (user_emission_share() in equation_sets.cpp; --even-user-emissions, the default, says so);
  // --heavier-user-emissions makes them emit one and a half times as much, as before.
  bool varied_user_emissions = true;
  // In each region of set 27, where the closure frees one activity's output (nest_region_output() in
  // closure.cpp), that activity takes a tenth of every other activity's labour payments
  // (free_output_labour() in accounts.cpp); --invented-labour keeps the invented labour. Zero profit
  // (zero_profit) keeps it too: the labour moved would leave the freed activity short and the others in profit.
  bool free_output_labour = true;
  // Region r takes the base database's kind (r - 1) mod 3 + 1 (production_kind() in sizes.cpp): the
  // first two in GPROD_REG, where every output is held and E_aint's regional part v107 is free, the
  // third a nests' region of set 27, outside it, with one output free. With --second-kind-nests the
  // second kind's regions after r2 (r5, r8, ...) are nests' regions too: an endowment's productivity
  // (E_pdw's row), which v107 takes up over every intermediate input of a GPROD_REG region, is taken up
  // there by the nest's value added, but the households' price level's rows rise. Not the default.
  bool second_kind_nests = false;
  // The A form's top elasticity c00106 (E_qintA, E_qvaA: the value added against the intermediate
  // inputs in GPROD_REG) 0.8, 1.1 and 1.4 in place of the generator's 1, 2 and 3
  // (near_one_top_elasticity() in elasticities.cpp; --top-elasticity-near-one): an endowment's
  // productivity (E_pdw's row), which v107 takes up over every intermediate input of a GPROD_REG
  // region with the weight 1 - c, moves those inputs some three times less, but a population shock's
  // take-up there moves onto the first region's imports and its government's margin purchase. Not the default.
  bool near_one_top_elasticity = false;
  // The same elasticity above one from twelve regions on (--top-elasticity-tenths K; 0, the generator's
  // values, by default): 1 + K v / 10 for the generator's v = 1, 2 or 3, so that E_qintA's weight c - 1
  // on v107 is K tenths of v (top_elasticity_tenths() in elasticities.cpp). Not the default.
  std::int32_t top_elasticity_tenths = 0;
  // E_ppriv as the households' price index, ppriv = sum(c, CONSHR ppa) (--households-price-index), in
  // place of ppriv = v284, the price of the region's supplies to the world. Not the default.
  bool households_price_index = false;
  // E_po as the make matrix's dual, MAKESCOM po = sum(c, MAKES ps) (make_price_records() in
  // true_records.cpp; --make-price): an output tax then lowers the activity's price and so the
  // returns of what it uses; on the invented po = pint it lowers the supply price ps alone, which
  // no cost reads. Not the default.
  bool make_price = false;
  // E_walras_sup, E_walras_dem and E_walraslack as the world's investment and saving accounts on
  // scalars of their own (place_walras_records() in true_records.cpp; --walras-records): walras_sup =
  // pcgdswld + globalcgds, GLOBINV walras_dem = sum(r, SAVE (y + dpsave)), walras_sup = walras_dem +
  // walraslack, in place of rows that made E_ava's technical change by activity (v99) and over
  // activities and regions (v101) from other rows' invented variables. Not the default.
  bool walras_records = false;
  // The world's transport weighted by commodity (--transport-weights LEAD/CYCLE, lists of weights
  // joined by commas): the world's total the same, each commodity's routes carrying their share. By
  // default c4's routes four times the others' (1,1,1,4/1; candidate C's 1,1,1,1.125/1);
  // --unweighted-transport (no weights) keeps the transport the database gives the routes, the earlier
  // default.
  std::optional<TransportWeights> transport_weights = TransportWeights{{1.0, 1.0, 1.0, 4.0}, {1.0}};
  // The margin's domestic market's data levers (--household-margins K, --government-margin K,
  // --firms-margin K, --pair-households K, --marginless-services K; land_stretch.cpp). By default from
  // four regions on the households' route margins one and a quarter of the invented units (20), the
  // government's purchase of the margin as the final demands give it (0), the firms' seven times (28), and
  // the commodities from the seventh on marginless (7); candidate C's 16, 8, 16 and 7. 0 gives each
  // one's earlier default: the households' margins by the regions
  // (household_margin_share()), the government's purchase as the final demands give it, the firms' R / 3
  // times from nine regions on (firms_margin_quarters()), every commodity's routes with margins.
  MarginMarket margin_market{};
  // The households' purchases of the margin pair's first commodity in quarters of what the final demands
  // give them (--household-pair K; household_pair_purchases() in land_stretch.cpp): by default twice (8);
  // --household-pair 6, one and a half times, writes candidate C's data and --household-pair 4 the
  // invented data.
  std::int32_t household_pair = 8;
  // The households' margins on the margin pair's first commodity in quarters of those on the other
  // commodities (--household-pair-margins K; lighter_household_margins() in land_stretch.cpp): 0 is
  // the default data, as much (4).
  std::int32_t household_pair_margins = 0;
  // The government's fuels (--government-fuels K, --government-substitution K, --government-emissions
  // K): from twelve regions on by default its fuel purchases a quarter of what the final demands give
  // them, the value spent on its other commodities (government_fuel_purchases() in land_stretch.cpp),
  // and its substitution elasticity at most 2 (government_substitution() in elasticities.cpp),
  // --government-fuels 4 and --government-substitution 3 writing the earlier data; from four regions
  // on its fuels' emissions per value K twentieths of the other emitters' (government_emission_share()
  // in equation_sets.cpp; 15, three quarters, by default). --government-substitution-eighths K: ESUBG K
  // eighths of those values from twelve regions on (government_substitution_share() in elasticities.cpp;
  // three eighths by default, --government-substitution-eighths 8 the earlier default data).
  GovernmentFuels government{};
  // --margin-substitution-eighths K and --domestic-substitution-eighths K: ESUBT and ESUBD K eighths of
  // the generator's values from twelve regions on (elasticities.cpp; by default six and five eighths,
  // --margin-substitution-eighths 8 --domestic-substitution-eighths 8 the earlier default data).
  SubstitutionEighths substitution{};
};
std::int32_t sectors_of(const Sizes& sizes);
std::int32_t regions_of(const Sizes& sizes);  // the regions the sizes give (3 a scale unless given)
// The "E-" text of sizes outside their range (at most 20 sectors, a scale of at most 20), else empty.
std::string sizes_fault(const Sizes& sizes);
// The sizes' accounts as generated: the activities' profits and the households' margins, which no one
// is paid, left unbalanced (--unbalanced-profits, the default database up to the balanced one; every
// balancing field off, so that an option may then name one balance as it did on that default).
void unbalance_profits(Sizes& sizes);
Database invent(const Program& program, const std::vector<StoreCoef>& store, const Sizes& sizes = {});
// A data file's header name of four characters: `lead`, then the last three digits of v in base 36
// (0 to 9, A to Z), as the invented READs' headers from coefficient 1000 on and the subsets' maps.
std::string base36_header(char lead, std::int32_t v);
// The elements of set n in the variant, from the sets made before it; false for a set whose elements
// do not depend on the sizes (or that the variant leaves as in the base database).
bool sized_set(const Sizes& sizes, const Database& db, std::int32_t n, SetData& s);
// The production kind of region r (1-based): 1 or 2 in GPROD_REG (c00008), 3 a nests' region of set 27
// (Sizes::second_kind_nests).
std::int32_t production_kind(const Sizes& sizes, std::int32_t r);
// By position in COMM, whether the commodity is a route margin of its own: in set 98 and not in set
// 101 (the commodities the routes carry), so neither traded nor bought by the agents. All false in
// a database without those sets.
std::vector<bool> own_route_margins(const Database& db);
// Where each activity's output is its cost (Database::zero_profit; the households pay their
// margins), the position in set 98 of the route margin that sells those margins: the first, where the routes carry it too (its margin flows, which
// the end of the formula pass makes its VDB, are then its direct uses and those margins); else 0.
std::int32_t margins_seller(const Database& db);
// The households' margins DMARGB + MMARGB in region r, summed over the commodities and set 99.
double households_margins(const Database& db, std::int32_t r);
// The option (1 to 3) that region r (1-based) takes in the land and endowment switches.
std::int32_t switch_option(std::int32_t region);
// The elements of a plain set that holds what one alternative form of an equation leaves to
// another (switch_sets.cpp); false for other sets.
bool alternative_set(const Database& db, std::int32_t n, SetData& s);

// A set that no relation and no coefficient of the store names, given size elements ("x1" ...), for
// a constant extent of that size; 0 when there is none.
std::int32_t spare_set(Database& db, const std::vector<StoreCoef>& store, std::int32_t size);

// The values and checks of the statements from 618 on, and of those from 1057 on.
void second_stretch_values(Database& db);
void check_second_stretch(const Database& db);
void third_stretch_values(Database& db);
void check_third_stretch(const Database& db);
// The elements of a set whose elements the groups from m00015 on care about; nullptr for others.
const std::vector<std::string>* third_stretch_elements(std::int32_t set);
// Value of real coefficient c at 1-based positions (first index fastest).
float value(const Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos);
// The same element, to be written.
float& value_at(Database& db, std::int32_t c, std::initializer_list<std::int32_t> pos);
// The statements from 1474 on: the elements of the sets they relate to others (nullptr for a set
// they leave to the rule for plain sets), their values and their checks.
const std::vector<std::string>* fourth_stretch_set(std::int32_t n);
void fourth_stretch_values(Database& db);
void check_fourth_stretch(const Database& db);

// The nest stretch, statements 2217 to 10318, from the nest block template: its rows (appended to a
// table that ends between 2216 and 10317, whose rows from 2217 on must be the stretch's), the nest
// tree and sector assignment, and their checks.
std::vector<Row> nest_stretch_rows();
void append_nest_stretch(Program& p);
void nest_stretch_values(Database& db);
void check_nest_stretch(const Database& db);

// The statements from 10319 on (the land supply curve, the land-use nest, natural resources, the
// greenhouse gases and the end of the formula pass): the sets they give elements or a product,
// the set mappings among their coefficients, their values and their checks.
bool land_stretch_set(const Database& db, std::int32_t n, SetData& s);
// The flow table sankey_data: the elements of its node set (913) and of the emitting demands (914);
// the positions of the node sets in set 913 and of the route margins' activities, by element number.
bool flow_node_set(const Database& db, std::int32_t n, SetData& s);
void flow_node_maps(Database& db);
// A set that a set formula picks whose members the data fixes (MREG, every region, since c00007
// is 1): its elements, so that READs over it know their size.
void land_stretch_known(const Database& db, std::int32_t n, SetData& s);
// The domain and codomain of set mapping c; {0, 0} for a coefficient that is none.
std::pair<std::int32_t, std::int32_t> land_stretch_mapping(std::int32_t c);
void land_stretch_values(Database& db);

// A region's accounts as the formula pass works them out: factor income less depreciation (FY),
// the indirect taxes (INDTAX), saving (SAVE: INCOME less private and government spending) and net
// investment (NETINV).
struct RegionalAccounts {
  double fy = 0.0, indtax = 0.0, save = 0.0, netinv = 0.0;
};
RegionalAccounts regional_accounts(const Database& db, std::int32_t r);
// The capital stock at the start of the year (VKB) and its depreciation (VDEP): depreciation half
// to seven tenths of gross investment and 4 to 6.25 % of the stock, by region, in whole units, so
// that INVKERATIO = REGINV / (VKB + NETINV), investment's share of the capital at the end of the
// year, is a few percent. Saving less net investment does not move with VDEP (FY and NETINV both
// take it), so close_accounts() balances the world after it as before.
void capital_accounts(Database& db);
// Where the capital payments (GROSSCAP, EVOS over the capital endowments and activities) leave less
// than a quarter of them net of depreciation, VDEP falls to three quarters of them (whole units) and
// VKB with it at the region's rate; INCOME = FY + INDTAX follows. Run after close_accounts(), whose
// factor payments make the capital payments; its world balance does not move with VDEP. Gross
// capital income then always exceeds depreciation, and GRNETRATIO = GROSSCAP / (GROSSCAP - VDEP)
// stays a few units however the investment and the factor payments fall.
void depreciation_below_capital(Database& db);
// Each activity's output at supply prices (MAKES summed over COMM) made its cost VOS, the sum of
// VFP (firms' purchases at purchasers' prices and factor payments EVFP), as E_qo1's cost shares
// STC = VFP / VOS weigh it: the factor payments EVOS, EVFB and EVFP alike take up the difference,
// spread evenly over the endowments, so that no factor tax changes. Where that would leave a factor
// payment below 1, the activity first makes more of its largest untaxed product outside set 98,
// which the households buy. Run with --zero-profit only, before close_accounts().
void zero_profit(Database& db);
// Each activity's output at supply prices made its cost VOS as zero_profit() does, but by its output:
// the factor payments stay. By region, supply moves between the makers of a commodity, the region's
// gap goes to the final demands' domestic purchases (each maker's supply with them), an activity in
// profit buys from one at a loss, and the fractions go to one final purchase, so that every market
// still clears; no supply or final purchase falls below half its value or 1. Refuses an activity
// left out of balance. Run with --zero-profit-by-output only, after close_accounts() and
// free_output_labour(), and close the accounts again after it.
void zero_profit_by_output(Database& db);
// Each activity's output at supply prices made its cost VOS with the outputs and factor payments
// kept where they can be: by region, each activity in profit buys the untaxed products of those at a
// loss (its purchase and their supply alike, by the losses and by each loser's supplies); what is left, a profit goes to the
// capital's payments, a loss to the activity's untaxed products, which the final demands buy by
// their size. Every market still clears. Refuses an activity with a loss and no untaxed product.
// Run with --zero-profit-by-purchases only, after close_accounts() and free_output_labour(), and
// close the accounts again after it.
void zero_profit_by_purchases(Database& db);
// The activity (1-based) whose output the closure frees in region r (least_maker() of the first
// margin), 0 where r is no nest region (set 27).
std::int32_t freed_activity(const Database& db, std::int32_t r);
// A loss one activity keeps and another's equal profit carries: in a nest region the freed
// activity's loss, carried by the region's largest earner up to that earner's profit; none where the
// freed activity is not at a loss or no other activity earns.
struct CarriedLoss {
  std::int32_t loser = 0, earner = 0;
  double amount = 0.0;
  // The profit activity a is left with: -amount for the loser, amount for the earner, else 0.
  double kept(std::int32_t a) const { return a == loser ? -amount : a == earner ? amount : 0.0; }
};
CarriedLoss carried_loss(const Database& db, std::int32_t r);
// Refuses an activity whose output at supply prices is not its cost, naming it and both values;
// with carried_freed_loss, a nest region's freed activity at a loss and one earner with as much
// profit pass, any other profit or loss is refused.
void check_zero_profit(const Database& db);
// INCOME made FY + INDTAX in every region, world saving made world net investment (the factor
// payments or the private purchases, spread evenly, take up the gap).
void close_accounts(Database& db);
// The labour quantities QLAB(j,a,r) (E_labforce's weights, set 16 by activity and region) the
// endowments' payments EVFB at their base price of 1, so that E_labforce's employment is the index
// E_pe1 clears (ENDWSHR, EVFB's shares). Run after close_accounts(), which moves EVFB.
void labour_quantities(Database& db);
// The activity (0-based, of na) that makes the least of commodity m in region r by the make matrix
// (MAKEB over nc commodities, na activities, nr regions), the first of those that make as little:
// the first where the matrix is not known. The closure frees its output in the nest regions.
std::size_t least_maker(const Database& db, std::size_t m, std::size_t r, std::size_t nc, std::size_t na, std::size_t nr);
// In each region of set 27 (the B-form nests' regions), where the closure frees the output of the
// activity that makes the least of the margin (least_maker()), that activity takes a tenth (whole
// units) of every other activity's payments to the first labour endowment, EVOS, EVFB and EVFP alike:
// the region's labour and every factor tax stay, and the freed output's activity is its largest
// employer, so that the labour a uniform technical change frees at the held outputs moves it the less
// (Database::free_output_labour). Run after close_accounts(), before labour_quantities().
void free_output_labour(Database& db);
// Whole-unit parts of `total` for `count` positions, as even as whole units allow: floor(total /
// count) each, the first (total mod count) one more, any fraction of a unit at the first.
std::vector<double> even_parts(double total, std::int32_t count);
// The least and largest share of each kind (budget, source, destination, factor, make, margin, tax
// rate), one line each: "KIND: LEAST to MOST".
std::vector<std::string> share_report(const Database& db);
void check_land_stretch(const Database& db);

// Refuses, with an "E-" text naming the rule, data on which the formula groups cannot run.
void check(const Database& db);
// Refuses data that breaks one of the five balances the data checks of the formula pass assert
// (each position within 0.5 percent of its base; a zero base only with a zero difference).
void check_balances(const Database& db);
// Every elasticity FENMOR weighs by (values.hpp) nonzero with its convention's sign, not 1, and
// varied by position and region; and the check that refuses one that is not (naming it, the
// elements and the value).
void elasticity_values(Database& db);
void check_elasticities(const Database& db);
// Refuses data whose regional or world accounts do not balance exactly: INCOME is FY + INDTAX in
// every region, world saving is world net investment.
void check_accounts(const Database& db);
// Refuses a region whose GDP by expenditure (VPP + VIP + VGP + VFOB + VST - VCIF, as GDPEXP) is not
// exactly its GDP by income (EVFP + INDTAX - TAXRFU, as GDPINC), naming the region, both sides and
// the gap. They agree where every market clears and every activity's output is its cost: run on the
// balanced accounts only (with --unbalanced-profits the activities' profits and the households' unpaid
// margins part them).
void check_gdp(const Database& db);
// Refuses a negative tax: every tax of the database, a value at purchasers' or market prices less
// its value at basic prices (the output, factor and income taxes, the firms', government's and
// investment purchase taxes, the export taxes and the import tariffs), 0 or above. The message
// names the tax, its elements and both values.
// An amount with every digit single precision holds, and more where a double holds more.
std::string amount(double v);
// The elements at 1-based positions of their sets with the words before each: "at c1 from r2 to r3".
using Part = std::pair<const char*, std::pair<std::int32_t, std::int32_t>>;
std::string where(const Database& db, std::initializer_list<Part> parts);
void check_taxes(const Database& db);
// Refuses a value flow with a region index whose every region holds the same values: the rows of
// the regions would differ only by their region.
void check_regions_differ(const Database& db);
// The balances, the margin quantities of each region not summing to 0, and the set mapping in
// c01042 within its target set: what the end of the formula pass needs.
void check_end_of_formula_pass(const Database& db);

// The elements of a set that the equation groups map into a variable's set (nullptr for others).
const std::vector<std::string>* equation_stretch_set(const Database& db, std::int32_t n);
// The values the equation groups' rows need (nonzero divisors).
void equation_stretch_values(Database& db, bool standard_emissions = false);

// The equation and update places: turns the statement rows of the equations (1 to 421) and of
// the updates (1 to 127) into "eq" and "ud" rows, appending the statements after the table's
// last; the places come from the equation groups' and update groups' own tables.
void place_equations_and_updates(Program& p);
// The variables (the store's table), the equations with their compiled and generic blocks in the
// order the equation groups build them, the updates and the closure; checked.
Simulation simulation(const Program& p, const Database& db, const std::string& store_path);
// The variables of the model store's table (number, sets, name where the store knows one).
std::vector<VariableData> read_variables(const std::string& store_path);
// The exogenous variables and components of the closure (the seam of the closure builder).
std::vector<Exogenous> closure(const Simulation& s, const Database& db);
// The set sizes a LOG reports (" Set 'NAME'" and "[Set has size N.]" on the next line), by name.
std::map<std::string, std::int32_t> read_set_sizes(const std::string& log);
// The columns of the left-hand side that a LOG reports with no entries, as it names them.
std::vector<std::string> read_empty_columns(const std::string& log);
// The rows that a LOG reports with no endogenous entry, and the lines of the list after a heading.
std::vector<std::string> read_empty_rows(const std::string& log);
std::vector<std::string> read_log_list(const std::string& log, const std::string& heading);
// The size of set n: the database's, else the run's; -1 where neither knows it.
std::int32_t run_size(const Simulation& s, const Database& db, std::int32_t n);
// The product of the sets' run sizes (the rows or columns over them); -1 where a size is not known.
std::int64_t run_product(const Simulation& s, const Database& db, const std::vector<std::int32_t>& sets);
// The number of rows of every equation and of columns of every variable (-1 where a size is not known).
std::int64_t equation_rows(const Simulation& s, const Database& db);
std::int64_t variable_columns(const Simulation& s, const Database& db, const std::vector<std::int32_t>& vars);

// --- The files ---

struct Written {
  axgen::Files files;
  std::string cmf;                     // the Command file's text
};

// Builds the description from the program and the database, checks each statement's number
// against the table, writes STEM.axs, STEM.axt, the data files and syn.cmf into dir, and reads
// the table file back. The stem is the program's name: the program looks for its auxiliary
// files beside itself.
Written generate(const Program& program, const Database& db, const std::string& dir,
                 const std::string& stem = "fenmor");

// Whether the update groups test the updated values of coefficient csno: the description gives it
// the range "GE 0".
bool range_tested(std::int32_t csno);

// The headers of a header array file as the header array engine reads them.
std::vector<axgen::Header> read_har(const std::string& name);

// Writes text to the open descriptor fd, puts it on the disk and closes it: false (errno telling
// why) when any of these fails, the close included. fd is closed in any case.
bool write_and_close(int fd, std::string_view text);
// The same for a file made (or emptied) at path.
bool write_whole_file(const std::string& path, std::string_view text);

// Gives each file of staging the name it has there in dir, all of them or none of them: the files
// are put on the disk first; an earlier file of a name is kept in staging until every name is taken;
// a rename that fails gives the names taken before it their earlier files back (and removes the new
// file of a name that had none). Throws an "E-" Error naming the file, and the files left new when
// the earlier ones cannot all be put back. rename is the system's rename; tests make one fail.
using Rename = std::function<void(const std::filesystem::path&, const std::filesystem::path&, std::error_code&)>;
void name_files(const std::filesystem::path& staging, const std::filesystem::path& dir,
                const std::vector<std::string>& names,
                const Rename& rename = [](const std::filesystem::path& from, const std::filesystem::path& to,
                                          std::error_code& ec) { std::filesystem::rename(from, to, ec); });

// True when pid (digits) names no process: what such a process left behind may go.
bool process_gone(std::string_view pid);

// Puts the program into dir as "fenmor" (a hard link, or a copy where none can be made).
void place_program(const std::string& program, const std::string& dir);

// Checks the database, then writes it into dir (made where missing) and puts the program there:
// 0, or 1 after an "E-" line on err, with no file written when the checks refuse the data.
int write_database(const Program& p, const Database& db, const std::string& dir, const std::string& program,
                   std::ostream& out, std::ostream& err);
// The second database: the value flows scaled by non-dyadic factors that differ by region and
// position, the balances closed again (varied.cpp).
void vary(Database& db);

// The program: fensyn [--tables DIR] [--program FENMOR] [--sectors N] [--scale N] [--regions N] [--commodities N] [--sizes LOG ...] [--varied]
// OUTDIR (LOG: a run's LOG, whose set sizes must be those worked out here and whose empty rows and
// columns the closure takes), or fensyn --check-closure EQFILE [CMF],
// or fensyn --repair-closure EQFILE CMF. Returns the exit status (0, or 1 after an "E-" line).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Runs a tool's work, whose report goes to out, and returns its status (fensyn, lhscond, fencov). A write
// past a file-size limit or into a pipe whose reader has gone fails instead of ending the process; a
// report that could not be written (a full device, a closed stream or pipe) makes a success status 1,
// after the work is done, with "E-Unable to write TOOL's report to standard output" on err.
int run_reporting(const std::string& tool, std::ostream& out, std::ostream& err, const std::function<int()>& work);

}  // namespace fensyn
