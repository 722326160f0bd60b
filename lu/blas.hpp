// The nine single-precision BLAS routines the sparse LU code calls, through the classic Fortran interface.
#pragma once

// Fortran calling convention: every argument by address, 4-byte integers, character flags as one-character
// texts (the hidden lengths are not read by the library's routines, so they are not passed).
extern "C" {
int isamax_(const int* n, const float* x, const int* incx);
void saxpy_(const int* n, const float* alpha, const float* x, const int* incx, float* y, const int* incy);
void sswap_(const int* n, float* x, const int* incx, float* y, const int* incy);
void sscal_(const int* n, const float* alpha, float* x, const int* incx);
float sdot_(const int* n, const float* x, const int* incx, const float* y, const int* incy);
void sgemv_(const char* trans, const int* m, const int* n, const float* alpha, const float* a, const int* lda,
            const float* x, const int* incx, const float* beta, float* y, const int* incy);
void strsv_(const char* uplo, const char* trans, const char* diag, const int* n, const float* a, const int* lda,
            float* x, const int* incx);
void sgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const float* alpha,
            const float* a, const int* lda, const float* b, const int* ldb, const float* beta, float* c,
            const int* ldc);
void strsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m, const int* n,
            const float* alpha, const float* a, const int* lda, float* b, const int* ldb);
}
