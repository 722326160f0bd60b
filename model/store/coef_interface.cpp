// The library's interface to coefficient storage by number, over the generated allocation and
// release and the coefficient table.
#include "model/store/coef_interface.hpp"

#include <string>
#include <vector>
#include <type_traits>
#include <variant>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/coef_release.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/object_sizes.hpp"
#include "tables/xqbas1.hpp"

namespace {

// "t(e1,e2,...)": a type letter and extents.
std::string shape_text(char type, const std::vector<std::int64_t>& ext) {
  std::string s(1, type);
  s += '(';
  for (std::size_t i = 0; i < ext.size(); ++i) {
    if (i > 0) s += ',';
    s += std::to_string(ext[i]);
  }
  return s + ')';
}

// Stops when the store's array of csno does not have the type and extents recorded in the
// coefficient table: the library's loops over the coefficient would run past it.
void check_shape(std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, csno);
  const char table_type = cstp(csno)(1);
  const std::int32_t n = csnind(csno);
  std::vector<std::int64_t> table_ext;
  for (std::int32_t i = 1; i <= n; ++i) table_ext.push_back(csdim(csno, i));
  std::vector<std::int64_t> store_ext;
  char store_type = '?';
  if (e != nullptr) {
    store_type = e->type;
    std::visit(
        [&](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>) {
            if (e->rank > 0 && a->allocated())
              for (std::size_t d = 1; d <= static_cast<std::size_t>(e->rank); ++d) store_ext.push_back(a->ubound(d));
          }
        },
        e->array);
    // A string-valued coefficient has no array (its characters live in the character stores):
    // only its type is compared.
    if (std::holds_alternative<std::monostate>(e->array)) store_ext = table_ext;
  }
  if (e != nullptr && store_type == table_type && store_ext == table_ext) return;
  kq_output::kq_to_out_1('t', 0,
                         m_str::str_from_line_char("\\\\n %% Coefficient " + std::to_string(csno) + " \"" +
                                                   csnam(csno).trim_str() + "\" has shape " +
                                                   shape_text(store_type, store_ext) + " in the model store and " +
                                                   shape_text(table_type, table_ext) + " in the auxiliary table file."));
  errmes = "E-Coefficient shape differs from the auxiliary table file";
  termination::error_stop("XQAL1CV2", errmes, termination::user_err_id);
}

// True when csno has its array allocated, or has no array of its own (a string-valued
// coefficient, or a number the store does not hold: the shape check reports it).
bool has_storage(std::int32_t csno) {
  const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, csno);
  return e == nullptr || std::holds_alternative<std::monostate>(e->array) || store_registry::is_allocated(*e);
}

// Records the element count, sizes and multipliers of csno at the current set sizes.
void record_sizes(std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  std::int64_t size = 0;
  xqcvsizi8("cs", csno, size, errmes);
  csisallocated(csno) = true;
  cssize(csno) = size;
  const std::int32_t n = csnind(csno);
  for (std::int32_t i = 1; i <= n; ++i) {
    csdim(csno, i) = ssz(csstn(csstnp(csno) + i - 1));
    csmult(csno, i) = i == 1 ? 1 : static_cast<std::int64_t>(csdim(csno, i - 1)) * csmult(csno, i - 1);
  }
  for (std::int32_t i = n + 1; i <= 7; ++i) {
    csdim(csno, i) = 1;
    csmult(csno, i) = n >= 1 ? csmult(csno, n) : 1;
  }
}

}  // namespace

void xqal1cv2(bool alloc, bool init, std::int32_t csno, ErrorText& errmes) {
  using namespace jqxqcom1;
  if (csno < 1 || csno > csisallocated.size()) {
    store_views::unexpected_number("SSAL1C", "E-Unexpected CSNO", std::span<char>(&errmes(1), ErrorText::size()));
    return;
  }
  if (xqbas1::usedoublec) {
    // Nothing fills the double-precision views of the store.
    errmes = "E-Double-precision model data is not supported";
    termination::error_stop("XQAL1CV2", errmes, termination::user_err_id);
    return;
  }
  if (alloc) {
    if (csisallocated(csno)) return;
    fenmor_c5::ssal1c(true, init, csno, mmnst, ssz, errmes);
    // A failed allocation whose stop returned leaves the table as it was.
    if (!has_storage(csno)) return;
    record_sizes(csno, errmes);
    check_shape(csno, errmes);
    return;
  }
  if (!csisallocated(csno)) {
    errmes = "E-Expect CSNO to be allocated";
    termination::error_stop("XQAL1CV2", errmes, termination::prog_err_id);
    return;
  }
  fenmor_c5::ssal1c(false, init, csno, mmnst, ssz, errmes);
}

void xqal1c(std::int32_t csno, ErrorText& errmes) { xqal1cv2(true, true, csno, errmes); }

void xqda1c(std::int32_t csno, ErrorText& errmes) { fenmor_c6::ssda1c(csno, errmes); }
