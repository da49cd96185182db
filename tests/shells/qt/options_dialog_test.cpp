#include "shells/qt/options_dialog.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "config_home.h"
#include "shells/qt/ini_text.h"
#include "shells/qt/options_mode.h"
#include "shells/qt/settings_store.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;
using test::ReadBytes;
using test::SettingsFile;
using test::WriteBytes;

// Answers every message box that opens while it lives, keeping the texts.
class MessageBoxes {
public:
    explicit MessageBoxes(std::function<void()> otherwise = {}) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, otherwise] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                box->accept();
            } else if (otherwise) {
                otherwise();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(test::ConfigHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(test::ConfigHome()));
    }
    void TearDown() override { QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner); }

    // The dialog as the program opens it: loaded, then shown.
    Form2& Open() {
        form = std::make_unique<Form2>(store);
        QObject::connect(form.get(), &Form2::Ended, [this] { ++ended; });
        refused = form->Load();
        form->show();
        return *form;
    }
    static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    QStringList Boxes() const {
        return {form->Text1[0]->text(), form->Text1[1]->text(), form->Text1[2]->text()};
    }
    std::vector<Qt::CheckState> Checks() const {
        return {form->Check1[0]->checkState(), form->Check1[1]->checkState(), form->Check1[2]->checkState()};
    }

    IniSettingsStore store;
    std::unique_ptr<Form2> form;
    std::vector<Form2::Refused> refused;
    int ended = 0;
};

int CheckValue(Qt::CheckState s) { return s == Qt::Unchecked ? 0 : s == Qt::Checked ? 1 : 2; }

const std::vector<Qt::CheckState> kAllTicked = {Qt::Checked, Qt::Checked, Qt::Checked};

TEST_F(Dialog, WindowAndControlsAreAsDesigned) {
    Form2 f(store);
    EXPECT_EQ(f.windowTitle(), u"Orvandel Ver1.0 Option"_s);
    EXPECT_EQ(f.parentWidget(), nullptr);
    EXPECT_FALSE(f.windowIcon().isNull());
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the border must not resize";
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.grab().toImage().pixelColor(4, 195), QColor(Qt::black));

    const struct { QWidget* w; QString text; QRect rect; QRgb colour; } controls[] = {
        {f.Label1[7], u"Orvandel Ver1.0 Option Form"_s, {8, 8, 329, 17}, 0xFFFFFF},
        {f.Label1[6], u"尾の表示"_s, {8, 40, 129, 17}, 0xFFC0C0},
        {f.Check1[0], u"表示する"_s, {168, 40, 161, 17}, 0xFFC0C0},
        {f.Label1[0], u"爆発の表示"_s, {8, 64, 137, 17}, 0xFFE0C0},
        {f.Check1[1], u"表示する"_s, {168, 64, 161, 17}, 0xFFE0C0},
        {f.Label1[1], u"テクスチャの貼り付け"_s, {8, 88, 137, 17}, 0xFFFFC0},
        {f.Check1[2], u"貼り付ける"_s, {168, 88, 161, 17}, 0xFFFFC0},
        {f.Label1[2], u"花火の出現度（多⇔少）"_s, {8, 120, 137, 17}, 0xC0FFC0},
        {f.Text1[0], u"0"_s, {168, 120, 33, 18}, 0xC0FFC0},
        {f.HScroll1[0], {}, {200, 120, 137, 17}, 0},
        {f.Label1[3], u"視点変更の間隔（短⇔長）"_s, {8, 144, 153, 17}, 0xC0FFFF},
        {f.Text1[1], u"0"_s, {168, 144, 33, 18}, 0xC0FFFF},
        {f.HScroll1[1], {}, {200, 144, 137, 17}, 0},
        {f.Label1[4], u"残像の時間（長⇔短）"_s, {8, 168, 129, 17}, 0xC0C0FF},
        {f.Text1[2], u"0"_s, {168, 168, 33, 18}, 0xC0C0FF},
        {f.HScroll1[2], {}, {200, 168, 137, 17}, 0},
        {f.Command3, u"元に戻す"_s, {8, 200, 65, 25}, 0},
        {f.Command4, u"おすすめ"_s, {80, 200, 65, 25}, 0},
        {f.Command1, u"決定"_s, {192, 200, 65, 25}, 0},
        {f.Command2, u"取り消し"_s, {272, 200, 65, 25}, 0},
    };
    EXPECT_EQ(f.Label1[5], nullptr);
    const QPalette system = QApplication::palette();
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.w->metaObject()->className());
        EXPECT_EQ(c.w->geometry(), c.rect);
        EXPECT_TRUE(f.rect().contains(c.w->geometry())) << "cut off by the client area";
        const bool japaneseFont = !qobject_cast<QScrollBar*>(c.w);
        if (japaneseFont) {
            EXPECT_EQ(c.w->font().pixelSize(), 12);
            EXPECT_TRUE(c.w->font().bold());
        }
        if (auto* l = qobject_cast<QLabel*>(c.w)) {
            EXPECT_EQ(l->text(), c.text);
            EXPECT_EQ(l->font().family(), u"ＭＳ Ｐゴシック"_s);
            EXPECT_EQ(l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, c.colour);
            EXPECT_FALSE(l->autoFillBackground()) << "labels let the black show through";
            EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, l == f.Label1[7] ? Qt::AlignHCenter : Qt::AlignLeft);
        } else if (auto* b = qobject_cast<QCheckBox*>(c.w)) {
            EXPECT_EQ(b->text(), c.text);
            EXPECT_EQ(b->font().family(), u"ＭＳ ゴシック"_s);
            EXPECT_EQ(b->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, c.colour);
            EXPECT_EQ(b->palette().color(b->backgroundRole()), QColor(Qt::black));
            EXPECT_TRUE(b->autoFillBackground());
            EXPECT_TRUE(b->isTristate());
        } else if (auto* t = qobject_cast<QLineEdit*>(c.w)) {
            EXPECT_EQ(t->text(), c.text);
            EXPECT_EQ(t->font().family(), u"ＭＳ ゴシック"_s);
            EXPECT_EQ(t->palette().color(QPalette::Text).rgb() & 0xFFFFFF, c.colour);
            EXPECT_EQ(t->palette().color(QPalette::Base), QColor(Qt::black));
            EXPECT_EQ(t->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        } else if (auto* p = qobject_cast<QPushButton*>(c.w)) {
            EXPECT_EQ(p->text(), c.text);
            EXPECT_EQ(p->font().family(), u"ＭＳ ゴシック"_s);
            EXPECT_EQ(p->palette().color(QPalette::Button), system.color(QPalette::Button));
            EXPECT_EQ(p->palette().color(QPalette::ButtonText), system.color(QPalette::ButtonText));
        } else {
            EXPECT_EQ(c.w->palette().color(QPalette::Window), system.color(QPalette::Window));
        }
    }

    const struct { int min, max, page, start; } bars[] = {{5, 100, 20, 5}, {10, 500, 50, 100}, {1, 16, 3, 2}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f.HScroll1[k]->orientation(), Qt::Horizontal);
        EXPECT_EQ(f.HScroll1[k]->minimum(), bars[k].min) << k;
        EXPECT_EQ(f.HScroll1[k]->maximum(), bars[k].max) << k;
        EXPECT_EQ(f.HScroll1[k]->singleStep(), 1) << k;
        EXPECT_EQ(f.HScroll1[k]->pageStep(), bars[k].page) << k;
        EXPECT_EQ(f.HScroll1[k]->value(), bars[k].start) << k;
    }
}

TEST_F(Dialog, FontsReachTheIpaFacesAndHaveEveryCharacter) {
    Form2 f(store);
    const std::vector<std::pair<QWidget*, QString>> texts = {
        {f.Label1[6], f.Label1[6]->text()}, {f.Label1[0], f.Label1[0]->text()}, {f.Label1[1], f.Label1[1]->text()},
        {f.Label1[2], f.Label1[2]->text()}, {f.Label1[3], f.Label1[3]->text()}, {f.Label1[4], f.Label1[4]->text()},
        {f.Label1[7], f.Label1[7]->text()}, {f.Check1[0], f.Check1[0]->text()}, {f.Check1[2], f.Check1[2]->text()},
        {f.Command1, f.Command1->text()},   {f.Command2, f.Command2->text()},   {f.Command3, f.Command3->text()},
        {f.Command4, f.Command4->text()},   {f.Text1[1], u" 500"_s},
    };
    for (const auto& [w, text] : texts) {
        const QString family = QFontInfo(w->font()).family();
        EXPECT_EQ(family, qobject_cast<QLabel*>(w) ? u"IPAPGothic"_s : u"IPAGothic"_s) << text.toStdString();
        const QFontMetrics metrics(w->font());
        for (const char32_t c : text.toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(c)) << text.toStdString() << " lacks U+" << std::hex << unsigned(c);
        EXPECT_LE(metrics.horizontalAdvance(text), w->width()) << text.toStdString() << " does not fit";
    }
}

TEST_F(Dialog, EmptyStoreShowsTheDefaults) {
    Open();
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(Boxes(), (QStringList{u" 20"_s, u" 50"_s, u" 6"_s}));
    EXPECT_EQ(Checks(), kAllTicked);
    EXPECT_FALSE(QFile::exists(SettingsFile())) << "opening wrote the store";
    EXPECT_FALSE(form->testAttribute(Qt::WA_Moved)) << "the window manager places the dialog";
}

TEST_F(Dialog, RecommendedThenOkStoresExactlyTheRecommendedValues) {
    Open();
    Click(form->Command4);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(SettingsFile())) << "recommended wrote the store";
    Click(form->Command1);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1\n");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Dialog, ResetThenCancelLeavesTheFileByteForByte) {
    const QByteArray before = "; mine\n[Option]\nO1=7\nO2=300\nO3=16\nC1=0\nC2=2\nC3=0\n";
    WriteBytes(SettingsFile(), before);
    Open();
    EXPECT_EQ(Boxes(), (QStringList{u" 7"_s, u" 300"_s, u" 16"_s}));
    Click(form->Command3);
    EXPECT_EQ(Boxes(), (QStringList{u" 20"_s, u" 50"_s, u" 6"_s}));
    EXPECT_EQ(Checks(), kAllTicked);
    Click(form->Command2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

TEST_F(Dialog, EscapeAndTheCloseBoxEndWithoutWriting) {
    const std::pair<const char*, std::function<void(Form2&)>> ways[] = {
        {"Escape", [](Form2& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"Escape in a number box", [](Form2& f) { QTest::keyClick(f.Text1[1], Qt::Key_Escape); }},
        {"close box", [](Form2& f) { f.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        ended = 0;
        Open();
        Click(form->Command4);
        leave(*form);
        EXPECT_EQ(ended, 1) << name;
        EXPECT_FALSE(QFile::exists(SettingsFile())) << name;
    }
}

TEST_F(Dialog, EveryBarChangeRewritesAllThreeBoxes) {
    Open();
    form->Text1[0]->setText(u"typed"_s);
    form->HScroll1[0]->setValue(20);
    EXPECT_EQ(form->Text1[0]->text(), u"typed"_s) << "setting a bar to its value is no change";

    form->Text1[2]->setText(u"x"_s);
    form->HScroll1[1]->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Boxes(), (QStringList{u" 20"_s, u" 500"_s, u" 6"_s}));

    QTest::mouseClick(form->HScroll1[2], Qt::LeftButton, {}, QPoint(form->HScroll1[2]->width() - 4, 8));
    EXPECT_EQ(form->Text1[2]->text(), u" 7"_s) << "an arrow click is a step of 1";
}

TEST_F(Dialog, StoredValuesEqualToTheStartValuesAreShownToo) {
    WriteBytes(SettingsFile(), "[Option]\nO1=5\nO2=100\nO3=2\n");
    Open();
    EXPECT_EQ(Boxes(), (QStringList{u" 5"_s, u" 100"_s, u" 2"_s}));
}

TEST_F(Dialog, StoredTextsAreConvertedOrRefused) {
    const struct { const char* key; const char* text; bool taken; int value; } cases[] = {
        {"O1", "20.5", true, 20}, {"O1", "21.5", true, 22}, {"O1", " 7 ", true, 7},   {"O1", "4.5", false, 20},
        {"O1", "4", false, 20},   {"O1", "101", false, 20}, {"O1", "abc", false, 20}, {"O1", "", false, 20},
        {"O2", "5", false, 50},   {"O2", "501", false, 50}, {"O2", "99999", false, 50}, {"O3", "0", false, 6},
        {"O3", "17", false, 6},   {"O3", "16", true, 16},   {"C1", "1.5", true, 2},   {"C1", "0.5", true, 0},
        {"C1", "3", false, 1},    {"C2", "-1", false, 1},   {"C3", "1,2", false, 1},  {"C3", "@Invalid()", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        WriteBytes(SettingsFile(), QByteArray("[Option]\n") + c.key + "=" + IniEscapedText(QString::fromUtf8(c.text)) + "\n");
        Open();
        EXPECT_EQ(refused.size(), c.taken ? 0u : 1u);
        if (!c.taken && !refused.empty()) {
            EXPECT_EQ(refused[0].key, c.key);
            EXPECT_EQ(refused[0].text, c.text);
        }
        const int k = c.key[1] - '1';
        const int shown = c.key[0] == 'O' ? form->HScroll1[k]->value() : CheckValue(form->Check1[k]->checkState());
        EXPECT_EQ(shown, c.value);
    }
}

TEST_F(Dialog, RefusedSettingsAreNamedAndOpenAtTheirDefaults) {
    const QByteArray before = "[Option]\nO1=30\nO2=5\nO3=9\nC1=x\nC2=0\n";
    WriteBytes(SettingsFile(), before);
    Open();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].key, "O2");
    EXPECT_EQ(refused[0].text, "5");
    EXPECT_EQ(refused[1].key, "C1");
    EXPECT_EQ(refused[1].text, "x");
    EXPECT_EQ(Boxes(), (QStringList{u" 30"_s, u" 50"_s, u" 9"_s}));
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
    EXPECT_EQ(ReadBytes(SettingsFile()), before) << "nothing is written before OK";

    const QString message = Form2::RefusedMessage(refused);
    for (const QString& part : {u"視点変更の間隔"_s, u"O2"_s, u"\"5\""_s, u"尾の表示"_s, u"C1"_s, u"\"x\""_s})
        EXPECT_TRUE(message.contains(part)) << part.toStdString() << " missing in " << message.toStdString();
    EXPECT_FALSE(message.contains(u"O1"_s));
}

TEST_F(Dialog, GreyedBoxStoresTwoAndAClickTicksIt) {
    WriteBytes(SettingsFile(), "[Option]\nC2=2\nC3=2\n");
    Open();
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::PartiallyChecked, Qt::PartiallyChecked}));
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Checked);
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Unchecked);
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Checked) << "a click never greys a box";
    Click(form->Check1[2]);
    Click(form->Command1);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nC2=2\nC3=0\nO1=20\nO2=50\nO3=6\nC1=1\n");
}

TEST_F(Dialog, FailingSaveIsReportedAndKeepsTheOldFile) {
    const QByteArray before = "[Option]\nO1=30\n";
    WriteBytes(SettingsFile(), before);
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::ReadGroup));
    Open();
    MessageBoxes boxes;
    Click(form->Command4);
    Click(form->Command1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(SettingsFile())) << boxes.texts[0].toStdString();
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(ended, 0) << "the dialog stays open to try again or cancel";
    EXPECT_TRUE(form->isVisible());

    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    Click(form->Command1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1\n");
}

TEST_F(Dialog, RunShowsTheMessageBeforeTheDialogAndEndsWithStatusZero) {
    WriteBytes(SettingsFile(), "[Option]\nO2=5\n");
    bool dialogSeenAfterMessage = false;
    MessageBoxes* watcher = nullptr;
    MessageBoxes boxes([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<Form2*>(w);
            if (!f || !f->isVisible()) continue;
            dialogSeenAfterMessage = watcher && watcher->texts.size() == 1;
            f->Command2->click();
        }
    });
    watcher = &boxes;
    EXPECT_EQ(RunOptionsDialog(), 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(u"O2"_s));
    EXPECT_TRUE(dialogSeenAfterMessage);
    EXPECT_EQ(ReadBytes(SettingsFile()), QByteArray("[Option]\nO2=5\n"));
}

}  // namespace
}  // namespace orv
