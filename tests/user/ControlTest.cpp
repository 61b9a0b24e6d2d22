// The controls' messages and notifications, on a dialog built from a
// template the way the programs build theirs.
#include "UserTestSupport.h"

#include "user/look3d.h"
#include "user/qtbridge.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

using namespace usertest;

namespace {

// The three lists differ in style: this one is extended and notifies, kSingleList has single
// selection, and kPlainList is extended but lacks LBS_NOTIFY.
constexpr int kList = 105;
constexpr int kSingleList = 106;
constexpr int kPlainList = 109;
constexpr int kCombo = 107;
constexpr int kEntire = 111;
constexpr int kPartial = 112;
constexpr int kOtherA = 121;
constexpr int kOtherB = 122;
constexpr int kAutoCheck = 131;
constexpr int kManualCheck = 132;
constexpr int kLowerEdit = 427;
constexpr int kPlay = 102;
constexpr int kLabel = 108;

// The wParam and lParam of each WM_COMMAND, in order of arrival. They are packed the 16-bit way:
// wParam is the control's id, the low word of lParam its window and the high word the notification
// code.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;
// The caret of the list box that sent the last LBN_DBLCLK, read when it came.
LRESULT g_caretAtDblClk = -1;

// Returns FALSE even for the commands it records, so the dialog treats them as not handled.
BOOL recordCommands(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return FALSE;
    g_commands.emplace_back(wParam, lParam);
    // The caret is asked for inside the notification, because a program acts on it there; reading
    // it after the click would not show whether it moved in time.
    if (HIWORD(static_cast<DWORD>(lParam)) == LBN_DBLCLK)
        g_caretAtDblClk = SendMessage(LOWORD(static_cast<DWORD>(lParam)), LB_GETCARETINDEX, 0, 0);
    return FALSE;
}

// The order of the controls matters: a radio group runs from one WS_GROUP control to the next.
// kEntire opens a group with kPartial in it, and kOtherA opens the next one with kOtherB.
DialogTemplate formTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
    t.cx = 297;
    t.cy = 227;
    t.caption = "Form";
    t.controls = {
        { "STATIC", "Play List:", -1, SS_LEFT | WS_GROUP | WS_VISIBLE, 6, 4, 61, 8 },
        { "LISTBOX", "", kList,
            WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT
                | LBS_DISABLENOSCROLL | WS_VISIBLE,
            5, 15, 203, 175 },
        { "BUTTON", "&Play Selection", kPlay, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 219, 15, 63, 14 },
        { "BUTTON", "Entire File", kEntire, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 228, 151, 51, 10 },
        { "BUTTON", "Partial", kPartial, BS_AUTORADIOBUTTON | WS_VISIBLE, 228, 167, 35, 10 },
        { "STATIC", "Duration:", kLabel, SS_LEFT | WS_VISIBLE, 228, 183, 32, 10 },
        { "BUTTON", "A", kOtherA, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 10, 200, 20, 10 },
        { "BUTTON", "B", kOtherB, BS_AUTORADIOBUTTON | WS_VISIBLE, 40, 200, 20, 10 },
        { "COMBOBOX", "", kCombo, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP | WS_VISIBLE,
            229, 195, 45, 47,
            { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30", "40", "50", "60" } },
        { "LISTBOX", "", kSingleList, WS_BORDER | LBS_NOTIFY | WS_VISIBLE, 70, 200, 40, 20 },
        { "LISTBOX", "", kPlainList, WS_BORDER | LBS_EXTENDEDSEL | WS_VISIBLE, 120, 200, 40, 20 },
        { "BUTTON", "Auto", kAutoCheck, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 170, 200, 30, 10 },
        { "BUTTON", "Manual", kManualCheck, BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE, 200, 200, 30, 10 },
        { "EDIT", "", kLowerEdit, ES_LOWERCASE | ES_AUTOHSCROLL | ES_OEMCONVERT | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
            10, 212, 150, 12 },
    };
    return t;
}

class ControlTest : public UserTest {
protected:
    // The commands are cleared before the dialog is made, and again once it is shown, so that a
    // test counts just what it causes itself.
    void SetUp() override
    {
        UserTest::SetUp();
        g_commands.clear();
        m_template = formTemplate();
        m_dialog = CreateDialogIndirectParam(kInstance, &m_template, 0, recordCommands, 0);
        ASSERT_NE(m_dialog, 0);
        ShowWindow(m_dialog, SW_SHOW);
        g_commands.clear();
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes down what it was created on.
        DestroyWindow(m_dialog);
        UserTest::TearDown();
    }
    LRESULT send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendDlgItemMessage(m_dialog, id, message, wParam, lParam);
    }
    // Adds "entry 0", "entry 1" and so on. The list must be empty and unsorted, since each add has
    // to answer the index i. A failed ASSERT leaves this helper but not the test that called it.
    void addEntries(int id, int count)
    {
        for (int i = 0; i < count; ++i) {
            std::string text = "entry " + std::to_string(i);
            ASSERT_EQ(send(id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())), i);
        }
    }
    std::string text(int id)
    {
        char buffer[256];
        GetDlgItemText(m_dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    // Counts the recorded commands that match both the control's id and the code. The id has to be
    // compared too, as the classes use the same small numbers for different codes.
    int notifications(int id, WORD code)
    {
        int n = 0;
        for (auto [wParam, lParam] : g_commands) {
            if (wParam == static_cast<WPARAM>(id) && HIWORD(static_cast<DWORD>(lParam)) == code)
                ++n;
        }
        return n;
    }
    // Null when the control's widget is not a QListView.
    QListView* listView(int id) { return qobject_cast<QListView*>(platform::user::widgetOf(GetDlgItem(m_dialog, id))); }

    DialogTemplate m_template;
    HWND m_dialog = 0;
};

TEST_F(ControlTest, ListBoxAppendsAndRefusesBadIndexes)
{
    addEntries(kList, 3);
    EXPECT_EQ(send(kList, LB_GETCOUNT), 3);
    char buffer[32];
    // The answer is the length without the closing NUL: "entry 2" has 7 characters.
    EXPECT_EQ(send(kList, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 7);
    EXPECT_STREQ(buffer, "entry 2");
    EXPECT_EQ(send(kList, LB_GETTEXTLEN, 1), 7);
    // One past the last entry, -1 in the full width of WPARAM, and -1 as a 16-bit program would
    // pass it.
    for (WPARAM bad : { WPARAM(3), WPARAM(-1), WPARAM(0xFFFF) }) {
        EXPECT_EQ(send(kList, LB_GETTEXTLEN, bad), LB_ERR) << bad;
        EXPECT_EQ(send(kList, LB_GETTEXT, bad, reinterpret_cast<LPARAM>(buffer)), LB_ERR) << bad;
        EXPECT_EQ(send(kList, LB_GETSEL, bad), LB_ERR) << bad;
    }
    EXPECT_EQ(send(kList, LB_RESETCONTENT), LB_OKAY);
    EXPECT_EQ(send(kList, LB_GETCOUNT), 0);
}

TEST_F(ControlTest, FindStringSearchesAfterTheStartWithoutRegardToCaseAndWraps)
{
    for (const char* entry : { "Ding.wav", "chimes.wav", "DING2.WAV" })
        send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    struct Case {
        WPARAM start;
        const char* prefix;
        LRESULT found;
    };
    const Case cases[] = {
        { WPARAM(-1), "ding", 0 },
        { 0, "ding", 2 },
        { 2, "ding", 0 },
        { WPARAM(-1), "CHI", 1 },
        { WPARAM(-1), "tada", LB_ERR },
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(kList, LB_FINDSTRING, c.start, reinterpret_cast<LPARAM>(c.prefix)), c.found)
            << c.start << c.prefix;
    // The combo box's list searches the same way: "1" after item 0 ("1") is "10".
    EXPECT_EQ(send(kCombo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>("1")), 9);
    EXPECT_EQ(send(kCombo, CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("7")), 6);
}

// The caret is a position of its own in an extended list: it can be placed on an entry without
// selecting it, and the selection can change elsewhere.
TEST_F(ControlTest, CaretAndSelectionAreIndependent)
{
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 0) << "an empty list has its caret on 0";
    addEntries(kList, 5);
    EXPECT_EQ(send(kList, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 4)), LB_OKAY);
    EXPECT_EQ(send(kList, LB_SETCARETINDEX, 0, MAKELPARAM(FALSE, 0)), LB_OKAY);
    // LB_SETSEL takes the new state in wParam and the index in lParam, while LB_SETCARETINDEX
    // takes the index in wParam.
    EXPECT_EQ(send(kList, LB_SETSEL, FALSE, 2), LB_OKAY);
    EXPECT_EQ(send(kList, LB_SETCARETINDEX, 2, FALSE), LB_OKAY);
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 2) << "the caret may sit on an unselected entry";
    EXPECT_EQ(send(kList, LB_GETSEL, 2), 0) << "moving the caret selected the entry";
    EXPECT_GT(send(kList, LB_GETSEL, 3), 0);
    // A refused index leaves the caret where it was, on 2.
    EXPECT_EQ(send(kList, LB_SETCARETINDEX, 9, FALSE), LB_ERR);
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 2);
}

// Selecting one entry takes the caret along, clearing one does not.
TEST_F(ControlTest, SetSelMovesTheCaretInAnExtendedList)
{
    addEntries(kList, 4);
    send(kList, LB_SETCARETINDEX, 0, FALSE);
    EXPECT_EQ(send(kList, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 3);
    EXPECT_EQ(send(kList, LB_SETSEL, FALSE, 1), LB_OKAY);
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 3) << "clearing an entry must not move the caret";
    // Index -1 stands for the whole list, both for selecting and for clearing.
    EXPECT_EQ(send(kList, LB_SETSEL, TRUE, -1), LB_OKAY);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(send(kList, LB_GETSEL, i), 0) << i;
    EXPECT_EQ(send(kList, LB_SETSEL, FALSE, -1), LB_OKAY);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(send(kList, LB_GETSEL, i), 0) << i;
    // With four entries the last index is 3, so 4 is refused.
    EXPECT_EQ(send(kList, LB_SETSEL, TRUE, 4), LB_ERR);
}

TEST_F(ControlTest, SelItemRangeSelectsAndClearsFirstToLast)
{
    addEntries(kList, 6);
    // The first index is in the low word and the last in the high word, both included: 1 to 3
    // selects three entries.
    EXPECT_EQ(send(kList, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3)), LB_OKAY);
    std::vector<LRESULT> selected;
    for (int i = 0; i < 6; ++i)
        selected.push_back(send(kList, LB_GETSEL, i) > 0);
    EXPECT_EQ(selected, (std::vector<LRESULT> { 0, 1, 1, 1, 0, 0 }));
    // A range of one entry: first and last are the same, and its neighbour 3 stays selected.
    EXPECT_EQ(send(kList, LB_SELITEMRANGE, FALSE, MAKELPARAM(2, 2)), LB_OKAY);
    EXPECT_EQ(send(kList, LB_GETSEL, 2), 0);
    EXPECT_GT(send(kList, LB_GETSEL, 3), 0);
}

TEST_F(ControlTest, SingleSelectionListUsesCurSelAndRefusesSetSel)
{
    addEntries(kSingleList, 3);
    EXPECT_EQ(send(kSingleList, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send(kSingleList, LB_SETCURSEL, 1), 1);
    EXPECT_EQ(send(kSingleList, LB_GETCURSEL), 1);
    EXPECT_EQ(send(kSingleList, LB_SETSEL, TRUE, 2), LB_ERR);
    // LB_ERR is the regular answer here, not a refusal: -1 takes the selection away, as the next
    // check shows.
    EXPECT_EQ(send(kSingleList, LB_SETCURSEL, WPARAM(-1)), LB_ERR);
    EXPECT_EQ(send(kSingleList, LB_GETCURSEL), LB_ERR);
}

// A full list refuses the entry in two ways: LB_ERRSPACE as the answer and one LBN_ERRSPACE
// notification to the dialog. The count stays at the capacity.
TEST_F(ControlTest, ListBoxReportsErrSpaceWhenFull)
{
    for (int i = 0; i < LIST_CAPACITY; ++i)
        ASSERT_EQ(send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), i);
    EXPECT_EQ(send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one too many")), LB_ERRSPACE);
    EXPECT_EQ(send(kList, LB_GETCOUNT), LIST_CAPACITY);
    EXPECT_EQ(notifications(kList, LBN_ERRSPACE), 1);
    // Emptying the list makes room again, and the numbering restarts at 0.
    send(kList, LB_RESETCONTENT);
    EXPECT_EQ(send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("again")), 0);
}

TEST_F(ControlTest, HorizontalExtentSetsTheScrollableWidth)
{
    addEntries(kList, 2);
    send(kList, LB_SETHORIZONTALEXTENT, 500);
    EXPECT_EQ(send(kList, LB_GETHORIZONTALEXTENT), 500);
    QListView* list = listView(kList);
    // The scroll range follows from the layout, so the layout is forced and pending events are
    // handled before the range is read.
    list->doItemsLayout();
    QApplication::processEvents();
    // What can be scrolled is the part that does not fit: an extent of 500 in a viewport 300 wide
    // leaves 200. A viewport wider than the extent leaves 0.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), std::max(0, 500 - list->viewport()->width()));
}

// Scrolled to the end of its extent, the list shows the right part of its
// entries, text and selection highlight, not an empty strip.
TEST_F(ControlTest, ScrolledSidewaysTheListShowsTheRightPartOfEntriesAndHighlight)
{
    QListView* list = listView(kList);
    std::string path = "C:\\";
    while (path.size() < 161)
        path += "LONGNAME\\";
    path += "END.WAV";
    ASSERT_GE(send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str())), 0);
    ASSERT_GE(send(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("C:\\SHORT.WAV")), 0);
    send(kList, LB_SETSEL, TRUE, 0);
    const int extent = QFontMetrics(list->font()).horizontalAdvance(QString::fromStdString(path)) + 8;
    send(kList, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent));
    QApplication::processEvents();
    ASSERT_GT(extent, list->viewport()->width() + 100) << "the entry must be wider than the list";
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QImage image = list->viewport()->grab().toImage();
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    ASSERT_GT(rowHeight, 0);
    const QColor base = list->palette().color(QPalette::Base);
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 48;
    };
    auto isHighlight = [&](QColor c) {
        return near(c, list->palette().color(QPalette::Active, QPalette::Highlight))
            || near(c, list->palette().color(QPalette::Inactive, QPalette::Highlight));
    };
    // The right half of the first (selected) row: highlight, and text drawn
    // on it (its pixels are neither the highlight nor the list's base).
    int highlighted = 0;
    int text = 0;
    for (int y = 1; y < rowHeight - 1; ++y) {
        for (int x = image.width() / 2; x < image.width() - 2; ++x) {
            QColor c = image.pixelColor(x, y);
            if (isHighlight(c))
                ++highlighted;
            else if (!near(c, base))
                ++text;
        }
    }
    EXPECT_GT(highlighted, (rowHeight - 2) * (image.width() / 2 - 2) / 2) << "the highlight ends short";
    EXPECT_GT(text, 10) << "no text in the right part";
}

void click(QWidget* viewport, QPoint at, bool twice)
{
    QMouseEvent press(
        QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    if (twice) {
        QMouseEvent dbl(
            QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QApplication::sendEvent(viewport, &release);
    }
}

// Changes made by message stay silent, as the program already knows of them. The user's click has
// to be reported.
TEST_F(ControlTest, MessagesDoNotNotifyButTheUsersClicksDo)
{
    addEntries(kList, 4);
    send(kList, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 3));
    send(kList, LB_SETSEL, FALSE, 1);
    EXPECT_EQ(notifications(kList, LBN_SELCHANGE), 0);
    QListView* list = listView(kList);
    click(list->viewport(), list->visualRect(list->model()->index(2, 0)).center(), false);
    // At least one, since the press and the release may each report a change.
    EXPECT_GE(notifications(kList, LBN_SELCHANGE), 1);
    EXPECT_EQ(send(kList, LB_GETCARETINDEX), 2);
    EXPECT_GT(send(kList, LB_GETSEL, 2), 0);
    EXPECT_EQ(send(kList, LB_GETSEL, 0), 0) << "a plain click selects one entry";
}

// The caret must already be on the clicked entry when LBN_DBLCLK arrives, because the handler
// reads it from there.
TEST_F(ControlTest, DoubleClickPutsTheCaretFirstAndNotifiesOnlyWithNotify)
{
    addEntries(kList, 4);
    addEntries(kPlainList, 4);
    HWND listHwnd = GetDlgItem(m_dialog, kList);
    QListView* list = listView(kList);
    // Reset to a value that is no entry, so a caret left from an earlier test cannot pass for this
    // one.
    g_caretAtDblClk = -1;
    click(list->viewport(), list->visualRect(list->model()->index(3, 0)).center(), true);
    EXPECT_EQ(notifications(kList, LBN_DBLCLK), 1);
    EXPECT_EQ(g_caretAtDblClk, 3);
    // The last command recorded carries the list's own window in its low word.
    ASSERT_EQ(LOWORD(static_cast<DWORD>(g_commands.back().second)), listHwnd);

    QListView* plain = listView(kPlainList);
    // The same clicks on a list without LBS_NOTIFY must tell the dialog nothing.
    click(plain->viewport(), plain->visualRect(plain->model()->index(1, 0)).center(), true);
    EXPECT_EQ(notifications(kPlainList, LBN_DBLCLK), 0);
    EXPECT_EQ(notifications(kPlainList, LBN_SELCHANGE), 0);
}

// A drop-down list has no text of its own: what it shows is the selected entry, or nothing when
// none is selected.
TEST_F(ControlTest, DropDownListTextIsItsSelectionAndTakesNoText)
{
    EXPECT_EQ(send(kCombo, CB_GETCOUNT), 16) << "the template's items were not added";
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(text(kCombo), "");
    EXPECT_EQ(send(kCombo, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(text(kCombo), "2");
    // "45" is not among the items; the selection must stay as well as the text.
    SetDlgItemText(m_dialog, kCombo, "45");
    EXPECT_EQ(text(kCombo), "2") << "setting a drop-down list's text changed it";
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), 1);
    char buffer[8];
    EXPECT_EQ(send(kCombo, CB_GETLBTEXT, 15, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_STREQ(buffer, "60");
    EXPECT_EQ(send(kCombo, CB_GETLBTEXT, 16, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    // An index past the last item, 15, answers CB_ERR and also takes the selection away, so the
    // text becomes empty.
    EXPECT_EQ(send(kCombo, CB_SETCURSEL, 16), CB_ERR);
    EXPECT_EQ(text(kCombo), "");
    EXPECT_EQ(notifications(kCombo, CBN_SELCHANGE), 0) << "messages must not notify";
}

// The height in a template covers the field and the dropped list together. The width is used as
// given, while the closed control must show just the field.
TEST_F(ControlTest, DropDownListKeepsTheHeightOfItsFieldNotOfItsList)
{
    RECT rect;
    GetWindowRect(GetDlgItem(m_dialog, kCombo), &rect);
    RECT units { 0, 0, 45, 47 };
    MapDialogRect(m_dialog, &units);
    EXPECT_EQ(rect.right - rect.left, units.right);
    EXPECT_LT(rect.bottom - rect.top, units.bottom / 2) << "the room for the dropped list shows as a tall field";
    // Moving the control with a height of 200 counts that height as room for the list too, so the
    // field stays low.
    MoveWindow(GetDlgItem(m_dialog, kCombo), 0, 0, 60, 200, FALSE);
    GetWindowRect(GetDlgItem(m_dialog, kCombo), &rect);
    EXPECT_LT(rect.bottom - rect.top, 100);
}

TEST_F(ControlTest, AddingEntriesNeverChangesWhatADropDownListShows)
{
    // Selects "2". The insertion in front of it moves the selection from 1 to 2, and the text
    // stays the same.
    EXPECT_EQ(send(kCombo, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(send(kCombo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("0")), 0);
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), 2) << "the shown entry moved down with the insertion";
    EXPECT_EQ(text(kCombo), "2");
    EXPECT_EQ(send(kCombo, CB_RESETCONTENT), CB_OKAY);
    // QComboBox by itself makes the first entry added to an empty box the current one; a drop-down
    // list here must stay without a selection.
    EXPECT_EQ(send(kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), CB_ERR) << "the first entry of an empty list was shown";
    EXPECT_EQ(text(kCombo), "");
}

// Both lists keep their entries alike, each class under its own numbers:
// sorted adds without regard to case (after equal entries), inserts where
// asked, deletions, and item data that stays with its entry.
TEST_F(ControlTest, ListAndComboBoxesKeepTheirEntriesAlike)
{
    // One class under test: its name, the style that sorts it, and the message number it uses for
    // each operation.
    struct Numbers {
        const char* className;
        DWORD style;
        UINT add, insert, remove, getText, count, getData, setData;
    };
    const Numbers classes[] = {
        { "LISTBOX", LBS_SORT, LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_GETTEXT, LB_GETCOUNT, LB_GETITEMDATA,
            LB_SETITEMDATA },
        { "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_GETLBTEXT,
            CB_GETCOUNT, CB_GETITEMDATA, CB_SETITEMDATA },
    };
    for (const Numbers& c : classes) {
        SCOPED_TRACE(c.className);
        // A dialog with a single control, id 1, made anew for each class so that both start empty.
        DialogTemplate t;
        t.style = WS_POPUP;
        t.cx = 100;
        t.cy = 100;
        t.controls = { { c.className, "", 1, c.style | WS_VISIBLE, 0, 0, 80, 60 } };
        HWND dialog = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
        ASSERT_NE(dialog, 0);
        auto send = [dialog](UINT message, WPARAM wParam, const char* text) {
            return SendDlgItemMessage(dialog, 1, message, wParam, reinterpret_cast<LPARAM>(text));
        };
        // Reads the entries back in their order, one message each; no text used here is longer
        // than the buffer.
        auto texts = [&] {
            std::vector<std::string> out;
            char buffer[32];
            for (LRESULT i = 0; i < send(c.count, 0, nullptr); ++i) {
                send(c.getText, static_cast<WPARAM>(i), buffer);
                out.push_back(buffer);
            }
            return out;
        };
        // The sorted adds give Alpha, alpha, beta, Gamma: "alpha" equals "Alpha" without regard to
        // case and goes after it, at 1.
        EXPECT_EQ(send(c.add, 0, "beta"), 0);
        EXPECT_EQ(send(c.add, 0, "Alpha"), 0);
        EXPECT_EQ(send(c.add, 0, "alpha"), 1);
        EXPECT_EQ(send(c.add, 0, "Gamma"), 3);
        EXPECT_EQ(send(c.insert, 1, "zeta"), 1) << "an insertion is not sorted";
        // An insertion at -1 goes to the end, after the five entries already there.
        EXPECT_EQ(send(c.insert, WPARAM(-1), "end"), 5);
        EXPECT_EQ(texts(), (std::vector<std::string> { "Alpha", "zeta", "alpha", "beta", "Gamma", "end" }));
        // Index 2 is "alpha" at this point. The LB_ answers serve for the combo box as well, since
        // CB_OKAY and CB_ERR have the same values, 0 and -1.
        EXPECT_EQ(SendDlgItemMessage(dialog, 1, c.setData, 2, 0x12345678), LB_OKAY);
        EXPECT_EQ(SendDlgItemMessage(dialog, 1, c.setData, 6, 1), LB_ERR);
        EXPECT_EQ(send(c.getData, 2, nullptr), 0x12345678);
        EXPECT_EQ(send(c.getData, 6, nullptr), LB_ERR);
        // Removing "zeta" at 1 leaves five entries and moves "alpha" from 2 to 1, where its data
        // is looked for below.
        EXPECT_EQ(send(c.remove, 1, nullptr), 5) << "a deletion answers the count left";
        EXPECT_EQ(send(c.remove, 5, nullptr), LB_ERR);
        EXPECT_EQ(send(c.getData, 1, nullptr), 0x12345678) << "the data stayed with its entry";
        EXPECT_EQ(texts(), (std::vector<std::string> { "Alpha", "alpha", "beta", "Gamma", "end" }));
        DestroyWindow(dialog);
    }
}

// QComboBox emits activated for a choice by the user, so the test emits it by hand after setting
// the index. Exactly one notification shows that the change of index alone sends none.
TEST_F(ControlTest, ChoosingAComboItemNotifiesSelChange)
{
    auto* combo = qobject_cast<QComboBox*>(platform::user::widgetOf(GetDlgItem(m_dialog, kCombo)));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(4);
    emit combo->activated(4);
    EXPECT_EQ(notifications(kCombo, CBN_SELCHANGE), 1);
    EXPECT_EQ(send(kCombo, CB_GETCURSEL), 4);
    EXPECT_EQ(text(kCombo), "5");
}

// Null when the control is not a button.
QAbstractButton* buttonWidget(HWND dialog, int id)
{
    return qobject_cast<QAbstractButton*>(platform::user::widgetOf(GetDlgItem(dialog, id)));
}

// The template puts kEntire and kPartial in one group and kOtherA and kOtherB in the next. A click
// may clear buttons in its own group but not reach into the other.
TEST_F(ControlTest, AutoRadioButtonsUncheckOnlyTheirOwnGroup)
{
    CheckRadioButton(m_dialog, kEntire, kPartial, kPartial);
    CheckDlgButton(m_dialog, kOtherA, BST_CHECKED);
    buttonWidget(m_dialog, kEntire)->click();
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kEntire), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kPartial), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kOtherA), BST_CHECKED) << "a click reached past the next WS_GROUP";
    EXPECT_EQ(notifications(kEntire, BN_CLICKED), 1);
    // The latest command carries the id in wParam and the button's window in the low word of
    // lParam.
    auto [wParam, lParam] = g_commands.back();
    EXPECT_EQ(wParam, static_cast<WPARAM>(kEntire));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(lParam)), GetDlgItem(m_dialog, kEntire));
    buttonWidget(m_dialog, kPartial)->click();
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kEntire), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kPartial), BST_CHECKED);
}

// Both kinds notify the click. The automatic one has changed its state by itself; the plain one
// leaves that to the dialog, which does nothing here, so it stays unchecked.
TEST_F(ControlTest, AutoCheckBoxTogglesAndPlainCheckBoxWaitsForItsOwner)
{
    struct Case {
        int id;
        UINT afterClick;
    };
    for (Case c : { Case { kAutoCheck, BST_CHECKED }, Case { kManualCheck, BST_UNCHECKED } }) {
        buttonWidget(m_dialog, c.id)->click();
        EXPECT_EQ(IsDlgButtonChecked(m_dialog, c.id), c.afterClick) << c.id;
        // The widget is asked as well, so that what the user sees agrees with what the messages
        // answer.
        EXPECT_EQ(buttonWidget(m_dialog, c.id)->isChecked(), c.afterClick == BST_CHECKED) << c.id;
        EXPECT_EQ(notifications(c.id, BN_CLICKED), 1) << c.id;
    }
}

TEST_F(ControlTest, LowerCaseEditLowersWhatIsTypedAndPasted)
{
    HWND edit = GetDlgItem(m_dialog, kLowerEdit);
    SetFocus(edit);
    auto* line = qobject_cast<QLineEdit*>(platform::user::widgetOf(edit));
    ASSERT_NE(line, nullptr);
    // The key events bring a capital C and a colon, then insert brings in the rest at once, as a
    // paste would. Letters must come out lower, and the colon and backslash unchanged.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"));
    QApplication::sendEvent(line, &typed);
    QKeyEvent colon(QEvent::KeyPress, Qt::Key_Colon, Qt::ShiftModifier, QStringLiteral(":"));
    QApplication::sendEvent(line, &colon);
    line->insert(QStringLiteral("\\OMBRELO"));
    EXPECT_EQ(text(kLowerEdit), "c:\\ombrelo");
    EXPECT_GE(notifications(kLowerEdit, EN_CHANGE), 1);
}

TEST_F(ControlTest, DisabledButtonCannotBeClicked)
{
    EnableWindow(GetDlgItem(m_dialog, kPlay), FALSE);
    QAbstractButton* button = buttonWidget(m_dialog, kPlay);
    QPoint centre = button->rect().center();
    QMouseEvent press(
        QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    SendDlgItemMessage(m_dialog, kPlay, BM_CLICK, 0, 0);
    EXPECT_EQ(notifications(kPlay, BN_CLICKED), 0);
    EnableWindow(GetDlgItem(m_dialog, kPlay), TRUE);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(notifications(kPlay, BN_CLICKED), 1);
}

TEST_F(ControlTest, TextsKeepTheirMnemonicMarks)
{
    EXPECT_EQ(text(kPlay), "&Play Selection");
    // Qt marks a button's mnemonic with '&' too, so the text reaches the widget unchanged.
    EXPECT_EQ(buttonWidget(m_dialog, kPlay)->text(), QStringLiteral("&Play Selection"));
}

// A static turns its text into markup to underline the mnemonic, so everything else in the text
// has to be escaped. With SS_NOPREFIX the '&' is an ordinary character and the label stays plain
// text.
TEST_F(ControlTest, StaticsShowMnemonicsUnlessNoPrefix)
{
    DialogTemplate t;
    t.style = WS_POPUP;
    t.cx = 200;
    t.cy = 60;
    t.controls = {
        { "STATIC", "File &Name:", 1, SS_LEFT | WS_VISIBLE, 1, 1, 100, 8 },
        { "STATIC", "Tom & Jerry", 2, SS_LEFT | SS_NOPREFIX | WS_VISIBLE, 1, 10, 100, 8 },
        { "STATIC", "A simple file name should appear here.", 3, SS_CENTER | WS_VISIBLE, 1, 20, 100, 8 },
        { "STATIC", "Fish && <Chips>", 4, SS_LEFT | WS_VISIBLE, 1, 30, 100, 8 },
    };
    HWND dialog = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
    auto label = [dialog](int id) { return qobject_cast<QLabel*>(platform::user::widgetOf(GetDlgItem(dialog, id))); };
    EXPECT_EQ(label(1)->text(), QStringLiteral("File <u>N</u>ame:"));
    EXPECT_EQ(label(2)->text(), QStringLiteral("Tom & Jerry"));
    EXPECT_EQ(label(2)->textFormat(), Qt::PlainText);
    EXPECT_TRUE(label(3)->wordWrap());
    EXPECT_TRUE(label(3)->alignment() & Qt::AlignHCenter);
    // The doubled '&' stands for one, which is then escaped, as are the angle brackets.
    EXPECT_EQ(label(4)->text(), QStringLiteral("Fish &amp; &lt;Chips&gt;")) << "text must not be taken as markup";
    char text[32];
    GetDlgItemText(dialog, 1, text, sizeof text);
    EXPECT_STREQ(text, "File &Name:") << "the window text keeps its '&'";
    DestroyWindow(dialog);
}

TEST_F(ControlTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont)
{
    QFontMetrics metrics(platform::user::clientWidgetOf(m_dialog)->font());
    int baseX
        = (metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 26 + 1)
        / 2;
    int baseY = metrics.height();
    RECT units { 5, 15, 5 + 203, 15 + 175 };
    MapDialogRect(m_dialog, &units);
    EXPECT_EQ(units.left, (5 * baseX + 2) / 4);
    EXPECT_EQ(units.top, (15 * baseY + 4) / 8);
    QWidget* list = platform::user::widgetOf(GetDlgItem(m_dialog, kList));
    EXPECT_EQ(list->x(), units.left);
    EXPECT_EQ(list->y(), units.top);
    EXPECT_EQ(list->width(), (203 * baseX + 2) / 4);
    RECT client;
    GetClientRect(m_dialog, &client);
    EXPECT_EQ(client.right, (297 * baseX + 2) / 4);
    EXPECT_EQ(client.bottom, (227 * baseY + 4) / 8);

    DialogTemplate bigger = formTemplate();
    bigger.pointSize = 12;
    HWND big = CreateDialogIndirectParam(kInstance, &bigger, 0, nullptr, 0);
    RECT bigClient;
    GetClientRect(big, &bigClient);
    EXPECT_GT(bigClient.right, client.right) << "dialog units must follow the template's font";
    DestroyWindow(big);
}

} // namespace

TEST_F(ControlTest, LongListEntriesAreCutAtTheScrollableWidthNotEllipsized)
{
    // QListView would by default cut a long entry with an ellipsis, and scrolling sideways would
    // then not bring its end into view.
    EXPECT_EQ(listView(kList)->textElideMode(), Qt::ElideNone);
}

TEST_F(ControlTest, PathEllipsisStaticShortensInTheMiddleAndKeepsItsText)
{
    HWND label = CreateWindow("STATIC", "", SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS | WS_CHILD | WS_VISIBLE, 0, 0, 150,
        16, m_dialog, static_cast<HMENU>(777), kInstance, nullptr);
    ASSERT_NE(label, 0);
    const char* path = "Z:\\WORK\\WT\\DESKTOP\\BUILD\\DISK";
    SetWindowText(label, path);
    auto* shown = qobject_cast<QLabel*>(platform::user::widgetOf(label));
    ASSERT_NE(shown, nullptr);
    QString text = shown->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Z:\\...\\"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\\DISK"))) << text.toStdString();
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(text), 150);
    char whole[64];
    GetWindowText(label, whole, sizeof whole);
    EXPECT_STREQ(whole, path);
    // A path that fits is shown whole.
    SetWindowText(label, "C:\\SOUNDS");
    EXPECT_EQ(shown->text(), QStringLiteral("C:\\SOUNDS"));
    DestroyWindow(label);
}

namespace {

// The looks a dialog is drawn in: the desktop's, the program's dialog
// colours, and the 3-D look with and without a button text colour of the
// program's own.
struct LookCase {
    const char* name;
    bool dialogColors;
    bool look3d;
    bool buttonTextColor;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class DisabledLookTest : public UserTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void TearDown() override
    {
        OmbreloLookHooksTable()->clearLook3d();
        platform::user::resetDialogColors();
        int index = COLOR_BTNTEXT;
        COLORREF black = RGB(0, 0, 0);
        SetSysColors(1, &index, &black);
        UserTest::TearDown();
    }
};

// The darkest pixel of the right part of a control's picture, inside its
// frame: its text (a button's or a check box's frame and box are left out).
int darkest(QWidget* widget)
{
    QImage image = widget->grab().toImage();
    int least = 255;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = image.width() * 45 / 100; x < image.width() - 3; ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    }
    return least;
}

TEST_P(DisabledLookTest, DisabledControlsAreDrawnGreyedBesideEnabledOnes)
{
    const LookCase& look = GetParam();
    if (look.dialogColors)
        platform::user::setDialogColors(RGB(192, 192, 192), RGB(0, 0, 0));
    if (look.buttonTextColor) {
        int index = COLOR_BTNTEXT;
        COLORREF black = RGB(0, 0, 0);
        SetSysColors(1, &index, &black);
    }
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    t.caption = "Looks";
    // Pairs of the same control, the second disabled.
    t.controls = {
        { "BUTTON", "Copy Anyway", 1, BS_PUSHBUTTON | WS_VISIBLE, 5, 5, 60, 14 },
        { "BUTTON", "Copy Anyway", 2, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED, 100, 5, 60, 14 },
        { "BUTTON", "Partial", 3, BS_AUTORADIOBUTTON | WS_VISIBLE, 5, 25, 60, 10 },
        { "BUTTON", "Partial", 4, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_DISABLED, 100, 25, 60, 10 },
        { "BUTTON", "Search All", 5, BS_AUTOCHECKBOX | WS_VISIBLE, 5, 40, 60, 10 },
        { "BUTTON", "Search All", 6, BS_AUTOCHECKBOX | WS_VISIBLE | WS_DISABLED, 100, 40, 60, 10 },
        { "STATIC", "Duration:", 7, SS_LEFT | WS_VISIBLE, 5, 55, 60, 10 },
        { "STATIC", "Duration:", 8, SS_LEFT | WS_VISIBLE | WS_DISABLED, 100, 55, 60, 10 },
    };
    HWND dialog = CreateDialogIndirectParam(kInstance, &t, 0, nullptr, 0);
    ASSERT_NE(dialog, 0);
    if (look.look3d)
        OmbreloLookHooksTable()->setDialogLook3d(dialog, LOOK_ALL);
    ShowWindow(dialog, SW_SHOW);
    QApplication::processEvents();
    for (int id = 1; id <= 7; id += 2) {
        int enabled = darkest(platform::user::widgetOf(GetDlgItem(dialog, id)));
        int disabled = darkest(platform::user::widgetOf(GetDlgItem(dialog, id + 1)));
        EXPECT_LT(enabled, 80) << "control " << id << " shows dark text";
        EXPECT_GT(disabled, enabled + 40) << "control " << id + 1 << " is drawn like the enabled one";
    }
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Looks, DisabledLookTest,
    ::testing::Values(LookCase { "DesktopLook", false, false, false },
        LookCase { "ProgramDialogColours", true, false, false }, LookCase { "Look3d", false, true, false },
        LookCase { "Look3dWithButtonTextColour", true, true, true }),
    [](const ::testing::TestParamInfo<LookCase>& row) { return std::string(row.param.name); });

} // namespace
