#pragma once

#include <QMessageBox>
#include <QString>

namespace orv {

// Runs the options dialog until it ends; returns the program's exit status.
int RunOptionsDialog();

// A message box of the options mode that stands for itself: the dialog's
// caption and icon, and no owner window at the X level.
void ShowMessage(QMessageBox::Icon icon, const QString& text);

}  // namespace orv
