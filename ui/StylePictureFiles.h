#pragma once
// The pictures of the style's standard set that the programs draw from Qt's own files, and where
// those files are: shared by the icons and by the build step that stores the small ones.

#include <QString>
#include <QStyle>
#include <array>
#include <vector>

namespace ui {

struct StylePictureFiles {
    QStyle::StandardPixmap which;
    const char* stem;
    const char* onStem;  // the files of the state on, when it has a picture of its own
    std::vector<int> sizes;
    // The names the style looks the picture up by in an icon theme first.
    std::vector<const char*> themeNames;
};

// The files the common style draws these pictures from, with the sizes it takes of each.
inline const std::array<StylePictureFiles, 9>& PictureFiles() {
    static const std::array<StylePictureFiles, 9> files{{
        {QStyle::SP_DialogOpenButton,
         "standardbutton-open",
         nullptr,
         {16, 32, 128},
         {"folder-open"}},
        {QStyle::SP_DialogSaveButton,
         "standardbutton-save",
         nullptr,
         {16, 32, 128},
         {"document-save"}},
        {QStyle::SP_DialogApplyButton,
         "standardbutton-apply",
         nullptr,
         {16, 32, 128},
         {"dialog-ok-apply"}},
        {QStyle::SP_DriveNetIcon, "networkdrive", nullptr, {16}, {}},
        {QStyle::SP_DirHomeIcon, "dirclosed", "diropen", {16, 32, 128}, {"user-home"}},
        {QStyle::SP_DirLinkIcon, "dirlink", nullptr, {16}, {"emblem-symbolic-link"}},
        {QStyle::SP_DirOpenIcon, "diropen", nullptr, {16}, {"folder-open"}},
        {QStyle::SP_TitleBarContextHelpButton, "titlebar-contexthelp", nullptr, {16, 32, 48}, {}},
        {QStyle::SP_ComputerIcon, "computer", nullptr, {16}, {"computer", "system"}},
    }};
    return files;
}

// The file of Qt's common style that holds the picture `stem` at `side` pixels.
inline QString StylePictureFile(const char* stem, int side) {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(stem))
        .arg(side);
}

// Pictures up to this side are stored in the program as read at build time, so that drawing
// them decodes no file: the toolbar's pictures are among the first things the window draws,
// and the first file read loads Qt's image format plugins. Larger ones are read when asked for.
constexpr int kStoredPictureSide = 32;

}  // namespace ui
