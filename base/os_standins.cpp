// Stand-ins until the owning modules land (declared in base/kq_os_standins.hpp and the headers it
// includes): kqsleep (servant services) and kqflwt (header array record layer).
#include "base/kq_os_standins.hpp"

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/console.hpp"
#include "base/fio/fio.hpp"
#include "base/kq_callinfo.hpp"
#include "base/kq_output.hpp"
#include "base/termination.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqrun.hpp"

// Marks a stand-in; an ordinary definition, so that the real one arriving is a link error to resolve.
#define STANDIN

// ---- kqjobs (stand-in until the owning module lands) ----
namespace kqjobs {

// The retries of the deletes pause through the platform sleep.
void kqsleep(std::int32_t waitmilliseconds) {
  const long s = std::lround(static_cast<double>(waitmilliseconds) / 1000.0);
  platform::sleep_seconds(s <= 0 ? 1 : static_cast<int>(s));
}

}  // namespace kqjobs


// ---- header array record layer (stand-in until the owning module lands) ----
// "rd": looks among the first six header-name records (4-byte records of a non-blank name) for
// "XXWT"; its value is the last two characters of the second record after the name record.
void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype,
                    ErrorText& errmes) {
  if (trim_right(action) != "rd") {
    errmes = "E-Unexpected action";
    termination::error_stop("KQFLWT", errmes.view(), termination::prog_err_id);
    return;
  }
  std::string type = "4b";
  fio::rewind(thisunit);
  const std::int64_t size = fio::inquire_unit(thisunit).size;
  auto next_record = [&](std::vector<std::byte>& content) {
    std::byte len[4];
    if (fio::read_stream(thisunit, 0, len) != 0) return false;
    std::int32_t l = 0;
    std::memcpy(&l, len, 4);
    if (l < 0 || l > size - fio::stream_position(thisunit) + 1) return false;
    content.resize(static_cast<std::size_t>(l));
    return fio::read_stream(thisunit, 0, content) == 0 && fio::read_stream(thisunit, 0, len) == 0;
  };
  std::vector<std::byte> rec;
  int names = 0;
  while (names < 6 && next_record(rec)) {
    if (rec.size() != 4) continue;
    const std::string name(reinterpret_cast<const char*>(rec.data()), 4);
    if (trim_right(name).empty()) continue;
    ++names;
    if (name != "XXWT") continue;
    if (next_record(rec) && next_record(rec) && rec.size() >= 2)
      type.assign(reinterpret_cast<const char*>(rec.data()) + rec.size() - 2, 2);
    break;
  }
  fio::rewind(thisunit);
  for (std::size_t k = 0; k < thisfilewritetype.size(); ++k) thisfilewritetype[k] = k < type.size() ? type[k] : ' ';
}
