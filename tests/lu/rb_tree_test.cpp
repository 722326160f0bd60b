// Tests of the cost-ordered red-black tree: order with insertion-order ties, balance after every change, the
// sentinel, the join-based union and the damage report.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "lu/rb_tree.hpp"
#include "tests/support/run_capture.hpp"

using namespace rb_tree;

namespace {

// Checks an intrusive red-black tree whose nodes live in each test's own vectors or locals and are
// linked through a root pointer that rbinsert and rbdelete update. An empty tree is a root equal
// to nilptr, and that sentinel is shared by all trees, so the fixture resets the module's state
// before and after each test. Sound trees are checked by verifytree, which also returns the black
// height, and by walks along successor and predecessor. The damage tests relink nodes by hand and
// expect verifytree to end the run with a message.
class RbTree : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    reset_for_tests();
  }
  void TearDown() override {
    reset_for_tests();
    RunCapture::TearDown();
  }
};

// Members in tree order, walking by successor from the minimum.
std::vector<std::int32_t> in_order(rb_node_t* root) {
  std::vector<std::int32_t> out;
  // An empty tree gives an empty list only if minimum hands back nilptr for it; the random test
  // relies on this when all members have been deleted.
  for (rb_node_t* p = minimum(root); rb_nequals(p, nilptr); p = successor(p)) out.push_back(p->column);
  return out;
}

// The same walk backwards, reversed.
std::vector<std::int32_t> in_reverse_order(rb_node_t* root) {
  rb_node_t* p = root;
  // The descent below reads p->right, which has no meaning on the sentinel, so an empty tree
  // leaves here.
  if (p == nilptr) return {};
  while (p->right != nilptr) p = p->right;
  std::vector<std::int32_t> out;
  // Inserting at the front turns the descending walk into ascending order, so the result can be
  // compared directly with that of in_order.
  for (; rb_nequals(p, nilptr); p = predecessor(p)) out.insert(out.begin(), p->column);
  return out;
}

TEST_F(RbTree, EqualKeysComeOutInInsertionOrder) {
  // The tree keeps pointers to these elements, so the vector gets its full size at once and must
  // not grow while the tree is in use.
  std::vector<rb_node_t> nodes(4);
  const float keys[] = {3.0F, 1.0F, 2.0F, 1.0F};
  rb_node_t* root = nilptr;
  for (int k = 0; k < 4; ++k) {
    nodes[k].column = k + 1;
    nodes[k].cost = keys[k];
    rbinsert(root, &nodes[k]);
  }
  std::vector<std::int32_t> taken;
  while (rb_nequals(root, nilptr)) {
    rb_node_t* m = minimum(root);
    taken.push_back(m->column);
    rbdelete(root, m);
  }
  // Columns 2 and 4 share the cost 1.0 and come out in the order they went in, then column 3 with
  // cost 2.0 and column 1 with cost 3.0.
  EXPECT_EQ(taken, (std::vector<std::int32_t>{2, 4, 3, 1}));
  EXPECT_TRUE(rb_equals(root, nilptr));
}

TEST_F(RbTree, DeletingTheOnlyNodeEmptiesTheTree) {
  rb_node_t node;
  node.column = 7;
  node.cost = 0.5F;
  rb_node_t* root = nilptr;
  rbinsert(root, &node);
  EXPECT_TRUE(rb_equals(root, &node));
  EXPECT_EQ(node.color, black);
  rbdelete(root, &node);
  EXPECT_EQ(root, nilptr);
  EXPECT_FALSE(rb_nequals(root, nilptr));
  EXPECT_EQ(nil.color, black);
  // Two null pointers do not count as equal nodes: an empty link is nilptr, never nullptr.
  EXPECT_FALSE(rb_equals(nullptr, nullptr));
}

// Random inserts, deletes of arbitrary members and reinsertions, against a multiset keyed by (cost, insertion
// stamp); verifytree and the order checked after every operation.
TEST_F(RbTree, RandomSequencesMatchAnOrderedMultiset) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 gen(seed);
    // Seed 1 gives 500 nodes and 2000 steps, seed 6 gives 1500 nodes and 6000 steps.
    const int n = 300 + 200 * static_cast<int>(seed);
    std::vector<rb_node_t> nodes(static_cast<std::size_t>(n));
    std::vector<bool> in(static_cast<std::size_t>(n), false);
    std::map<std::pair<float, long>, std::int32_t> model;
    std::vector<long> stamp(static_cast<std::size_t>(n));
    long clock = 0;
    // Few distinct keys, so that ties are common.
    std::uniform_int_distribution<int> key(0, 9), member(0, n - 1), op(0, 2);
    rb_node_t* root = nilptr;
    for (int step = 0; step < 4 * n; ++step) {
      const int m = member(gen);
      auto& node = nodes[static_cast<std::size_t>(m)];
      // An absent member is inserted in two draws out of three; on the third the tree stays as it
      // is and is only checked again. For a present member the short circuit skips this draw, and
      // op is drawn below instead.
      if (!in[static_cast<std::size_t>(m)] && op(gen) != 0) {
        node.column = m + 1;
        node.cost = static_cast<float>(key(gen)) * 0.5F;
        // A reinserted node gets a fresh stamp, so it must queue behind the members of equal cost
        // that are already in the tree.
        stamp[static_cast<std::size_t>(m)] = ++clock;
        rbinsert(root, &node);
        model[{node.cost, clock}] = m + 1;
        in[static_cast<std::size_t>(m)] = true;
      } else if (in[static_cast<std::size_t>(m)]) {
        // One deletion in three takes the minimum, which must be the oldest among equal costs; the
        // others take the chosen node wherever it sits.
        rb_node_t* victim = op(gen) == 0 ? minimum(root) : &node;
        const auto vi = static_cast<std::size_t>(victim->column - 1);
        rbdelete(root, victim);
        // The cost is read after the deletion, so rbdelete has to unlink this very node and leave
        // its cost as it was.
        model.erase({victim->cost, stamp[vi]});
        in[vi] = false;
      }
      std::int32_t bh = -1;
      verifytree(root, bh);
      // With an empty tree this reads the colour of the sentinel, which therefore has to stay
      // black through every deletion.
      ASSERT_EQ(root->color, black);
      // The two full walks are made on every 37th step and on the last one, while verifytree runs
      // on each step.
      if (step % 37 == 0 || step == 4 * n - 1) {
        std::vector<std::int32_t> expect;
        for (const auto& [k, v] : model) expect.push_back(v);
        ASSERT_EQ(in_order(root), expect) << "seed " << seed << " step " << step;
        ASSERT_EQ(in_reverse_order(root), expect);
      }
    }
  }
}

TEST_F(RbTree, UnionKeepsEveryNodeInKeyOrderAndBalanced) {
  std::mt19937 gen(42);
  std::uniform_real_distribution<float> key(0.0F, 100.0F);
  for (int sizes : {0, 1, 7, 120}) {
    // The sizes run from 0 and 3 up to 120 and 243, so the first round joins an empty tree with a
    // filled one.
    std::vector<rb_node_t> a(static_cast<std::size_t>(sizes)), b(static_cast<std::size_t>(2 * sizes + 3));
    rb_node_t* ta = nilptr;
    rb_node_t* tb = nilptr;
    std::vector<float> keys;
    for (auto& nd : a) {
      nd.cost = key(gen);
      keys.push_back(nd.cost);
      rbinsert(ta, &nd);
    }
    for (auto& nd : b) {
      nd.cost = key(gen);
      keys.push_back(nd.cost);
      rbinsert(tb, &nd);
    }
    rb_node_t* u = rbunion(ta, tb);
    std::int32_t bh = -1;
    verifytree(u, bh);
    std::vector<float> got;
    for (rb_node_t* p = minimum(u); rb_nequals(p, nilptr); p = successor(p)) got.push_back(p->cost);
    std::sort(keys.begin(), keys.end());
    // Exact equality with the sorted keys shows that no node was lost or linked twice.
    EXPECT_EQ(got, keys) << sizes;
    EXPECT_EQ(u->color, black);
    // Under a black root, rank is twice the black height that verifytree counts.
    EXPECT_EQ(rank(u), 2 * bh);
  }
}

TEST_F(RbTree, SplitSeparatesSmallerKeysFromTheRest) {
  std::vector<rb_node_t> nodes(50);
  rb_node_t* root = nilptr;
  for (int k = 0; k < 50; ++k) {
    // As 17 and 25 have no common factor, the 50 steps give each key from 0 to 24 exactly twice.
    nodes[static_cast<std::size_t>(k)].cost = static_cast<float>((k * 17) % 25);
    rbinsert(root, &nodes[static_cast<std::size_t>(k)]);
  }
  rb_node_t key;
  // This node only carries the cost to split at and is never inserted.
  key.cost = 11.0F;
  rb_node_t *left, *right;
  rbsplit(root, &key, left, right);
  std::int32_t bh;
  verifytree(left, bh);
  verifytree(right, bh);
  int nl = 0, nr = 0;
  for (rb_node_t* p = minimum(left); rb_nequals(p, nilptr); p = successor(p), ++nl) EXPECT_LT(p->cost, 11.0F);
  for (rb_node_t* p = minimum(right); rb_nequals(p, nilptr); p = successor(p), ++nr) EXPECT_GE(p->cost, 11.0F);
  // Keys 0 to 10 twice make 22 nodes on the left; 11 to 24 twice make 28 on the right, including
  // both nodes equal to the split key.
  EXPECT_EQ(nl, 22);
  EXPECT_EQ(nr, 28);
}

struct Damage {
  // Becomes part of the generated test name, so it may hold only letters, digits and underscores.
  std::string name;
  int make;  // which violation to build
  std::string line;
};

class RbTreeDamage : public RbTree, public ::testing::WithParamInterface<Damage> {};

TEST_P(RbTreeDamage, VerifytreeReportsAndEndsTheRun) {
  rb_node_t a, b, c;
  a.cost = 2.0F;
  b.cost = 1.0F;
  c.cost = 3.0F;
  rb_node_t* root = nilptr;
  rbinsert(root, &a);
  rbinsert(root, &b);
  rbinsert(root, &c);  // a black with red children b and c
  switch (GetParam().make) {
    case 0:  // red parent with a red left child
      b.color = red;
      a.color = red;
      a.left = &b;
      a.right = nilptr;
      c.color = black;
      root = &a;
      break;
    case 1:
      a.color = red;
      // Dropping b leaves the red right child as the only violation, so the left-hand message
      // cannot come first.
      a.left = nilptr;
      c.color = red;
      a.right = &c;
      root = &a;
      break;
    case 2:  // one black child only: black heights differ
      b.color = black;
      a.right = nilptr;
      break;
  }
  std::int32_t bh;
  // verifytree ends the run here instead of returning, so bh is never read.
  EXPECT_EQ(status_of([&] { verifytree(root, bh); }), 4);
  EXPECT_TRUE(has_line(GetParam().line)) << (cap.terminal.empty() ? "" : cap.terminal.back());
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         RbTreeDamage,
                         ::testing::Values(Damage{"red_left", 0, " BAD LEFT 2.000000"},
                                           Damage{"red_right", 1, " BAD RIGHT 2.000000"},
                                           Damage{"depth", 2, " BAD DEPTH 2.000000"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RbTree, InorderPrintsEveryNodeIndentedByDepth) {
  rb_node_t a, b, c;
  a.column = 1;
  a.cost = 2.0F;
  b.column = 2;
  b.cost = 1.0F;
  c.column = 3;
  c.cost = 3.0F;
  rb_node_t* root = nilptr;
  rbinsert(root, &a);
  rbinsert(root, &b);
  rbinsert(root, &c);
  inorder(root);
  // The node at depth 2 has six leading blanks against one for the root, and RED is padded to the
  // width of BLACK.
  EXPECT_TRUE(has_line("      ELEMENT 2 has cost 1.000000 and color RED   at depth 2"));
  EXPECT_TRUE(has_line(" ELEMENT 1 has cost 2.000000 and color BLACK at depth 1"));
  // inorder counts its level in a shared variable and has to bring it back to zero, or the next
  // print would start too deep.
  EXPECT_EQ(depth, 0);
}

}  // namespace
