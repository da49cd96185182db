#include "shells/qt/options_mode.h"

#include <QEventLoop>
#include <QMessageBox>

#include "shells/qt/options_dialog.h"
#include "shells/qt/settings_store.h"

namespace orv {

int RunOptionsDialog() {
    IniSettingsStore store;
    Form2 form(store);
    const std::vector<Form2::Refused> refused = form.Load();
    if (!refused.empty()) {
        QMessageBox box(QMessageBox::Warning, form.windowTitle(), Form2::RefusedMessage(refused), QMessageBox::Ok);
        box.setWindowIcon(form.windowIcon());
        box.exec();
    }
    form.show();
    QEventLoop loop;
    QObject::connect(&form, &Form2::Ended, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

}  // namespace orv
