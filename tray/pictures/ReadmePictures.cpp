// wdo-readme-pictures OUTPUT_FOLDER
//
// Takes the README's pictures offscreen on a fresh Windows XP machine in a temporary
// folder: the tray program's menu with three recent profiles (tray-menu.png) and the main
// window (main-window.png). Nothing of the user's own machine is read or changed.

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/modUtilities.h"
#include "tray/frmSysTray.h"
#include "ui/LookAndFeel.h"
#include "ui/QtMessageBox.h"
#include "winsys/Application.h"
#include "winsys/FileSystem.h"
#include "winsys/Machine.h"

#ifdef WDO_PICTURE_MAIN_WINDOW
#include "app/frmMain.h"
#endif

namespace fs = std::filesystem;

namespace {

// Fails on a null picture or a failed write. On success the written path goes to standard output.
bool Save(const QPixmap& picture, const fs::path& file) {
    if (picture.isNull() || !picture.save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "wdo-readme-pictures: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

// Three recent profiles, as the main program would have left them.
void WriteRecentProfiles() {
    const char* const profiles[] = {"C:\\Profiles\\Office.wdo", "C:\\Profiles\\Home.wdo",
                                    "C:\\Profiles\\Hotel.wdo"};
    int index = 1;
    for (const char* profile : profiles) {
        // The Windows paths are mapped into the temporary machine's folder, so only files there
        // are created.
        const fs::path host = winsys::ResolvePath(profile);
        fs::create_directories(host.parent_path());
        std::ofstream(host) << "[Enabled Sections]\r\n";
        (void)platform::modUtilities::SaveRegSetting("Wendaro", "Recent",
                                                     "File" + std::to_string(index++), profile);
    }
    // An empty file at the main program's usual path, so a main program is present there when the
    // tray window loads.
    const fs::path main = winsys::ResolvePath("C:\\Program Files\\Wendaro\\Wdo.exe");
    fs::create_directories(main.parent_path());
    std::ofstream(main) << "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wdo-readme-pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path output = fs::absolute(argv[1]);
    fs::create_directories(output);
    // This is set before QApplication is built, since Qt picks its platform when the application
    // is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::ScopedQtMessageBox messageBox;

    // mkdtemp replaces the XXXXXX in place, so pattern then holds the folder's name.
    char pattern[] = "/tmp/wdo-pictures-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("wdo-readme-pictures");
        return 1;
    }
    const fs::path work = pattern;
    bool ok = true;
    {
        // The machine is scoped to this block, so it is gone before the work folder is removed
        // below.
        winsys::ScopedMachine machine(winsys::Machine::Create(work / "machine", "xp"));
        fs::create_directories(work / "program");
        winsys::SetAppPath((work / "program").string());
        WriteRecentProfiles();

        // Each program in the look it takes at its start: the build ships the classic one.
        {
            winsys::SetAppTitle("WdoSysTray");
            ui::ApplyProgramLook("WdoSysTray.exe");
            tray::frmSysTray tray;
            QMenu* menu = tray.ConfigureMenu();
            // processEvents lets the pop-up lay out and paint before grab takes its picture.
            menu->popup(QPoint(0, 0));
            QApplication::processEvents();
            // Save comes first in the expression, so every picture is attempted even after an
            // earlier failure.
            ok = Save(menu->grab(), output / "tray-menu.png") && ok;
            menu->hide();
        }

#ifdef WDO_PICTURE_MAIN_WINDOW
        {
            winsys::SetAppTitle("Wendaro");
            ui::ApplyProgramLook("Wdo.exe");
            app::frmMain window;
            window.SetCommandLine("");
            if (window.Form_Load()) {
                window.show();
                QApplication::processEvents();
                ok = Save(window.grab(), output / "main-window.png") && ok;
            } else {
                std::fprintf(stderr, "wdo-readme-pictures: the main window did not load\n");
                ok = false;
            }
        }
#else
        std::fprintf(stderr,
                     "wdo-readme-pictures: no main program in this build, no main-window.png\n");
#endif
        // The program path is cleared while the temporary machine still exists, before that folder
        // is deleted.
        winsys::SetAppPath("");
    }
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be removed does not change the exit
    // status.
    fs::remove_all(work, ec);
    return ok ? 0 : 1;
}
