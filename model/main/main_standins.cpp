// Stand-ins of later folders' services that the start of the main program calls.
#include "model/main/main_standins.hpp"

#include "base/fio/fio.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/platform/platform.hpp"

namespace mslave_methods {

void slaveshortnames(ErrorText&) {
  const std::string_view base = "servant-output";
  mslave::slaveswkshortname = cat_text(base, ".swk");
  mslave::slavepwkshortname = cat_text(base, ".pwk");
  mslave::slavesbtshortname = cat_text(base, ".sbt");
  mslave::slavebcvshortname = cat_text(base, ".bcv");
  mslave::slaveiwkshortname = cat_text(base, ".iwk");
  mslave::slaveensshortname = cat_text(base, ".ens");
  mslave::slavepnsshortname = cat_text(base, ".pns");
  mslave::slavexqmnzworkshortname = cat_text(base, ".nzw");
}

void writeslaverunningfile(ErrorText& errmes) {
  // Created exclusively, so that a file left by an earlier servant is never taken for this one's.
  const std::string_view name = mslave::thisslaverunningfile.trimmed();
  bool ok = platform::create_new_file(name) == platform::CreateResult::created;
  if (ok) {
    std::int32_t unit = 0;
    kquni2("new", unit, "SLRUN", errmes);
    fio::OpenSpec spec;
    spec.file = std::string(name);
    spec.status = fio::Status::old;
    ok = fio::open(unit, spec) == 0 && fio::write_line(unit, "Running") == 0;
    fio::close(unit);
    kqunit("end", unit, errmes);
  }
  if (!ok) {
    errmes = "E-Could not open Servant Running file";
    termination::error_stop("WriteSlaveRunningFile", errmes.view(), termination::user_err_id);
  }
}

void masterslavefilenames(std::string_view, std::string_view slnfil, ErrorText&) {
  std::string_view stem = slnfil.substr(0, slnfil.find_last_not_of(' ') + 1);
  if (stem.empty()) stem = "master";
  for (std::size_t k = 0; k < mslave::slaveworkdir.size(); ++k)
    mslave::slaveworkdir[k] = cat_text(stem, "-servant", std::to_string(k + 1));
}

}  // namespace mslave_methods

void xqcexs(std::int32_t& nexfl, std::int32_t& nexst, std::int32_t& nexss, std::int32_t& nexwr,
            std::int32_t& nexds, std::int32_t& nexig, std::int32_t& nextr, ErrorText&) {
  const auto& r = setup_standins::results;
  nexfl = r.nexfl;
  nexst = r.nexst;
  nexss = r.nexss;
  nexwr = r.nexwr;
  nexds = r.nexds;
  nexig = r.nexig;
  nextr = r.nextr;
}
void xqfindscrdir(ErrorText&) {}
void xqpeac(ErrorText&) {}
void xqondf(ErrorText&) { ++setup_standins::results.xqondf_calls; }
void xqoadf(ErrorText&) { ++setup_standins::results.xqoadf_calls; }
void xqntds(ErrorText&) {}
void xqcaa(ErrorText&) { ++setup_standins::results.xqcaa_calls; }
bool xqrjsl_psp1(ErrorText&) { return setup_standins::results.psp1; }

void main_standins_reset_for_tests() {
  setup_standins::results = {};
  vqinc1::runtcs = vqinc1::runtss = vqinc1::runtsz = true;
  vqinc1::machf = 6;
  psimmod1::pgdopostsim = false;
  jqxqcom1::haveconvertediinstosums = false;
  delnewti::delnewti = -1;
  mslave::dokmstslbyslave = {};
  mslave::slavekmstsl = {};
  for (auto& d : mslave::slaveworkdir) d.clear();
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
  run_file_records_reset_for_tests();
  mslave::thisslavekmstsl = 0;
  for (auto* f : {&mslave::thisslaveworkdir, &mslave::thisslaverunningfile, &mslave::thisslavesetinfofile,
                  &mslave::thisslaveslcinfofile, &mslave::thisslavetopsolfile, &mslave::thisslaveoutputfile,
                  &mslave::thisslavejobinfofile, &mslave::thisslavecmffile,
                  &mslave::thisslaveswkfile,
                  &mslave::thisslavepwkfile, &mslave::thisslavesbtfile, &mslave::thisslavebcvfile,
                  &mslave::thisslaveiwkfile, &mslave::thisslaveensfile, &mslave::thisslavepnsfile,
                  &mslave::thisslave_slavestopfile, &mslave::thisslave_masterstopfile})
    f->clear();
}
