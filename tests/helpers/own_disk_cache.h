// A disk cache of its own for one test: the answer cache in a temporary folder while the
// object lives, none again after it.
#pragma once

#include "settings.h"

#include <QTemporaryDir>

namespace velmoria::testing {

class OwnDiskCache {
public:
    OwnDiskCache() { ANSWER_CACHE_FOLDER = folder_.path().toStdString(); }
    ~OwnDiskCache() { ANSWER_CACHE_FOLDER.clear(); }
    OwnDiskCache(const OwnDiskCache&) = delete;
    OwnDiskCache& operator=(const OwnDiskCache&) = delete;

private:
    QTemporaryDir folder_;
};

}  // namespace velmoria::testing
