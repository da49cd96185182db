/*
 * Drives the options dialog through its real controls and compares what it shows with what the
 * settings file holds. The fixture empties the configuration directory, and Open builds, loads and
 * shows a form on one shared store; a test then clicks or types and checks the control values, the
 * bytes of the file and the count of Ended signals. The first tests look at a form that is never
 * loaded, for its layout, fonts and start values. Tests that meet a message box or call
 * RunOptionsDialog are blocked inside a nested event loop, so MessageBoxes answers from a timer
 * that keeps firing there.
 */
#include "shells/qt/options_dialog.h"

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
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

#include "base/settings_table.h"
#include "support/config_home.h"
#include "shells/posix/ini_text.h"
#include "shells/qt/options_mode.h"
#include "shells/posix/settings_store.h"

namespace orv {
namespace {

using namespace Qt::StringLiterals;
using test::ReadBytes;
using test::SettingsFile;
using test::WriteBytes;

// Answers every message box that opens while it lives, keeping the texts.
class MessageBoxes {
public:
    // The callback runs on each tick that finds no message box open, which lets a test act on a
    // dialog while the call that opened it has not returned.
    explicit MessageBoxes(std::function<void()> otherwise = {}) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, otherwise] {
            // A modal box holds up the code that opened it until it is closed, so the box has to
            // be found and accepted from the timer. The text is taken first, while the box is
            // certain to exist.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                box->accept();
            } else if (otherwise) {
                otherwise();
            }
        });
        m_timer.start();
    }
    // Texts in the order the boxes were answered; the size tells how many messages there were.
    QStringList texts;

private:
    QTimer m_timer;
};

// Holds the store, the open form and what the form reported. Each test starts from an empty
// configuration directory and writes the file it needs before calling Open.
class Dialog : public ::testing::Test {
protected:
    // Also called by hand between the cases of the unusable store test, to clear away what the
    // previous case put in place of the file.
    void SetUp() override {
        QDir(test::ConfigHome()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(test::ConfigHome()));
    }
    // Gives the owner's write permission back in case the failing save test stops before it does
    // so itself.
    void TearDown() override { QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner); }

    // The dialog as the program opens it: loaded, then shown.
    Form2& Open() {
        // A second Open in the same test destroys the previous form but keeps the store, so Load
        // has to see the file as it is now, not as it was when the store was made.
        form = std::make_unique<Form2>(store);
        // Connected before Load and show so that no signal is missed. The count goes on over
        // several calls of Open; a test that loops sets it back to 0 itself.
        QObject::connect(form.get(), &Form2::Ended, [this] { ++ended; });
        refused = form->Load();
        form->show();
        return *form;
    }
    static void Click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Numbers written from the bars carry a leading blank, as in " 20", so expected texts must
    // have it too.
    QStringList Boxes() const { return {form->Text1[0]->text(), form->Text1[1]->text(), form->Text1[2]->text()}; }
    std::vector<Qt::CheckState> Checks() const {
        return {form->Check1[0]->checkState(), form->Check1[1]->checkState(), form->Check1[2]->checkState()};
    }

    // Declared before the form so that it is destroyed after it: members go in reverse order, and
    // the form was built on this store.
    IniSettingsStore store;
    std::unique_ptr<Form2> form;
    std::vector<Form2::Refused> refused;
    int ended = 0;
};

// Maps to the stored numbers. A cast would not do, since Qt numbers PartiallyChecked 1 and Checked
// 2, while the file has 1 for ticked and 2 for greyed.
int CheckValue(Qt::CheckState s) { return s == Qt::Unchecked ? 0 : s == Qt::Checked ? 1 : 2; }

const std::vector<Qt::CheckState> kAllTicked = {Qt::Checked, Qt::Checked, Qt::Checked};

TEST_F(Dialog, AFixedBlackWindowWithACloseBoxOnly) {
    Form2 f(store);
    EXPECT_EQ(f.windowTitle(), u"Orvandel Ver1.0 Option"_s);
    EXPECT_EQ(f.parentWidget(), nullptr);
    EXPECT_FALSE(f.windowIcon().isNull());
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the border must not resize";
    const Qt::WindowFlags flags = f.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.windowType(), Qt::Window) << "a window of the dialog type gets an owner at the X level";
    // The point lies left of the first column at 8 and between the last row, which ends above 186,
    // and the buttons at 200, so it shows bare background.
    EXPECT_EQ(f.grab().toImage().pixelColor(4, 195), QColor(Qt::black));
}

// Every control the dialog makes, in the order it makes them.
std::vector<QWidget*> Controls(const Form2& f) {
    // children() gives direct children only, so parts inside a control are not counted, and it
    // keeps the order in which they were added. The overlap test relies on that order.
    std::vector<QWidget*> all;
    for (QObject* child : f.children())
        if (auto* w = qobject_cast<QWidget*>(child)) all.push_back(w);
    return all;
}

TEST_F(Dialog, EveryControlIsWholeInsideTheWindowAndNoneCoversAnother) {
    Form2 f(store);
    const std::vector<QWidget*> all = Controls(f);
    // There are seven labels although their indexes run to 7, because index 5 has none.
    EXPECT_EQ(all.size(), 7u + 3u + 3u + 3u + 4u);  // labels, check boxes, number boxes, bars, buttons
    for (size_t a = 0; a < all.size(); ++a) {
        const std::string name = all[a]->metaObject()->className();
        EXPECT_TRUE(f.rect().contains(all[a]->geometry())) << name << " cut off by the client area";
        // 8 pixels of black around the controls, on every side.
        EXPECT_TRUE(f.rect().adjusted(8, 8, -8, -8).contains(all[a]->geometry())) << name;
        // Starting at a + 1 takes each pair once, with the control made earlier first.
        for (size_t b = a + 1; b < all.size(); ++b) {
            // A number box and its bar share the box's last column.
            const QRect both = all[a]->geometry().intersected(all[b]->geometry());
            // The number boxes are made before the bars, so the box is always the first of the
            // pair. A box at 168 and 33 wide covers columns 168 to 200, and its bar begins at 200:
            // one column in common.
            const bool boxAndBar = qobject_cast<QLineEdit*>(all[a]) && qobject_cast<QScrollBar*>(all[b]);
            EXPECT_TRUE(both.isEmpty() || (boxAndBar && both.width() == 1))
                << name << " and " << all[b]->metaObject()->className();
        }
    }
}

// The rows from the top: the three check boxes, then the three bars, each
// setting's label at the left and its control (a number box and a bar) to
// its right, all in the row's colour; Tab visits the rows from the top.
TEST_F(Dialog, EachSettingIsOneRowWithTheTablesLabelInOneColour) {
    Form2 f(store);
    const char* const rows[] = {"C1", "C2", "C3", "O1", "O2", "O3"};
    std::vector<QWidget*> focusOrder;
    // Starts at the heading's last pixel row, 8 + 17 - 1 = 24, so the first setting has to stand
    // below the heading.
    int previousTop = f.Label1[7]->geometry().bottom();
    for (const char* key : rows) {
        SCOPED_TRACE(key);
        const SettingSpec& setting = *FindSetting(key);
        QLabel* label = nullptr;
        // The label is found by its text, not by its index, as label indexes do not follow the
        // rows. The null test is needed for the empty index 5.
        for (QLabel* l : f.Label1)
            if (l && l->text() == QString::fromUtf8(setting.label.data(), static_cast<qsizetype>(setting.label.size())))
                label = l;
        ASSERT_NE(label, nullptr) << "no label reads the table's";
        // The digit of the key gives the index in the control arrays: "O2" gives 1.
        const int k = key[1] - '1';
        std::vector<QWidget*> controls;
        if (setting.control == SettingControl::CheckBox)
            controls = {f.Check1[k]};
        else
            controls = {f.Text1[k], f.HScroll1[k]};
        EXPECT_GT(label->y(), previousTop) << "rows run from the top in this order";
        previousTop = label->y();
        // right() is the last column inside the widget, x + width - 1. For a number box that is
        // 168 + 33 - 1 = 200, equal to its bar's x, so the comparison below has to allow equality.
        int left = label->geometry().right();
        for (QWidget* c : controls) {
            EXPECT_EQ(c->y(), label->y()) << c->metaObject()->className();
            EXPECT_GE(c->x(), left) << c->metaObject()->className();
            left = c->geometry().right();
        }
        const QRgb colour = label->palette().color(QPalette::WindowText).rgb();
        const QWidget* first = controls[0];
        // A line edit draws its text with the Text role, the labels and check boxes with
        // WindowText, so the row's colour is read from a different role.
        const QPalette::ColorRole role = qobject_cast<const QLineEdit*>(first) ? QPalette::Text : QPalette::WindowText;
        EXPECT_EQ(first->palette().color(role).rgb(), colour);
        // For a bar row this records the bar, not the number box; the loop below steps over a
        // number box that stands in between.
        focusOrder.push_back(controls.back());
    }
    for (size_t i = 0; i + 1 < focusOrder.size(); ++i) {
        // The focus chain holds widgets that Tab passes over, such as labels, so those with
        // NoFocus are skipped by hand. From C3 the walk may meet the first number box and must
        // then arrive at the O1 bar.
        QWidget* next = focusOrder[i]->nextInFocusChain();
        while (next && next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        if (qobject_cast<QLineEdit*>(next)) next = next->nextInFocusChain();
        EXPECT_EQ(next, focusOrder[i + 1]) << "after row " << rows[i];
    }
}

TEST_F(Dialog, BarsTakeTheTablesRangeAndSteps) {
    Form2 f(store);
    for (const SettingSpec& setting : kSettingsTable) {
        if (setting.control != SettingControl::ScrollBar) continue;
        // Only O1 to O3 get here, so the digit picks the matching bar.
        const QScrollBar* bar = f.HScroll1[setting.key[1] - '1'];
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), setting.min) << setting.key;
        EXPECT_EQ(bar->maximum(), setting.max) << setting.key;
        EXPECT_EQ(bar->singleStep(), setting.smallStep) << setting.key;
        EXPECT_EQ(bar->pageStep(), setting.largeStep) << setting.key;
    }
    // Without the third state a stored 2 could not be shown as a greyed box.
    for (const QCheckBox* box : f.Check1) EXPECT_TRUE(box->isTristate());
}

// The controls keep the positions they were placed at: columns at 8, 168 and
// 200, rows 24 pixels apart, the buttons' row at 200.
TEST_F(Dialog, ControlsStandAtTheirPlacedPositions) {
    Form2 f(store);
    EXPECT_EQ(f.Label1[7]->geometry(), QRect(8, 8, 329, 17));
    // The y positions of the two groups; the gap from 88 to 120 sets the bars 32 pixels below the
    // last check box instead of the usual 24.
    const int checkRows[] = {40, 64, 88}, barRows[] = {120, 144, 168};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f.Check1[k]->geometry(), QRect(168, checkRows[k], 161, 17)) << k;
        EXPECT_EQ(f.Text1[k]->geometry(), QRect(168, barRows[k], 33, 18)) << k;
        EXPECT_EQ(f.HScroll1[k]->geometry(), QRect(200, barRows[k], 137, 17)) << k;
    }
    for (QLabel* l : f.Label1) {
        if (l && l != f.Label1[7]) {
            EXPECT_EQ(l->x(), 8) << l->text().toStdString();
        }
    }
    // Listed from left to right on the screen, which is not the order of the button numbers.
    const std::pair<QPushButton*, int> buttons[] = {
        {f.Command3, 8}, {f.Command4, 80}, {f.Command1, 192}, {f.Command2, 272}};
    for (const auto& [b, x] : buttons) EXPECT_EQ(b->geometry(), QRect(x, 200, 65, 25)) << b->text().toStdString();
    // The index stays null, so every loop over the labels has to test the pointer before using it.
    EXPECT_EQ(f.Label1[5], nullptr);
}

// Labels in the proportional face, every other text in the fixed one, all
// 12 pixels and bold; labels and check boxes black behind, buttons and bars
// in the system's colours.
TEST_F(Dialog, FacesAndColours) {
    Form2 f(store);
    const QPalette system = QApplication::palette();
    // The mask leaves out the vertical part, which alignment() carries in the same value.
    EXPECT_EQ(f.Label1[7]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(f.Label1[7]->palette().color(QPalette::WindowText), QColor(Qt::white));
    for (QWidget* w : Controls(f)) {
        SCOPED_TRACE(w->metaObject()->className());
        // Bars have no text, so their font is not checked.
        if (!qobject_cast<QScrollBar*>(w)) {
            EXPECT_EQ(w->font().pixelSize(), 12);
            EXPECT_TRUE(w->font().bold());
            EXPECT_EQ(w->font().family(), qobject_cast<QLabel*>(w) ? u"ＭＳ Ｐゴシック"_s : u"ＭＳ ゴシック"_s);
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_FALSE(l->autoFillBackground()) << "labels let the black show through";
            if (l != f.Label1[7]) {
                EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            }
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            // Reads whichever role the check box really paints behind itself; autoFillBackground
            // must be on as well, or that colour would not be drawn.
            EXPECT_EQ(b->palette().color(b->backgroundRole()), QColor(Qt::black));
            EXPECT_TRUE(b->autoFillBackground());
        } else if (auto* t = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(t->palette().color(QPalette::Base), QColor(Qt::black));
            EXPECT_EQ(t->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(p->palette().color(QPalette::Button), system.color(QPalette::Button));
            EXPECT_EQ(p->palette().color(QPalette::ButtonText), system.color(QPalette::ButtonText));
        } else {
            EXPECT_EQ(w->palette().color(QPalette::Window), system.color(QPalette::Window));
        }
    }
    EXPECT_EQ(f.Check1[0]->text(), u"表示する"_s);
    EXPECT_EQ(f.Check1[1]->text(), u"表示する"_s);
    EXPECT_EQ(f.Check1[2]->text(), u"貼り付ける"_s);
    const QStringList buttons{f.Command3->text(), f.Command4->text(), f.Command1->text(), f.Command2->text()};
    EXPECT_EQ(buttons, (QStringList{u"元に戻す"_s, u"おすすめ"_s, u"決定"_s, u"取り消し"_s}));
}

// Before the settings load, the number boxes read 0 and the bars stand at
// 5, 100 and 2.
TEST_F(Dialog, ValuesBeforeTheSettingsLoad) {
    Form2 f(store);
    // These differ from the defaults 20, 50 and 6, so a form that was never loaded can be told
    // from one loaded from an empty store.
    const int starts[] = {5, 100, 2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(f.Text1[k]->text(), u"0"_s) << k;
        EXPECT_EQ(f.HScroll1[k]->value(), starts[k]) << k;
    }
}

TEST_F(Dialog, FontsReachTheIpaFacesAndHaveEveryCharacter) {
    Form2 f(store);
    // The last entry is no text of the fresh form: " 500" stands for the widest number the boxes
    // must hold, the maximum of the second bar with its leading blank.
    const std::vector<std::pair<QWidget*, QString>> texts = {
        {f.Label1[6], f.Label1[6]->text()}, {f.Label1[0], f.Label1[0]->text()},
        {f.Label1[1], f.Label1[1]->text()}, {f.Label1[2], f.Label1[2]->text()},
        {f.Label1[3], f.Label1[3]->text()}, {f.Label1[4], f.Label1[4]->text()},
        {f.Label1[7], f.Label1[7]->text()}, {f.Check1[0], f.Check1[0]->text()},
        {f.Check1[2], f.Check1[2]->text()}, {f.Command1, f.Command1->text()},
        {f.Command2, f.Command2->text()},   {f.Command3, f.Command3->text()},
        {f.Command4, f.Command4->text()},   {f.Text1[1], u" 500"_s},
    };
    for (const auto& [w, text] : texts) {
        // font().family() only repeats the name that was asked for; QFontInfo tells which
        // installed face is really used.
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
    // Qt sets this attribute when a widget has been given a position explicitly.
    EXPECT_FALSE(form->testAttribute(Qt::WA_Moved)) << "the window manager places the dialog";
}

// Command4 only changes the controls; the file appears when Command1 is clicked, with all six
// settings and no blanks around the numbers.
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
    // The comment line and values that differ from every default make any rewriting of the file
    // show up in the byte comparison.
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
        // Open does not set the count back, so without this the second way out would count 2.
        ended = 0;
        Open();
        // Changes the controls first, so that leaving has something it could wrongly store.
        Click(form->Command4);
        leave(*form);
        EXPECT_EQ(ended, 1) << name;
        EXPECT_FALSE(QFile::exists(SettingsFile())) << name;
    }
}

TEST_F(Dialog, EveryBarChangeRewritesAllThreeBoxes) {
    Open();
    form->Text1[0]->setText(u"typed"_s);
    // The bar already stands at 20 from the default, so Qt sends no change signal and the typed
    // text stays.
    form->HScroll1[0]->setValue(20);
    EXPECT_EQ(form->Text1[0]->text(), u"typed"_s) << "setting a bar to its value is no change";

    form->Text1[2]->setText(u"x"_s);
    // Moving the second bar alone also puts " 20" over "typed" and " 6" over "x", as all three
    // boxes are written from the bars.
    form->HScroll1[1]->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Boxes(), (QStringList{u" 20"_s, u" 500"_s, u" 6"_s}));

    // Four pixels from the right end, and halfway down a bar 17 high, is inside the right arrow;
    // the value goes from 6 to 7.
    QTest::mouseClick(form->HScroll1[2], Qt::LeftButton, {}, QPoint(form->HScroll1[2]->width() - 4, 8));
    EXPECT_EQ(form->Text1[2]->text(), u" 7"_s) << "an arrow click is a step of 1";
}

// Here Load sets the bars to values they already have, so no change signal comes. The boxes would
// still read "0" if Load left them to that signal.
TEST_F(Dialog, StoredValuesEqualToTheStartValuesAreShownToo) {
    WriteBytes(SettingsFile(), "[Option]\nO1=5\nO2=100\nO3=2\n");
    Open();
    EXPECT_EQ(Boxes(), (QStringList{u" 5"_s, u" 100"_s, u" 2"_s}));
}

// Texts are rounded to an integer with halves going to the even one, and only then held against
// the range: "20.5" gives 20 and "21.5" gives 22, while "4.5" gives 4 and is refused like "4". A
// refused setting shows its default.
TEST_F(Dialog, StoredTextsAreConvertedOrRefused) {
    const struct {
        const char* key;
        const char* text;
        bool taken;
        int value;
    } cases[] = {
        {"O1", "20.5", true, 20}, {"O1", "21.5", true, 22}, {"O1", " 7 ", true, 7},     {"O1", "4.5", false, 20},
        {"O1", "4", false, 20},   {"O1", "101", false, 20}, {"O1", "abc", false, 20},   {"O1", "", false, 20},
        {"O2", "5", false, 50},   {"O2", "501", false, 50}, {"O2", "99999", false, 50}, {"O3", "0", false, 6},
        {"O3", "17", false, 6},   {"O3", "16", true, 16},   {"C1", "1.5", true, 2},     {"C1", "0.5", true, 0},
        {"C1", "3", false, 1},    {"C2", "-1", false, 1},   {"C3", "1,2", false, 1},    {"C3", "@Invalid()", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Written escaped so that blanks and commas arrive as part of one value. The other five
        // keys are missing, which counts as their defaults and not as refusals, so at most one
        // entry is expected.
        WriteBytes(SettingsFile(),
                   QByteArray("[Option]\n") + c.key + "=" + IniEscapedText(QString::fromUtf8(c.text)) + "\n");
        Open();
        EXPECT_EQ(refused.size(), c.taken ? 0u : 1u);
        // The second condition keeps a failed size check from indexing an empty vector.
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
    // C3 is missing from the file and is not reported; only O2 and C1, whose texts are there but
    // cannot be taken, are listed.
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].key, "O2");
    EXPECT_EQ(refused[0].text, "5");
    EXPECT_EQ(refused[1].key, "C1");
    EXPECT_EQ(refused[1].text, "x");
    EXPECT_EQ(Boxes(), (QStringList{u" 30"_s, u" 50"_s, u" 9"_s}));
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
    EXPECT_EQ(ReadBytes(SettingsFile()), before) << "nothing is written before OK";

    // The message must give the label, the key and the quoted text of each refused setting; O1 was
    // taken, so its key may not appear.
    const QString message = Form2::RefusedMessage(refused);
    for (const QString& part : {u"視点変更の間隔"_s, u"O2"_s, u"\"5\""_s, u"尾の表示"_s, u"C1"_s, u"\"x\""_s})
        EXPECT_TRUE(message.contains(part)) << part.toStdString() << " missing in " << message.toStdString();
    EXPECT_FALSE(message.contains(u"O1"_s));
}

TEST_F(Dialog, GreyedBoxStoresTwoAndAClickTicksIt) {
    WriteBytes(SettingsFile(), "[Option]\nC2=2\nC3=2\n");
    Open();
    EXPECT_EQ(Checks(), (std::vector<Qt::CheckState>{Qt::Checked, Qt::PartiallyChecked, Qt::PartiallyChecked}));
    // From greyed the clicks run to ticked, unticked, ticked and, with the last one before OK,
    // unticked. That is why C3 is stored as 0, while C2, never clicked, keeps its 2.
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Checked);
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Unchecked);
    Click(form->Check1[2]);
    EXPECT_EQ(form->Check1[2]->checkState(), Qt::Checked) << "a click never greys a box";
    Click(form->Check1[2]);
    Click(form->Command1);
    // Keys already in the file keep their places, and the missing ones are added after them in the
    // order O1, O2, O3, C1.
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nC2=2\nC3=0\nO1=20\nO2=50\nO3=6\nC1=1\n");
}

TEST_F(Dialog, FailingSaveIsReportedAndKeepsTheOldFile) {
    const QByteArray before = "[Option]\nO1=30\n";
    WriteBytes(SettingsFile(), before);
    // The file stays readable, so the dialog opens normally with O1=30 and only the save meets the
    // missing write permission.
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::ReadGroup));
    Open();
    // Must exist before OK is clicked: that click does not return until the message box has been
    // answered.
    MessageBoxes boxes;
    Click(form->Command4);
    Click(form->Command1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(SettingsFile())) << boxes.texts[0].toStdString();
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(ended, 0) << "the dialog stays open to try again or cancel";
    EXPECT_TRUE(form->isVisible());

    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    // The same dialog tries again with the recommended values still in its controls, so nothing
    // has to be entered twice.
    Click(form->Command1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ReadBytes(SettingsFile()).toStdString(), "[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1\n");
}

TEST_F(Dialog, RunShowsTheMessageBeforeTheDialogAndEndsWithStatusZero) {
    WriteBytes(SettingsFile(), "[Option]\nO2=5\n");
    bool dialogSeenAfterMessage = false;
    // The callback needs the object it is handed to, which does not exist yet when the lambda is
    // written. It reads this pointer instead, and the pointer is set before any event loop runs.
    MessageBoxes* watcher = nullptr;
    MessageBoxes boxes([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // RunOptionsDialog makes its own form and does not hand it out, so the form is looked
            // up among the top level windows. The fixture's form is never opened in this test.
            auto* f = qobject_cast<Form2*>(w);
            if (!f || !f->isVisible()) continue;
            // Exactly one answered message at the moment the dialog is visible proves the order:
            // first the message, then the dialog.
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

TEST_F(Dialog, UnusableStoreOpensWithTheDefaultsSaysWhyAndIsNeverReplaced) {
    // The POSIX calls below need the path as bytes in the file system's encoding.
    const QByteArray path = QFile::encodeName(SettingsFile());
    const struct {
        const char* what;
        std::function<void()> make;
        const char16_t* why;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }, u"名前付きパイプです"},
        {"a link to /dev/urandom", [&] { ASSERT_EQ(::symlink("/dev/urandom", path.constData()), 0); }, u"デバイスです"},
        {"a 10 MB file", [&] { WriteBytes(SettingsFile(), "[Option]\nO1=7\n" + QByteArray(10 << 20, '\n')); },
         u"大きすぎます"},
    };
    for (const auto& c : cases) {
        // Each case needs an empty directory, as mkfifo and symlink fail when the name already
        // exists.
        SetUp();
        c.make();
        struct stat before {};
        // lstat looks at the link itself. Following it would describe the device and miss a link
        // that had been replaced.
        ASSERT_EQ(::lstat(path.constData(), &before), 0);
        ::alarm(20);  // a read that blocks ends the test program instead of hanging it
        QStringList shown;
        std::vector<Qt::CheckState> ticks;
        // Counts the ticks that find the dialog visible with no message box open. The first reads
        // the controls and queues OK; the box that OK brings is answered by the other branch of
        // the timer; the second tick then cancels, which ends RunOptionsDialog.
        int clicks = 0;
        MessageBoxes boxes([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* f = qobject_cast<Form2*>(w);
                if (!f || !f->isVisible()) continue;
                if (clicks++ == 0) {
                    for (QLineEdit* t : f->Text1) shown << t->text();
                    for (QCheckBox* b : f->Check1) ticks.push_back(b->checkState());
                    // OK, refused with a message; queued, as the timer does not fire inside itself.
                    QMetaObject::invokeMethod(f->Command1, &QPushButton::click, Qt::QueuedConnection);
                } else if (clicks == 2) {
                    f->Command2->click();
                }
            }
        });
        EXPECT_EQ(RunOptionsDialog(), 0) << c.what;
        ::alarm(0);
        EXPECT_EQ(shown, (QStringList{u" 20"_s, u" 50"_s, u" 6"_s})) << c.what;
        EXPECT_EQ(ticks, kAllTicked) << c.what;
        // One message from opening, which says that the defaults are shown, and one from the
        // refused save; both name the file and the reason.
        ASSERT_EQ(boxes.texts.size(), 2) << c.what;
        const QString why = QString::fromUtf16(c.why);
        for (const QString& part : {SettingsFile(), why, u"既定の値で表示します"_s})
            EXPECT_TRUE(boxes.texts[0].contains(part)) << boxes.texts[0].toStdString();
        for (const QString& part : {u"設定を保存できませんでした"_s, SettingsFile(), why})
            EXPECT_TRUE(boxes.texts[1].contains(part)) << boxes.texts[1].toStdString();
        struct stat after {};
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        // The same inode means that nothing was renamed over the path; the mode and size show that
        // the entry was not changed in place either.
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_size, before.st_size) << c.what;
        ::unlink(path.constData());
    }
}

}  // namespace
}  // namespace orv
