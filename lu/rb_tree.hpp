// Module rb_tree: an intrusive red-black tree of caller-owned nodes ordered by a real key, equal keys kept in
// insertion order, with one shared black sentinel; also join, split and union of trees.
#pragma once

#include <cstdint>

namespace rb_tree {

inline constexpr std::int8_t red = 1;
inline constexpr std::int8_t black = 2;

struct rb_node_t {
  std::int32_t column = -100;  // the member's number (a column or vertex)
  float cost = -100.0F;        // the key
  std::int8_t color = black;
  rb_node_t* left = nullptr;
  rb_node_t* right = nullptr;
  rb_node_t* parent = nullptr;
};

// The sentinel: black, standing for "no node" in every link and as the root of the empty tree.
inline rb_node_t nil{};
inline rb_node_t* nilptr = &nil;
// Color names for printing, and the counters of the printing routine.
inline const char* const col[2] = {"RED  ", "BLACK"};
inline std::int32_t depth = 0;
inline std::int32_t level = 0;

// Inserts node (links reset to the sentinel, red) right of every node with an equal key.
void rbinsert(rb_node_t*& root, rb_node_t* node);
// Removes node from the tree; the node's own fields are left as they were.
void rbdelete(rb_node_t*& root, rb_node_t* node);
// Leftmost node of the subtree (the sentinel for the empty tree).
rb_node_t* minimum(rb_node_t* node);
// Whether p is non-null and the same node as q, and the negation.
bool rb_equals(const rb_node_t* p, const rb_node_t* q);
bool rb_nequals(const rb_node_t* p, const rb_node_t* q);
// Next and previous node in key order (the sentinel past the ends).
rb_node_t* successor(rb_node_t* node);
rb_node_t* predecessor(rb_node_t* node);

void leftrotate(rb_node_t*& root, rb_node_t* x);
void rightrotate(rb_node_t*& root, rb_node_t* x);
// Puts subtree v in the place of subtree u (v's parent link is set even when v is the sentinel).
void rbtransplant(rb_node_t*& root, rb_node_t* u, rb_node_t* v);

// Twice the black nodes on the path that goes left whenever it can, plus 1 for a red root; 0 when empty.
std::int32_t rank(const rb_node_t* root);
// Join of tree tl, node k and tree tr, every key of tl before k and every key of tr after it in the order.
rb_node_t* joinrightrb(rb_node_t* tl, rb_node_t* k, rb_node_t* tr);
rb_node_t* joinleftrb(rb_node_t* tl, rb_node_t* k, rb_node_t* tr);
rb_node_t* join(rb_node_t* tl, rb_node_t* k, rb_node_t* tr);
// Splits tree t into the nodes with keys below key's key (left) and the rest (right).
void rbsplit(rb_node_t* t, const rb_node_t* key, rb_node_t*& left, rb_node_t*& right);
// Union of two trees by split and join; rbunion also blackens the root.
rb_node_t* rbmerge(rb_node_t* t1, rb_node_t* t2);
rb_node_t* rbunion(rb_node_t* t1, rb_node_t* t2);
// Detaches node's two subtrees into left and right (their parents become the sentinel).
void expose(rb_node_t* node, rb_node_t*& left, rb_node_t*& right);

// Checks that no red node has a red child and that every path has the same black height (returned in bh).
// A violation prints "BAD LEFT", "BAD RIGHT" or "BAD DEPTH" with the node's key and ends the run.
void verifytree(const rb_node_t* root, std::int32_t& bh);
// Prints every node in key order with its member number, key, colour and depth.
void inorder(const rb_node_t* root);

// Restores the sentinel and the printing counters (tests only).
void reset_for_tests();

}  // namespace rb_tree
