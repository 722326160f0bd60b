// The diagnosis of a closure by argument types (enecl): for each ordered list of argument sets, its
// equations against its wholly and partly endogenous variables, with the suspect types summed up.
#pragma once

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"

// Prints the diagnosis of the closure cl over the condensed variables of m and its equations of
// status "c". Changes nothing; an argument type of more than 30 sets is an internal stop.
void enecl(const ClosureModel& m, const ClosureLists& cl, ErrorText& errmes);
