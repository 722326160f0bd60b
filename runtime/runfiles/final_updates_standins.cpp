// Stand-in for the history records of created files.
#include "runtime/runfiles/final_updates_standins.hpp"

void xqwhs(std::int32_t, std::string_view, std::string_view, std::int32_t, std::int32_t,
           FArrayView<const std::int32_t, 1>, std::string_view, ErrorText&) {}
