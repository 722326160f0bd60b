// Stand-ins for services that the meta data and the array writers need before their owning modules land.
#include "har/header_meta_standins.hpp"

namespace har3_standins {

void reset_for_tests() { sets = model_sets{}; }

}  // namespace har3_standins
