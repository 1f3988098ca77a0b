/*
 * A scoped timer: the outermost live OwnTime adds its lifetime to one shared total; nested ones
 * add nothing.
 */
#include "page/own_time.h"

namespace velmoria {

OwnTime::OwnTime() : outermost_(!counting_), started_(Clock::now()) {
    counting_ = true;
}

OwnTime::~OwnTime() {
    if (outermost_) {
        counting_ = false;
        total_ += std::chrono::duration<double>(Clock::now() - started_).count();
    }
}

double OwnTime::seconds() {
    return total_;
}

}  // namespace velmoria
