#pragma once
// Installs a global data object for the length of a scope and restores the
// previous one after, so tests can fill the catalogue and options directly.

#include "domain/srw_global_data.h"

namespace kelto::test {

class TGlobalDataScope {
public:
    TGlobalDataScope() : FPrevious(HasSRWGlobalData() ? &SRWGlobalData() : nullptr) { SetSRWGlobalData(&Data); }
    ~TGlobalDataScope() { SetSRWGlobalData(FPrevious); }
    TGlobalDataScope(const TGlobalDataScope&) = delete;
    TGlobalDataScope& operator=(const TGlobalDataScope&) = delete;

    TSRWGlobalData Data;

private:
    TSRWGlobalData* FPrevious;
};

} // namespace kelto::test
