// The reset of the step organiser's run records (tests only).
#include "solver/organiser_records.hpp"

void organiser_records_reset_for_tests() {
  vqinc1::rdtop = vqinc1::scshm = vqinc1::docbc = false;
  vqinc1::model.clear();
  vqinc1::vers = 0;
  vqinc1::modid.clear();
  delnewtl::delnewtavailable = delnewtl::calcnewterr = false;
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsim = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
}
