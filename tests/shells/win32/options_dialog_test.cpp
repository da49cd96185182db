/*
 * Drives the options form through the messages a user's clicks would cause, then compares its
 * controls with the values in a registry key of the test's own. Load fills the controls from the
 * store and has to come first; the buttons for defaults and recommended values change only the
 * controls, and kCommand1 alone writes. Several tests count the key's values to prove that nothing
 * was written early.
 */
#include "shells/win32/options_dialog.h"

#include <gtest/gtest.h>

#include "shells/win32/registry_store.h"
#include "test_registry_key.h"

namespace orv {
namespace {

class Dialog : public ::testing::Test {
protected:
    std::wstring Text(int id) const {
        wchar_t buffer[64] = {};
        GetDlgItemTextW(form.Window(), id, buffer, 64);
        return buffer;
    }
    LRESULT Check(int k) const { return SendDlgItemMessageW(form.Window(), kCheck1 + k, BM_GETCHECK, 0, 0); }
    void Click(int id) { SendDlgItemMessageW(form.Window(), id, BM_CLICK, 0, 0); }
    // A scroll bar reports to its parent, with the code in wParam and its own handle in lParam, so
    // the message goes to the form and the handle says which bar moved.
    void Scroll(int k, WORD code) {
        SendMessageW(form.Window(), WM_HSCROLL, code,
                     reinterpret_cast<LPARAM>(GetDlgItem(form.Window(), kHScroll1 + k)));
    }
    // A value that is absent appears as type 0 with empty text, so a missing write shows up in the
    // comparison.
    std::vector<std::pair<DWORD, std::wstring>> Stored() const {
        std::vector<std::pair<DWORD, std::wstring>> v;
        for (const wchar_t* name : {L"O1", L"O2", L"O3", L"C1", L"C2", L"C3"}) v.push_back(key.Get(name));
        return v;
    }

    // The order of these three matters: the store needs the key's path and the form needs the
    // store. Destruction runs backwards, so the key is deleted last.
    TestRegistryKey key;
    RegistryStore store{key.path};
    Form2 form{store};
};

TEST_F(Dialog, AnEmptyStoreShowsTheDefaults) {
    EXPECT_TRUE(form.Load().empty());
    EXPECT_EQ(Text(kText1 + 0), L" 20");
    EXPECT_EQ(Text(kText1 + 1), L" 50");
    EXPECT_EQ(Text(kText1 + 2), L" 6");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Check(k), BST_CHECKED) << k;
    EXPECT_EQ(key.ValueCount(), 0);
}

TEST_F(Dialog, RecommendedThenOkWritesTheSixValues) {
    form.Load();
    Click(kCommand4);
    EXPECT_EQ(Text(kText1 + 1), L" 500");
    EXPECT_EQ(key.ValueCount(), 0);  // nothing before OK
    Click(kCommand1);
    // All six are written, even O1, which still has its default. The form shows " 500" with a
    // leading blank, but the stored text has none.
    const std::vector<std::pair<DWORD, std::wstring>> expected{{REG_SZ, L"20"}, {REG_SZ, L"500"}, {REG_SZ, L"1"},
                                                               {REG_SZ, L"0"},  {REG_SZ, L"1"},   {REG_SZ, L"1"}};
    EXPECT_EQ(Stored(), expected);
}

TEST_F(Dialog, DefaultsThenCancelWritesNothing) {
    key.SetText(L"O1", L"70");
    // A check box has three stored states, 0, 1 and 2; 2 is the greyed one.
    key.SetText(L"C2", L"2");
    form.Load();
    EXPECT_EQ(Text(kText1 + 0), L" 70");
    EXPECT_EQ(Check(1), BST_INDETERMINATE);  // greyed
    Click(kCommand3);
    EXPECT_EQ(Text(kText1 + 0), L" 20");
    EXPECT_EQ(Check(1), BST_CHECKED);
    Click(kCommand2);
    EXPECT_EQ(key.ValueCount(), 2);
    EXPECT_EQ(key.Get(L"O1").second, L"70");
    EXPECT_EQ(key.Get(L"C2").second, L"2");
}

TEST_F(Dialog, UnusableValuesAreNamedAndShownAsTheirDefaults) {
    key.SetText(L"O1", L"abc");
    key.SetText(L"O2", L"5");  // below the bar's minimum
    const DWORD dword = 1;
    // The number 1 would be a valid state, but as a REG_DWORD it is refused because of its type.
    key.Set(L"C1", REG_DWORD, &dword, sizeof dword);
    key.SetText(L"C3", L"3");
    const std::vector<Form2::Refused> refused = form.Load();
    // Refused values come in the order of the controls, bars before check boxes, whatever order
    // they were stored in.
    ASSERT_EQ(refused.size(), 4u);
    EXPECT_EQ(refused[0].key, "O1");
    EXPECT_EQ(refused[0].text, "abc");
    EXPECT_EQ(refused[1].key, "O2");
    EXPECT_EQ(refused[2].key, "C1");
    EXPECT_EQ(refused[3].key, "C3");
    EXPECT_EQ(Text(kText1 + 0), L" 20");
    EXPECT_EQ(Text(kText1 + 1), L" 50");
    EXPECT_EQ(Check(0), BST_CHECKED);
    EXPECT_EQ(Check(2), BST_CHECKED);
    const std::wstring message = Form2::RefusedMessage(refused);
    EXPECT_NE(message.find(L"花火の出現度（多⇔少） (O1): \"abc\""), std::wstring::npos);
    EXPECT_NE(message.find(L"(REG_DWORD)"), std::wstring::npos);
    EXPECT_EQ(key.Get(L"O1").second, L"abc");  // nothing written by loading
}

TEST_F(Dialog, BarsMoveByTheirStepsWithinTheirRanges) {
    form.Load();
    Scroll(1, SB_RIGHT);
    EXPECT_EQ(Text(kText1 + 1), L" 500");
    EXPECT_EQ(Text(kText1 + 0), L" 20");
    // The bar is already at its maximum, so a further page to the right leaves it at 500.
    Scroll(1, SB_PAGERIGHT);
    EXPECT_EQ(form.ScrollValue(1), 500);
    Scroll(0, SB_PAGELEFT);
    EXPECT_EQ(form.ScrollValue(0), 5);  // 20 - 20, held at the minimum
    Scroll(0, SB_LINERIGHT);
    EXPECT_EQ(Text(kText1 + 0), L" 6");
    Scroll(2, SB_PAGERIGHT);
    // This bar pages by 3, from its default 6 to 9.
    EXPECT_EQ(form.ScrollValue(2), 9);
}

TEST_F(Dialog, AClickOnACheckBoxTicksOrClearsOnly) {
    key.SetText(L"C1", L"2");
    form.Load();
    // The first click leaves the greyed state for ticked; later clicks alternate between cleared
    // and ticked and do not come back to grey.
    Click(kCheck1 + 0);
    EXPECT_EQ(Check(0), BST_CHECKED);
    Click(kCheck1 + 0);
    EXPECT_EQ(Check(0), BST_UNCHECKED);
    Click(kCheck1 + 0);
    EXPECT_EQ(Check(0), BST_CHECKED);
}

}  // namespace
}  // namespace orv
