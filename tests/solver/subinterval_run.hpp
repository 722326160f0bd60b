// Fixture of the end-of-subinterval tests: the tiny model run over subintervals with one to three
// multi-step calculations, the CND work file with its XAC-retained list, the ENS and PNS work files
// and the loop over the column sets that the main program makes after each subinterval.
#pragma once

#include <array>
#include <vector>

#include "base/files/kq_files.hpp"
#include "cmf/complist_records.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "solver/extrapolation.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/solver/tiny_model.hpp"

namespace solver_test {

class SubintervalRun : public TinyModel {
 protected:
  // The model, the CND file (every component XAC-retained) and, with subtotals, the ENS and PNS files.
  void setup(const std::vector<std::vector<std::int32_t>>& subtotals = {}) {
    build({10.0F}, {2.0F}, subtotals);
    using namespace vqinc5;
    tbcol = mbncol;
    pndsol.allocate(mbncol);
    pndsol.fill(0.0F);
    endsol.fill(0.0F);
    mvxtpc.allocate(mbncol);
    mvxtpc.fill(" ");
    vnfga.allocate(mbncol);
    vnfga.fill("      ");
    const std::int32_t c = new_seq("tiny.cdk");
    std::vector<std::int32_t> counts(static_cast<std::size_t>(vqinc1::numbvc), 1), list(1, 0);
    const FArrayView<const std::int32_t, 1> cv(counts.data(), {FBounds{1, vqinc1::numbvc}});
    const FArrayView<const std::int32_t, 1> lv(list.data(), {FBounds{1, 1}});
    ErrorText e;
    wrptr(c, "SLXR", "4b", "XAC-retained", vqinc1::numbvc, vqinc1::numbvc, cv, 0, 1, lv, e);
    clseq(c, "keep", e);
    xqmemwf::cndwkfil = "tiny.cdk";
    xqmemwf::iscndwkfil = xqmemwf::slxoncndwk = true;
    tsxlst = 0;
    xqlg1::ensop = xqlg1::pnsop = false;
    if (nsub > 0) {
      xqun1::ensun = new_seq("tiny.en0");
      xqun1::pnsun = new_seq("tiny.pn0");
      xqlg1::ensop = xqlg1::pnsop = true;
    }
  }

  // One subinterval: each calculation, then the PNS preparation and the column sets. A single
  // calculation carries its running solution over the subintervals.
  void subinterval(const std::string& method, const std::vector<std::int32_t>& n, std::int32_t ksint,
                   std::int32_t nsint) {
    using namespace vqinc5;
    vqinc1::method = method;
    const auto nm = static_cast<std::int32_t>(n.size());
    nmstsl = nm;
    std::vector<std::vector<float>> saved;
    for (std::int32_t k = 0; k < nm; ++k) {
      const std::int32_t steps = n[static_cast<std::size_t>(k)];
      cpch1::meth0 = method;
      const std::int32_t passes = method == "gragg" ? steps + 1 : steps;
      for (std::int32_t p = 1; p <= passes; ++p)
        pass(method, p, nm == 1 ? (ksint - 1) * passes + p : p, steps, ksint, nsint);
      saved.emplace_back(mstsol.data(), mstsol.data() + mstsol.size());
    }
    const std::vector<float> running = saved.back();
    mstsol.allocate(mbncol, mmsbt + 1, std::max(nm, 1));
    for (std::int32_t k = 0; k < nm; ++k)
      std::copy(saved[static_cast<std::size_t>(k)].begin(), saved[static_cast<std::size_t>(k)].end(),
                mstsol.data() + static_cast<std::size_t>(k) * saved[0].size());
    for (std::int32_t k = 1; k <= 3; ++k) mstsl(k) = k <= nm ? n[static_cast<std::size_t>(k - 1)] : 0;
    ErrorText e;
    if (xqlg1::pnsop && nm > 1)
      xqceps(mbncol, pndsol.view(), xqun1::ensun, xqun1::pnsun, true, true, tbcol, nsubto, false, false, ksint, e);
    column_sets(nm, ksint, nsint);
    mstsol.allocate(mbncol, mmsbt + 1, 1);
    if (nm == 1) std::copy(running.begin(), running.end(), mstsol.data());
  }

  void column_sets(std::int32_t nm, std::int32_t ksint, std::int32_t nsint) {
    ErrorText e;
    if (xqlg1::ensop) kqrew(xqun1::ensun, e);
    if (xqlg1::pnsop && nm > 1) kqrew(xqun1::pnsun, e);
    for (std::int32_t k = 2; k <= vqinc5::nsubto + 1; ++k) end_of(k, nm, ksint, nsint);
    end_of(1, nm, ksint, nsint);
  }

  void end_of(std::int32_t ksubto, std::int32_t nm, std::int32_t ksint, std::int32_t nsint) {
    ErrorText e;
    const FArrayView<std::int32_t, 1> sums(vsum.data(), {FBounds{1, 18}});
    const FArrayView<std::int32_t, 1> figs(vnpfig.data(), {FBounds{0, 20}});
    xqpext(nm > 1, nm, 2, ksubto, ksint, nsint, autacc_run, false, scpvoc, sums, figs, e);
  }

  void run(const std::string& method, const std::vector<std::int32_t>& n, std::int32_t nsint) {
    for (std::int32_t k = 1; k <= nsint; ++k) subinterval(method, n, k, nsint);
  }

  // A formatted text file for the XAC lines, and its lines.
  std::int32_t new_formatted(const std::string& name) {
    return open_unit(name, fio::Status::replace, fio::Access::sequential, 0, fio::Form::formatted);
  }
  static std::vector<std::string> text_lines(const std::string& name) {
    std::vector<std::string> out;
    std::string line;
    for (char ch : file_bytes(name)) {
      if (ch == '\n') {
        out.push_back(line);
        line.clear();
      } else if (ch != '\r') {
        line += ch;
      }
    }
    if (!line.empty()) out.push_back(line);
    return out;
  }

  std::array<std::int32_t, 18> vsum{};
  std::array<std::int32_t, 21> vnpfig{};
};

}  // namespace solver_test
