// The entry of the network module that the program loads for its first request.
#include <QtGlobal>

#include "app/http/BoundedHttpGet.h"

extern "C" Q_DECL_EXPORT app::HttpGet* WendaroMakeHttpGet(const QUrl& url,
                                                          const QByteArray& authorization,
                                                          qsizetype maxBodyBytes,
                                                          std::function<void()> finished) {
    return app::MakeBoundedHttpGet(url, authorization, maxBodyBytes, std::move(finished));
}

// The program looks the entry up by name; a changed signature must not go unnoticed.
static_assert(std::is_same_v<decltype(&WendaroMakeHttpGet), app::HttpGetMaker>);
