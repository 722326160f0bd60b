// The main program "XQPROG": its run-long variables and its phases (start-up, command-line words,
// the servant's start).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "model/iface/model_program.hpp"

// The main program's error buffer.
namespace kqmain1 {
inline ErrorText errmes;
}  // namespace kqmain1

namespace xqprog {

// Program identity.
inline constexpr std::string_view banner = "<FENMOR.for 07-AUG-2023 (a MORVA-generated program)>";
inline constexpr std::string_view yeartext = "2021-2023";
inline constexpr std::string_view progname = "XQPROG";
inline constexpr std::int32_t progversion = 41000;
inline constexpr std::int32_t mmotherwords = 15;

// The banner of the model that runs (FENMOR's when none is set).
inline std::string_view running_banner() {
  return model_program::current ? model_program::current->banner : banner;
}

// Run-long variables, named after the library parameters that receive them.
struct MainVariables {
  FixedText<2> caller = "xq";
  bool extrap = false;
  char ssl = 'n', sup = 'n';
  bool tlogop = true, kptlog = false;
  bool dolev = true, randst = true, sertab = true;
  bool cprpsc = true, cpalsc = true;
  std::int32_t cpstar = -1;
  float cpslmf = 0.005f;
  char cpapproxassubtotset = ' ';
  bool cstsop = false;
  std::int32_t cstsun = 0;
  bool autshk = true, isfnlv = false, offer_csshm = true;
  bool usenwt = false, newtcn = false, ludecomposetranspose = false, nopostsimprocessing = false;
  bool contsi = true, rtsiok = true;
  bool leqsf = true, ldspf = true, lslnf = true;
  FixedText<3> keepaddingrupivcmffile;
  FixedText<5> modifypivotinfocmffile;

  // Settings of the command line (each false, 0 or blank when its word is absent).
  bool numsubintsetcommandline = false;
  std::int32_t numsubintcommandline = 0;
  bool solutionmethodsetcommandline = false;
  FixedText<6> solutionmethodcommandline;
  bool nrpcommandline = false, automaticaccuracysetcommandline = false;
  bool autaccpercentsetcommandline = false;
  float autaccpercentcommandline = 0.0f;
  bool autaccfiguressetcommandline = false;
  std::int32_t autaccfigurescommandline = 0;
  bool autacccriterionsetcommandline = false;
  FixedText<10> autacccriterioncommandline;
  bool autaccfailsisetcommandline = false, autaccfailsiasetcommandline = false, autaccfaillastsisetcommandline = false;
  std::int32_t autaccfailsiintegercommandline = 0, autaccfailsiaintegercommandline = 0;
  bool autaccfailsidone = false, autaccfaillastsidone = false;
  bool csifludexsiset = false, csifludset = false;
  std::int32_t csifludexsiksint = 0, csifludksint = 0, csifludkmstsl = 0;
  bool trcommandline = false, m28commandline = false, nosimcommandline = false, npscommandline = false;
  bool udcsetcommandline = false, stepssetcommandline = false, multistepcalcssetcommandline = false;
  FixedText<40> stepscommandline;
  FixedText<6> multistepcalcscommandline;
  bool ismastersetcommandline = false;
  std::int32_t numberslavessetcommandline = 0;
  bool likeserv1 = false, likeserv2 = false;
};
inline MainVariables mv;

// One extra word of the command line, parsed.
struct WordRecord {
  bool isoption = false;
  FixedText<512> key, value;
  bool hasvalue = false, isint = false;
  std::int32_t intval = 0;
};

// Start-up in its fixed order, up to and including kqstrt and the LOG choice.
void startup();
// The extra command-line words, interpreted in command-line order.
void command_line_words();
// The servant word (key "servantN", value the work directory).
void servant_word(const WordRecord& word);

// Puts the main program's variables and the records it starts back to their first values (tests).
void reset_for_tests();

}  // namespace xqprog
