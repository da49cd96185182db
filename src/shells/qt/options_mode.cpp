/*
 * Runs the settings form on a local event loop: the form is filled from the store, a warning about
 * that comes first if there is one, and the form's Ended signal then lets the function return.
 */
#include "shells/qt/options_mode.h"

#include <cstdio>

#include <QEventLoop>
#include <QIcon>

#include "shells/qt/options_dialog.h"
#include "shells/posix/settings_store.h"

namespace orv {

int RunOptionsDialog() {
    IniSettingsStore store;
    Form2 form(store);
    const std::optional<StoreTrouble> trouble = store.ReadTrouble();
    const std::vector<Form2::Refused> refused = form.Load();
    // An unusable store outranks refused values, so one box at most appears. Its exec() blocks, so
    // the form shows only after the box is closed.
    if (trouble) {
        std::fprintf(stderr, "orvandel: %s; the dialog shows the defaults\n", trouble->English().c_str());
        ShowMessage(QMessageBox::Warning, Form2::UnusableStoreMessage(*trouble));
    } else if (!refused.empty()) {
        ShowMessage(QMessageBox::Warning, Form2::RefusedMessage(refused));
    }
    form.show();
    QEventLoop loop;
    QObject::connect(&form, &Form2::Ended, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

void ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& title) {
    // The default empty title becomes the form's caption.
    QMessageBox box(icon, title.isEmpty() ? Form2::Caption() : title, text, QMessageBox::Ok);
    // A box of the dialog type would be made transient for a hidden window of the toolkit.
    box.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowIcon(QIcon(QStringLiteral(":/orvandel/orvandel.png")));
    box.exec();
}

}  // namespace orv
