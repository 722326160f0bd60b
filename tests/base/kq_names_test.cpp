// Name rules by kind and the duplicate finder: the order of the rules, set-element forms, kinds
// that stop the run, first duplicates and the successive reports of every duplicate pair.
#include <gtest/gtest.h>

#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/containers/kq_dicts_dup.hpp"
#include "base/text/kq_names.hpp"
#include "base/run/machine_facts.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::run_end_status;

// Checks the naming rules applied by kqchname and kqchname2, and the duplicate search in kqcda.
// The search keeps a hash table and its place between calls in shared state: allfirst starts it,
// allcontinue resumes it, and the caller must finally free the table with dallhst, whereas first
// does so itself. Positions count from 1. An unknown kind or a wrong action ends the run with
// status 4 and a message in the ErrorText.
class KqNames : public util_testing::UtilTest {};

TEST_F(KqNames, RulesInOrder) {
  // A message of "kept" means the call left the text alone, as it must for an accepted name. The
  // name pa-b passes when check is false. Trailing blanks in the kind are ignored, but case can
  // matter: "set element" takes a name of about 30 characters with blanks, while "Set element" is
  // held to 12.
  const struct {
    std::string_view kind, name;
    bool check, ok;
    std::string_view message;
  } cases[] = {
      {"coefficient", "p_ab1", true, true, "kept"},
      {"coefficient", "1pab", true, false, "Coefficient names must begin with a letter."},
      {"coefficient", " pab", true, false, "Coefficient names must begin with a letter."},
      {"coefficient", "abcdefghijklm", true, false, "Coefficient names are restricted to 12 characters."},
      {"coefficient", "pa-b", true, false, "Coefficient names can contain only letters, digits, \"_\" or \"@\"."},
      {"coefficient", "pa-b", false, true, "kept"},
      {"EQUATION", "e_20_characters_long", true, true, "kept"},
      {"variable  ", "v@1", true, true, "kept"},
      {"set element", "a 30 character name with blank", true, true, "kept"},
      {"set element", "a[1]", true, false,
       "Set element names must contain only printable characters and must not contain quote \" or exclamation mark ! "
       "or square brackets [ or ]."},
      {"Set element", "abcdefghijklm", true, false, "Set element names are restricted to 12 characters."},
      {"logical file", "f", true, true, "kept"},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected answer exposes a call that never sets ok.
    bool ok = !c.ok;
    FixedText<200> message("kept");
    ErrorText e;
    kqchname(c.kind, c.name, c.check, ok, text_out(message), e);
    EXPECT_EQ(ok, c.ok) << c.kind << ": " << c.name;
    EXPECT_EQ(message, c.message) << c.kind << ": " << c.name;
  }
  bool ok = false;
  FixedText<80> message;
  ErrorText e;
  // The explicit limit of 5 refuses this 8-letter name and also appears in the message.
  kqchname2("set", "abcdefgh", true, 5, ok, text_out(message), e);
  EXPECT_EQ(message, "Set names are restricted to 5 characters.");
  // A limit of 0 does not refuse the name, and the empty span is enough because an accepted name
  // writes no message.
  kqchname2("set", "abcdefgh", true, 0, ok, std::span<char>(), e);
  EXPECT_TRUE(ok);
}

TEST_F(KqNames, UnknownKindsStop) {
  // All capitals are not recognised here, although "set element" and "Set element" both are.
  for (std::string_view kind : {"SET ELEMENT", "parameter"}) {
    bool ok = false;
    FixedText<80> message;
    ErrorText e;
    EXPECT_EQ(run_end_status([&] { kqchname(kind, "a", true, ok, text_out(message), e); }), 4);
    EXPECT_EQ(e.trimmed(), "E-Unexpected TypeString: " + std::string(kind));
  }
  bool ok = false;
  FixedText<80> message;
  ErrorText e;
  // This kind is 22 characters long, so it fails on its length and gets a different message from
  // an unknown kind.
  EXPECT_EQ(run_end_status([&] { kqchname("a kind of more than 20", "a", true, ok, text_out(message), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-MaxLenTypeString is too small");
}

// Gathers one answer of the search so that a single comparison covers the flag and both positions,
// which are 0 when nothing is found.
struct Dup {
  bool isdup;
  std::int32_t p1, p2;
  bool operator==(const Dup&) const = default;
};

// Wraps a single kqcda call. Successive calls can continue one search because its progress is kept
// outside this function; len is the number of leading characters compared.
Dup find(std::string_view action, const std::vector<FixedText<6>>& strings, bool ignorecase, std::int32_t len = 6) {
  Dup d{};
  ErrorText e;
  kqcda(action, static_cast<std::int32_t>(strings.size()), std::span<const FixedText<6>>(strings), len, ignorecase,
        d.isdup, d.p1, d.p2, e);
  return d;
}

TEST_F(KqNames, FirstDuplicate) {
  const std::vector<FixedText<6>> s{FixedText<6>("a"), FixedText<6>("b"), FixedText<6>("A")};
  EXPECT_EQ(find("first", s, true), (Dup{true, 1, 3}));
  EXPECT_EQ(find("first", s, false), (Dup{false, 0, 0}));
  const std::vector<FixedText<6>> prefix{FixedText<6>("abcX"), FixedText<6>("abcY")};
  // With a length of 3 both strings count as "abc", so the differing fourth character is not seen.
  EXPECT_EQ(find("first", prefix, false, 3), (Dup{true, 1, 2}));
  EXPECT_EQ(find("first", {}, false), (Dup{false, 0, 0}));
  EXPECT_FALSE(kqdup1::hashtable_allocated);  // "first" frees the table
}

TEST_F(KqNames, EveryDuplicatePair) {
  const std::vector<FixedText<6>> s{FixedText<6>("x"), FixedText<6>("y"), FixedText<6>("x"), FixedText<6>("x"),
                                    FixedText<6>("y")};
  // x stands at 1, 3 and 4 and y at 2 and 5. Later copies are paired with the first occurrence,
  // giving (1,3), (1,4) and (2,5); the pair (3,4) is not reported.
  EXPECT_EQ(find("allfirst", s, false), (Dup{true, 1, 3}));
  EXPECT_EQ(find("allcontinue", s, false), (Dup{true, 1, 4}));
  EXPECT_EQ(find("allcontinue", s, false), (Dup{true, 2, 5}));
  EXPECT_EQ(find("allcontinue", s, false), (Dup{false, 0, 0}));
  EXPECT_TRUE(kqdup1::hashtable_allocated);  // the caller frees it
  ErrorText e;
  // The exhausted search still holds its table, so it is freed here rather than left for the next
  // test.
  kqdup1::dallhst(e);
}

TEST_F(KqNames, ActionMisuseStops) {
  const std::vector<FixedText<6>> s{FixedText<6>("x")};
  bool isdup = false;
  std::int32_t p1 = 0, p2 = 0;
  ErrorText e;
  // No allfirst came before this call, so there is no search to continue.
  EXPECT_EQ(run_end_status([&] { kqcda("allcontinue", 1, std::span<const FixedText<6>>(s), 6, false, isdup, p1, p2, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-PreviousAction problem");
  EXPECT_EQ(run_end_status([&] { kqcda("all", 1, std::span<const FixedText<6>>(s), 6, false, isdup, p1, p2, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected Action: all");
}

}  // namespace
