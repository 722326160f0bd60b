// Stand-ins for the real-header reads of shock files: until the record layer provides them, a
// header array shock file cannot be read and the run stops with a clear message.
#include "cmf/record_layer_standins.hpp"

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace {
void not_readable(std::string_view caller, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, " Header array shock files cannot be read by this program yet.");
  errmes = "E-Header array shock file not readable";
  termination::error_stop(caller, errmes.view(), termination::user_err_id);
}
}  // namespace

void hahmd7(std::int32_t, std::string_view, bool, bool, bool, char, char& founddatatp1, std::int32_t& numdim,
            std::array<std::int32_t, 15>& dimsz, std::int32_t& totalhere, ErrorText& errmes) {
  founddatatp1 = ' ';
  numdim = 0;
  dimsz.fill(1);
  totalhere = 0;
  not_readable("HAHMD7", errmes);
}

void read_real_header(std::int32_t, std::string_view, std::vector<float>& values, ErrorText& errmes) {
  values.clear();
  not_readable("READ_REAL_HEADER", errmes);
}

void gtrslc(std::int32_t, std::string_view, std::string_view, std::vector<float>& values,
            std::array<std::int32_t, 15>& nels, bool& doneok, std::string& message, ErrorText& errmes) {
  values.clear();
  nels.fill(1);
  doneok = false;
  message.clear();
  not_readable("GTRSLC", errmes);
}
