// Pivot reuse on the MA48 route: the state of one comparison of a step's LHS with the stored pattern, the
// merged LHS set up for it (xqsim3pr) and the position classes of new entries in the stored block triangular
// form (xqsim3pm2, xqsim3pm1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace pivot_reuse {

// The merged LHS during one comparison: this step's own entries moved up by copyskippos (lhsnzorig of them),
// the stored new entries at newskip*+k (k = 1 .. numbernewentries), and the KEEP offsets of the loaded pivot
// information with the block lookup table in vqinc5::iww from blockskipiww on.
struct Merged {
  std::int32_t lhsnzorig = 0;
  bool lhsnzorigset = false;
  std::int32_t copyskippos = 0;
  std::int32_t newskipeqcoef = 0, newskipeqrow = 0, newskipeqcol = 0, numbernewentries = 0;
  std::int32_t numdiagblocks = 0, nkeep1 = 0;
  std::int32_t iptrl = 0, iptru = 0, iptrd = 0, iptro = 0, nblock = 0, mblock = 0, blockskipiww = 0;
};

// The counters of the new entries by class and the per-column work arrays of the modification (1-based;
// newfoundindiagblock has one entry per diagonal block).
struct NewEntries {
  std::int32_t numnewabovediag = 0, numnewindiag = 0, numnewbelowdiag = 0;
  FArray<std::int32_t, 1> numnewincol, numnewindiagpermcol, numnewoffdiagpermcol, newfoundindiagblock;
  FArray<std::int32_t, 1> wherenewincol, wherenewindiagcol, wherenewinoffdiagcol, eqcoladdindiag, eqcoladdoffdiag;
  // The per-column arrays at n entries (at least 1), all cleared, and the class counters cleared.
  void allocate(std::int32_t n);
  // newfoundindiagblock at nb entries (at least 1), cleared.
  void allocate_blocks(std::int32_t nb);
};

// The go-to codes of the comparison.
inline constexpr std::string_view go_on = "    ";
inline constexpr std::string_view give_up = "6499";
inline constexpr std::string_view reuse = "6600";

// The class of a new entry at permuted row and column against the block lookup table: "below", "in" (with the
// block's number and order) or "above" (number and order -1).
void xqsim3pm2(std::int32_t permutedrow, std::int32_t permutedcol, std::int32_t totrow, std::int32_t blockskipiww,
               std::string& posstring, std::int32_t& diagblocknumber, std::int32_t& diagblocksize, ErrorText& errmes);

// Places the new entry of unpermuted row thisrow and permuted column permutedcol and counts it in c (its class
// in posstring); any class but the three stops the run.
void xqsim3pm1(std::int32_t thisrow, std::int32_t permutedcol, std::int32_t totrow, std::int32_t blockskipiww,
               std::string& posstring, NewEntries& c, ErrorText& errmes);

// Sets the LHS arrays up for the comparison: this step's lhsnz entries moved up by m.copyskippos, the stored
// pattern of slot lhsath (lhsnzpivot entries, values cleared) read into positions 1 on, and, with either check,
// KEEP of section pivath loaded (ikeep1read set) with the inverse column permutation and the block lookup table
// in vqinc5::iww. gotostring "6499": no room for the merged LHS, nothing changed. With debug switch 54 the
// step's own LHS is also kept on the old-LHS file "xqxxx.olh".
void xqsim3pr(bool checknewpermutedpos, bool checkallnewpos, bool rcpu, bool& localcanreusepivots,
              std::int32_t lhsnz, Merged& m, std::int32_t lhsnzpivot, std::int32_t totrow, std::int32_t pwkun,
              std::string_view lhsath, std::string_view pivath, bool& ikeep1read, std::string& gotostring,
              ErrorText& errmes);

}  // namespace pivot_reuse
