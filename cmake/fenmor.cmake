# Helpers that make one static library per source folder and one test executable per test file.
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

# fenmor_folder_library(folder): static library fenmor_<folder> from every .cpp below <folder>/,
# except model/main (the program) and FENMOR's model folders, linked to the libraries of the
# folders beneath it. A folder with no sources yet makes no library; a subfolder line of
# cmake/folders.txt only orders its folder's files.
function(fenmor_folder_library folder)
  if(folder MATCHES "/")
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/model/main/")
  foreach(own IN LISTS FENMOR_MODEL_FOLDERS)
    list(FILTER sources EXCLUDE REGEX "/${own}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  fenmor_precise_sources("${sources}")
  add_library(fenmor_${folder} STATIC ${sources})
  target_include_directories(fenmor_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(fenmor_${folder} PUBLIC ${FENMOR_LIBRARIES} Threads::Threads BLAS::BLAS)
  if(OpenMP_CXX_FOUND)
    target_link_libraries(fenmor_${folder} PUBLIC OpenMP::OpenMP_CXX)
  endif()
  set(FENMOR_LIBRARIES ${FENMOR_LIBRARIES} fenmor_${folder} PARENT_SCOPE)
endfunction()

# fenmor_model_fenmor: FENMOR's model code over every folder library; the program's library links it.
function(fenmor_model_library)
  set(sources "")
  foreach(own IN LISTS FENMOR_MODEL_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${own}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  fenmor_precise_sources("${sources}")
  add_library(fenmor_model_fenmor STATIC ${sources})
  target_link_libraries(fenmor_model_fenmor PUBLIC fenmor_all)
endfunction()

# fenmor_all: every folder library, for the program, the tests and the benchmarks; the libraries'
# own links put them in order, so no link group is needed.
function(fenmor_all_libraries)
  add_library(fenmor_all INTERFACE)
  target_include_directories(fenmor_all INTERFACE ${PROJECT_SOURCE_DIR})
  list(REVERSE FENMOR_LIBRARIES)
  target_link_libraries(fenmor_all INTERFACE ${FENMOR_LIBRARIES})
endfunction()

# One test executable and one CTest entry per tests/<folder>/<module>_test.cpp.
function(fenmor_add_tests)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  if(support)
    add_library(fenmor_test_support STATIC ${support})
    target_link_libraries(fenmor_test_support PUBLIC fenmor_all GTest::gtest)
    target_include_directories(fenmor_test_support PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  foreach(test IN LISTS tests)
    get_filename_component(name ${test} NAME_WE)
    get_filename_component(dir ${test} DIRECTORY)
    get_filename_component(folder ${dir} NAME)
    set(target test_${folder}_${name})
    add_executable(${target} ${test})
    target_link_libraries(${target} PRIVATE fenmor_xqprog fenmor_all GTest::gtest_main)
    # Tests of the tools link the tools' libraries; those of the run files and of the main program make their
    # auxiliary files with axgen.
    if(folder STREQUAL "tools")
      target_link_libraries(${target} PRIVATE axgen store_gen)
    elseif(folder STREQUAL "runtime" OR folder STREQUAL "model")
      target_link_libraries(${target} PRIVATE axgen)
    endif()
    if(support)
      target_link_libraries(${target} PRIVATE fenmor_test_support)
    endif()
    target_compile_definitions(${target} PRIVATE
      FENMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      FENMOR_BINARY="$<TARGET_FILE:fenmor>"
      TINYMODEL_BINARY="$<TARGET_FILE:tinymodel>"
      LINMODEL_BINARY="$<TARGET_FILE:linmodel>")
    add_dependencies(${target} fenmor tinymodel linmodel)
    add_test(NAME ${folder}/${name} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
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
  endforeach()
endfunction()
