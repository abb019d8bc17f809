#include "app/HttpGet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMap>
#include <utility>

namespace app {

const char* const kHttpModuleFileName = WENDARO_HTTP_MODULE_FILE;

namespace {

HttpGetMaker chosenMaker = nullptr;

}  // namespace

HttpGetMaker LoadHttpGetMaker(const QString& folder, QString* why) {
    // A module once loaded stays: its requests' code must outlive them.
    static QMap<QString, HttpGetMaker> loaded;
    const QString file = QDir(folder).filePath(QString::fromLatin1(kHttpModuleFileName));
    if (const auto known = loaded.constFind(file); known != loaded.constEnd())
        return *known;
    const QString shown = QDir::toNativeSeparators(file);
    if (!QFileInfo(file).isFile()) {
        if (why != nullptr)
            *why = QStringLiteral("the program's network module %1 is missing").arg(shown);
        return nullptr;
    }
    QLibrary module(file);
    auto maker = reinterpret_cast<HttpGetMaker>(module.resolve(kHttpMakerSymbol));
    if (maker == nullptr) {
        if (why != nullptr)
            *why = QStringLiteral("the program's network module %1 could not be loaded: %2")
                       .arg(shown, module.errorString());
        return nullptr;
    }
    loaded.insert(file, maker);
    return maker;
}

std::unique_ptr<HttpGet> MakeHttpGet(const QUrl& url, const QByteArray& authorization,
                                     qsizetype maxBodyBytes, std::function<void()> finished,
                                     QString* why) {
    HttpGetMaker maker = chosenMaker;
    if (maker == nullptr)
        maker = LoadHttpGetMaker(QCoreApplication::applicationDirPath(), why);
    if (maker == nullptr)
        return nullptr;
    return std::unique_ptr<HttpGet>(maker(url, authorization, maxBodyBytes, std::move(finished)));
}

void UseHttpGetMaker(HttpGetMaker maker) {
    chosenMaker = maker;
}

}  // namespace app
