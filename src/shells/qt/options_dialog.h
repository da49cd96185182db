#pragma once

#include <array>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

#include "base/settings_table.h"
#include "options/options_model.h"
#include "show/settings_store.h"

namespace orv {

struct StoreTrouble;

// The options dialog: the six settings as three check boxes and three scroll
// bars, each bar mirrored by a number box, and the buttons OK, cancel,
// defaults and recommended. OK writes all six and ends the dialog; every
// other way out ends it without writing. What it does with the settings is
// the options model's; it holds the Qt controls.
class Form2 : public QWidget {
    Q_OBJECT

public:
    using Refused = RefusedSetting;

    explicit Form2(SettingsStore& store);

    // The six settings into the controls, in their order. Nothing is written.
    std::vector<Refused> Load();

    static QString Caption();
    // The message naming each refused setting and its stored text.
    static QString RefusedMessage(const std::vector<Refused>& refused);
    // The message for a settings file that cannot be used: what is wrong with
    // it, and that the dialog opens with the defaults.
    static QString UnusableStoreMessage(const StoreTrouble& trouble);
    // The message for a failed save, naming the file and the reason.
    static QString WriteFailedMessage(const StoreTrouble& trouble);

    // The controls. Each label keeps a fixed index and no row uses 5, so
    // Label1[5] stays null.
    std::array<QLabel*, 8> Label1{};
    std::array<QCheckBox*, 3> Check1{};
    std::array<QLineEdit*, 3> Text1{};
    std::array<QScrollBar*, 3> HScroll1{};
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // cancel
    QPushButton* Command3 = nullptr;  // defaults
    QPushButton* Command4 = nullptr;  // recommended

signals:
    // The dialog has ended: by OK after a successful save, by cancel, Escape
    // or the close box.
    void Ended();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SettingValues Values() const;
    void SetValues(const SettingValues& values);
    void HScroll1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    SettingsStore& m_store;
};

}  // namespace orv
