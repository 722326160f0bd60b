// The library services that formula routines and formula groups call, as one table of entries
// (the standard services unless a test records them): the frame's label, timing, arithmetic checks,
// error, zero-divide and assertion reports and map growth; the group's echo and statement services.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/iface/model_program.hpp"

namespace formula_services {

struct Services {
  // The formula routine frame.
  void (*push)(std::string_view label);
  void (*pop)(std::string_view label);
  void (*xqicpu1act)(std::string_view acttp, double& start, ErrorText& errmes);
  void (*xqcpu1act)(std::string_view acttp, double start, std::int32_t igno, std::int32_t vcno, ErrorText& errmes);
  void (*kqaprw)(std::string_view prbln1, std::string_view prbln2, ErrorText& errmes);
  void (*kqaprw2)(bool calltgier, std::int32_t axtun, bool checkcs, std::int32_t csno, std::string_view prbln1,
                  std::string_view prbln2, ErrorText& errmes);
  void (*xqier)(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);
  void (*jqedz)(std::int32_t nzdz, float zdzval, std::int32_t nndz, float ndzval, std::string_view igtype,
                ErrorText& errmes);
  void (*xqincpi8)(std::int64_t minsiz, std::int64_t curval, std::string_view dname, ErrorText& errmes);
  // One failing assertion position (the set tables are the run's own).
  void (*xqasf1)(bool& assok, std::int32_t asnarg, std::string_view aslab, std::span<const std::int32_t> argarray,
                 std::span<const std::int32_t> argsetnoarray, ErrorText& errmes);
  void (*xqasf2)(std::string_view caller, std::string_view aslab, bool& assok, ErrorText& errmes);
  // The formula group.
  void (*echo)(std::string_view text);  // one terminal line, mode "t"
  void (*xqdorwd)(std::int32_t igno, ErrorText& errmes);
  void (*xqst)(std::string_view caller, std::int32_t igno, bool sertab, ErrorText& errmes);
  void (*xqniss)(std::int32_t igno, ErrorText& errmes);
  void (*xq1mf)(std::int32_t igno, bool fstpas, ErrorText& errmes);
  void (*xqchmr)(bool dothis, std::int32_t csno, ErrorText& errmes);
  void (*xqchmembefig)(std::int32_t igno, ErrorText& errmes);
  void (*xqchmemaftig)(std::int32_t igno, ErrorText& errmes);
  void (*xqpmp)(std::int32_t csno, ErrorText& errmes);
  void (*xqchfmlhsmap)(std::int32_t igno, ErrorText& errmes);
  void (*xqal1c)(std::int32_t csno, ErrorText& errmes);
  // The range test of every coefficient with a required range, with the group's run values.
  void (*xqcaiv)(model_program::FormulaArgs& a);
};

// The library's own services.
Services standard();
// What the frames call; tests put recording entries in and standard() back.
extern Services services;

}  // namespace formula_services
