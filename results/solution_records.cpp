// Reset of the run records that the Solution and coefficient-values files read.
#include "results/solution_records.hpp"

void solution_records_reset_for_tests() {
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsim = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
  xqsubt1::nsubtoac = 0;
  vqinc1::scshm = false;
  vqinc1::model.clear();
  vqinc1::vers = 0;
  vqinc1::modid.clear();
  vqinc1::tcndr = 0;
}
