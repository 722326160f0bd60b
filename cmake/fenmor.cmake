# Helpers that make one static library per source folder and one test program per test folder.
# Sources are found by pattern, so a new file needs no edit here.

set(FENMOR_LIBRARIES "")

# fenmor_read_folders(var): the folder order of cmake/folders.txt, lowest first.
function(fenmor_read_folders var)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/folders.txt lines)
  set(folders "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line AND NOT line MATCHES "^#")
      list(APPEND folders ${line})
    endif()
  endforeach()
  set(${var} ${folders} PARENT_SCOPE)
endfunction()

# fenmor_fast_linker(): links with mold, else lld, where the compiler can use one (the links of the
# large test programs are a long part of a build), else with the compiler's own linker.
# FENMOR_LINKER names one to use instead ("default": the compiler's own).
include(CheckLinkerFlag)
set(FENMOR_LINKER "" CACHE STRING "Linker given to the compiler as -fuse-ld= (empty: mold, else lld; default: the compiler's own)")
function(fenmor_fast_linker)
  if(FENMOR_LINKER STREQUAL "default")
    return()
  endif()
  set(candidates mold lld)
  if(FENMOR_LINKER)
    set(candidates ${FENMOR_LINKER})
  endif()
  foreach(ld IN LISTS candidates)
    check_linker_flag(CXX -fuse-ld=${ld} FENMOR_HAVE_LINKER_${ld})
    if(FENMOR_HAVE_LINKER_${ld})
      message(STATUS "Linking with ${ld}")
      add_link_options(-fuse-ld=${ld})
      return()
    endif()
  endforeach()
  message(STATUS "Linking with the compiler's own linker (${candidates}: not usable)")
endfunction()

# fenmor_thin_archives(): the static libraries name their objects instead of holding a copy of
# them (they are only linked in this tree, never installed), which saves the objects' size again.
macro(fenmor_thin_archives)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endmacro()

# FENMOR's own model code: a library of its own (fenmor_model_fenmor) that the program links, not
# a part of fenmor_all; model/iface and model/frames (no FENMOR in them) stay in fenmor_model.
set(FENMOR_MODEL_FOLDERS model/store model/formulas model/equations model/updates)

# The model's statement code (frames, formulas, equations) writes every widening to double and
# every rounding to single: those of the sources are compiled with the two warnings.
function(fenmor_precise_sources sources)
  set(precise ${sources})
  list(FILTER precise INCLUDE REGEX "/model/(frames|formulas|equations)/")
  if(precise)
    set_source_files_properties(${precise} PROPERTIES COMPILE_OPTIONS "-Wdouble-promotion;-Wfloat-conversion")
  endif()
endfunction()

# FENMOR_COVERAGE: sources (patterns from the top folder, e.g. model/frames/*.cpp) compiled
# unoptimised with gcov's line and branch counters; every program then links gcov's run-time.
# Measures a few files in an otherwise ordinary tree (model/README.md: the frames' coverage).
set(FENMOR_COVERAGE "" CACHE STRING "Sources compiled for gcov coverage (patterns from the top folder)")
if(FENMOR_COVERAGE)
  add_link_options(--coverage)
endif()
function(fenmor_coverage_sources sources)
  foreach(pattern IN LISTS FENMOR_COVERAGE)
    file(GLOB matched ${PROJECT_SOURCE_DIR}/${pattern})
    foreach(source IN LISTS matched)
      if(source IN_LIST sources)
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS --coverage -O0)
      endif()
    endforeach()
  endforeach()
endfunction()

# fenmor_folder_library(folder): library fenmor_<folder> (of FENMOR_LIBRARY_TYPE) from every .cpp
# below <folder>/, except model/main (the program) and FENMOR's model folders, linked to the
# libraries of the folders beneath it. A folder with no sources yet makes no library; a subfolder line of
# cmake/folders.txt only orders its folder's files. FENMOR_LIBRARIES_<folder> lists the libraries of
# the folder and of those beneath it, lowest first.
function(fenmor_folder_library folder)
  if(folder MATCHES "/")
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/model/main/")
  foreach(own IN LISTS FENMOR_MODEL_FOLDERS)
    list(FILTER sources EXCLUDE REGEX "/${own}/")
  endforeach()
  if(sources)
    fenmor_precise_sources("${sources}")
    fenmor_coverage_sources("${sources}")
    add_library(fenmor_${folder} ${FENMOR_LIBRARY_TYPE} ${sources})
    target_include_directories(fenmor_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(fenmor_${folder} PUBLIC ${FENMOR_LIBRARIES} Threads::Threads BLAS::BLAS)
    if(OpenMP_CXX_FOUND)
      target_link_libraries(fenmor_${folder} PUBLIC OpenMP::OpenMP_CXX)
    endif()
    list(APPEND FENMOR_LIBRARIES fenmor_${folder})
  endif()
  set(FENMOR_LIBRARIES ${FENMOR_LIBRARIES} PARENT_SCOPE)
  set(FENMOR_LIBRARIES_${folder} ${FENMOR_LIBRARIES} PARENT_SCOPE)
endfunction()

# fenmor_model_fenmor: FENMOR's model code over every folder library; the program's library links it.
function(fenmor_model_library)
  set(sources "")
  foreach(own IN LISTS FENMOR_MODEL_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${own}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  fenmor_precise_sources("${sources}")
  fenmor_coverage_sources("${sources}")
  add_library(fenmor_model_fenmor ${FENMOR_LIBRARY_TYPE} ${sources})
  target_link_libraries(fenmor_model_fenmor PUBLIC fenmor_all)
endfunction()

# fenmor_all: every folder library, for the program, the tools and the benchmarks; the libraries'
# own links put them in order, so no link group is needed.
function(fenmor_all_libraries)
  add_library(fenmor_all INTERFACE)
  target_include_directories(fenmor_all INTERFACE ${PROJECT_SOURCE_DIR})
  list(REVERSE FENMOR_LIBRARIES)
  target_link_libraries(fenmor_all INTERFACE ${FENMOR_LIBRARIES})
endfunction()

# fenmor_write_fresh_state(output what folders): writes `test_support::fresh_run_state()` (see
# tests/support/fresh_state.hpp), the resets of process-wide state of the folders given, lowest first.
function(fenmor_write_fresh_state output what folders)
  set(fresh "// Written by cmake/fenmor.cmake: the fresh state of ${what}.\n")
  string(APPEND fresh "#include \"tests/support/fresh_state.hpp\"\n\nvoid test_support::fresh_run_state() {\n")
  foreach(f IN LISTS folders)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/support/fresh/${f}.cpp)
      string(APPEND fresh "  fresh_${f}_state();\n")
    endif()
  endforeach()
  string(APPEND fresh "}\n")
  file(CONFIGURE OUTPUT ${output} CONTENT "${fresh}" @ONLY)
endfunction()

# Links of the test programs beyond their folders' libraries: the model's tests run the main program's
# phases in-process and make auxiliary files with axgen, the run files' tests use axgen, and the tools'
# tests link the tools.
set(FENMOR_TEST_LINKS_model fenmor_xqprog axgen)
set(FENMOR_TEST_LINKS_runtime axgen)
set(FENMOR_TEST_LINKS_tools fenmor_xqprog axgen store_gen lhscond fencov)

# The slow cases, by test program (gtest filter patterns): the runs of the programs as subprocesses
# (fenmor and the test models) and the servant runs. They carry the CTest label "slow", so that
# `ctest -LE slow` leaves them out. They start first (their COST): on a fresh tree ctest has no
# timings yet, and the longest runs would otherwise begin last and end well after the others.
# A case that uses the shared run directories (tests/support/shared_dir.hpp) must be among them: the
# shared directories refuse any other case run by ctest.
set(FENMOR_SLOW_TESTS_cmf "*FenmorCmf.*" "FenmorNewCmf.*" "FenmorOptions.*")
set(FENMOR_SLOW_TESTS_env "*FenmorRun.*" "FenmorLog.*")
set(FENMOR_SLOW_TESTS_model "LinServants.*" "LinRun.*" "LinAccuracy.*" "LinEqFile.*" "NewtonRun.*" "ModelPrograms.*"
    "ExampleRun.*" "LinOutputProcesses.*")
set(FENMOR_SLOW_TESTS_model_sweep "*CountSweep.*" "AddressSpaceLimit.*")
set(FENMOR_SLOW_TESTS_solver "Servants.StopThenKill")
set(FENMOR_SLOW_TESTS_tools "*FensynMultistep*" "FensynJohansen.*" "FensynSimulationRun.*" "FensynSizesRun.*"
    "FensynValueScaleRun.*" "FensynHomogeneity.*" "LhscondReady.*" "LhscondMakeSupply.*" "FencovReady.*" "FensynStepOptions.*" "FensynConditionReady.*" "FensynConditionAtScaleTwo.*" "FensynConditionAtScaleThree.*" "FensynConditionAtScaleFour.*" "FensynConditionMakeSupply.*" "FensynIncomeShare.*" "FensynIndirectTaxes.*" "FensynFormulaSetsRun.*"
    "FensynStandardEmissionsRun.*" "FensynTopElasticityRun.*" "FensynMapValuesRun.*"
    "FensynRestart.*" "FensynRangeRun.*" "FensynRouteMarginRun.*" "FensynMarginlessRoutesRun.*" "FensynFullShocks.*" "*FensynAutomaticAccuracy*" "FensynMakeSupply.*" "FensynMakeRecord.*" "FensynMatchedClosureRun.*"
    "ShocksScript.*" "ConditionScript.*" "MutateInputsScript.*")

# One test program per folder of tests/ that holds *_test.cpp files (tests/har -> test_har,
# tests/model/frames -> test_model_frames). It links the test support library and the libraries of
# its top folder and of those beneath it (cmake/folders.txt); a top folder not in that list (tools)
# links every library. A folder whose tests define main (the servant tests start the program again as
# a fake servant) gets no gtest_main. CTest lists every case as <folder>/<Suite>.<case>, found when
# ctest starts (a program under the sanitizers on a loaded machine can take far longer to list its
# cases than the 5 seconds CTest gives by default); the cases of FENMOR_SLOW_TESTS carry the label "slow".
include(GoogleTest)
function(fenmor_add_tests)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  # The support code links no folder library of its own: each program's libraries resolve the
  # objects it uses.
  add_library(fenmor_test_support STATIC ${support})
  target_link_libraries(fenmor_test_support PUBLIC fenmor_base GTest::gtest)
  target_include_directories(fenmor_test_support PUBLIC ${PROJECT_SOURCE_DIR})
  set(dirs "")
  foreach(test IN LISTS tests)
    get_filename_component(dir ${test} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${dir})
    string(REPLACE "/" "_" id ${folder})
    string(REGEX REPLACE "/.*" "" top ${folder})
    set(target test_${id})
    if(top IN_LIST FENMOR_FOLDERS)
      set(folders "")
      foreach(f IN LISTS FENMOR_FOLDERS)
        list(APPEND folders ${f})
        if(f STREQUAL top)
          break()
        endif()
      endforeach()
      set(libraries ${FENMOR_LIBRARIES_${top}})
      # Every program prints the manual references that the program's messages carry (manual/ uses
      # base/ only, and its install sets base/'s reference hooks).
      if(NOT manual IN_LIST folders)
        list(APPEND folders manual)
        list(APPEND libraries fenmor_manual)
      endif()
    else()
      set(folders ${FENMOR_FOLDERS})
      set(libraries ${FENMOR_LIBRARIES})
    endif()
    list(REVERSE libraries)
    fenmor_write_fresh_state(${CMAKE_CURRENT_BINARY_DIR}/tests/${target}_fresh.cpp "the folders ${target} links" "${folders}")
    fenmor_coverage_sources("${sources}")
    add_executable(${target} ${sources} ${CMAKE_CURRENT_BINARY_DIR}/tests/${target}_fresh.cpp)
    target_link_libraries(${target} PRIVATE fenmor_test_support ${FENMOR_TEST_LINKS_${top}} ${libraries})
    set(own_main FALSE)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} mains REGEX "^int main\\(")
      if(mains)
        set(own_main TRUE)
      endif()
    endforeach()
    if(own_main)
      target_link_libraries(${target} PRIVATE GTest::gtest)
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    # Tests that run the programs find them here.
    target_compile_definitions(${target} PRIVATE
      FENMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      FENMOR_BINARY="$<TARGET_FILE:fenmor>"
      TINYMODEL_BINARY="$<TARGET_FILE:tinymodel>"
      LINMODEL_BINARY="$<TARGET_FILE:linmodel>"
      FENSYN_BINARY="$<TARGET_FILE:fensyn_program>")
    # They (and fensyn, which the example of scripts/run uses) are built before the test program
    # links, not before its compiles start: a target dependency would hold every test compile back
    # until the programs are linked.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                 $<TARGET_FILE:fenmor> $<TARGET_FILE:tinymodel> $<TARGET_FILE:linmodel>
                 $<TARGET_FILE:fensyn_program>)
    # The test code itself is not optimised in the optimised tree (it is most of the compile time;
    # -O0 compiles it about a fifth faster than -O1); the libraries it tests keep their full
    # optimisation.
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O0>)
    set(slow ${FENMOR_SLOW_TESTS_${id}})
    if(slow)
      list(JOIN slow ":" filter)
      gtest_discover_tests(${target} TEST_PREFIX ${folder}/ TEST_FILTER "-${filter}"
                           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 NO_PRETTY_TYPES NO_PRETTY_VALUES)
      gtest_discover_tests(${target} TEST_PREFIX ${folder}/ TEST_FILTER "${filter}"
                           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 NO_PRETTY_TYPES NO_PRETTY_VALUES
                           PROPERTIES LABELS slow COST 1000 FIXTURES_REQUIRED fenmor_shared_dirs
                                      ENVIRONMENT FENMOR_SHARED_DIRS=1)
    else()
      gtest_discover_tests(${target} TEST_PREFIX ${folder}/
                           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300 NO_PRETTY_TYPES NO_PRETTY_VALUES)
    endif()
  endforeach()
  # The number of threads and the BLAS kernels change a run's rounding: where ctest's environment
  # leaves them open, the tests run with the ones this file fixes.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_SOURCE_DIR}/cmake/test_environment.cmake)
  # The cases with a time-out of their own, once the cases above are listed.
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${PROJECT_SOURCE_DIR}/cmake/test_timeouts.cmake)
  # The slow cases share their program runs within one ctest run (tests/support/shared_dir.hpp, a
  # directory named after the ctest process and its PID namespace); this removes it once they have
  # ended, and never the directory of a ctest run of another namespace whose process has the same id.
  add_test(NAME shared-dirs-cleanup
           COMMAND sh -c "ns=$(readlink /proc/self/ns/pid | tr -cd 0-9); rm -rf \"\${TMPDIR:-/tmp}\"/fenmor_ctest_shared-\"\${ns:-0}\"-$PPID-*")
  set_tests_properties(shared-dirs-cleanup PROPERTIES FIXTURES_CLEANUP fenmor_shared_dirs)
endfunction()

# One benchmark executable per bench/<name>_bench.cpp; the LU comparison with its own generator and solvers.
include(${CMAKE_CURRENT_LIST_DIR}/lu_compare.cmake)
function(fenmor_add_benchmarks)
  file(GLOB_RECURSE benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*_bench.cpp)
  foreach(bench IN LISTS benches)
    get_filename_component(name ${bench} NAME_WE)
    if(name STREQUAL "lu_compare_bench")
      fenmor_lu_compare_benchmark(${bench})
      continue()
    endif()
    add_executable(bench_${name} ${bench})
    target_link_libraries(bench_${name} PRIVATE fenmor_xqprog fenmor_all benchmark::benchmark_main)
    # fensyn's benchmarks read the tables of the source tree, as fensyn does by default.
    if(name MATCHES "^fensyn_")
      target_link_libraries(bench_${name} PRIVATE fensyn)
      target_compile_definitions(bench_${name} PRIVATE FENMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()
