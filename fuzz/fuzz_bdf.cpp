// The block definition reader: base64, parse, strict reads and the store.

#include <exception>

#include "exchange/xml/bdf_import.h"
#include "fuzz/fuzz_database.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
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
