/*
 * Keeps a list per thread of its temporary handle maps, which enter and leave it through the base
 * constructor and destructor.
 */
#include "AfxTempMap.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CAfxTempMapBase*>& ThreadMaps() {
    // The first map's base constructor creates this list, so at thread exit it outlives the maps
    // that remove themselves from it.
    thread_local std::vector<CAfxTempMapBase*> maps;
    return maps;
}

} // namespace

CAfxTempMapBase::CAfxTempMapBase() {
    ThreadMaps().push_back(this);
}

CAfxTempMapBase::~CAfxTempMapBase() {
    auto& maps = ThreadMaps();
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
}

void AfxDeleteTempMaps() {
    // The maps are emptied but stay registered, ready for the next FromHandle.
    for (CAfxTempMapBase* map : ThreadMaps()) {
        map->Clear();
    }
}
