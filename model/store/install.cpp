// The model store's hooks in the folders beneath: coefficient views, allocation and release by number.
#include "model/store/install.hpp"

#include "model/store/coef_interface.hpp"
#include "model/store/coef_views.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"

namespace model_store {
void install() {
  tables_hooks::xqctp = &xqctp;
  runtime_hooks::xqal1c = &xqal1c;
  runtime_hooks::xqal1cv2 = &xqal1cv2;
  runtime_hooks::xqda1c = &xqda1c;
}
}  // namespace model_store
