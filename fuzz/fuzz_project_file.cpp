// The project file loader on arbitrary bytes, as the load dialog drives it:
// the preview, then the load as a new project and as a new revision. The
// database holds the seed project, so a file of that project meets the
// branch of a project already stored and has its identifiers renewed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "domain/project/project.h"
#include "exchange/xml/kelto_xml.h"
#include "exchange/xml/project_load_preview.h"
#include "fuzz/fuzz_database.h"
#include "fuzz/fuzz_seed_project.h"
#include "fuzz/fuzz_target.h"

namespace {

// Stores the seed project once, through the loader itself, committed.
void StoreSeedProject() {
    using namespace kelto;
    static bool stored = false;
    if (stored) return;
    stored = true;
    const std::string path =
        std::filesystem::temp_directory_path().string() + "/kelto-fuzz-seed-" + std::to_string(::getpid()) + ".klt";
    TKeltoXML out;
    out.SaveProject(*fuzz::SeedProject());
    out.Save(path);
    TKeltoXML in("");
    if (!in.LoadProject(path, false)) std::abort();
    std::remove(path.c_str());
}

} // namespace

KELTO_FUZZ_TARGET(project_file) {
    using namespace kelto;
    fuzz::OpenFuzzDatabase();
    StoreSeedProject();
    const std::string path = fuzz::InputFile(data, size);
    {
        TTransaction outer(*IOMgr);
        try {
            TKeltoXML xml("");
            xml.Load(path);
            PreviewProjectFile(xml);
        } catch (const std::exception&) {
        }
        outer.Rollback();
    }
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
