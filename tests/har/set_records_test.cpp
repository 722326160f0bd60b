// Tests of the set, element and subset records: a small model written and read back in both file
// forms, with and without its post-simulation sets, and the stops of the writers and readers.
#include "har/set_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;
using V8 = std::vector<std::int64_t>;

// Four sets: REG (3 known elements), PSET (post-simulation, 2 known), UNK (4 elements not known)
// and COM (2 known); two subsets, PSET in REG (post-simulation) and COM in REG.
struct Model {
  std::vector<FixedText<12>> stnam = texts<12>({"REG", "PSET", "UNK", "COM"});
  V stsz{3, 2, 4, 2};
  std::vector<FixedText<80>> stlb = texts<80>({"regions", "post-sim set", "unknown", "commodities"});
  std::vector<FixedText<1>> stelst = flags("kkuk");
  std::vector<FixedText<1>> sttp = flags("nnni");
  std::vector<FixedText<1>> stpostsim = flags("nynn");
  std::vector<FixedText<12>> stel = texts<12>({"r1", "r2", "r3", "p1", "p2", "c1", "c2"});
  V elad{1, 4, 0, 6};
  V stszub{3, 2, 4, 2};
  V ssltsn{2, 4}, ssbgsn{1, 1};
  V8 ssios{0, 5}, ssmpst{1, 3}, ssmp{2, 3, 1, 3};
  std::vector<FixedText<1>> sspostsim = flags("yn");
};

class SetRecords : public har_test::ModelFiles {
 protected:
  Model m;
  // Writes the three record families as the Equations file (leave_out) or the Solution file does.
  void write(std::int32_t u, const std::string& form, bool leave_out, const Model& md) {
    const auto n = static_cast<std::int32_t>(md.stnam.size());
    wrsts(u, form, n, n, view(md.stnam), md.stsz, view(md.stlb), true, leave_out, n, view(md.stpostsim), e);
    wrstel(u, form, n, n, md.stsz, view(md.stelst), static_cast<std::int32_t>(md.stel.size()), view(md.stel), true,
           leave_out, n, view(md.stpostsim), true, md.elad, md.stszub, e);
    wrssmpi8(u, form, 2, 2, md.ssltsn, md.ssbgsn, md.ssios, md.ssmpst, n, n, view(md.sttp), md.stsz, 4, 4, md.ssmp,
             true, leave_out, n, view(md.stpostsim), 2, view(md.sspostsim), e);
  }
  // What a reader finds: the sets, their element status, addresses and elements.
  struct Found {
    std::vector<std::string> names, labels, status, elements;
    V sizes, elad;
    bool avail = false, eladfound = false;
    std::int32_t sizestel = -1;
  };
  Found read(std::int32_t u) {
    Found f;
    std::vector<FixedText<12>> names(8), stel(20);
    std::vector<FixedText<80>> labels(8);
    std::vector<FixedText<1>> status(8);
    V sizes(8, -9), elad(8, -9);
    std::int32_t numst = 0;
    rdsts(u, false, "  ", 8, "MMNST", f.avail, numst, std::span<FixedText<12>>(names), sizes,
          std::span<FixedText<80>>(labels), e);
    EXPECT_TRUE(f.avail);
    bool avail = false;
    rdste2(u, false, "  ", 8, "MMNST", numst, sizes, elad, f.eladfound, avail, std::span<FixedText<1>>(status), 20,
           "MMEL", std::span<FixedText<12>>(stel), f.sizestel, e);
    EXPECT_TRUE(avail);
    for (std::int32_t i = 0; i < numst; ++i) {
      f.names.emplace_back(names[static_cast<std::size_t>(i)].trimmed());
      f.labels.emplace_back(labels[static_cast<std::size_t>(i)].trimmed());
      f.status.emplace_back(status[static_cast<std::size_t>(i)].trimmed());
      f.sizes.push_back(sizes[static_cast<std::size_t>(i)]);
      f.elad.push_back(elad[static_cast<std::size_t>(i)]);
    }
    for (std::int32_t i = 0; i < f.sizestel; ++i) f.elements.emplace_back(stel[static_cast<std::size_t>(i)].trimmed());
    return f;
  }
  // The elements of set i (as the file numbers it) through its address.
  static std::vector<std::string> elements_of(const Found& f, std::size_t i) {
    const auto first = f.elements.begin() + f.elad[i] - 1;
    return std::vector<std::string>(first, first + f.sizes[i]);
  }
  using S = std::vector<std::string>;
};

TEST_F(SetRecords, EveryRecordReadBackInBothForms) {
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const std::string name = "sets." + form;
    const std::int32_t u = reopen([&] {
      const std::int32_t w = new_file(name, form);
      write(w, form, false, m);
      return w;
    }(), name, form);
    const Found f = read(u);
    EXPECT_EQ(f.names, S({"REG", "PSET", "UNK", "COM"}));
    EXPECT_EQ(f.labels, S({"regions", "post-sim set", "unknown", "commodities"}));
    EXPECT_EQ(f.sizes, V({3, 2, 4, 2}));
    EXPECT_EQ(f.status, S({"k", "k", "u", "k"}));
    EXPECT_TRUE(f.eladfound);
    EXPECT_EQ(f.elad, m.elad);
    EXPECT_EQ(f.elements, S({"r1", "r2", "r3", "p1", "p2", "c1", "c2"}));
    // The number of element names the file holds, without reading them.
    bool stelav = false;
    std::int32_t sizestel = 0;
    std::vector<FixedText<1>> st(8);
    kqhmel(u, form, 8, 4, f.sizes, stelav, std::span<FixedText<1>>(st), sizestel, e);
    EXPECT_TRUE(stelav);
    EXPECT_EQ(sizestel, 7);
    // Set types and subsets; the sizes are "SSZ " on a header array file, STSZ on a "4b" file.
    EXPECT_EQ(strings_of_len<1>(u, form, "STTP"), S({"n", "n", "n", "i"}));
    if (form == "ha") {
      EXPECT_EQ(ints_of(u, form, "SSZ "), V({3, 2, 4, 2}));
      const V want[] = {{2, 4}, {1, 1}, {0, 5}, {1, 3}};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(ints_of(u, form, std::array{"SSLS", "SSBS", "SSIO", "SSMS"}[k]), want[k]);
      EXPECT_EQ(describe(u, "SSMS").lname, pad70("SSMPST(NUMSS) - Start position in SSMP of subset mappings"));
    } else {
      EXPECT_EQ(ints_of(u, form, "STSZ"), V({3, 2, 4, 2}));
      const V want[] = {{2, 4}, {1, 1}, {0, 5}, {1, 3}};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(ints_of(u, form, "SSI1", k), want[k]);
    }
    EXPECT_EQ(ints_of(u, form, "SSMP"), V({2, 3, 1, 3}));
  }
}

TEST_F(SetRecords, PostSimulationSetsLeftOutReadBackWithTheirElements) {
  for (const std::string form : {"ha", "4b"}) {
    SCOPED_TRACE(form);
    const std::string name = "eq_sets." + form;
    const std::int32_t w = new_file(name, form);
    write(w, form, true, m);
    const std::int32_t u = reopen(w, name, form);
    const Found f = read(u);
    // The ordinary sets in order; the addresses count only the sets whose elements the list holds,
    // so that COM's elements follow REG's although UNK (4 elements not known) stands between them.
    EXPECT_EQ(f.names, S({"REG", "UNK", "COM"}));
    EXPECT_EQ(f.sizes, V({3, 4, 2}));
    EXPECT_EQ(f.status, S({"k", "u", "k"}));
    EXPECT_EQ(f.elad, V({1, 0, 4}));
    EXPECT_EQ(f.elements, S({"r1", "r2", "r3", "c1", "c2"}));
    EXPECT_EQ(elements_of(f, 2), S({"c1", "c2"}));
    EXPECT_EQ(strings_of_len<1>(u, form, "STTP"), S({"n", "n", "i"}));
    // Only COM in REG is kept, COM now set 3; its map is unchanged and starts at 1.
    if (form == "ha") {
      const V want[] = {{3}, {1}, {5}, {1}};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(ints_of(u, form, std::array{"SSLS", "SSBS", "SSIO", "SSMS"}[k]), want[k]);
    } else {
      const V want[] = {{3}, {1}, {5}, {1}};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(ints_of(u, form, "SSI1", k), want[k]);
      // The per-set element records carry the sets' numbers on the file.
      EXPECT_EQ(strings_of_len<12>(u, form, "E001"), S({"r1", "r2", "r3"}));
      EXPECT_EQ(strings_of_len<12>(u, form, "E003"), S({"c1", "c2"}));
      bool found = true;
      std::array<char, 4> tempch{};
      for (const char* absent : {"E002", "E004"}) {
        psfils(u, absent, tempch, found, e);
        EXPECT_FALSE(found) << absent;
      }
    }
    EXPECT_EQ(ints_of(u, form, "SSMP"), V({1, 3}));
  }
}

TEST_F(SetRecords, PerSetElementRecordsServeAReaderWithoutTheElementList) {
  // A "4b" file of ordinary sets and post-simulation sets left out, its STEL and ELAD records
  // taken away: the reader rebuilds the addresses and finds each set's elements in its record.
  const std::int32_t w = new_file("persets.4b", "4b");
  write(w, "4b", true, m);
  clseq(w, "keep", e);
  std::string bytes;
  bool dropping = false;
  for (const std::string& rec : contents("persets.4b")) {
    const bool array_record = rec.size() >= 4 && rec.compare(0, 4, "    ") == 0;
    if (!array_record) dropping = rec == "STEL" || rec == "ELAD";
    if (!dropping) bytes += har_test::framed(rec);
  }
  const Found f = read(seq_file("persets_only.4b", bytes));
  EXPECT_FALSE(f.eladfound);
  EXPECT_EQ(f.elad, V({1, 0, 4}));
  EXPECT_EQ(f.sizestel, 5);
  EXPECT_EQ(f.elements, S({"r1", "r2", "r3", "c1", "c2"}));
}

TEST_F(SetRecords, WhatTheSolutionFileReservesAndWhatLeavingOutNothingWrites) {
  // Solution file: a known-element set whose size is still unknown reserves its upper bound.
  Model sol = m;
  sol.stsz[1] = -1;
  sol.stszub[1] = 5;
  sol.stel.insert(sol.stel.begin() + 5, 3, FixedText<12>("spare"));
  sol.elad[3] = 9;
  const std::int32_t w = new_file("sol.ha", "ha");
  wrstel(w, "ha", 4, 4, sol.stsz, view(sol.stelst), static_cast<std::int32_t>(sol.stel.size()), view(sol.stel), true,
         false, 4, view(sol.stpostsim), true, sol.elad, sol.stszub, e);
  const std::int32_t u = reopen(w, "sol.ha", "ha");
  EXPECT_EQ(describe(u, "STEL").total, 3 + 5 + 2);
  EXPECT_EQ(ints_of(u, "ha", "ELAD"), sol.elad);
  // On a "4b" file the per-set record of a set after the reserved room still holds that set's elements.
  const std::int32_t b = new_file("sol.4b", "4b");
  wrstel(b, "4b", 4, 4, sol.stsz, view(sol.stelst), static_cast<std::int32_t>(sol.stel.size()), view(sol.stel), true,
         false, 4, view(sol.stpostsim), true, sol.elad, sol.stszub, e);
  const std::int32_t r = reopen(b, "sol.4b", "4b");
  EXPECT_EQ(strings_of_len<12>(r, "4b", "E004"), S({"c1", "c2"}));

  // Leaving out a model without post-simulation sets or subsets writes what keeping everything writes.
  Model plain = m;
  plain.stpostsim = flags("nnnn");
  plain.sspostsim = flags("nn");
  for (const std::string& name : {std::string("keep.4b"), std::string("out.4b")}) {
    const std::int32_t v = new_file(name, "4b");
    write(v, "4b", name == "out.4b", plain);
    clseq(v, "keep", e);
  }
  EXPECT_EQ(file_bytes("keep.4b"), file_bytes("out.4b"));
}

TEST_F(SetRecords, AllSetsPostSimulationWriteEmptyRecords) {
  Model all = m;
  all.stpostsim = flags("yyyy");
  all.sspostsim = flags("yy");
  const std::int32_t w = new_file("none.ha", "ha");
  write(w, "ha", true, all);
  const std::int32_t u = reopen(w, "none.ha", "ha");
  for (const char* h : {"STNM", "SSZ ", "STLB", "ELST", "STTP", "STEL", "ELAD", "SSLS", "SSMP"})
    EXPECT_EQ(describe(u, h).total, 0) << h;
}

TEST_F(SetRecords, Stops) {
  struct Case {
    const char* what;
    std::function<void(ErrorText&)> run;
    int status;
    const char* text;
  };
  const std::int32_t u = new_file("stops.4b", "4b");
  Model bad_flag = m;
  bad_flag.stpostsim = flags("nxnn");
  Model bad_subset = m;
  bad_subset.sspostsim = flags("nq");
  Model big_map = m;
  big_map.ssmp[2] = std::int64_t{1} << 40;
  const Case cases[] = {
      {"write type", [&](ErrorText& err) { wrsts(u, "xx", 4, 4, view(m.stnam), m.stsz, view(m.stlb), true, true, 4,
                                                 view(m.stpostsim), err); }, 4, "E-Unexpected WriteType:xx"},
      {"flags shorter than the sets", [&](ErrorText& err) { wrsts(u, "4b", 4, 4, view(m.stnam), m.stsz, view(m.stlb),
                                                                  true, true, 3, view(m.stpostsim), err); },
       4, "E-DimSTPostsim error"},
      {"set flag", [&](ErrorText& err) { wrstel(u, "4b", 4, 4, m.stsz, view(m.stelst), 7, view(m.stel), true, true, 4,
                                                view(bad_flag.stpostsim), true, m.elad, m.stszub, err); },
       4, "E-Unexpected STPostsim value:x"},
      {"subset flag", [&](ErrorText& err) { wrssmpi8(u, "4b", 2, 2, m.ssltsn, m.ssbgsn, m.ssios, m.ssmpst, 4, 4,
                                                     view(m.sttp), m.stsz, 4, 4, m.ssmp, true, true, 4,
                                                     view(m.stpostsim), 2, view(bad_subset.sspostsim), err); },
       4, "E-Unexpected SSPostsim value:q"},
      {"map beyond 4 bytes", [&](ErrorText& err) { wrssmpi8(u, "4b", 2, 2, m.ssltsn, m.ssbgsn, m.ssios, m.ssmpst, 4,
                                                            4, view(m.sttp), m.stsz, 4, 4, big_map.ssmp, false, false,
                                                            4, view(m.stpostsim), 2, view(m.sspostsim), err); },
       4, "E-IntI8 is too large"},
  };
  for (const Case& c : cases) expect_stop([&] { ErrorText err; c.run(err); }, c.status, c.text, c.what);

  // A reader with less room than the file's elements.
  const std::int32_t w = new_file("room.ha", "ha");
  write(w, "ha", false, m);
  const std::int32_t r = reopen(w, "room.ha", "ha");
  std::vector<FixedText<12>> stel(3);
  std::vector<FixedText<1>> status(4);
  V elad(4);
  bool found = false, avail = false;
  std::int32_t numst = 4, sizestel = 0;
  expect_stop([&] { rdste2(r, true, "ha", 4, "MMNST", numst, m.stsz, elad, found, avail,
                           std::span<FixedText<1>>(status), 3, "MMEL", std::span<FixedText<12>>(stel), sizestel, e); },
              4, "E-MMEL not large enough");
  EXPECT_TRUE(said("MMEL=3, NEltFound=7")) << terminal();
}

}  // namespace
