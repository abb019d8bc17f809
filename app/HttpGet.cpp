/*
 * Keeps one module entry for the HTTP client. The first request takes the maker chosen with
 * UseHttpGetMaker, or else loads it once from the module beside the program. Each request is built
 * by that maker and owned by the caller.
 */
#include "app/HttpGet.h"

#include <utility>

#include "app/ProgramModule.h"

namespace app {

const char* const kHttpModuleFileName = WENDARO_HTTP_MODULE_FILE;

namespace {

// A function-local static built on first use, so the three functions share one entry and its
// chosen maker.
ProgramModuleEntry<HttpGetMaker>& Module() {
    static ProgramModuleEntry<HttpGetMaker> module(kHttpModuleFileName, kHttpMakerSymbol,
                                                   "network");
    return module;
}

}  // namespace

HttpGetMaker LoadHttpGetMaker(const QString& folder, QString* why) {
    return Module().Load(folder, why);
}

std::unique_ptr<HttpGet> MakeHttpGet(const QUrl& url, const QByteArray& authorization,
                                     qsizetype maxBodyBytes, std::function<void()> finished,
                                     QString* why) {
    const HttpGetMaker maker = Module().Get(why);
    if (maker == nullptr)
        return nullptr;
    // The maker hands back a raw pointer; wrapping it here gives the caller ownership of the
    // request.
    return std::unique_ptr<HttpGet>(maker(url, authorization, maxBodyBytes, std::move(finished)));
}

void UseHttpGetMaker(HttpGetMaker maker) {
    Module().Choose(maker);
}

}  // namespace app
