// Stand-in option records: their reset.
#include "cmf/options_standins.hpp"

void option_standins_reset_for_tests() {
  sh0x = Sh0xRecord{};
  xqbas1::autohomosimtodo = ' ';
  xqbas1::xqclospluszeros = false;
  xqbas1::xqanalpolclosure = false;
}
