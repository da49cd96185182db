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

#include "base/setting_text.h"
#include "shells/qt/settings_store.h"

namespace orv {

namespace {

// Client area: every control whole, with the 8-pixel margin of the left and
// top edges also on the right and bottom (the stated outer size would cut
// off the button row).
constexpr int kClientWidth = 345;
constexpr int kClientHeight = 233;

const QString kCaption = QStringLiteral("Orvandel Ver1.0 Option");

// The settings in the order of the load step, with their defaults, the range
// their control takes, and the label of their row.
struct SettingRow {
    const char* key;
    int defaultValue;
    int min;
    int max;
    const char16_t* label;
};
constexpr SettingRow kRows[] = {
    {"O1", 20, 5, 100, u"花火の出現度（多⇔少）"},   {"O2", 50, 10, 500, u"視点変更の間隔（短⇔長）"},
    {"O3", 6, 1, 16, u"残像の時間（長⇔短）"},       {"C1", 1, 0, 2, u"尾の表示"},
    {"C2", 1, 0, 2, u"爆発の表示"},                 {"C3", 1, 0, 2, u"テクスチャの貼り付け"},
};

// Fonts are asked for by the names the dialog was designed with; the IPA
// Gothic faces stand in for them. Sizes are pixels at 96 dpi (9 point).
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
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void SetCheckValue(QCheckBox* box, int value) {
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// A stored text as the message shows it: on one line, and not too long.
QString Shown(const std::string& text) {
    QString s = QString::fromStdString(text);
    for (QChar& c : s)
        if (!c.isPrint()) c = QChar::ReplacementCharacter;
    if (s.size() > 40) s = s.first(40) + u'…';
    return s;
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
    const auto label = [&](int index, const char16_t* text, QRect rect, QRgb colour, bool centred = false) {
        auto* l = new QLabel(QString::fromUtf16(text), this);
        l->setGeometry(rect);
        l->setFont(labelFont);
        l->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        SetColour(l, QPalette::WindowText, colour);
        Label1[index] = l;
    };
    const auto check = [&](int index, const char16_t* text, QRect rect, QRgb colour) {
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
    const auto number = [&](int index, QRect box, QRgb colour, int min, int max, int largeStep, int start) {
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
        s->setRange(min, max);
        s->setSingleStep(1);
        s->setPageStep(largeStep);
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

    // In the order of the rows, which is also the keyboard's order.
    label(7, u"Orvandel Ver1.0 Option Form", {8, 8, 329, 17}, 0xFFFFFF, true);
    label(6, u"尾の表示", {8, 40, 129, 17}, 0xFFC0C0);
    check(0, u"表示する", {168, 40, 161, 17}, 0xFFC0C0);
    label(0, u"爆発の表示", {8, 64, 137, 17}, 0xFFE0C0);
    check(1, u"表示する", {168, 64, 161, 17}, 0xFFE0C0);
    label(1, u"テクスチャの貼り付け", {8, 88, 137, 17}, 0xFFFFC0);
    check(2, u"貼り付ける", {168, 88, 161, 17}, 0xFFFFC0);
    label(2, u"花火の出現度（多⇔少）", {8, 120, 137, 17}, 0xC0FFC0);
    number(0, {168, 120, 33, 18}, 0xC0FFC0, 5, 100, 20, 5);
    label(3, u"視点変更の間隔（短⇔長）", {8, 144, 153, 17}, 0xC0FFFF);
    number(1, {168, 144, 33, 18}, 0xC0FFFF, 10, 500, 50, 100);
    label(4, u"残像の時間（長⇔短）", {8, 168, 129, 17}, 0xC0C0FF);
    number(2, {168, 168, 33, 18}, 0xC0C0FF, 1, 16, 3, 2);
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
    std::vector<Refused> refused;
    for (size_t k = 0; k < std::size(kRows); ++k) {
        const SettingRow& row = kRows[k];
        const std::string text = m_store.ReadSetting(row.key, row.defaultValue);
        const std::optional<int16_t> v = SettingInteger16(text);
        int value = row.defaultValue;
        if (v && *v >= row.min && *v <= row.max)
            value = *v;
        else
            refused.push_back({row.key, text});
        if (k < 3)
            HScroll1[k]->setValue(value);
        else
            SetCheckValue(Check1[k - 3], value);
    }
    // The boxes show the loaded values even when no bar had to move.
    HScroll1_Change();
    return refused;
}

QString Form2::RefusedMessage(const std::vector<Refused>& refused) {
    QString text = QStringLiteral("保存されている次の設定は使えないため、既定の値で表示します。\n");
    for (const Refused& r : refused) {
        for (const SettingRow& row : kRows) {
            if (r.key != row.key) continue;
            text += QStringLiteral("\n・%1 (%2): \"%3\"")
                        .arg(QString::fromUtf16(row.label), QString::fromStdString(r.key), Shown(r.text));
        }
    }
    text += QStringLiteral("\n\n「決定」を押すまで設定ファイルは変更されません。");
    return text;
}

QString Form2::Caption() { return kCaption; }

QString Form2::UnusableStoreMessage(const StoreTrouble& trouble) {
    return QStringLiteral("%1\n\n既定の値で表示します。このファイルは置き換えないため、取り除くか直すまで設定は保存できません。")
        .arg(trouble.Japanese());
}

QString Form2::WriteFailedMessage(const StoreTrouble& trouble) {
    return QStringLiteral("設定を保存できませんでした。\n\n%1\n\n設定ファイルは変更されていません。").arg(trouble.Japanese());
}

void Form2::HScroll1_Change() {
    for (size_t k = 0; k < HScroll1.size(); ++k) {
        const int v = HScroll1[k]->value();
        Text1[k]->setText((v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v));
    }
}

void Form2::Command1_Click() {
    try {
        m_store.WriteSettings({
            {"O1", std::to_string(HScroll1[0]->value())},
            {"O2", std::to_string(HScroll1[1]->value())},
            {"O3", std::to_string(HScroll1[2]->value())},
            {"C1", std::to_string(CheckValue(Check1[0]))},
            {"C2", std::to_string(CheckValue(Check1[1]))},
            {"C3", std::to_string(CheckValue(Check1[2]))},
        });
    } catch (const StoreError& e) {
        // The file is as it was; the dialog stays open to try again or cancel.
        std::fprintf(stderr, "orvandel: %s\n", e.what());
        QMessageBox::warning(this, kCaption, WriteFailedMessage(e.trouble));
        return;
    } catch (const std::exception& e) {
        // Not the file's fault (memory, say): the reason in English goes to stderr only.
        std::fprintf(stderr, "orvandel: cannot save the settings: %s\n", e.what());
        QMessageBox::warning(this, kCaption, QStringLiteral("設定を保存できませんでした。\n\n設定ファイルは変更されていません。"));
        return;
    }
    close();
}

void Form2::Command2_Click() { close(); }

void Form2::Command3_Click() {
    HScroll1[0]->setValue(20);
    HScroll1[1]->setValue(50);
    HScroll1[2]->setValue(6);
    for (QCheckBox* c : Check1) c->setCheckState(Qt::Checked);
}

void Form2::Command4_Click() {
    HScroll1[0]->setValue(20);
    HScroll1[1]->setValue(500);
    HScroll1[2]->setValue(1);
    Check1[0]->setCheckState(Qt::Unchecked);
    Check1[1]->setCheckState(Qt::Checked);
    Check1[2]->setCheckState(Qt::Checked);
}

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
