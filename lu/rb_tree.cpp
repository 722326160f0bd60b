// Module rb_tree: red-black insertion and deletion with a shared sentinel, join-based split and union, checks.
#include "lu/rb_tree.hpp"

#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"
#include "base/text/m_str.hpp"

namespace rb_tree {

namespace {

// Links may end in either a null pointer or the sentinel, so emptiness is tested for both; places
// that compare with nilptr alone need links already set to the sentinel.
bool is_nil(const rb_node_t* p) { return p == nullptr || p == nilptr; }

// Repairs a red node under a red parent. The root must be black on entry: a red parent is then
// never the root, so gp is a real node, and the black sentinel above the root ends the loop.
// Inserting costs 1, 2, 3 turns 2 black and 1 red, then rotates left about 1, leaving 2 on top of
// two red children.
void insert_fixup(rb_node_t*& root, rb_node_t* z) {
  while (z->parent->color == red) {
    rb_node_t* gp = z->parent->parent;
    if (z->parent == gp->left) {
      rb_node_t* y = gp->right;
      if (y->color == red) {
        z->parent->color = black;
        y->color = black;
        gp->color = red;
        z = gp;
      } else {
        // An inner grandchild is first turned into an outer one; a single rotation about the
        // grandparent would otherwise leave the two reds adjacent.
        if (z == z->parent->right) {
          z = z->parent;
          leftrotate(root, z);
        }
        z->parent->color = black;
        z->parent->parent->color = red;
        rightrotate(root, z->parent->parent);
      }
    } else {
      rb_node_t* y = gp->left;
      if (y->color == red) {
        z->parent->color = black;
        y->color = black;
        gp->color = red;
        z = gp;
      } else {
        if (z == z->parent->left) {
          z = z->parent;
          rightrotate(root, z);
        }
        z->parent->color = black;
        z->parent->parent->color = red;
        leftrotate(root, z->parent->parent);
      }
    }
  }
  root->color = black;
}

// Paths through x are one black node short. Each pass either mends this near x or moves the
// shortage up to the parent. x may be the sentinel, so its parent link must have been set by the
// caller.
void delete_fixup(rb_node_t*& root, rb_node_t* x) {
  while (x != root && x->color == black) {
    if (x == x->parent->left) {
      rb_node_t* w = x->parent->right;
      // A red sibling has black children, so this rotation gives x a black sibling without
      // changing any black count, and the cases below can assume one.
      if (w->color == red) {
        w->color = black;
        x->parent->color = red;
        leftrotate(root, x->parent);
        w = x->parent->right;
      }
      if (w->left->color == black && w->right->color == black) {
        // Reddening w makes both sides equally short, so the shortage passes to the parent; if
        // that is red, the loop ends and the last line pays it off by blackening it.
        w->color = red;
        x = x->parent;
      } else {
        if (w->right->color == black) {
          w->left->color = black;
          w->color = red;
          rightrotate(root, w);
          w = x->parent->right;
        }
        w->color = x->parent->color;
        x->parent->color = black;
        w->right->color = black;
        leftrotate(root, x->parent);
        // The rotation has supplied the missing black node; setting x to the root ends the loop
        // and keeps the root black.
        x = root;
      }
    } else {
      rb_node_t* w = x->parent->left;
      if (w->color == red) {
        w->color = black;
        x->parent->color = red;
        rightrotate(root, x->parent);
        w = x->parent->left;
      }
      if (w->right->color == black && w->left->color == black) {
        w->color = red;
        x = x->parent;
      } else {
        if (w->left->color == black) {
          w->right->color = black;
          w->color = red;
          leftrotate(root, w);
          w = x->parent->left;
        }
        w->color = x->parent->color;
        x->parent->color = black;
        w->left->color = black;
        rightrotate(root, x->parent);
        x = root;
      }
    }
  }
  x->color = black;
}

// A detached subtree rooted at k with children l and r and the given colour.
rb_node_t* make_node(rb_node_t* l, rb_node_t* k, std::int8_t color, rb_node_t* r) {
  k->left = l;
  k->right = r;
  k->color = color;
  k->parent = nilptr;
  // The sentinel is shared, so its parent link is left alone here.
  if (!is_nil(l)) l->parent = k;
  if (!is_nil(r)) r->parent = k;
  return k;
}

// Rotations of a detached subtree; they return the new subtree root.
rb_node_t* rotate_left_sub(rb_node_t* x) {
  // x must have no parent: only then does the rotation store the new top in this local variable.
  rb_node_t* root = x;
  leftrotate(root, x);
  return root;
}
rb_node_t* rotate_right_sub(rb_node_t* x) {
  rb_node_t* root = x;
  rightrotate(root, x);
  return root;
}

void bad(const char* what, const rb_node_t* node) {
  kq_output::kq_to_out('t', 0, std::string_view(what), std::string_view(" "), m_str::str_from_re(node->cost));
  kq_reports::plain_stop();
}

// Checks colours and black counts but not the order of costs. An empty tree counts 0 and a single
// black node 1.
std::int32_t black_height(const rb_node_t* node) {
  if (is_nil(node)) return 0;
  if (node->color == red) {
    if (node->left->color == red) bad("BAD LEFT", node);
    if (node->right->color == red) bad("BAD RIGHT", node);
  }
  const std::int32_t lh = black_height(node->left);
  const std::int32_t rh = black_height(node->right);
  if (lh != rh) bad("BAD DEPTH", node);
  return lh + (node->color == black ? 1 : 0);
}

}  // namespace

void rbinsert(rb_node_t*& root, rb_node_t* node) {
  if (root == nullptr) root = nilptr;
  rb_node_t* y = nilptr;
  rb_node_t* x = root;
  while (x != nilptr) {
    y = x;
    // Equal costs go right, so nodes of equal cost stay in order of insertion.
    x = node->cost < x->cost ? x->left : x->right;
  }
  node->parent = y;
  if (y == nilptr) {
    root = node;
  } else if (node->cost < y->cost) {
    y->left = node;
  } else {
    y->right = node;
  }
  node->left = nilptr;
  node->right = nilptr;
  node->color = red;
  insert_fixup(root, node);
}

// Unlinks node without freeing it or clearing its own links. y is the node whose old place is
// vacated, and x is what moves into that place.
void rbdelete(rb_node_t*& root, rb_node_t* node) {
  rb_node_t* y = node;
  std::int8_t y_color = y->color;
  rb_node_t* x;
  if (node->left == nilptr) {
    x = node->right;
    rbtransplant(root, node, node->right);
  } else if (node->right == nilptr) {
    x = node->left;
    rbtransplant(root, node, node->left);
  } else {
    y = minimum(node->right);
    y_color = y->color;
    x = y->right;
    if (y->parent == node) {
      // Matters when x is the sentinel, whose parent link may be left over from elsewhere;
      // delete_fixup climbs from it.
      x->parent = y;
    } else {
      rbtransplant(root, y, y->right);
      y->right = node->right;
      y->right->parent = y;
    }
    rbtransplant(root, node, y);
    y->left = node->left;
    y->left->parent = y;
    // By taking over node's colour, y leaves the black counts here unchanged; only the colour lost
    // at y's old place, held in y_color, can need repair.
    y->color = node->color;
  }
  if (y_color == black) delete_fixup(root, x);
  nil.color = black;
}

rb_node_t* minimum(rb_node_t* node) {
  if (is_nil(node)) return nilptr;
  while (node->left != nilptr) node = node->left;
  return node;
}

// Null equals nothing, not even another null, so rb_nequals is true for two nulls.
bool rb_equals(const rb_node_t* p, const rb_node_t* q) { return p != nullptr && p == q; }
bool rb_nequals(const rb_node_t* p, const rb_node_t* q) { return !rb_equals(p, q); }

// Without a right subtree, the answer is the first ancestor reached from its left side; the
// largest node gives nilptr.
rb_node_t* successor(rb_node_t* node) {
  if (node->right != nilptr) return minimum(node->right);
  rb_node_t* y = node->parent;
  while (!is_nil(y) && node == y->right) {
    node = y;
    y = y->parent;
  }
  return is_nil(y) ? nilptr : y;
}

rb_node_t* predecessor(rb_node_t* node) {
  if (node->left != nilptr) {
    node = node->left;
    while (node->right != nilptr) node = node->right;
    return node;
  }
  rb_node_t* y = node->parent;
  while (!is_nil(y) && node == y->left) {
    node = y;
    y = y->parent;
  }
  return is_nil(y) ? nilptr : y;
}

// x->right must be a real node, as it becomes the parent of x. The in-order sequence is unchanged,
// and root is written only when x has no parent.
void leftrotate(rb_node_t*& root, rb_node_t* x) {
  rb_node_t* y = x->right;
  x->right = y->left;
  if (y->left != nilptr) y->left->parent = x;
  y->parent = x->parent;
  if (is_nil(x->parent)) {
    root = y;
  } else if (x == x->parent->left) {
    x->parent->left = y;
  } else {
    x->parent->right = y;
  }
  y->left = x;
  x->parent = y;
}

void rightrotate(rb_node_t*& root, rb_node_t* x) {
  rb_node_t* y = x->left;
  x->left = y->right;
  if (y->right != nilptr) y->right->parent = x;
  y->parent = x->parent;
  if (is_nil(x->parent)) {
    root = y;
  } else if (x == x->parent->right) {
    x->parent->right = y;
  } else {
    x->parent->left = y;
  }
  y->right = x;
  x->parent = y;
}

void rbtransplant(rb_node_t*& root, rb_node_t* u, rb_node_t* v) {
  if (is_nil(u->parent)) {
    root = v;
  } else if (u == u->parent->left) {
    u->parent->left = v;
  } else {
    u->parent->right = v;
  }
  // Set even when v is the sentinel, because delete_fixup finds its way up through this link.
  v->parent = u->parent;
}

// Twice the black height, plus 1 for a red root: a black root with two black leaves gives 4, a red
// root over the same leaves 3. Following the left links alone is enough because every path has the
// same black count.
std::int32_t rank(const rb_node_t* root) {
  if (is_nil(root)) return 0;
  std::int32_t blacks = 0;
  for (const rb_node_t* p = root; !is_nil(p); p = p->left)
    if (p->color == black) ++blacks;
  return 2 * blacks + (root->color == red ? 1 : 0);
}

void expose(rb_node_t* node, rb_node_t*& left, rb_node_t*& right) {
  left = node->left;
  right = node->right;
  if (!is_nil(left)) left->parent = nilptr;
  if (!is_nil(right)) right->parent = nilptr;
  node->left = nilptr;
  node->right = nilptr;
}

// Needs tl to be at least as black-high as tr. It goes down the right edge of tl to a black node
// (or nil) of tr's black height and puts a red k there over both. With tl of rank 4 and a lone red
// tr of rank 1, the target is 1 / 2 * 2 = 0, so k lands at the nil end of that edge.
rb_node_t* joinrightrb(rb_node_t* tl, rb_node_t* k, rb_node_t* tr) {
  if (rank(tl) == rank(tr) / 2 * 2) return make_node(tl, k, red, tr);
  rb_node_t *l, *r;
  const std::int8_t c = tl->color;
  expose(tl, l, r);
  rb_node_t* t = make_node(l, tl, c, joinrightrb(r, k, tr));
  // k may be red beside another red node; the nearest black node above absorbs the pair by a
  // rotation that keeps its black height and may pass a red top upwards.
  if (c == black && t->right->color == red && t->right->right->color == red) {
    t->right->right->color = black;
    return rotate_left_sub(t);
  }
  return t;
}

rb_node_t* joinleftrb(rb_node_t* tl, rb_node_t* k, rb_node_t* tr) {
  if (rank(tr) == rank(tl) / 2 * 2) return make_node(tl, k, red, tr);
  rb_node_t *l, *r;
  const std::int8_t c = tr->color;
  expose(tr, l, r);
  rb_node_t* t = make_node(joinleftrb(tl, k, l), tr, c, r);
  if (c == black && t->left->color == red && t->left->left->color == red) {
    t->left->left->color = black;
    return rotate_right_sub(t);
  }
  return t;
}

// Costs are not compared: the caller guarantees that tl, k and tr are already in order. The root
// returned may be red.
rb_node_t* join(rb_node_t* tl, rb_node_t* k, rb_node_t* tr) {
  const std::int32_t hl = rank(tl) / 2;
  const std::int32_t hr = rank(tr) / 2;
  if (hl > hr) {
    rb_node_t* t = joinrightrb(tl, k, tr);
    // No black node is left above to absorb a red pair at the top, so the root is blackened, which
    // adds one to the black height.
    if (t->color == red && t->right->color == red) t->color = black;
    return t;
  }
  if (hr > hl) {
    rb_node_t* t = joinleftrb(tl, k, tr);
    if (t->color == red && t->left->color == red) t->color = black;
    return t;
  }
  const bool both_black = (is_nil(tl) || tl->color == black) && (is_nil(tr) || tr->color == black);
  return make_node(is_nil(tl) ? nilptr : tl, k, both_black ? red : black, is_nil(tr) ? nilptr : tr);
}

// Takes t apart and reuses its nodes: costs below the key go left, equal or greater ones right.
// Costs 1, 2, 3 split at 2 give {1} and {2, 3}. key is only compared and joins neither side.
void rbsplit(rb_node_t* t, const rb_node_t* key, rb_node_t*& left, rb_node_t*& right) {
  if (is_nil(t)) {
    left = nilptr;
    right = nilptr;
    return;
  }
  rb_node_t *l, *r;
  expose(t, l, r);
  if (key->cost <= t->cost) {
    rb_node_t* lr;
    rbsplit(l, key, left, lr);
    right = join(lr, t, r);
  } else {
    rb_node_t* rl;
    rbsplit(r, key, rl, right);
    left = join(l, t, rl);
  }
}

// Uses up both trees. The root of t2 splits t1, the halves are merged separately, and that root
// joins the results; at equal cost, nodes of t2 come before those of t1.
rb_node_t* rbmerge(rb_node_t* t1, rb_node_t* t2) {
  if (is_nil(t1)) return is_nil(t2) ? nilptr : t2;
  if (is_nil(t2)) return t1;
  rb_node_t *l2, *r2, *l1, *r1;
  expose(t2, l2, r2);
  rbsplit(t1, t2, l1, r1);
  rb_node_t* tl = rbmerge(l1, l2);
  rb_node_t* tr = rbmerge(r1, r2);
  return join(tl, t2, tr);
}

rb_node_t* rbunion(rb_node_t* t1, rb_node_t* t2) {
  rb_node_t* t = rbmerge(t1, t2);
  if (!is_nil(t)) {
    // A join can return a red root, such as a lone node between two empty trees, whereas
    // insert_fixup relies on a black one.
    t->color = black;
    t->parent = nilptr;
  }
  return t;
}

void verifytree(const rb_node_t* root, std::int32_t& bh) {
  bh = black_height(root);
}

void inorder(const rb_node_t* root) {
  if (is_nil(root)) return;
  // Counts from 1 at the root when depth starts at 0, so a node at depth 3 is indented by 10
  // spaces; the decrement at the end restores the count for the caller.
  ++depth;
  level = depth;
  inorder(root->left);
  level = depth;
  const std::string indent(static_cast<std::size_t>(5 * (level - 1)), ' ');
  kq_output::kq_to_out('t', 0, std::string_view(indent), std::string_view("ELEMENT "), m_str::str_from_int(root->column),
                       std::string_view(" has cost "), m_str::str_from_re(root->cost), std::string_view(" and color "),
                       std::string_view(col[root->color == red ? 0 : 1]), std::string_view(" at depth "),
                       m_str::str_from_int(depth));
  inorder(root->right);
  --depth;
  level = depth;
}

void reset_for_tests() {
  nil = rb_node_t{};
  nilptr = &nil;
  depth = 0;
  level = 0;
}

}  // namespace rb_tree
