// The model-information records over the model's set table and the accuracy-summary store.
#include "tables/model_record_tables.hpp"

#include "har/levels_records.hpp"
#include "har/set_records.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/simulation_work.hpp"

// Connects two record services to the model's global storage: each function collects the tables
// that its shorter signature leaves out and forwards the call to the overload of the same name
// that takes them as arguments.
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> stsz, TextArrayView stelst, std::int32_t mmel, TextArrayView stel,
            bool knowpostsimsets, bool ignorepostsimsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
            bool writeelad, std::span<const std::int32_t> elad, ErrorText& errmes) {
  const std::span<const std::int32_t> stszub(jqxqcom1::stszub.data(),
                                             static_cast<std::size_t>(jqxqcom1::stszub.size()));
  wrstel(lunit, writetype, mmnst, numst, stsz, stelst, mmel, stel, knowpostsimsets, ignorepostsimsets, dimstpostsim,
         stpostsim, writeelad, elad, stszub, errmes);
}

void kqwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, ErrorText& errmes) {
  AccuracySummaries sums;
  // The counts go in as addresses and the types as data pointers, so the overload works directly
  // on the storage of kqaccsum.
  sums.var_lines = TextArrayView(kqaccsum::varaccsumstrings);
  sums.num_var = &kqaccsum::numvarsumstrings;
  sums.var_type = kqaccsum::varaccsumtype.data();
  sums.data_lines = TextArrayView(kqaccsum::dataaccsumstrings);
  sums.num_data = &kqaccsum::numdatasumstrings;
  sums.data_type = kqaccsum::dataaccsumtype.data();
  // The extra argument sums selects the longer overload, so this is not a recursive call.
  kqwiacs(action, writeun, readun, sums, errmes);
}
