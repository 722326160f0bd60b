// The record copier between the Lahey and the 4-byte framings, its framing tests and temporary copies.
#include "base/files/kq_convert.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/platform/kq_os.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"

namespace kq_convert {

int MemoryInput::read(std::span<std::byte> bytes) {
  const std::size_t n = std::min(bytes.size(), bytes_.size() - pos_);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, bytes.begin());
  pos_ += n;
  return n == bytes.size() ? 0 : -1;
}

std::int32_t lahey_size_code(std::int64_t value) {
  if (value <= 63) return 0;
  if (value <= 16383) return 1;
  if (value <= 4194303) return 2;
  return 3;
}

namespace {

// Byte access to a stream file connected to a unit of the record I/O layer.
class UnitInput final : public ByteInput {
 public:
  explicit UnitInput(std::int32_t unit) : unit_(unit) {}
  int read(std::span<std::byte> bytes) override { return fio::read_stream(unit_, 0, bytes); }
  int rewind() override { return fio::rewind(unit_); }
  std::int64_t bytes_left() override {
    const std::int64_t size = fio::inquire_unit(unit_).size;
    const std::int64_t pos = fio::stream_position(unit_);
    return size < 0 || pos < 1 ? -1 : size - (pos - 1);
  }
  std::int32_t unit() const override { return unit_; }

 private:
  std::int32_t unit_;
};

class UnitOutput final : public ByteOutput {
 public:
  explicit UnitOutput(std::int32_t unit) : unit_(unit) {}
  int write(std::span<const std::byte> bytes) override { return fio::write_stream(unit_, 0, bytes); }
  std::int32_t unit() const override { return unit_; }

 private:
  std::int32_t unit_;
};

// Opens a stream file: an existing one (read only), or a new one, created exclusively.
int open_stream(std::int32_t unit, std::string_view name, bool create_new) {
  fio::OpenSpec spec;
  spec.file = std::string(trim_right(name));
  spec.status = create_new ? fio::Status::new_file : fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  spec.action = create_new ? fio::Action::readwrite : fio::Action::read;
  return fio::open(unit, spec);
}

int close_stream(std::int32_t unit, bool delete_file) {
  return fio::close(unit, delete_file ? fio::CloseStatus::delete_file : fio::CloseStatus::keep);
}

// The end-of-file report for the input: a record or length field cut off, or a failed data read.
[[noreturn]] void end_of_input(std::string_view caller, const ByteInput& in, ErrorText& errmes) {
  errmes = "E--END OF FILE DURING READ";
  termination::error_stop(caller, errmes.view(), termination::end_in_read_err_id, std::nullopt, in.unit());
  throw RunEnd{1};  // error_stop does not return for this error type
}

void write_or_stop(std::string_view caller, ByteOutput& out, std::span<const std::byte> bytes, ErrorText& errmes) {
  const int ios = out.write(bytes);
  if (ios == 0) return;
  errmes = "E-WRITE ERROR";
  termination::error_stop(caller, errmes.view(), termination::write_err_id, ios, out.unit());
}

// A 4-byte integer of the 4-byte framing; clean_end is set when the input ends before its first byte.
std::int32_t read_int32(ByteInput& in, bool& clean_end, ErrorText& errmes) {
  std::byte b[4];
  clean_end = false;
  const int first = in.read(std::span<std::byte>(b, 1));
  if (first == -1) {
    clean_end = true;
    return 0;
  }
  if (first != 0 || in.read(std::span<std::byte>(b + 1, 3)) != 0) end_of_input("KQTCLF", in, errmes);
  return static_cast<std::int32_t>(std::to_integer<std::uint32_t>(b[0]) | std::to_integer<std::uint32_t>(b[1]) << 8 |
                                   std::to_integer<std::uint32_t>(b[2]) << 16 |
                                   std::to_integer<std::uint32_t>(b[3]) << 24);
}

void write_int32(ByteOutput& out, std::int32_t v, ErrorText& errmes) {
  const auto u = static_cast<std::uint32_t>(v);
  const std::byte b[4] = {std::byte(u & 0xFF), std::byte(u >> 8 & 0xFF), std::byte(u >> 16 & 0xFF),
                          std::byte(u >> 24 & 0xFF)};
  write_or_stop("KQTCLF", out, b, errmes);
}

}  // namespace

CopyOutcome copy_records(Framing rd, bool quick, ByteInput& in, Framing wr, ByteOutput* out, bool silent,
                         ErrorText& errmes) {
  CopyOutcome r;
  const bool lahey_in = rd == Framing::lahey;
  const std::string_view not_framed = lahey_in ? "This is not a Lahey file" : "This is not a Fujitsu file";
  if (out != nullptr && wr == Framing::lahey) {
    const std::byte mark[1] = {std::byte(lahey_file_mark)};
    write_or_stop("KQTCLF", *out, mark, errmes);
  }

  // Start of the input: the Lahey mark, or any first byte of a 4-byte framed file.
  std::byte first[1];
  const int ios = in.read(first);
  if (ios == -1) {
    r.reason = "This is an empty file";
    return r;
  }
  if (ios != 0) return r;
  if (lahey_in) {
    if (std::to_integer<std::uint8_t>(first[0]) != lahey_file_mark) {
      r.reason = not_framed;
      return r;
    }
  } else if (const int rew = in.rewind(); rew != 0) {
    kq_output::kq_to_out('t', 0, "\\\\n Error rewinding unit ", m_str::str_from_int(in.unit()), ". IOSTAT=",
                         m_str::str_from_int(rew));
    errmes = "E-Rewind error ";
    termination::error_stop("KQTCLF", errmes.view(), termination::read_err_id, rew, in.unit());
    return r;
  }

  std::vector<std::byte> buffer;
  for (;;) {
    // The record length.
    std::int32_t len = 0, n = 0;
    if (lahey_in) {
      bool eof = false;
      get_rl(in, silent, len, n, eof, errmes);
      if (eof) {
        r.result = true;
        return r;
      }
    } else {
      bool clean_end = false;
      len = read_int32(in, clean_end, errmes);
      if (clean_end) {
        r.result = true;
        return r;
      }
    }
    if (quick) {
      r.result = len == 4;
      if (!r.result) r.reason = not_framed;
      return r;
    }

    // Header, then the data through one buffer of exactly the record's length.
    std::int32_t header_size = 0;
    if (out != nullptr) {
      if (wr == Framing::lahey)
        wr_lse(*out, "s", len, header_size, errmes);
      else
        write_int32(*out, len, errmes);
    }
    if (len > 0) {
      // A length beyond the end of the input is a cut-off record: no buffer is made for it.
      const std::int64_t left = in.bytes_left();
      if (left >= 0 && left < len) end_of_input("KQTCLF", in, errmes);
      try {
        buffer.assign(static_cast<std::size_t>(len), std::byte{0});
      } catch (const std::bad_alloc&) {
        errmes = "E-Insufficient memory";
        termination::error_stop("KQTCLF", errmes.view(), termination::alloc_err_id, 5020);
        return r;
      }
      if (in.read(buffer) != 0) end_of_input("KQTCLF", in, errmes);
      if (out != nullptr) write_or_stop("KQTCLF", *out, buffer, errmes);
      buffer.clear();
      buffer.shrink_to_fit();
    }

    // The trailer must repeat the length.
    std::int32_t trailer = 0;
    if (lahey_in) {
      const std::int32_t m = lahey_size_code(static_cast<std::int64_t>(len) + n + 1);
      std::byte t[4];
      for (std::int32_t k = 0; k <= m; ++k)
        if (in.read(std::span<std::byte>(t + k, 1)) != 0) end_of_input("KQTCLF", in, errmes);
      if ((std::to_integer<std::int32_t>(t[m]) & 3) != m) {
        r.reason = not_framed;
        return r;
      }
      std::int64_t value = 0;
      for (std::int32_t k = 0; k <= m; ++k) value |= std::to_integer<std::int64_t>(t[k]) << (8 * (m - k));
      trailer = static_cast<std::int32_t>(value / 4 - (n + 1));
    } else {
      bool clean_end = false;
      trailer = read_int32(in, clean_end, errmes);
      if (clean_end) end_of_input("KQTCLF", in, errmes);
    }
    if (trailer != len) {
      r.reason = not_framed;
      return r;
    }
    if (out != nullptr) {
      if (wr == Framing::lahey) {
        std::int32_t nextra = 0;
        wr_lse(*out, "e", len + header_size + 1, nextra, errmes);
      } else {
        write_int32(*out, len, errmes);
      }
    }
  }
}

void reset_for_tests() {
  kqbas1_variables::envvaluetempknown = false;
  kqbas1_variables::envvaluetempasstring.clear();
}

}  // namespace kq_convert

void get_rl(kq_convert::ByteInput& rdun, bool, std::int32_t& rlen, std::int32_t& rl_size, bool& eof,
            ErrorText& errmes) {
  rlen = -1;
  rl_size = -1;
  eof = false;
  std::byte b[1];
  const int ios = rdun.read(b);
  if (ios < 0 || ios == 80) {
    eof = true;
    return;
  }
  if (ios != 0) {
    errmes = "E-Read error";
    termination::error_stop("get_rl", errmes.view(), termination::read_err_id, ios, rdun.unit());
    return;
  }
  const std::int32_t n = std::to_integer<std::int32_t>(b[0]) & 3;
  std::int64_t value = std::to_integer<std::int64_t>(b[0]) & ~std::int64_t{3};
  for (std::int32_t k = 1; k <= n; ++k) {
    if (rdun.read(b) != 0) kq_convert::end_of_input("get_rl", rdun, errmes);
    value += std::to_integer<std::int64_t>(b[0]) << (8 * k);
  }
  rl_size = n;
  rlen = static_cast<std::int32_t>(value / 4);
}

void wr_lse(kq_convert::ByteOutput& wrun, std::string_view action, std::int32_t rlen, std::int32_t& nextra,
            ErrorText& errmes) {
  const std::int32_t n = kq_convert::lahey_size_code(rlen);
  const auto v = static_cast<std::uint32_t>(rlen);
  std::byte bytes[4] = {std::byte((v % 64) * 4 + static_cast<std::uint32_t>(n)), std::byte(v >> 6 & 0xFF),
                        std::byte(v >> 14 & 0xFF), std::byte(v >> 22 & 0xFF)};
  nextra = n;
  const std::string_view a = trim_right(action);
  if (a != "s" && a != "e") {
    errmes = "E-Unexpected ACTION";
    termination::error_stop("wr_lse", errmes.view(), termination::prog_err_id);
    return;
  }
  for (std::int32_t k = 0; k <= n; ++k) {
    const std::byte one[1] = {a == "s" ? bytes[k] : bytes[n - k]};
    const int ios = wrun.write(one);
    if (ios != 0) {
      errmes = "E-WRITE ERROR";
      termination::error_stop("wr_lse", errmes.view(), termination::write_err_id, ios, wrun.unit());
      return;
    }
  }
}

namespace {

// Decodes a framing code: read codes "lah", "laq", "fuj", "fuq"; write codes "lah", "fuj".
bool decode(std::string_view code, bool reading, kq_convert::Framing& framing, bool& quick) {
  quick = false;
  if (code == "lah") {
    framing = kq_convert::Framing::lahey;
  } else if (code == "fuj") {
    framing = kq_convert::Framing::four_byte;
  } else if (reading && code == "laq") {
    framing = kq_convert::Framing::lahey;
    quick = true;
  } else if (reading && code == "fuq") {
    framing = kq_convert::Framing::four_byte;
    quick = true;
  } else {
    return false;
  }
  return true;
}

void release_units(std::int32_t rdun, std::int32_t wrun, ErrorText& errmes) {
  std::int32_t u = rdun;
  kqunit("end", u, errmes);
  u = wrun;
  kqunit("end", u, errmes);
}

}  // namespace

void kqtclf(std::string_view rdfltp, std::string_view rdflnm, std::string_view wrfltp, std::string_view wrflnm,
            bool silent, bool& doneok, bool& result, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQTCLF");
  doneok = false;
  result = false;
  kq_convert::Framing rd{}, wr{};
  bool quick = false, wquick = false;
  if (!decode(rdfltp, true, rd, quick)) {
    errmes = "E-Unexpected RDFLTP";
    termination::error_stop("KQTCLF", errmes.view(), termination::prog_err_id);
    return;
  }
  const bool writing = !trim_right(wrfltp).empty();
  if (writing && !decode(wrfltp, false, wr, wquick)) {
    errmes = "E-Unexpected WRFLTP";
    termination::error_stop("KQTCLF", errmes.view(), termination::prog_err_id);
    return;
  }

  std::int32_t rdun = 0, wrun = 0;
  kqunit("new", rdun, errmes);
  kqunit("new", wrun, errmes);
  kqjobs::ic_filename(rdflnm);
  if (kq_convert::open_stream(rdun, rdflnm, false) != 0) {
    if (!silent) kq_output::kq_to_out('t', 0, "Unable to open old file \\\\b", rdflnm);
    doneok = true;
    release_units(rdun, wrun, errmes);
    return;
  }
  termination_types::add_file_handle(rdun, "", "keep", rdflnm);

  bool have_output = false;
  kq_convert::CopyOutcome outcome;
  bool proceed = true;
  if (writing) {
    // An existing version is deleted first; the new file is then created exclusively.
    if (kq_convert::open_stream(wrun, wrflnm, false) == 0 && kq_convert::close_stream(wrun, true) != 0) {
      if (!silent) kq_output::kq_to_out('t', 0, "Unable to delete existing version of file \\\\b", wrflnm);
      proceed = false;
    }
    if (proceed && kq_convert::open_stream(wrun, wrflnm, true) != 0) {
      if (!silent) kq_output::kq_to_out('t', 0, "Unable to open new file \\\\b", wrflnm);
      proceed = false;
    }
    if (proceed) {
      have_output = true;
      termination_types::add_file_handle(wrun, "", "keep", wrflnm);
    }
  }
  if (proceed) {
    kq_convert::UnitInput in(rdun);
    kq_convert::UnitOutput out(wrun);
    outcome = kq_convert::copy_records(rd, quick, in, wr, have_output ? &out : nullptr, silent, errmes);
  }

  doneok = true;
  result = outcome.result;
  if (!result && !silent && !outcome.reason.blank())
    kq_output::kq_to_out('t', 0, "\\\\n ", outcome.reason, ".\\\\n");
  kq_convert::close_stream(rdun, false);
  termination_types::delete_file_handle(rdun);
  if (have_output) {
    kq_convert::close_stream(wrun, false);
    termination_types::delete_file_handle(wrun);
  }
  release_units(rdun, wrun, errmes);
}

void kqlahtbf(std::string_view filnam, std::int32_t& omess, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLAHTBF");
  bool testlf = false;
  kqtlf(testlf, errmes);
  if (!testlf) return;
  bool doneok = false, result = false;
  kqtclf("laq", filnam, "   ", " ", true, doneok, result, errmes);
  if (doneok && result) omess = 22;
}

namespace {


// convnm = filnam; a convnm shorter than filnam stops the run.
void start_conversion_name(std::string_view caller, std::string_view filnam, std::span<char> convnm,
                           ErrorText& errmes) {
  assign_text(convnm, filnam);
  if (convnm.size() < filnam.size()) {
    errmes = "E-CONVNM not long enough";
    termination::error_stop(caller, errmes.view(), termination::prog_err_id);
  }
}

}  // namespace

void kqcvbf(std::string_view filnam, bool& isconv, std::span<char> convnm, ErrorText& errmes) {
  isconv = false;
  start_conversion_name("KQCVBF", filnam, convnm, errmes);
  bool convlf = false, echcon = false;
  kqclf(convlf, echcon, errmes);
  if (convlf) kqlahcvb(filnam, echcon, isconv, convnm, errmes);
}

void kqlahcvb(std::string_view filnam, bool echcon, bool& isconv, std::span<char> convnm, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLAHCVB");
  isconv = false;
  start_conversion_name("KQLAHCVB", filnam, convnm, errmes);
  FixedText<6> code;
  kqccmp(std::span<char>(code.data(), code.size()), errmes);
  const bool lahey_build = code.view() == "LF90  ";
  static constexpr std::string_view others[] = {"LF95  ", "IF32  ", "IF64  ", "GF32  ",
                                                "GF64  ", "GFUnix", "IF64IT"};
  if (!lahey_build && std::find(std::begin(others), std::end(others), code.view()) == std::end(others)) {
    errmes = "E-Unexpected CMPILE";
    termination::error_stop("KQLAHCVB", errmes.view(), termination::prog_err_id);
    return;
  }
  bool doneok = false, result = false;
  kqtclf(lahey_build ? "fuq" : "laq", filnam, "   ", " ", true, doneok, result, errmes);
  if (!(doneok && result)) return;

  FixedText<512> tmpnam;
  for (int attempt = 1; attempt <= 30; ++attempt) {
    kqlahtmn(".tmg", std::span<char>(tmpnam.data(), tmpnam.size()), errmes);
    kqtclf(lahey_build ? "fuj" : "lah", filnam, lahey_build ? "lah" : "fuj", tmpnam.view(), true, doneok, result,
           errmes);
    if (doneok && result) {
      isconv = true;
      assign_text(convnm, tmpnam.view());
      if (echcon) {
        const std::string from(trim_right(filnam)), to(tmpnam.trimmed());
        if (lahey_build)
          kq_output::kq_to_out('t', 0, "[Converted Fujitsu file \\\\b\"", from, "\" to Lahey file \\\\b\"", to, "\".]");
        else
          kq_output::kq_to_out('t', 0, "[Converted Lahey file \\\\b\"", from, "\" to Fujitsu file \\\\b\"", to, "\".]");
      }
      return;
    }
    // A copy that failed part-way is a file of this run's making: it is removed, not left behind.
    if (platform::file_exists(tmpnam.view())) platform::remove_file(tmpnam.view());
  }
  kq_output::kq_to_out('t', 0, "ThisTry=", m_str::str_from_int(31));
  errmes = "E-Could not do file conversion";
  termination::error_stop("KQLAHCVB", errmes.view(), termination::prog_err_id);
}

void kqlahtmn(std::string_view suffix, std::span<char> tmpnam, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQLAHTMN");
  namespace kv = kqbas1_variables;
  if (!kv::envvaluetempknown) {
    FixedText<512> value;
    std::int32_t lenv = 0;
    kqgetenv("TEMP", std::span<char>(value.data(), value.size()), lenv, errmes);
    kv::envvaluetempasstring = value.sub(1, static_cast<std::size_t>(std::min(lenv, 512)));
    kv::envvaluetempknown = true;
  }
  const std::string dir = kv::envvaluetempasstring.blank() ? std::string(".") : kv::envvaluetempasstring.trim_str();
  // In a directory that does not exist every candidate fails: the search is not run through.
  const std::int32_t candidates = platform::directory_exists(dir) ? 999999 : 0;
  std::string refused;  // the reason the system would not make a trial file, or not remove it
  std::string refused_name;
  bool refused_deletion = false;
  for (std::int32_t k = 1; k <= candidates && refused.empty(); ++k) {
    std::string name = dir + "/kq" + nd_random_number::random_str_ch19().str() + std::string(suffix);
    if (name.size() > 512) name.resize(512);
    if (platform::file_exists(name) || platform::directory_exists(name)) continue;
    // The name is taken only when this run can create it exclusively (and remove it again).
    // Noted before the trial file is made: a run killed while the file is there leaves it to the next.
    kq_run_lock::note(name);
    std::int32_t unit = 0;
    kqunit("new", unit, errmes);
    const int opening = kq_convert::open_stream(unit, name, true);
    const bool opened = opening == 0;
    if (!opened) kq_run_lock::forget(name);
    const int closing = opened ? kq_convert::close_stream(unit, true) : 0;
    // Closed, but the system kept the trial file: a folder that takes no deletion (append-only, say).
    const bool kept = opened && closing != 0 && !fio::is_connected(unit);
    kqunit("end", unit, errmes);
    if (opened && closing == 0) {
      assign_text(tmpnam, name);
      return;
    }
    // Only a name another file holds is passed over: a folder that takes no new file (full, out of
    // inodes, read only, not writable) refuses every name alike, and the search would try all
    // 999999 of them before it said so, without the reason. So does one that takes no deletion, and
    // each name tried would leave its trial file there.
    if ((!opened && opening != EEXIST) || kept) {
      refused = fio::message(kept ? closing : opening);
      refused_name = name;
      refused_deletion = kept;
    }
  }
  // The whole name and reason on a line of their own: the error text keeps 70 characters.
  if (!refused.empty()) {
    kq_output::kq_to_out('t', 0, " \\\\n %% Cannot ", refused_deletion ? "delete" : "create", " temporary file \\\\b\"",
                         refused_name, "\": ", refused, ".");
    if (refused_deletion) kq_files::say_left_in_place(refused_name);
  }
  kq_output::kq_to_out('t', 0,
                       " \\\\n %% Unable to find a suitable name to use when\\\\n    converting binary file - see section "
                       "15.2.1 of KQD-4.");
  kq_output::kq_to_out('t', 0, " Please set Environment variable TEMP to point to a\\\\n   simple place such as C:\\TEMP "
                               "and try again.");
  if (kv::envvaluetempasstring.blank())
    kq_output::kq_to_out('t', 0, " [At present, it seems that TEMP is not set.]\\\\n");
  else
    kq_output::kq_to_out('t', 0, " [At present, it seems that TEMP points to\\\\n   ",
                         kv::envvaluetempasstring.trimmed(), "]\\\\n");
  // The stop's text is the system's own whatever the cause: the reason is on the line above.
  errmes = "E-Cannot find new temporary file name";
  termination::error_stop("KQLAHTMN", errmes.view(), termination::user_err_id);
}
