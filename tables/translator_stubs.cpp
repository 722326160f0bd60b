// The translator-only routines: the not-to-be-called report and the error-return line.
#include "tables/translator_stubs.hpp"

#include "base/output/kq_reports.hpp"

namespace {

// NAME is the routine's name as a 6-character upper-case field.
void not_here(std::string_view name, ErrorText& errmes) {
  // kqncal comes first and is handed ERRMES; peret gets just the name. Control then goes back to
  // the caller, which has to look at ERRMES to see that nothing was done.
  kqncal(name, errmes);
  peret(name);
}

}  // namespace

// ERRMES is the only named parameter in these routines, which shows that the others are unused and
// avoids warnings about them.
void jqcdfa(std::int32_t, std::int32_t, bool, ErrorText& errmes) { not_here("JQCDFA", errmes); }
void jqcdsc(ErrorText& errmes) { not_here("JQCDSC", errmes); }
// The parameter types must match the header exactly. A difference in one of them would define a
// separate overload, and calls made through the header would fail at link time.
void jqsaor(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string_view,
            std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::span<const std::int32_t>, TextArrayView, std::span<const std::int32_t>, std::span<const std::int32_t>,
            TextArrayView, std::int32_t, std::int32_t, TextArrayView, std::int32_t, TextArrayView, ErrorText& errmes) {
  not_here("JQSAOR", errmes);
}
void jqscvi(std::int32_t, std::int32_t, std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>,
            std::int32_t, std::string_view, std::span<const std::int32_t>, ErrorText& errmes) {
  not_here("JQSCVI", errmes);
}
// The trailing blank fills the five-letter name up to the six characters that not_here expects;
// JQSME, JQSSE and JQTMO are padded the same way.
void jqsel(std::int32_t, std::string_view, ErrorText& errmes) { not_here("JQSEL ", errmes); }
void jqsesc(bool, bool&, ErrorText& errmes) { not_here("JQSESC", errmes); }
// The reference arguments for end of file and length are not set, so the caller finds its own
// earlier values there. The same goes for the other routines here with such arguments.
void jqsgnl(std::int32_t, bool, bool&, std::string_view, std::int32_t&, ErrorText& errmes) {
  not_here("JQSGNL", errmes);
}
void jqsgnt(bool, std::string_view, std::string_view, std::string_view, std::int32_t&, ErrorText& errmes) {
  not_here("JQSGNT", errmes);
}
void jqsgsc(std::string_view, bool, bool, bool&, bool&, ErrorText& errmes) { not_here("JQSGSC", errmes); }
void jqsme(std::int32_t, std::int32_t, ErrorText& errmes) { not_here("JQSME ", errmes); }
void jqsse(std::int32_t, std::int32_t, ErrorText& errmes) { not_here("JQSSE ", errmes); }
void jqssnm(std::int32_t, std::int32_t, ErrorText& errmes) { not_here("JQSSNM", errmes); }
void jqttk9(std::int32_t, std::int32_t, std::string_view, TextArrayView, std::int32_t, std::span<const std::int32_t>,
            std::span<const std::int32_t>, TextArrayView, std::int32_t, ErrorText& errmes) {
  not_here("JQTTK9", errmes);
}
void jqtmo(std::int32_t, std::int32_t, std::string_view, std::span<const std::int32_t>, std::int32_t, std::int32_t,
           std::int32_t, std::int32_t, ErrorText& errmes) {
  not_here("JQTMO ", errmes);
}

// The one routine here that does not go through not_here: it hands its arguments on to incpar in
// the same order. A test value of 100 against a parameter of 100 passes, while 101 is a problem.
void jqincp(std::int32_t testva, std::int32_t parval, std::string_view parnam, ErrorText& errmes) {
  incpar(testva, parval, parnam, errmes);
}
