// The project file loader, both phases, on arbitrary bytes.

#include <exception>

#include "domain/project/project.h"
#include "exchange/xml/kelto_xml.h"
#include "fuzz/fuzz_database.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace kelto;
    fuzz::OpenFuzzDatabase();
    const std::string path = fuzz::InputFile(data, size);
    for (bool addrevision : {false, true}) {
        TTransaction outer(*IOMgr);
        try {
            TKeltoXML xml("");
            std::unique_ptr<TProject> prj = xml.LoadProject(path, addrevision);
        } catch (const std::exception&) {
        }
        outer.Rollback();
    }
    return 0;
}
