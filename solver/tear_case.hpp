// The tear-case ordering (xqtearcve): the step's left-hand side permuted into singly bordered
// block-diagonal form for a tear case of the Command file, checked, and written to the LHS and SBBD files.
#pragma once

#include "base/core/error_text.hpp"

// Orders the LHS held in xqmnz by the tear case of the statement "tear-case = * ;": the rows and
// columns of each element of the tear set form one diagonal block, the columns of the variables that
// couple elements form the border at the right. Reports the block sizes, stops the run unless the
// permuted matrix has that form, and writes the permuted matrix, its negated right-hand side and the
// permutations to "<Solution-file stem>.LHS" (header array) and "<stem>.SBBD" (text). Changes no
// data of the step; every failure ends the run. On return errmes may hold
// "W-Last set argument not subset of TearSet [ceq]".
void xqtearcve(ErrorText& errmes);
