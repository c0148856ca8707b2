// The block definition reader: base64, parse, strict reads and the store.

#include <exception>

#include "exchange/xml/bdf_import.h"
#include "fuzz/fuzz_database.h"
#include "fuzz/fuzz_target.h"

KELTO_FUZZ_TARGET(bdf) {
    using namespace kelto;
    fuzz::OpenFuzzDatabase();
    const std::string path = fuzz::InputFile(data, size);
    TTransaction outer(*IOMgr);
    try {
        TBDFImport import;
        import.ReadBDF(path);
        import.StoreImport();
    } catch (const std::exception&) {
    }
    outer.Rollback();
    return 0;
}
