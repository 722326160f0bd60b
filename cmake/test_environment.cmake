# Read by ctest as it starts, before any test runs: the settings of the libraries that change a run's
# rounding, fixed where ctest's environment sets none (a setting given is kept), so that a case near
# its limit passes or fails alike on every machine.

# OpenBLAS splits its larger matrix-vector products among as many threads as OMP_NUM_THREADS gives it
# (OPENBLAS_NUM_THREADS unset), and the split changes the rounding of the dense factors.
if("$ENV{OMP_NUM_THREADS}" STREQUAL "")
  set(ENV{OMP_NUM_THREADS} 2)
endif()

# OpenBLAS picks its kernels for the processor it finds, and kernels of other widths round the dense
# factors otherwise (a Gragg pair of the technology shock at scale 5 ends 1.06e-4 apart with the
# AVX-512 kernels, 8.6e-5 with the AVX2 ones). Where the processor runs the AVX2 kernels it is given
# those; elsewhere OpenBLAS chooses.
if("$ENV{OPENBLAS_CORETYPE}" STREQUAL "" AND EXISTS /proc/cpuinfo)
  file(STRINGS /proc/cpuinfo cpu_flags REGEX "^flags" LIMIT_COUNT 1)
  if(cpu_flags MATCHES "[ \t]avx2([ \t]|$)" AND cpu_flags MATCHES "[ \t]fma([ \t]|$)")
    set(ENV{OPENBLAS_CORETYPE} Haswell)
  endif()
endif()
