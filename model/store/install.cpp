// The model store's hooks in the folders beneath: coefficient views, allocation and release by
// number, variable views, the names of equation rows and LHS columns, the empty-row and
// empty-column check of the LHS and the updated values of a coefficient.
#include "model/store/install.hpp"

#include "lu/hooks.hpp"
#include "model/store/coef_interface.hpp"
#include "model/store/lib_flags.hpp"
#include "model/store/lib_rows.hpp"
#include "model/store/lib_views.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"

namespace model_store {
void install() {
  tables_hooks::xqctp = static_cast<tables_hooks::xqctp_fn>(&xqctp);
  tables_hooks::jqsstp = &jqsstp;
  tables_hooks::jqsssp = &jqsssp;
  tables_hooks::jqscsp = &jqscsp;
  runtime_hooks::xqal1c = &xqal1c;
  runtime_hooks::xqal1cv2 = &xqal1cv2;
  runtime_hooks::xqda1c = &xqda1c;
  runtime_hooks::xqvtp = static_cast<runtime_hooks::xqvtp_fn>(&xqvtp);
  runtime_hooks::xqutp = static_cast<runtime_hooks::xqutp_fn>(&xqutp);
  lu_hooks::kqeqn1 = &kqeqn1;
  lu_hooks::eqdvlh = &eqdvlh;
  lu_hooks::eqrcz2 = &eqrcz2;
}
}  // namespace model_store
