// The options menu of the program (xqcop, its screen xqdop) and the display, terminal and
// text-file options screen (xqcxo1, xqdxo1).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// The settings the menu returns to its caller; those that records hold (xqpf1, xqdspi, xqdspl,
// xqrun1, vqinc1, xqchel) are set there.
struct MenuSettings {
  bool kzc1 = false, kzc2 = false;
  bool iscmdf = false;
  std::int32_t cmdfun = 0;
  bool dsalls = false, wtalls = false;
  bool svef = false;
  bool tneq = false, tnds = false, tnwr = false, tnud = false, tnsm = false, tnas = false;
  char ceaa = ' ';
  bool use48 = true;
  bool tlogop = true, kptlog = false;
  bool usenwt = false, suvfi = false;
};

void xqcop(std::string_view caller, MenuSettings& s, std::string_view prognv, ErrorText& errmes);

// The state of the display, terminal and text-file screen, kept by the menu between visits.
struct DisplayScreen {
  bool tdws = false, ttwc = false, tdpl = false, tdpw = false, tddc = false, tdpn = true, td1c = false, tdoi = false,
       tnel = false;
  std::int32_t xdsppl = 58, xdsppw = 132, ddec = 6;
};
void xqcxo1(bool tbat, char tsti, DisplayScreen& d, ErrorText& errmes);
void xqdxo1(const DisplayScreen& d, ErrorText& errmes);
