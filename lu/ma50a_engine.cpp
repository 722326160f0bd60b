// Markowitz pivot search with threshold pivoting and sparse elimination over column and row files, shared by the
// fixed-space and resumable block analyses.
#include "lu/ma50a_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "lu/blas.hpp"
#include "lu/unit_listing.hpp"

namespace {

constexpr std::int64_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr const char* kBanner = " **** Error return from MA50A ****";

// Caps a 64-bit size at the largest 32-bit integer, so a requirement that overflows reaches INFO
// as that maximum instead of wrapping negative. Only the upper end is clamped.
std::int32_t saturate(std::int64_t v) { return static_cast<std::int32_t>(std::min(v, kMaxInt)); }

}  // namespace

// ---- small pieces ----

float Ma50aEngine::column_max(std::int32_t col) {
  // An empty column gives 0, which choose_pivot tests separately through lenc. isamax_ counts from
  // 1 within the column, hence the -1 when its result is turned back into a file position.
  const int len = x.lenc(col);
  if (len <= 0) return 0.0F;
  const int one = 1;
  const int k = isamax_(&len, &x.a(x.iq(col)), &one);
  return std::fabs(x.a(x.iq(col) + k - 1));
}

// The row's last entry fills the hole, so the order within a row is not kept. The vacated position
// becomes 0, the free mark that try_row_room and ma50d look for. If col is not in the row, nothing
// changes.
void Ma50aEngine::remove_from_row(std::int32_t row, std::int32_t col) {
  const std::int32_t s = x.ip(row);
  const std::int32_t e = s + x.lenr(row) - 1;
  for (std::int32_t p = s; p <= e; ++p) {
    if (x.jcn(p) == col) {
      x.jcn(p) = x.jcn(e);
      x.jcn(e) = 0;
      --x.lenr(row);
      return;
    }
  }
}

// The list head is found through lenc(col), so a column must be unlinked before its length
// changes. A last of 0 means the column heads its list, and then jfirst has to move on to the next
// one.
void Ma50aEngine::column_list_remove(std::int32_t col) {
  const std::int32_t last = x.lastc(col), next = x.nextc(col);
  if (last == 0) {
    x.jfirst(x.lenc(col)) = next;
  } else {
    x.nextc(last) = next;
  }
  if (next != 0) x.lastc(next) = last;
}

// Inserts at the head of the list for the column's current length, so lenc(col) must be final by
// now. The previous head gets a back link, which lets column_list_remove work without a scan.
void Ma50aEngine::column_list_add(std::int32_t col) {
  const std::int32_t k = x.lenc(col);
  const std::int32_t head = x.jfirst(k);
  x.nextc(col) = head;
  x.lastc(col) = 0;
  if (head != 0) x.lastc(head) = col;
  x.jfirst(k) = col;
}

// Row counterpart of column_list_remove: it must run while lenr(row) is still the length under
// which the row was filed.
void Ma50aEngine::row_list_remove(std::int32_t row) {
  const std::int32_t last = x.lastr(row), next = x.nextr(row);
  if (last == 0) {
    x.ifirst(x.lenr(row)) = next;
  } else {
    x.nextr(last) = next;
  }
  if (next != 0) x.lastr(next) = last;
}

void Ma50aEngine::row_list_add(std::int32_t row) {
  const std::int32_t k = x.lenr(row);
  const std::int32_t head = x.ifirst(k);
  x.nextr(row) = head;
  x.lastr(row) = 0;
  if (head != 0) x.lastr(head) = row;
  x.ifirst(k) = row;
}

// INFO(3) only grows, so at the end it holds the largest file length that was asked for at any
// point, not the last one.
void Ma50aEngine::track_need(std::int64_t need) { x.info(3) = std::max<std::int32_t>(x.info(3), saturate(need)); }

// Once the leading positions reach JLAST, the held trailing columns follow and every column is free to pivot.
void Ma50aEngine::check_jlast_switch() {
  // With n = 10 and ICNTL(6) = 3, jlast is 7. If one trailing column was empty it already owns
  // position 8, so when nord reaches 7 it jumps to 8 and the next pivot takes position 9.
  if (nord == jlast) {
    nord = jlast + nullj;
    nullj = 0;
    jlast = x.n;
  }
}

// A negative iq marks a column as placed, its magnitude being the position. An empty column goes
// to the next leading position, or directly behind jlast if it belongs to the held trailing
// columns.
void Ma50aEngine::place_empty_column(std::int32_t col) {
  if (col > jlast) {
    ++nullj;
    x.iq(col) = -(jlast + nullj);
  } else {
    ++nord;
    x.iq(col) = -nord;
    check_jlast_switch();
  }
}

void Ma50aEngine::no_pivot_message() {
  unit_listing::write(mp, "(A/A)",
                      {" Warning message from MA50A: no suitable diagonal pivot",
                       " found, so switched to full matrix processing."});
}

// The need is recorded first because the message prints INFO(3). Setting status to done makes
// steps return that value once eliminate_columns reports false.
void Ma50aEngine::fail_length(std::int64_t needed) {
  track_need(needed);
  x.info(1) = -3;
  unit_listing::write(lp, "(/A/A,I10,A,I10)",
                      {kBanner, " LA  must be increased from", x.la, " to at least", x.info(3)});
  status = Status::done;
}

// Compresses one file with ma50d. Lists of length 0 own no position: they are set aside during the compression
// and start at the new end of the file afterwards.
void Ma50aEngine::compress(Kind kind) {
  // The column file carries reals in a, parallel to irn, while the row file has indices only, so
  // ma50d is told to move reals for columns alone. Rows and columns already placed have negative
  // starts and are not treated as lists.
  const bool cols = kind == Kind::column;
  I1 start = cols ? x.iq : x.ip;
  I1 len = cols ? x.lenc : x.lenr;
  I1 ind = cols ? x.irn : x.jcn;
  const std::int32_t count = cols ? x.n : x.m;
  for (std::int32_t k = 1; k <= count; ++k)
    if (start(k) > 0 && len(k) == 0) start(k) = 0;
  // Taken by reference, so ma50d updates dispc or dispr itself, and the loop after it sees the new
  // end of the file.
  std::int32_t& disp = cols ? dispc : dispr;
  ma50d(x.la, x.a, ind, start, count, disp, cols);
  for (std::int32_t k = 1; k <= count; ++k)
    if (start(k) == 0) start(k) = disp;
}

// ---- room in the files ----

bool Ma50aEngine::try_column_room() {
  const std::int32_t s = x.iq(j);
  const std::int32_t len = x.lenc(j);
  // Kept in 64 bits so that adding ifill near the integer limit cannot overflow.
  const std::int64_t end = static_cast<std::int64_t>(s) + len;  // first position after the column
  // Free positions directly after the column, in place or up to the end of the file.
  std::int64_t p = end;
  while (p < end + ifill && p < dispc && x.irn(p) == 0) ++p;
  if (p == end + ifill) return true;
  // The scan reached the end of the used part, so the file itself can grow. With s = 10, len = 4,
  // ifill = 3 and dispc = 15, positions 14 to 16 are needed and dispc becomes 17.
  if (p == dispc && end + ifill - 1 <= x.la) {
    dispc = static_cast<std::int32_t>(std::max<std::int64_t>(dispc, end + ifill));
    return true;
  }
  // Free positions directly before it: slide back.
  if (s - ifill >= 1) {
    bool free = true;
    for (std::int32_t q = s - ifill; q <= s - 1 && free; ++q) free = x.irn(q) == 0;
    if (free) {
      // The target lies below the source, so copying upwards never overwrites an entry still to be
      // read. With s = 10, len = 4 and ifill = 3 the column moves to 7..10 and 11..13 become free
      // for the fill-in.
      for (std::int32_t k = 0; k < len; ++k) {
        x.a(s - ifill + k) = x.a(s + k);
        x.irn(s - ifill + k) = x.irn(s + k);
      }
      for (std::int64_t q = s - ifill + len; q < end; ++q) x.irn(q) = 0;
      x.iq(j) = s - ifill;
      return true;
    }
  }
  // To the end of the file.
  const std::int64_t needed = static_cast<std::int64_t>(dispc) + len + ifill;
  at_end(Kind::column, needed);
  if (needed - 1 > x.la) return false;
  for (std::int32_t k = 0; k < len; ++k) {
    x.a(dispc + k) = x.a(s + k);
    x.irn(dispc + k) = x.irn(s + k);
    // Clearing the old index marks the position free, so a later compression or a neighbouring
    // column can use it.
    x.irn(s + k) = 0;
  }
  x.iq(j) = dispc;
  dispc = static_cast<std::int32_t>(needed);
  return true;
}

// Adds column j to row i, storing the entry as well as finding its place: after a true return the
// caller has nothing left to write. On false the row is unchanged and the entry is still missing.
bool Ma50aEngine::try_row_room() {
  const std::int32_t s = x.ip(i);
  const std::int32_t len = x.lenr(i);
  const std::int64_t p = static_cast<std::int64_t>(s) + len;
  if (p < dispr && x.jcn(p) == 0) {
    x.jcn(p) = j;
    ++x.lenr(i);
    return true;
  }
  if (p == dispr && dispr <= x.la) {
    x.jcn(p) = j;
    ++dispr;
    ++x.lenr(i);
    return true;
  }
  // The free position before the row: the row slides back by one, keeping its order, and the entry goes last.
  if (s > 1 && s - 1 < dispr && x.jcn(s - 1) == 0) {
    for (std::int32_t k = 0; k < len; ++k) x.jcn(s - 1 + k) = x.jcn(s + k);
    x.jcn(s - 1 + len) = j;
    x.ip(i) = s - 1;
    ++x.lenr(i);
    return true;
  }
  // Here needed is the position of the new last entry, not one past it as in try_column_room, so
  // it is compared with LA directly and dispr becomes needed + 1.
  const std::int64_t needed = static_cast<std::int64_t>(dispr) + len;
  at_end(Kind::row, needed);
  if (needed > x.la) return false;
  for (std::int32_t k = 0; k < len; ++k) {
    x.jcn(dispr + k) = x.jcn(s + k);
    x.jcn(s + k) = 0;
  }
  x.jcn(dispr + len) = j;
  x.ip(i) = dispr;
  dispr = static_cast<std::int32_t>(needed + 1);
  ++x.lenr(i);
  return true;
}

// When the row does not fit, the decision passes to shortage. A true result from there must mean
// that the entry has been stored, because eliminate_columns goes straight on to the next fill-in.
bool Ma50aEngine::take_row_room() {
  track_need(static_cast<std::int64_t>(nered) + x.lenr(i) + 1);
  if (try_row_room()) return true;
  return shortage(Kind::row, static_cast<std::int64_t>(dispr) + x.lenr(i));
}

// ---- start ----

Ma50aEngine::Status Ma50aEngine::start(std::int32_t& np) {
  const std::int32_t m = x.m, n = x.n, ne = x.ne;
  lp = x.icntl(3) >= 1 ? x.icntl(1) : 0;
  mp = x.icntl(3) >= 2 ? x.icntl(2) : 0;
  x.info(1) = 0;
  x.info(2) = 0;
  x.info(3) = ne;
  x.info(4) = ne;
  x.info(5) = 0;
  x.info(6) = 0;
  x.info(7) = 0;
  *x.rinfo = 0.0F;
  if (m < 1 || n < 1) {
    x.info(1) = -1;
    unit_listing::write(lp, "(/A/A,I8,A,I8)", {kBanner, " M =", m, " N =", n});
    return Status::done;
  }
  if (ne < 1) {
    x.info(1) = -2;
    unit_listing::write(lp, "(/A/A,I10)", {kBanner, " NE =", ne});
    return Status::done;
  }
  if (x.la < ne) {
    x.info(1) = -3;
    unit_listing::write(lp, "(/A/A,I10,A,I10)", {kBanner, " LA  must be increased from", x.la, " to at least", ne});
    return Status::done;
  }
  if (mp > 0 && x.icntl(3) > 2) {
    unit_listing::write(mp, "(/A,I7,A,I7,A,I7,A,I7/A,1P,4E10.2/A,7I4)",
                        {" Entering MA50A with M =", m, " N =", n, " NE =", ne, " LA =", x.la, " CNTL =", x.cntl(1),
                         x.cntl(2), x.cntl(3), x.cntl(4), " ICNTL =", x.icntl(1), x.icntl(2), x.icntl(3), x.icntl(4),
                         x.icntl(5), x.icntl(6), x.icntl(7)});
    const std::int32_t shown = x.icntl(3) > 3 ? n : 1;
    for (std::int32_t col = 1; col <= shown; ++col) {
      const std::int32_t k1 = x.iq(col);
      const std::int32_t k2 = col < n ? x.iq(col + 1) - 1 : ne;
      if (k1 > k2) continue;
      std::vector<fio::OutItem> items{std::string_view(" Column"), col};
      for (std::int32_t k = k1; k <= k2; ++k) {
        items.emplace_back(x.a(k));
        items.emplace_back(x.irn(k));
      }
      unit_listing::write(mp, "(A,I5,(T13,3(1P,E12.4,I5)))", items);
    }
    if (x.icntl(7) == 2) {
      unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IP = ", &x.ip(1), m));
      unit_listing::write(mp, "(A,(T10,10(I7)))", unit_listing::items(" IFIRST = ", &x.ifirst(1), n));
    }
  }

  // Input preparation.
  const float c2 = x.cntl(2);
  // NaN is tested first because it fails every comparison. A value above 1 would demand a pivot
  // larger than its column's maximum, which no entry could satisfy.
  u = std::isnan(c2) || c2 > 1.0F ? 1.0F : std::max(c2, 0.0F);
  // A zero limit allows n columns. A negative one never equals the count of examined columns in
  // search_markowitz, so the search is then not cut short by it.
  msrch = x.icntl(4) == 0 ? n : x.icntl(4);
  jlast = n - x.icntl(6);
  if (jlast < 1 || jlast > n) jlast = n;
  // Lengths are taken from the differences of the starts, so this has to happen before the
  // dropping below rewrites iq.
  for (std::int32_t col = 1; col < n; ++col) x.lenc(col) = x.iq(col + 1) - x.iq(col);
  x.lenc(n) = ne - x.iq(n) + 1;
  nered = ne;
  // Kept entries slide down over dropped ones. k never passes p, so nothing unread is overwritten.
  // The tail is then cleared to mark it free, and nered becomes the number kept.
  if (x.cntl(3) > 0.0F) {
    std::int32_t k = 0;
    for (std::int32_t col = 1; col <= n; ++col) {
      const std::int32_t s = x.iq(col), len = x.lenc(col);
      x.iq(col) = k + 1;
      for (std::int32_t p = s; p < s + len; ++p) {
        if (std::fabs(x.a(p)) >= x.cntl(3)) {
          ++k;
          x.a(k) = x.a(p);
          x.irn(k) = x.irn(p);
        } else {
          ++x.info(6);
        }
      }
      x.lenc(col) = k + 1 - x.iq(col);
    }
    for (std::int32_t p = k + 1; p <= ne; ++p) x.irn(p) = 0;
    nered = k;
  }
  if (x.icntl(7) == 2) {
    // The given row order is saved in nextr because ip is about to hold row starts. nextr is
    // available since ICNTL(4) must be 1 here, and row lists, its other use, exist only when
    // ICNTL(4) <= 0.
    for (std::int32_t r = 1; r <= m; ++r) x.nextr(r) = x.ip(r);
    if (x.icntl(4) != 1) {
      x.info(1) = -6;
      unit_listing::write(lp, "(/A/A,I3/A)", {kBanner, " ICNTL(4) = ", x.icntl(4), " when ICNTL(7) = 2"});
      return Status::done;
    }
  }
  // The row file, laid out row after row, each row filled from its end.
  for (std::int32_t r = 1; r <= m; ++r) {
    x.lenr(r) = 0;
    x.iw(r) = 0;
  }
  for (std::int32_t col = 1; col <= n; ++col)
    for (std::int32_t p = x.iq(col); p < x.iq(col) + x.lenc(col); ++p) ++x.lenr(x.irn(p));
  // ip(r) is first set one past the row's end and steps down with each entry. For row lengths 2
  // and 3 it starts at 3 and 6 and finishes at the true starts 1 and 3.
  std::int32_t pos = 1;
  for (std::int32_t r = 1; r <= m; ++r) {
    pos += x.lenr(r);
    x.ip(r) = pos;
  }
  for (std::int32_t col = 1; col <= n; ++col) {
    for (std::int32_t p = x.iq(col); p < x.iq(col) + x.lenc(col); ++p) {
      const std::int32_t r = x.irn(p);
      // iw(r) holds the last column that put an entry in row r, so meeting the same column again
      // reveals a duplicate.
      if (x.iw(r) == col) {
        x.info(1) = -4;
        unit_listing::write(lp, "(/A/A,I8,A,I8,A)", {kBanner, " Entry in row", r, " and column", col, " duplicated"});
        return Status::done;
      }
      x.iw(r) = col;
      --x.ip(r);
      x.jcn(x.ip(r)) = col;
    }
  }
  // The marks must be cleared, because eliminate_columns reads a positive iw as an offset into the
  // pivot column.
  for (std::int32_t r = 1; r <= m; ++r) x.iw(r) = 0;
  dispc = dispr = nered + 1;

  // Count lists; empty rows to the last positions, empty columns to the leading ones.
  for (std::int32_t k = 1; k <= m; ++k) x.jfirst(k) = 0;
  // Without row lists ifirst is left alone, since under ICNTL(7) = 2 it holds the given column
  // sequence.
  if (x.icntl(4) <= 0)
    for (std::int32_t k = 1; k <= n; ++k) x.ifirst(k) = 0;
  // Runs downwards because row_list_add inserts at the head, so each list starts in increasing row
  // order. An empty row gets a negative position: with m = 10 and nulli = 2, ip is -8 and finish
  // turns it into position 8.
  for (std::int32_t r = m; r >= 1; --r) {
    if (x.lenr(r) == 0) {
      x.ip(r) = nulli - m;
      ++nulli;
    } else if (x.icntl(4) <= 0) {
      row_list_add(r);
    }
  }
  for (std::int32_t col = n; col >= 1; --col) {
    if (x.lenc(col) > 0) {
      // Under ICNTL(7) = 2 an empty column is neither listed nor placed. Its iq stays positive, so
      // choose_pivot can still accept it when the given sequence reaches it.
      column_list_add(col);
    } else if (x.icntl(7) != 2) {
      if (col > jlast) {
        ++nullj;
        x.iq(col) = -(jlast + nullj);
      } else {
        ++nullc;
        x.iq(col) = -nullc;
        if (nullc == jlast) {
          nullc = jlast + nullj;
          nullj = 0;
          jlast = n;
        }
      }
    }
  }
  nord = nullc;
  mord = 0;
  minc = 1;
  pivot = 1;
  return steps(Stage::update, false, np, false);
}

// After a column shortage the room search is repeated. After a row shortage the fill-in is already
// in the column file, so the pending flag makes the elimination retry only its row entry.
Ma50aEngine::Status Ma50aEngine::resume(Kind kind, std::int32_t& np) {
  return steps(kind == Kind::column ? Stage::column_room : Stage::fill, kind == Kind::row, np, true);
}

// ---- the pivot steps ----

Ma50aEngine::Status Ma50aEngine::steps(Stage stage, bool row_pending, std::int32_t& np, bool resumed) {
  status = Status::done;
  // The interrupted pivot step is completed first, without a new pivot choice, since the pivot and
  // the loop positions are still held in the members.
  if (resumed) {
    if (!eliminate_columns(stage, row_pending)) return status;
    end_step();
    ++pivot;
  }
  for (; pivot <= x.n; ++pivot) {
    step_begin();
    nc = x.n - nord;
    nr = x.m - mord;
    const float c1 = x.cntl(1);
    const float density = std::isnan(c1) || c1 > 1.0F ? 1.0F : c1;
    // Stops the sparse form once the remaining part is full enough: with density 0.5 and a 10 by
    // 10 remainder, 50 entries suffice, provided dense_allowed agrees.
    if (static_cast<float>(nered) >= density * static_cast<float>(nc) * static_cast<float>(nr) &&
        dense_allowed(nr))
      break;
    const Choice choice = choose_pivot();
    if (choice == Choice::error) return Status::done;
    if (choice == Choice::none) {
      // Adds 2 where finish may add 1 for a rank below min(m, n), so INFO(1) = 3 reports both
      // conditions.
      x.info(1) += 2;
      no_pivot_message();
      break;
    }
    begin_elimination();
    if (!eliminate_columns(Stage::update, false)) return status;
    end_step();
  }
  finish(np);
  return Status::done;
}

Ma50aEngine::Choice Ma50aEngine::choose_pivot() {
  const float cntl4 = x.cntl(4);
  if (x.icntl(7) == 2) {
    jpiv = x.ifirst(pivot);
    // A negative iq belongs to a column already used, so this catches repeated components of the
    // sequence as well as ones out of range.
    if (jpiv < 1 || jpiv > x.n || x.iq(jpiv) < 0) {
      x.info(1) = -5;
      unit_listing::write(lp, "(/A/A,I6,A)",
                          {kBanner, " Fault in component ", pivot, " of column permutation given in IFIRST"});
      return Choice::error;
    }
    // ipiv = 0 together with a valid jpiv stands for a column without a pivot. It is still a found
    // choice, and begin_elimination removes the column without updating others.
    ipiv = 0;
    cpiv = 0.0F;
    const float maxent = column_max(jpiv);
    if (x.lenc(jpiv) == 0 || maxent <= cntl4) return Choice::found;
    const float thr = std::max(cntl4, u * maxent);
    std::int32_t best = 0;
    for (std::int32_t p = x.iq(jpiv); p < x.iq(jpiv) + x.lenc(jpiv); ++p) {
      const std::int32_t r = x.irn(p);
      // Among the entries large enough, the one whose row comes earliest in the given order wins,
      // whatever its size. With u = 0.1 and a column maximum of 8, any magnitude from 0.8 up
      // qualifies, CNTL(4) permitting.
      if (std::fabs(x.a(p)) >= thr && (best == 0 || x.nextr(r) < x.nextr(best))) best = r;
    }
    ipiv = best;
    cpiv = static_cast<float>(x.lenc(jpiv) - 1) * static_cast<float>(x.lenr(ipiv) - 1);
    return Choice::found;
  }
  return search_markowitz() ? Choice::found : Choice::none;
}

// The Markowitz search over the count lists (columns, and rows when ICNTL(4) <= 0).
bool Ma50aEngine::search_markowitz() {
  const std::int32_t m = x.m, n = x.n;
  const bool both = x.icntl(4) <= 0;
  const bool diagonal = x.icntl(7) == 1;
  const float cntl4 = x.cntl(4);
  // minc is a lower bound on the shortest row or column in the lists. It moves up over empty lists
  // here, and end_step lowers it again when a shorter one is filed.
  for (; minc <= nr; ++minc) {
    if (x.jfirst(minc) != 0) break;
    if (both && minc <= n && x.ifirst(minc) != 0) break;
  }
  if (minc > nr) return false;
  cpiv = static_cast<float>(m) * static_cast<float>(n);
  pivrat = 0.0F;
  ipiv = jpiv = 0;
  std::int32_t examined = 0;
  for (std::int32_t len = minc; len <= nr; ++len) {
    const float alen = static_cast<float>(len - 1);
    // Every row and column shorter than len has been searched, so what is left costs at least
    // (len-1) squared. With len = 4, a candidate of cost 9 cannot be beaten.
    if (both && cpiv <= alen * alen) break;
    std::int32_t col = x.jfirst(len);
    for (std::int32_t visits = 1; visits <= n && col != 0; ++visits, col = x.nextc(col)) {
      if (col > jlast) continue;
      if (x.iq(col) < 0) placed_in_list();
      const float maxent = column_max(col);
      // A column with nothing above the zero tolerance is taken at once as pivotless, even if a
      // candidate was already found.
      if (maxent <= cntl4) {
        jpiv = col;
        ipiv = 0;
        return true;
      }
      const float au = std::max(cntl4, u * maxent);
      std::int32_t first = x.iq(col), last = x.iq(col) + x.lenc(col) - 1;
      if (diagonal) {
        std::int32_t at = 0;
        for (std::int32_t p = first; p <= last && at == 0; ++p)
          if (x.irn(p) == col) at = p;
        if (at == 0) continue;
        first = last = at;
      }
      for (std::int32_t p = first; p <= last; ++p) {
        const float v = std::fabs(x.a(p));
        if (v < au) continue;
        const std::int32_t r = x.irn(p);
        const float cost = static_cast<float>(x.lenr(r) - 1) * alen;
        const float pivr = v / maxent;
        // Fewer possible fill-ins come first; at equal cost the entry larger relative to its
        // column's maximum is preferred.
        if (cost < cpiv || (cost == cpiv && pivr > pivrat)) {
          cpiv = cost;
          pivrat = pivr;
          ipiv = r;
          jpiv = col;
          if (both && cost <= alen * alen) return true;
        }
      }
      ++examined;
      if (examined == msrch && pivrat > 0.0F) return true;
    }
    if (!both) continue;
    // Columns of length len are now done, so remaining entries lie in columns of at least len + 1
    // and rows of at least len. With len = 3 the bound is 2 x 3 = 6.
    if (cpiv <= alen * (alen + 1.0F)) break;
    if (len > nc) continue;
    std::int32_t row = x.ifirst(len);
    for (std::int32_t visits = 1; visits <= m && row != 0; ++visits, row = x.nextr(row)) {
      const std::int32_t s = x.ip(row), e = x.ip(row) + x.lenr(row) - 1;
      for (std::int32_t q = s; q <= e; ++q) {
        const std::int32_t col2 = x.jcn(q);
        if (diagonal && col2 != row) continue;
        if (col2 > jlast) continue;
        // The cost needs only the lengths, so it is tested before the column is scanned for its
        // maximum.
        const float cost = static_cast<float>(x.lenc(col2) - 1) * alen;
        if (!(cost < cpiv)) continue;
        const float maxent = column_max(col2);
        if (maxent <= cntl4) {
          jpiv = col2;
          ipiv = 0;
          return true;
        }
        float v = 0.0F;
        // The row file has no reals, so the entry's value must be looked up in the column file.
        for (std::int32_t p = x.iq(col2); p < x.iq(col2) + x.lenc(col2); ++p)
          if (x.irn(p) == row) v = std::fabs(x.a(p));
        if (v >= u * maxent) {
          cpiv = cost;
          pivrat = v / maxent;
          ipiv = row;
          jpiv = col2;
          if (cost <= alen * (alen + 1.0F)) return true;
        }
      }
    }
  }
  return pivrat > 0.0F;
}

// ---- elimination ----

void Ma50aEngine::begin_elimination() {
  const bool both = x.icntl(4) <= 0;
  nefact += x.lenc(jpiv);
  // The pivot's position is fixed before check_jlast_switch, which may move nord past the held
  // empty columns. end_step then writes nord1, not nord, into iq.
  nord1 = nord + 1;
  nord = nord1;
  check_jlast_switch();
  lenpc = x.lenc(jpiv);
  const std::int32_t pc = x.iq(jpiv);
  // The rows leave their count lists before remove_from_row shortens them, as unlinking needs the
  // old length. end_step files them again.
  if (both)
    for (std::int32_t p = pc; p < pc + lenpc; ++p) row_list_remove(x.irn(p));
  if (ipiv == 0) {
    // Counted apart in ndrop and added to INFO(6) only in finish.
    if (x.cntl(3) > 0.0F) ndrop += lenpc;
    if (lenpc > 0) column_list_remove(jpiv);
    for (std::int32_t p = pc; p < pc + lenpc; ++p) remove_from_row(x.irn(p), jpiv);
    // A zero lenpiv makes the elimination loop do nothing, while end_step still frees the column
    // and files its rows again.
    lenpiv = 0;
    eye = 0;
    return;
  }
  nefact += x.lenr(ipiv) - 1;
  *x.rinfo = *x.rinfo + static_cast<float>(x.lenr(ipiv)) + 2.0F * cpiv;
  for (std::int32_t q = x.ip(ipiv); q < x.ip(ipiv) + x.lenr(ipiv); ++q) column_list_remove(x.jcn(q));
  // The pivot to the head of its column; every row of the column marked with its offset.
  for (std::int32_t p = pc; p < pc + lenpc; ++p) {
    // The pivot goes first so that a(pc) is the divisor in eliminate_columns and offsets from 2
    // upwards are the other rows.
    if (x.irn(p) == ipiv) {
      std::swap(x.a(p), x.a(pc));
      std::swap(x.irn(p), x.irn(pc));
      break;
    }
  }
  for (std::int32_t k = 1; k <= lenpc; ++k) x.iw(x.irn(pc + k - 1)) = k;
  for (std::int32_t p = pc; p < pc + lenpc; ++p) remove_from_row(x.irn(p), jpiv);
  // jpiv has just been taken out of the pivot row too, so this counts only the other columns, the
  // ones to be updated.
  lenpiv = x.lenr(ipiv);
  eye = 0;
}

// Updates every other column of the pivot row; resumable at the room search of a column and at the room search
// of a row receiving a fill-in.
bool Ma50aEngine::eliminate_columns(Stage stage, bool row_pending) {
  const float cntl3 = x.cntl(3);
  for (; eye < lenpiv; ++eye) {
    if (stage == Stage::update) {
      j = x.jcn(x.ip(ipiv) + eye);
      const std::int32_t s = x.iq(j);
      const std::int32_t e = s + x.lenc(j) - 1;
      float value = 0.0F;
      // The pivot row's entry leaves column j, and the last entry takes its place. The row file
      // still lists j under ipiv, because both this loop and end_step walk that row.
      for (std::int32_t p = s; p <= e; ++p) {
        if (x.irn(p) == ipiv) {
          value = x.a(p);
          x.a(p) = x.a(e);
          x.irn(p) = x.irn(e);
          x.irn(e) = 0;
          --x.lenc(j);
          break;
        }
      }
      const std::int32_t pc = x.iq(jpiv);
      // With pivot 4 and entry 2 the multiplier is -0.5, so a pivot column value of 6 adds -3 to
      // the matching entry of column j.
      amult = -value / x.a(pc);
      for (std::int32_t p = s; p < s + x.lenc(j); ++p) {
        const std::int32_t r = x.irn(p);
        if (x.iw(r) > 0) {
          x.a(p) += amult * x.a(pc + x.iw(r) - 1);
          // A negative mark says that column j already has this row, so no fill-in arises there.
          // The offset survives in the magnitude and is restored in the fill loop.
          x.iw(r) = -x.iw(r);
        }
      }
      if (cntl3 > 0.0F) {
        std::int32_t k = s;
        const std::int32_t len = x.lenc(j);
        for (std::int32_t p = s; p < s + len; ++p) {
          if (std::fabs(x.a(p)) < cntl3) {
            // The entry must leave the row file too, or the two files would disagree. Its row
            // keeps the negative mark, so it does not come back as a fill-in.
            remove_from_row(x.irn(p), j);
            ++x.info(6);
            --nered;
          } else {
            x.a(k) = x.a(p);
            x.irn(k) = x.irn(p);
            ++k;
          }
        }
        for (std::int32_t p = k; p < s + len; ++p) x.irn(p) = 0;
        x.lenc(j) = k - s;
      }
      ifill = 0;
      for (std::int32_t off = 2; off <= lenpc; ++off) {
        // Marks still positive are rows missing from column j. Fill-ins below the drop tolerance
        // are counted in INFO(6) here only; the fill loop skips them by the same test without
        // counting again.
        if (x.iw(x.irn(pc + off - 1)) <= 0) continue;
        if (cntl3 > 0.0F && std::fabs(amult * x.a(pc + off - 1)) < cntl3) {
          ++x.info(6);
        } else {
          ++ifill;
        }
      }
      // Moving the stage on records that the update is finished, since applying it twice would
      // corrupt the column.
      stage = Stage::column_room;
    }
    if (stage == Stage::column_room) {
      if (ifill > 0) {
        track_need(static_cast<std::int64_t>(nered) + x.lenc(j) + ifill);
        dispcwas = dispc;
        if (!try_column_room() && !shortage(Kind::column, static_cast<std::int64_t>(dispc) + x.lenc(j) + ifill))
          return false;
      }
      stage = Stage::fill;
      ii = 2;
      row_pending = false;
    }
    // Runs even when ifill is 0, because it also turns the negative marks positive again for the
    // next column.
    for (; ii <= lenpc; ++ii) {
      if (!row_pending) {
        // Read afresh for each entry, as finding room for column j may have compressed the file
        // and moved the pivot column.
        const std::int32_t pc = x.iq(jpiv);
        const std::int32_t r = x.irn(pc + ii - 1);
        if (x.iw(r) < 0) {
          x.iw(r) = -x.iw(r);
          continue;
        }
        anew = amult * x.a(pc + ii - 1);
        if (cntl3 > 0.0F && std::fabs(anew) < cntl3) continue;
        const std::int32_t p = x.iq(j) + x.lenc(j);
        // The column file is written and nered raised before room is sought in the row. If that
        // search stops the run, i and row_pending are enough to go on without storing the entry
        // twice.
        x.a(p) = anew;
        x.irn(p) = r;
        ++x.lenc(j);
        ++nered;
        i = r;
      }
      if (!take_row_room()) return false;
      row_pending = false;
    }
    stage = Stage::update;
  }
  return true;
}

// Returns the changed rows and columns to the lists under their new lengths, frees the pivot row
// and column, and records their positions. It must follow a completed elimination, as it clears
// the marks in iw.
void Ma50aEngine::end_step() {
  const bool both = x.icntl(4) <= 0;
  if (ipiv > 0) {
    for (std::int32_t q = x.ip(ipiv); q < x.ip(ipiv) + x.lenr(ipiv); ++q) {
      const std::int32_t col = x.jcn(q);
      if (x.lenc(col) > 0) {
        column_list_add(col);
        minc = std::min(minc, x.lenc(col));
      } else if (x.icntl(7) != 2) {
        place_empty_column(col);
      }
      // The pivot row is needed up to this point to find its columns; only now can its positions
      // be released.
      x.jcn(q) = 0;
    }
    x.ip(ipiv) = -(mord + 1);
    ++mord;
  }
  const std::int32_t pc = x.iq(jpiv);
  for (std::int32_t p = pc; p < pc + lenpc; ++p) {
    const std::int32_t r = x.irn(p);
    x.iw(r) = 0;
    x.irn(p) = 0;
    if (r == ipiv) continue;
    if (x.lenr(r) == 0) {
      x.ip(r) = nulli - x.m;
      ++nulli;
    } else if (both) {
      row_list_add(r);
      minc = std::min(minc, x.lenr(r));
    }
  }
  x.iq(jpiv) = -nord1;
  // With four entries in the pivot column and three others in the pivot row, seven leave the
  // remainder. Fill-ins and dropped entries were already accounted for during the elimination.
  nered -= lenpc + lenpiv;
}

// ---- finishing ----

void Ma50aEngine::finish(std::int32_t& np) {
  const std::int32_t m = x.m, n = x.n;
  nc = n - nord;
  nr = m - mord;
  // Rows and columns that became empty cannot supply a pivot, so they are left out of the dense
  // part's share of the rank.
  x.info(5) = mord + std::min(nc - nullj, nr - nulli);
  float r = *x.rinfo;
  for (std::int32_t k = 1; k <= std::min(nr, nc); ++k) {
    // Formed in 64 bits, since the product for a large remainder can exceed a 32-bit integer.
    const std::int64_t prod = 2LL * (nc - k) * (nr - k);
    r = ((r + static_cast<float>(m - mord - k)) + 1.0F) + static_cast<float>(prod);
  }
  *x.rinfo = r;
  np = nord;
  x.info(7) = nr;
  // The dense part needs nc x nr reals and nc + nr integers in parallel arrays, so the larger
  // counts. A 1 by 1 remainder needs 2, not 1.
  const std::int64_t dense = std::max<std::int64_t>(static_cast<std::int64_t>(nc) + nr, static_cast<std::int64_t>(nc) * nr);
  x.info(4) = saturate(dense + nefact + 2 + 2LL * m);
  x.info(6) += ndrop;
  std::int32_t k = mord;
  // Rows still in the dense part have a positive ip, their start in the row file, and take the
  // positions after mord in increasing order. Placed rows just lose their sign.
  for (std::int32_t row = 1; row <= m; ++row) x.ip(row) = x.ip(row) > 0 ? ++k : -x.ip(row);
  k = nord;
  for (std::int32_t col = 1; col <= n; ++col) {
    if (x.iq(col) > 0) {
      ++k;
      // Skips positions already owned by empty trailing columns: with jlast = 7 and nullj = 1, the
      // column after position 7 goes to 9.
      if (k > jlast && k <= jlast + nullj) k = jlast + nullj + 1;
      x.lastc(col) = k;
    } else {
      x.lastc(col) = -x.iq(col);
    }
  }
  // iq is inverted from lastc only now, because the loop above still reads its signs. From here on
  // iq(k) is the column in position k.
  for (std::int32_t col = 1; col <= n; ++col) x.iq(x.lastc(col)) = col;
  if (x.info(5) < std::min(m, n)) x.info(1) += 1;
  finished();
  if (mp > 0 && x.icntl(3) > 2) {
    unit_listing::write(mp, "(/A,I6/A,F12.1/A,7I8)",
                        {" Leaving MA50A with NP =", np, " RINFO =", *x.rinfo, " INFO =", x.info(1), x.info(2),
                         x.info(3), x.info(4), x.info(5), x.info(6), x.info(7)});
    if (x.icntl(3) > 3) {
      unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IP = ", &x.ip(1), m));
      unit_listing::write(mp, "(A,(T6,10(I7)))", unit_listing::items(" IQ = ", &x.iq(1), n));
    }
  }
}
