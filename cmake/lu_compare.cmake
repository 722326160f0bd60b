# The comparison of the own sparse LU (the LU folder library and those beneath it) with the sparse solvers found
# on the system. Only this benchmark links them; a solver not found drops its column.
function(fenmor_lu_compare_benchmark source)
  set(target bench_lu_compare_bench)
  add_executable(${target} ${source} ${PROJECT_SOURCE_DIR}/bench/lu_model_matrix.cpp)
  target_link_libraries(${target} PRIVATE fenmor_lu benchmark::benchmark)

  # fenmor_lu_solver(NAME DEFINE HEADER HEADER_SUFFIX LIBS...): the solver when its header and every library exist.
  function(fenmor_lu_solver name define header suffix)
    find_path(${name}_INCLUDE ${header} PATH_SUFFIXES ${suffix})
    set(libs)
    set(found TRUE)
    if(NOT ${name}_INCLUDE)
      set(found FALSE)
    endif()
    foreach(lib IN LISTS ARGN)
      find_library(${name}_${lib}_LIBRARY ${lib})
      if(${name}_${lib}_LIBRARY)
        list(APPEND libs ${${name}_${lib}_LIBRARY})
      else()
        set(found FALSE)
      endif()
    endforeach()
    if(found)
      target_include_directories(${target} SYSTEM BEFORE PRIVATE ${${name}_INCLUDE})
      target_link_libraries(${target} PRIVATE ${libs})
      target_compile_definitions(${target} PRIVATE ${define})
      message(STATUS "LU comparison: ${name} found")
    else()
      message(STATUS "LU comparison: ${name} not found, its column is dropped")
    endif()
  endfunction()

  fenmor_lu_solver(KLU FENMOR_HAVE_KLU klu.h suitesparse klu amd colamd btf suitesparseconfig)
  fenmor_lu_solver(UMFPACK FENMOR_HAVE_UMFPACK umfpack.h suitesparse umfpack amd suitesparseconfig)
  fenmor_lu_solver(SuperLU FENMOR_HAVE_SUPERLU slu_sdefs.h superlu superlu)
  fenmor_lu_solver(MUMPS FENMOR_HAVE_MUMPS smumps_c.h "" smumps_seq mumps_common_seq pord_seq mpiseq_seq)
  if(MUMPS_INCLUDE)
    # The sequential library's own stand-in for MPI, before any other mpi.h.
    find_path(MUMPS_MPI_INCLUDE mpi.h PATHS ${MUMPS_INCLUDE}/mumps_seq NO_DEFAULT_PATH)
    if(MUMPS_MPI_INCLUDE)
      target_include_directories(${target} SYSTEM BEFORE PRIVATE ${MUMPS_MPI_INCLUDE})
    endif()
  endif()

  # A small case: every residual under its bound and the generator's promises kept; and a matrix read from a file.
  if(BUILD_TESTING)
    add_test(NAME bench/lu_compare_2000 COMMAND ${target} --rows=2000 --check)
    add_test(NAME bench/lu_compare_mtx COMMAND ${target} --matrix=${PROJECT_SOURCE_DIR}/tests/lu/data/small_general.mtx --check)
    # Rows shifted off a block triangular form: the largest block is found after a maximum transversal, not in the
    # pattern as read (which is one strongly connected block of all 7 rows).
    add_test(NAME bench/lu_compare_blocks_after_matching
             COMMAND ${target} --matrix=${PROJECT_SOURCE_DIR}/bench/data/permuted_blocks.mtx --check)
    set_tests_properties(bench/lu_compare_blocks_after_matching PROPERTIES
                         PASS_REGULAR_EXPRESSION "Largest strongly connected block 42\\.9 % of the rows \\(3 of 7\\)"
                         FAIL_REGULAR_EXPRESSION "over its bound")
    # A value that is no number, and an option it does not know, stop it before any run with one E- line.
    add_test(NAME bench/lu_compare_refuses_a_wrong_value COMMAND ${target} --rows=2000 --next-change=3pc)
    set_tests_properties(bench/lu_compare_refuses_a_wrong_value PROPERTIES
                         PASS_REGULAR_EXPRESSION "^E-Expect --next-change= at least 0, not \"3pc\"\n$")
    add_test(NAME bench/lu_compare_refuses_an_unknown_option COMMAND ${target} --rows=2000 --row=50)
    set_tests_properties(bench/lu_compare_refuses_an_unknown_option PROPERTIES
                         PASS_REGULAR_EXPRESSION "^E-Unknown option \"--row=50\"")
  endif()
endfunction()
