#pragma once

#include <QMessageBox>
#include <QString>

namespace orv {

// Runs the options dialog until it ends; returns the program's exit status.
int RunOptionsDialog();

// A message box that stands for itself: the program's icon, no owner window
// at the X level, and by default the dialog's caption.
void ShowMessage(QMessageBox::Icon icon, const QString& text, const QString& title = {});

}  // namespace orv
