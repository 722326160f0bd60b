// Stand-ins for the integer and real work-record writers.
#include "tables/work_record_standins.hpp"

#include "tables/work_records.hpp"

// Binds the integer and real writers to the shared template work_records::write_array; they differ
// in element type and in the caller name, trailing blank included, under which a failure stops the
// run.
void wr1i1(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  work_records::write_array<std::int32_t>("WR1I1 ", unit, dimarr, arr, arrst, total, mrecl, errmes);
}

void wr1r1(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst, std::int32_t total,
           std::int32_t mrecl, ErrorText& errmes) {
  work_records::write_array<float>("WR1R1 ", unit, dimarr, arr, arrst, total, mrecl, errmes);
}
