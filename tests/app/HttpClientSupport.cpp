// The tests' program links the update check's HTTP client and uses it directly; the module the
// real program loads is tried by UpdateCheckTest.
#include "app/HttpGet.h"
#include "app/http/BoundedHttpGet.h"

namespace {

const bool linkedClient = [] {
    app::UseHttpGetMaker(&app::MakeBoundedHttpGet);
    return true;
}();

}  // namespace
