#include "domain/srw_global_data.h"

#include "domain/srw_const.h"

namespace kelto {

namespace {
TSRWGlobalData* GlobalData = nullptr;
}

TSRWGlobalData& SRWGlobalData() {
    if (!GlobalData) throw TKeltoException("The program's shared data is not loaded");
    return *GlobalData;
}

bool HasSRWGlobalData() { return GlobalData != nullptr; }

void SetSRWGlobalData(TSRWGlobalData* data) { GlobalData = data; }

} // namespace kelto
