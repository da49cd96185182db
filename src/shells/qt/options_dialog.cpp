#include "shells/qt/options_dialog.h"

#include <cstdio>
#include <optional>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "base/settings_table.h"
#include "shells/posix/settings_file.h"

namespace orv {

namespace {

// Client area: every control whole, with the 8-pixel margin of the left and
// top edges also on the right and bottom.
constexpr int kClientWidth = 345;
constexpr int kClientHeight = 233;

const QString kCaption = QString::fromUtf8(kOptionsCaption.data(), static_cast<qsizetype>(kOptionsCaption.size()));

// Where each setting's row stands, top to bottom, which is also the
// keyboard's order: its label control, the label's width, the row's colour,
// and a check box's text or a scroll bar's value before the settings load.
struct RowLayout {
    std::string_view key;
    int labelIndex;
    int y;
    int labelWidth;
    QRgb colour;
    const char16_t* checkText;
    int barStart;
};
constexpr RowLayout kRows[] = {
    {"C1", 6, 40, 129, 0xFFC0C0, u"表示する", 0},   {"C2", 0, 64, 137, 0xFFE0C0, u"表示する", 0},
    {"C3", 1, 88, 137, 0xFFFFC0, u"貼り付ける", 0}, {"O1", 2, 120, 137, 0xC0FFC0, nullptr, 5},
    {"O2", 3, 144, 153, 0xC0FFFF, nullptr, 100},    {"O3", 4, 168, 129, 0xC0C0FF, nullptr, 2},
};

QString Label(const SettingSpec& setting) {
    return QString::fromUtf8(setting.label.data(), static_cast<qsizetype>(setting.label.size()));
}

// Fonts are asked for by their Japanese face names, ＭＳ ゴシック and
// ＭＳ Ｐゴシック; the IPA Gothic faces stand in for them. Sizes are pixels at
// 96 dpi (9 point).
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

QFont DialogFont(const QString& family) {
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
    QFont font(family);
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

void SetColour(QWidget* w, QPalette::ColorRole role, QRgb rgb) {
    QPalette p = w->palette();
    p.setColor(role, QColor::fromRgb(rgb));
    w->setPalette(p);
}

// A user's click only ticks or clears; the greyed third state comes from the store alone.
class CheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

int CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    return 0;
}

void SetCheckValue(QCheckBox* box, int value) {
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Form2::Form2(SettingsStore& store) : QWidget(nullptr), m_store(store) {
    // A fixed border with a close box only; no owner, so the window manager
    // places it. Not of the dialog type: the toolkit would make such a window
    // transient for a hidden window of its own, an owner at the X level.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(QStringLiteral(":/orvandel/orvandel.png")));
    setFixedSize(kClientWidth, kClientHeight);

    const QFont labelFont = DialogFont(kPGothic);
    const QFont controlFont = DialogFont(kGothic);
    const auto label = [&](int index, const QString& text, QRect rect, QRgb colour, bool centred = false) {
        auto* l = new QLabel(text, this);
        l->setGeometry(rect);
        l->setFont(labelFont);
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        SetColour(l, QPalette::WindowText, colour);
        Label1[index] = l;
    };
    const auto check = [&](size_t index, const char16_t* text, QRect rect, QRgb colour) {
        auto* c = new CheckBox(QString::fromUtf16(text), this);
        c->setGeometry(rect);
        c->setFont(controlFont);
        c->setTristate(true);
        c->setBackgroundRole(QPalette::Window);
        c->setAutoFillBackground(true);
        SetColour(c, QPalette::Window, 0x000000);
        SetColour(c, QPalette::WindowText, colour);
        Check1[index] = c;
    };
    const auto number = [&](size_t index, QRect box, QRgb colour, const SettingSpec& setting, int start) {
        auto* t = new QLineEdit(QStringLiteral("0"), this);
        t->setGeometry(box);
        t->setFont(controlFont);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setTextMargins(0, 0, 0, 0);
        SetColour(t, QPalette::Base, 0x000000);
        SetColour(t, QPalette::Text, colour);
        Text1[index] = t;
        auto* s = new QScrollBar(Qt::Horizontal, this);
        s->setGeometry(200, box.y(), 137, 17);
        s->setRange(setting.min, setting.max);
        s->setSingleStep(setting.smallStep);
        s->setPageStep(setting.largeStep);
        s->setValue(start);
        s->setFocusPolicy(Qt::StrongFocus);
        HScroll1[index] = s;
    };
    const auto button = [&](const char16_t* text, int x) {
        auto* b = new QPushButton(QString::fromUtf16(text), this);
        b->setGeometry(x, 200, 65, 25);
        b->setFont(controlFont);
        b->setAutoDefault(true);
        return b;
    };

    label(7, QStringLiteral("Orvandel Ver1.0 Option Form"), {8, 8, 329, 17}, 0xFFFFFF, true);
    for (const RowLayout& row : kRows) {
        const SettingSpec& setting = *FindSetting(row.key);
        label(row.labelIndex, Label(setting), {8, row.y, row.labelWidth, 17}, row.colour);
        const size_t k = ControlIndex(setting);
        if (setting.control == SettingControl::CheckBox)
            check(k, row.checkText, {168, row.y, 161, 17}, row.colour);
        else
            number(k, {168, row.y, 33, 18}, row.colour, setting, row.barStart);
    }
    Command3 = button(u"元に戻す", 8);
    Command4 = button(u"おすすめ", 80);
    Command1 = button(u"決定", 192);
    Command2 = button(u"取り消し", 272);

    for (QScrollBar* s : HScroll1) connect(s, &QScrollBar::valueChanged, this, &Form2::HScroll1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
}

std::vector<Form2::Refused> Form2::Load() {
    LoadedSettings loaded = LoadSettings(m_store);
    SetValues(loaded.values);
    // The boxes show the loaded values even when no bar had to move.
    HScroll1_Change();
    return std::move(loaded.refused);
}

QString Form2::RefusedMessage(const std::vector<Refused>& refused) { return FromUtf8(orv::RefusedMessage(refused)); }

SettingValues Form2::Values() const {
    SettingValues values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const SettingSpec& setting = kSettingsTable[i];
        const size_t k = ControlIndex(setting);
        values[i] = setting.control == SettingControl::CheckBox ? CheckValue(Check1[k]) : HScroll1[k]->value();
    }
    return values;
}

void Form2::SetValues(const SettingValues& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const SettingSpec& setting = kSettingsTable[i];
        const size_t k = ControlIndex(setting);
        if (setting.control == SettingControl::CheckBox)
            SetCheckValue(Check1[k], values[i]);
        else
            HScroll1[k]->setValue(values[i]);
    }
}

QString Form2::Caption() { return kCaption; }

QString Form2::UnusableStoreMessage(const StoreTrouble& trouble) {
    return QStringLiteral(
               "%1\n\n既定の値で表示します。このファイルは置き換えないため、取り除くか直すまで設定は保存できません。")
        .arg(trouble.Japanese());
}

QString Form2::WriteFailedMessage(const StoreTrouble& trouble) {
    return FromUtf8(SaveFailedMessage(trouble.Japanese().toStdString()));
}

void Form2::HScroll1_Change() {
    for (size_t k = 0; k < HScroll1.size(); ++k) {
        const int v = HScroll1[k]->value();
        Text1[k]->setText((v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v));
    }
}

void Form2::Command1_Click() {
    try {
        SaveSettings(m_store, Values());
    } catch (const StoreError& e) {
        // The file is as it was; the dialog stays open to try again or cancel.
        std::fprintf(stderr, "orvandel: %s\n", e.what());
        QMessageBox::warning(this, kCaption, WriteFailedMessage(e.trouble));
        return;
    } catch (const std::exception& e) {
        // Not the file's fault (memory, say): the reason in English goes to stderr only.
        std::fprintf(stderr, "orvandel: cannot save the settings: %s\n", e.what());
        QMessageBox::warning(this, kCaption, FromUtf8(SaveFailedMessage()));
        return;
    }
    close();
}

void Form2::Command2_Click() { close(); }

void Form2::Command3_Click() { SetValues(DefaultValues()); }

void Form2::Command4_Click() { SetValues(RecommendedValues()); }

void Form2::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Qt::black); }

void Form2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form2::closeEvent(QCloseEvent* event) {
    event->accept();
    emit Ended();
}

}  // namespace orv
