# Read by ctest as it starts, once the cases are listed: the cases that need more than CTest's default
# time-out (1500 s) under the sanitizers on a loaded machine, each with its own. FENMOR_TEST_TIMEOUT
# tells the case, whose waits for its programs end a minute before it (tests/support/child_process.hpp).
# ctest passes over a name that is no case's without a word: rename a case here with it.
set(fenmor_long_cases
    # scripts/shocks at scales 3 and 4: the database, its repair and three Gragg simulations took 705 and
    # 1079 s under the sanitizers side by side, the machine's load average near 40.
    "tools/ShocksScript.TheMarginlessRoutesMarginPricesAloneAreLeftAsideAtScaleThree" 3000
    "tools/ShocksScript.TheMarginlessRoutesMarginPricesAloneAreLeftAsideAtScaleFour" 3000)
list(LENGTH fenmor_long_cases n)
math(EXPR last "${n} - 1")
foreach(k RANGE 0 ${last} 2)
  math(EXPR t "${k} + 1")
  list(GET fenmor_long_cases ${k} name)
  list(GET fenmor_long_cases ${t} seconds)
  set_tests_properties("${name}" PROPERTIES TIMEOUT ${seconds}
                       ENVIRONMENT_MODIFICATION "FENMOR_TEST_TIMEOUT=set:${seconds}")
endforeach()
