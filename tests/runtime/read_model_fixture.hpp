// A small model for the READ and DISPLAY services: sets COMM (agr, mfg, svc), FOOD (agr, svc) in
// COMM, REG (usa, eu), an unnamed set NUM of 2, TIME (t1..t5) with its intertemporal subset TFWD
// (t3..t5, offset 2); coefficients X(COMM,REG) real, N(COMM) integer, S(REG) strings of 6, SC a real
// scalar, Y(NUM,REG) real and T(TIME) real, served to the library through the store hook; and
// header array files written in memory with the header array layer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "har/any_version_headers.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tests/har/header_writer_readback.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace read_model {

// Builds a model of six sets and six coefficients in the global tables and gives tests the means
// to write header array files in memory and read them back. build() fills the tables and storage,
// then installs serve() as the hook through which the library reaches coefficient values. put()
// and put_real() write headers to kOut, and reopen() presents the bytes written so far on kIn. The
// enumerators here are table positions: the arrays in build() follow their order, and the test for
// intertemporal sets relies on TIME and TFWD coming last.
enum Set : std::int32_t { COMM = 1, FOOD, REG, NUM, TIME, TFWD };
enum Coef : std::int32_t { X = 1, N, S, SC, Y, T };
inline constexpr std::int32_t kOut = 61, kIn = 62;
using V8 = std::array<std::int64_t, 15>;

// Unused dimensions are 1, so v8({3, 2}) gives 3, 2, 1, 1 and so on, and a product over extra
// dimensions is unchanged. It takes at most 15 values.
inline V8 v8(std::initializer_list<std::int64_t> v) {
  V8 a{};
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// Storage of the coefficients, by number - 1; reals with their double twins.
struct Storage {
  // For each coefficient only the vectors of its own type are filled, reals using both r and d.
  // serve() picks the type by which vector is not empty.
  std::vector<float> r;
  std::vector<double> d;
  std::vector<std::int32_t> i;
  std::vector<char> c;
};
// Filled by build() and emptied in TearDown. The views handed out by serve() point into these
// vectors, so they must not be resized while a view is in use.
inline std::vector<Storage> storage;

// Hands out views of one coefficient's values. All four pointer groups are cleared first, so a
// caller finds only the group that fits the type and the number of dimensions.
inline void serve(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                  xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& e) {
  xqbas1::xqinitspv3(cvrp, e);
  xqbas1::xqinitdpv3(cvdp, e);
  xqbas1::xqinitipv3(cvip, e);
  xqbas1::xqinitcp(cvcp, e);
  Storage& s = storage[static_cast<std::size_t>(csno - 1)];
  const std::int32_t n = jqxqcom1::csnind(csno);
  // Missing dimensions count as 1, so the scalar SC is served as a one-dimensional array with
  // bounds 1 to 1.
  const std::int64_t d1 = n >= 1 ? jqxqcom1::csdim(csno, 1) : 1, d2 = n >= 2 ? jqxqcom1::csdim(csno, 2) : 1;
  if (!s.c.empty()) {
    // Strings are served as one flat run of characters: S has two elements of 6, so the bounds are
    // 1 to 12.
    cvcp.pcvalues1 = FArrayView<char, 1>(s.c.data(), {FBounds{1, static_cast<std::int64_t>(s.c.size())}});
  } else if (!s.i.empty()) {
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(s.i.data(), {FBounds{1, d1}});
  } else if (n == 2) {
    // The real and double views have the same bounds but separate storage; a test that changes one
    // does not change the other.
    cvrp.prvalues2 = FArrayView<float, 2>(s.r.data(), {FBounds{1, d1}, FBounds{1, d2}});
    cvdp.pdvalues2 = FArrayView<double, 2>(s.d.data(), {FBounds{1, d1}, FBounds{1, d2}});
  } else {
    cvrp.prvalues1 = FArrayView<float, 1>(s.r.data(), {FBounds{1, d1}});
    cvdp.pdvalues1 = FArrayView<double, 1>(s.d.data(), {FBounds{1, d1}});
  }
}

class ReadModel : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    // The header file tables are global, so they are reset both before and after each test.
    har_files::reset_for_tests();
    kqrun::kqrcon(13) = 'y';
    build();
    ms = har_readback::memory_unit(kOut);
  }
  void TearDown() override {
    storage.clear();
    har_files::reset_for_tests();
    TablesTest::TearDown();
  }

  static void build() {
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", 6, e);
    numst = 6;
    const char* names[] = {"COMM", "FOOD", "REG", "NUM", "TIME", "TFWD"};
    const std::int32_t sizes[] = {3, 2, 2, 2, 5, 3};
    // Start of each set's names in els: COMM at 1, FOOD at 4, REG at 6, TIME at 8 and TFWD at 13.
    // NUM has no names and gets 0.
    const std::int32_t first[] = {1, 4, 6, 0, 8, 13};
    const char* els[] = {"agr", "mfg", "svc", "agr", "svc", "usa", "eu", "t1", "t2", "t3", "t4", "t5", "t3", "t4", "t5"};
    vqinc3::allel("p", 15, e);
    for (std::int32_t k = 1; k <= 15; ++k) vqinc3::stel(k) = els[k - 1];
    for (std::int32_t s = 1; s <= 6; ++s) {
      stnam(s) = names[s - 1];
      ssz(s) = sizes[s - 1];
      stadd(s) = first[s - 1];
      stelst(s) = s == NUM ? "u" : "k";
      sttp(s) = s >= TIME ? "i" : "n";
    }
    allss("p", 2, e);
    numss = 2;
    ssltsn(1) = FOOD;
    ssbgsn(1) = COMM;
    ssltsn(2) = TFWD;
    ssbgsn(2) = TIME;
    sspostsim(1) = sspostsim(2) = "n";
    vqinc6::allssm("p", 5, e);
    // Positions of subset elements in the larger set, one subset after another: 1, 3 for FOOD in
    // COMM, then 3, 4, 5 for TFWD in TIME.
    const std::int64_t maps[] = {1, 3, 3, 4, 5};
    for (std::int32_t k = 1; k <= 5; ++k) vqinc6::ssmp(k) = maps[k - 1];
    ssmpst(1) = 1;
    ssmpst(2) = 3;
    // One past the last map entry, so the map of subset s runs from ssmpst(s) to ssmpst(s + 1) - 1
    // for the last subset too.
    ssmpst(3) = 6;
    ssios(1) = 0;
    ssios(2) = 2;

    allcs(6, e);
    numcs = 6;
    // The coefficients use seven set entries in all (2 + 1 + 1 + 0 + 2 + 1), which fit in the 12
    // allocated.
    vqinc1::allcss(12, e);
    struct Def {
      const char* name;
      char type;
      std::vector<std::int32_t> sets;
    };
    const std::vector<Def> defs{{"X", 'r', {COMM, REG}}, {"N", 'i', {COMM}}, {"S", 's', {REG}},
                                {"SC", 'r', {}},         {"Y", 'r', {NUM, REG}}, {"T", 'r', {TIME}}};
    std::int32_t at = 1;
    storage.assign(6, Storage{});
    for (std::int32_t c = 1; c <= 6; ++c) {
      const Def& d = defs[static_cast<std::size_t>(c - 1)];
      csnam(c) = d.name;
      cstp(c) = std::string(1, d.type);
      csnind(c) = static_cast<std::int32_t>(d.sets.size());
      // Start of this coefficient's sets in csstn: X at 1, N at 3, S at 4. SC has no sets, so it
      // and Y both get 5.
      csstnp(c) = at;
      std::int64_t size = 1;
      for (std::size_t k = 0; k < d.sets.size(); ++k) {
        csstn(at++) = d.sets[k];
        csdim(c, static_cast<std::int32_t>(k) + 1) = sizes[d.sets[k] - 1];
        size *= sizes[d.sets[k] - 1];
      }
      cschlen(c) = d.type == 's' ? 6 : 0;
      cssize(c) = size;
      csisallocated(c) = true;
      Storage& s = storage[static_cast<std::size_t>(c - 1)];
      if (d.type == 'r') {
        // Values start at -1, so elements that a read leaves alone stand out from the positive
        // values that put_real() writes.
        s.r.assign(static_cast<std::size_t>(size), -1.0F);
        s.d.assign(static_cast<std::size_t>(size), -1.0);
      } else if (d.type == 'i') {
        s.i.assign(static_cast<std::size_t>(size), -1);
      } else {
        // The string length is multiplied in here only; cssize counts elements, so S has size 2
        // but 12 characters.
        s.c.assign(static_cast<std::size_t>(size * 6), '?');
      }
    }
    tables_hooks::xqctp = &serve;
  }

  // Set and element information: per argument the set name, its element names (none: "u"), or
  // one element name ("e").
  struct Arg {
    std::string set;
    std::vector<std::string> names;
    bool element = false;
    std::int64_t elno = 0;
  };
  // Joins the names of all arguments into one list and records where each argument starts. With
  // three names for the first argument and two for the second, argelad is 1 and 4.
  static kqbas1_procedures::tphasetandeltinfo info(const std::string& csname, const std::vector<Arg>& args) {
    kqbas1_procedures::tphasetandeltinfo s;
    s.coeffdimknown = s.setinfoknown = true;
    s.coeffdim = static_cast<std::int32_t>(args.size());
    s.csname = csname;
    std::vector<std::string> all;
    for (std::size_t k = 0; k < args.size(); ++k) {
      s.setnames[k] = args[k].set;
      // An argument without names is "u" even when element is set, because that test comes first.
      s.argstatus[k] = args[k].names.empty() ? 'u' : args[k].element ? 'e' : 'k';
      // Taken before this argument's own names are appended, hence the + 1.
      s.argelad[k] = args[k].names.empty() ? 0 : static_cast<std::int64_t>(all.size()) + 1;
      s.argelno[k] = args[k].elno;
      for (const std::string& n : args[k].names) all.push_back(n);
    }
    s.lenstringsinstel = 4;
    std::string text;
    // Names may have at most 4 characters: the difference is unsigned and would wrap round for a
    // longer one.
    for (std::string n : all) text += n.append(4 - n.size(), ' ');
    // Keeps the character array from being empty. The string count stays 0 while the total size is
    // then 1.
    if (text.empty()) text = " ";
    s.stel = std::vector<char>(text.begin(), text.end());
    s.numstringsinstel = static_cast<std::int64_t>(all.size());
    s.totalsizestel = static_cast<std::int64_t>(text.size());
    return s;
  }

  // A real header of the given dimensions, values 10, 20, 30 ..., with set information when given.
  void put_real(const std::string& header, const V8& dims, std::int32_t numdims,
                const kqbas1_procedures::tphasetandeltinfo* se = nullptr) {
    // The number of values is the product of the dimensions in use: dimensions 3 and 2 give six
    // values, 10 to 60.
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < numdims; ++k) n *= dims[static_cast<std::size_t>(k)];
    std::vector<float> r;
    for (std::int64_t k = 1; k <= n; ++k) r.push_back(10.0F * static_cast<float>(k));
    put(header, dims, numdims, r, {}, {}, 1, se);
  }
  void put(const std::string& header, const V8& dims, std::int32_t numdims, std::vector<float> r,
           std::vector<std::int32_t> i, std::vector<char> c, std::int32_t len,
           const kqbas1_procedures::tphasetandeltinfo* se = nullptr) {
    const kqbas1_procedures::tphasetandeltinfo none;
    std::vector<double> d(1);
    // The type is decided by which vector the caller filled, so these flags must be taken before
    // the empty vectors are padded below.
    const bool fr = !r.empty(), fi = !i.empty(), fc = !c.empty();
    if (!fr) r.assign(1, 0);
    if (!fi) i.assign(1, 0);
    if (!fc) c.assign(1, ' ');
    ErrorText e;
    putv3haenossnc(kOut, header, numdims, dims, fr, static_cast<std::int64_t>(r.size()), r, false, 1, d, fi,
                   static_cast<std::int64_t>(i.size()), i, fc, static_cast<std::int64_t>(c.size()), len, 1, len, false,
                   false, v8({}), dims, se != nullptr, se ? *se : none, "long " + header, false, e, c);
  }
  // The headers written so far, open for reading on kIn.
  void reopen() {
    // The stream has to be on kIn before the index is built, since the index is made from that
    // unit.
    har_files::attach_stream(kIn, std::make_shared<har_io::MemoryStream>(ms->bytes()), "/tmp/read-model.har");
    read_header_methods::create_har_file_index(kIn);
  }
  // True when a terminal line shows text (written with the terminal's leading blank).
  bool shows(std::string_view text) const { return has_line(text) || has_line(" " + std::string(text)); }
  // Joins the lines so that a test can search the whole terminal output at once.
  static std::string terminal_text(const console::CapturingConsole& c) {
    std::string all;
    for (const auto& l : c.terminal) all += l + "\n";
    return all;
  }

  std::shared_ptr<har_io::MemoryStream> ms;
};

}  // namespace read_model
