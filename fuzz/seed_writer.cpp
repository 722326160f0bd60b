// Writes the seed corpora of the fuzz targets: small well-formed inputs of each reader, the header
// array files made by the byte builders of the header array tests, and the inputs of faults mended
// before the targets ran. Usage: seed_writer CORPUS_DIR REGRESSIONS_DIR
#include <cstdio>
#include <cstring>
#include <array>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/machine_facts.hpp"
#include "cmf/envfile.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "results/subtotals.hpp"
#include "tables/vqinc1.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace har_test;

// Each seed is written whole under a name of its own, then renamed into place: two writers at once
// (or a replay reading the corpus meanwhile) never meet a seed part written.
void put(const fs::path& dir, const std::string& leaf, const std::string& bytes) {
  fs::create_directories(dir);
  replace_file((dir / leaf).string(), bytes);
}
void put(const fs::path& dir, const std::string& leaf, const std::vector<std::byte>& bytes) {
  put(dir, leaf, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void har_seeds(const fs::path& dir) {
  const std::vector<std::string> com{"food", "mfg"};
  put(dir, "v1_strings", v1_strings("CNAM", "Commodity names", com, 12));
  put(dir, "v1_ints", v1_matrix_i("INTS", "Integers", 2, 3, {1, 2, 3, 4, 5, 6}));
  put(dir, "v1_reals", v1_matrix_r("REAL", "Reals", 2, 2, {1.5f, -2.5f, 3.5f, 0.0f}));
  put(dir, "v1_re_full", v1_re_full("COEF", "Coefficient", "CSHR", {{"COM", 'k'}, {"REG", 'u'}}, {{"food", "mfg"}},
                                    {2, 3}, {1, 2, 3, 4, 5, 6}));
  put(dir, "v1_rl_sparse", v1_rl_sparse("SPAR", "Sparse", {4, 1}, {{2, 9.0f}, {4, -1.0f}}));
  put(dir, "v3_real", v3_real("LongHeaderName", "Long-named header", {2, 2}, {1, 2, 3, 4}));
  put(dir, "v3_strings", v3_strings("VSTR", {"alpha", "be"}, 7));
  put(dir, "mixed", cat({v1_matrix_i("ABCD", "first", 1, 1, {1}), v3_real("V3RL", "v3", {3}, {1, 2, 3}),
                         v1_strings("SETS", "set", com, 4)}));
}

// Lahey framing: the file mark, then per record a header, the data and a trailer (records below 64
// bytes: header 4L, trailer (L + 1) as one byte each); the 4-byte framing: length, data, length.
void convert_seeds(const fs::path& dir) {
  const auto lahey = [](const std::vector<std::string>& records) {
    std::string s(1, '\xFD');
    for (const auto& r : records) s += static_cast<char>(4 * r.size()) + r + static_cast<char>(4 * (r.size() + 1));
    return s;
  };
  const auto four = [](const std::vector<std::string>& records) {
    std::string s;
    for (const auto& r : records) {
      const auto n = static_cast<std::uint32_t>(r.size());
      const std::string len{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                            static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
      s += len + r + len;
    }
    return s;
  };
  const std::vector<std::string> recs{"abcd", "", "a longer record of text", std::string(100, 'x')};
  // The first byte: bit 1 Lahey input, 2 quick test, 4 Lahey output, 8 no output.
  put(dir, "lahey_to_four", std::string(1, '\x01') + lahey({"abcd", "", "a longer record of text"}));
  put(dir, "four_to_lahey", std::string(1, '\x04') + four(recs));
  put(dir, "four_quick", std::string(1, '\x02') + four({"abcd"}));
  put(dir, "lahey_quick", std::string(1, '\x0B') + lahey({"abcd"}));
}

void list_seeds(const fs::path& dir) {
  put(dir, "values", "1 2.5 'text' T 123456789012 -1e3 7 ab 0.5\n");
  put(dir, "repeats", "2*3, , 4*'x' 3*,\n1;2;3 /\n");
  put(dir, "quotes", "\"a \"\"b\"\" c\" 'it''s' , .true. , 1.0d2 -0 +5 inf nan\n");
  put(dir, "lines", "1\n2.5\n'c'\nF\n8\n9.\n10\nzz\n11\n");
}

void formatted_seeds(const fs::path& dir) {
  put(dir, "ints", "(I4,I12,F8.3,ES12.4,L2,A6,I3,E12.3)\n  12        3456  1.500  1.2500E+01 T abcdef  7");
  put(dir, "groups", "(2(I3,1X),3X,\"lit\",T20,G12.5,TL3,TR2,/,BN,BZ,2P,D10.3,EN12.3,:,A)\n  1  2  3.5 4.5 T x");
  put(dir, "reversion", "(I2,(F6.2,1X))\n 5  1.25  2.50  3.75 T");
  put(dir, "plain", "(A)\nabc");
  put(dir, "list_like", "(*)\n1 2 3");
}

// The first byte: bit 1 an incomplete Stored-input file, 2 recovery mode.
void stored_input_seeds(const fs::path& dir) {
  const std::string answers = "first answer ! comment\n1 2\n3*0.5 1.5\n4\ny\n2.5e1\n";
  put(dir, "complete", std::string(1, '\x00') + answers + answers);
  put(dir, "incomplete", std::string(1, '\x01') + answers);
  put(dir, "recovery", std::string(1, '\x02') + "x\n1 2 3\n2*1\nq\n99\n4\nn\nbad\n1.0\n");
  put(dir, "comments", std::string(1, '\x00') + "!! not a comment\n  ! only a comment\nline\t tab\n1,2\n1 2 3 4\n5\n");
}

// The bytes of a file written through the program's own writers on a unit opened with form.
std::string written(const fs::path& scratch, std::string_view form, const std::function<void(std::int32_t)>& write) {
  ErrorText e;
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), e);
  kqunit("new", u, e);
  bool ok = false;
  std::error_code ec;
  fs::remove(scratch, ec);
  opflpn(u, scratch.string(), "new", form, ok, e);
  if (!ok) return {};
  write(u);
  if (form == "header")
    clnwhf(u, "keep", e);
  else
    clseq(u, "keep", e);
  kqunit("end", u, e);
  std::ifstream in(scratch, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "4b" files: an Environment file in that form (first byte 2 for the target), and bare records:
// tagged integer, real and string arrays, one of them over two records (first four bytes: the
// string length and the steps of the target).
void four_b_seeds(const fs::path& corpus, const fs::path& scratch) {
  ErrorText e;
  kqbas1_variables::programenvfilewritetype = "4b";
  const std::vector<FixedText<15>> names{FixedText<15>("x"), FixedText<15>("p")};
  const std::vector<std::int32_t> ncomp{2, 2}, excmp{2, 0}, endcmp{0, 2}, none{0};
  const auto in = [](const std::vector<std::int32_t>& v) {
    return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  const std::string env = written(scratch, "unformatted", [&](std::int32_t u) {
    std::array<char, 2> type{'4', 'b'};
    kqflwt("wr", u, type, e);
    wren4(u, "LIN", 1, "linear test model", 2, TextArrayView(std::span<const FixedText<15>>(names)), in(ncomp),
          in(excmp), in(endcmp), 4, 0, in(none), 0, in(none), 0, 0, e);
  });
  kqbas1_variables::programenvfilewritetype = "ha";
  put(corpus / "environment_file", "lin_environment_4b", std::string(1, '\x02') + env);
  const std::vector<std::int32_t> ints{1, 2, 3, 4, 5, 6, 7};
  const std::vector<float> reals{1.5f, -2.0f, 0.25f};
  const std::vector<FixedText<12>> words{FixedText<12>("food"), FixedText<12>("mfg")};
  const std::string records = written(scratch, "unformatted", [&](std::int32_t u) {
    records_4b::write_text_record("SEED", u, "VARS", e);
    wr1c1b(u, 2, TextArrayView(std::span<const FixedText<12>>(words)), 1, 2, 100, "    ", e);
    records_4b::write_text_record("SEED", u, "NONZ", e);
    wr1i1b(u, 7, ints, 1, 7, 7, "    ", e);
    records_4b::write_text_record("SEED", u, "SCAL", e);
    wr1r1b(u, 3, reals, 1, 3, 100, "    ", e);
  });
  // Steps: find VARS, read its strings of 12, find NONZ, read its integers; find NONZ, its size,
  // find SCAL, read its reals.
  put(corpus / "records_4b", "strings_then_ints", std::string("\x0b\x00\x04\x06\x02", 5) + records);
  put(corpus / "records_4b", "size_then_reals", std::string("\x0b\x06\x01\x1e\x03", 5) + records);
}

// A servant's job file as a master writes it (first byte 0, every action).
void servant_seeds(const fs::path& corpus, const fs::path& scratch) {
  ErrorText e;
  const std::string job = written(scratch, "header", [&](std::int32_t u) {
    const std::array<std::int32_t, 2> ks{2, 3};
    putiv(u, "KSNT", ks, 2, 1, 2, 1, "KSINT", e);
    std::array<double, 3> si{0.25, 0.5, 0.75};
    std::array<std::int64_t, 15> dims{}, st{};
    dims.fill(1);
    st.fill(1);
    dims[0] = 3;
    putv3dv(u, "SIDN", 1, dims, 3, si, st, dims, "SIDN", false, e);
    const std::array<std::int32_t, 1> zero{0}, one{1}, nz{17};
    const std::array<std::int32_t, 3> big{100, 200, 300};
    putiv(u, "PSP1", one, 1, 1, 1, 1, "PSP1", e);
    putiv(u, "CPDA", zero, 1, 1, 1, 1, "CPDA", e);
    putiv(u, "LNZ1", nz, 1, 1, 1, 1, "LNZ1", e);
    putiv(u, "NZBG", big, 3, 1, 3, 1, "NZBG", e);
    putiv(u, "US48", one, 1, 1, 1, 1, "US48", e);
    putiv(u, "P2L2", one, 1, 1, 1, 1, "P2L2", e);
    const std::array<FixedText<512>, 1> cmf{FixedText<512>("master.cmf")};
    putcv(u, "MCMF", TextArrayView(std::span<const FixedText<512>>(cmf)), 1, 1, 1, 512, "MCMF", e);
    const std::array<float, 8> msts{101, 102, 103, 104, 0, 0, 0, 0};
    putrm(u, "MSTS", msts, 4, 2, 4, 2, "MSTS", e);
  });
  put(corpus / "servant_files", "job_every_action", std::string(1, '\x02') + job);
}

// Installed manual indexes: the rows of a few topics between the markers, with the count line that
// heads them (count, date, then the widths of the identifier, section and title columns).
void manual_index_seeds(const fs::path& dir) {
  const auto row = [](const std::string& id, const std::string& sec, const std::string& title) {
    std::string line(32, ' ');
    line.replace(0, id.size(), id);
    line.replace(20, sec.size(), sec);
    return line + title + "\n";
  };
  const std::string rows = row("kqd1.1", "1", "Introduction") + row("kqd3.15.1", "34.1", "Reusing pivots") +
                           row("kqd9.7.4", "934.3", "Reporting arithmetic errors");
  put(dir, "three_topics",
      "<html><head><title>Manual</title></head>\n<!-- BeginHelpIDs -->\n   3  20191217  20  12  70\n" + rows +
          "<!-- EndHelpIDs -->\n</html>\n");
  put(dir, "carriage_returns", "BeginHelpIDs\r   1  20200301  20  12  70\r" + row("kqd1.1", "1", "Introduction") +
                                   "EndHelpIDs\r");
}

// A servant's output file as a servant writes it (the token "seed", a solution of 3 rows, no
// subtotals: first byte 2), and the same with a subtotal (first byte 10, the solution 3 x 2).
void servant_output_seeds(const fs::path& corpus, const fs::path& scratch) {
  ErrorText e;
  for (const std::int32_t subtotals : {0, 1}) {
    const std::string out = written(scratch, "header", [&](std::int32_t u) {
      const std::array<FixedText<32>, 1> token{FixedText<32>("seed")};
      putcv(u, "TOKN", TextArrayView(std::span<const FixedText<32>>(token)), 1, 1, 1, 32, "TOKN", e);
      const std::array<float, 6> msts{1.5f, -2.0f, 3.25f, 0.5f, 0.0f, -1.0f};
      putrm(u, "MSTS", msts, 3, subtotals + 1, 3, subtotals + 1, "MSTS", e);
      const std::array<float, 3> mxrr{1e-6f, 2e-6f, 0.0f};
      putrm(u, "MXRR", mxrr, 3, 1, 3, 1, "MXRR", e);
    });
    put(corpus / "servant_output", subtotals == 0 ? "three_rows" : "three_rows_one_subtotal",
        std::string(1, static_cast<char>(2 + 8 * subtotals)) + out);
  }
}

// The values file of the linear model's runs: "XVAL" a plain array of two values, "XSET" two values
// over REG with its elements, "XSLC" four over REG and a set of elements a and b; the first byte
// reads it for the shocks (0, 2) or the closure (1, 3), from "XVAL" (0, 1) or "XSET" (2, 3), or for
// the shocks from the slice at a of "XSLC" (4).
void value_file_seeds(const fs::path& dir) {
  const std::vector<std::byte> file =
      cat({v1_matrix_r("XVAL", "Values", 2, 1, {5.0f, 7.0f}),
           v1_re_full("XSET", "Values over REG", "XSET", {{"REG", 'k'}}, {{"north", "south"}}, {2}, {1.5f, 7.0f}),
           v1_re_full("XSLC", "Values over REG and SRC", "XSLC", {{"REG", 'k'}, {"SRC", 'k'}},
                      {{"north", "south"}, {"a", "b"}}, {2, 2}, {1.5f, 7.0f, 2.0f, 3.0f})});
  const std::string bytes(reinterpret_cast<const char*>(file.data()), file.size());
  const std::array<const char*, 5> leaves{"shocks_from_a_plain_array", "closure_from_a_plain_array",
                                          "shocks_over_a_set", "closure_over_a_set", "shocks_from_a_slice"};
  for (std::size_t k = 0; k < leaves.size(); ++k) put(dir, leaves[k], std::string(1, static_cast<char>(k)) + bytes);
}

// The text value files of the linear model's runs: the first byte shocks x (0, 2) or its component
// "south" (1, 3), with the values in order (0, 1) or by "select from" (2, 3), or reads the closure
// from the file, x exogenous where its value is nonzero (4).
void value_text_seeds(const fs::path& dir) {
  put(dir, "shocks_in_order", std::string(1, '\x00') + "2 real ;\n5 7\n");
  put(dir, "shocks_with_comments", std::string(1, '\x00') + "! the shocks of x\n2 real row_order ;\n5,\n7\n");
  put(dir, "one_component", std::string(1, '\x01') + "1 real ;\n3\n");
  put(dir, "select_from", std::string(1, '\x02') + "2 real ;\n5 7\n");
  put(dir, "one_component_select_from", std::string(1, '\x03') + "2 real ;\n5 7\n");
  put(dir, "closure", std::string(1, '\x04') + "2 real ;\n5 7\n");
}

// SBT files as the program writes them: one subtotal over two condensed variables (first byte 2 for
// the right-hand sides' reader, 3 for the Solution file's), two subtotals over three (12, 13). Kept
// with the regressions: the first with a list length past the file, which the Solution file's reader
// once took as the size of the list it grows.
void sbt_seeds(const fs::path& corpus, const fs::path& regressions, const fs::path& scratch) {
  struct Subtotal {
    std::vector<std::int32_t> counts, list;
  };
  const auto sbt = [&](const std::vector<Subtotal>& subtotals) {
    vqinc1::numcvc = static_cast<std::int32_t>(subtotals.front().counts.size());
    return written(scratch, "unformatted", [&](std::int32_t u) {
      ErrorText e;
      std::int32_t n = 0;
      for (const Subtotal& t : subtotals) {
        const auto view = [](const std::vector<std::int32_t>& v) {
          return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
        };
        ++n;
        write_sbt_subtotal(u, n, "Subtotal " + std::to_string(n), static_cast<std::int32_t>(t.list.size()),
                           view(t.counts), view(t.list), machine_facts::kqbnf1("mmrlr"), e);
      }
    });
  };
  const std::string one = sbt({{{1, 0}, {2}}});
  const std::string two = sbt({{{1, 1, 0}, {1, 1}}, {{0, 0, 2}, {1, 2}}});
  vqinc1::numcvc = 0;
  for (const char reader : {'\x00', '\x01'}) {
    const std::string which = reader == 0 ? "_for_the_shocks" : "_for_the_solution";
    put(corpus / "sbt_file", "one_subtotal" + which, std::string(1, static_cast<char>(2 + reader)) + one);
    put(corpus / "sbt_file", "two_subtotals" + which, std::string(1, static_cast<char>(12 + reader)) + two);
  }
  // The list length: the integer of the third record (after the number's and the description's).
  std::string past = one;
  const std::int32_t most = 2147483647;
  std::memcpy(past.data() + (4 + 8 + 4) + (4 + 81 + 4) + 4 + 4, &most, 4);
  put(regressions / "sbt_file", "list_length_past_the_file", std::string(1, '\x03') + past);
}

// Inputs of faults mended before the targets ran, kept with the found ones: sizes read off a damaged
// header array file, repeat counts at the 8-byte maximum, formats whose repeats multiply without bound.
void known_faults(const fs::path& root) {
  const fs::path har = root / "har_read";
  put(har, "set_of_two_thousand_million_elements",
      cat({v1_head("SETL", "RE", "FULL", "x", seven({2000000000})), setel_rec(1, true, "C", {{"S", 'k'}}, {}, {}).framed()}));
  put(har, "element_count_past_8_bytes",
      cat({v3_head("V3BG"),
           v3_sub("DATA", 'r', "DATA", {2147483647, 2147483647, 2147483647}, {}, Rec().head(1, 1, 1).f4(1).framed()),
           v3_end()}));
  const auto re_extents = [](std::vector<std::int32_t> ext) {
    Rec e;
    e.text("    ").i4(3).i4(7);
    for (auto d : ext) e.i4(d);
    return cat({v1_head("NEGX", "RE", "FULL", "x", seven({1})), setel_rec(0, true, "C", {}, {}, {}).framed(), e.framed()});
  };
  put(har, "negative_extents", re_extents({-1, -1, 1, 1, 1, 1, 1}));
  put(har, "extents_wrapping_to_0", re_extents({65536, 65536, 65536, 65536, 1, 1, 1}));
  put(root / "stored_input", "repeat_count_at_the_maximum", std::string(1, '\x00') + "x\n9223372036854775807*1 2\n");
  put(root / "stored_input", "repeat_count_at_the_maximum_later", std::string(1, '\x02') + "x\n1 9223372036854775807*1\n");
  put(root / "list_input", "repeat_count_at_the_maximum", "9223372036854775807*1 2\n");
  put(root / "formatted_io", "nested_repeats", "(1000000(1000000(1000000X)))\n");
  put(root / "formatted_io", "nested_repeats_of_a_literal", "(1000000(1000000(1000000\"ab\")))\n");
  put(root / "formatted_io", "nested_repeats_of_records", "(1000000(1000000/))\n");
  put(root / "formatted_io", "nested_repeats_before_a_read", "(1000000(1000000(1000000X)),I1)\n5");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seed_writer CORPUS_DIR REGRESSIONS_DIR\n");
    return 2;
  }
  const fs::path root(argv[1]);
  har_seeds(root / "har_read");
  convert_seeds(root / "kq_convert");
  list_seeds(root / "list_input");
  formatted_seeds(root / "formatted_io");
  stored_input_seeds(root / "stored_input");
  manual_index_seeds(root / "manual_index");
  value_file_seeds(root / "run_value_files");
  value_text_seeds(root / "run_value_text");
  // The program's writers run in a fresh run state.
  test_support::fresh_run_state();
  {
    // The files the writers make go in a folder of this process's own (mkdtemp), removed at the end:
    // a fixed name would be shared by two writers at once, or be a file or link planted there.
    const ScratchDir own;
    const fs::path scratch = fs::path(own.path()) / "seed_file";
    four_b_seeds(root, scratch);
    servant_seeds(root, scratch);
    servant_output_seeds(root, scratch);
    sbt_seeds(root, argv[2], scratch);
  }
  known_faults(argv[2]);
  return 0;
}
