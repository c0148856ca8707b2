#include "report/sections/design_inputs.h"

#include "report/writer/pdf_report.h"

namespace kelto::report {

void WriteProjectDesignInputs(TPDFReport& rep) { (void)rep; }

}  // namespace kelto::report
