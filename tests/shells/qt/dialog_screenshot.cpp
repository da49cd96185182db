// Renders the options dialog as the program shows it into a PNG file; the
// picture in docs/ is made with it:
//   XDG_CONFIG_HOME=$(mktemp -d) QT_QPA_PLATFORM=offscreen
//   build/release/tests/shells/qt/orvandel-dialog-screenshot docs/options-dialog.png
#include <cstdio>

#include <QApplication>
#include <QPixmap>

#include "shells/qt/options_dialog.h"
#include "shells/posix/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    orv::IniSettingsStore store;
    orv::Form2 form(store);
    form.Load();
    form.show();
    QApplication::processEvents();
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
