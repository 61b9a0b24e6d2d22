// What screen readers are told: the roles, names, labels, states and tree
// of dialogs and message boxes, and the arrow keys of the dialog manager,
// which move only among the controls that can take the focus.
#include "UserTestSupport.h"

#include "user/qtbridge.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

using namespace usertest;

namespace {

constexpr int kListLabel = 100;
constexpr int kList = 101;
constexpr int kPlay = 102;
constexpr int kPrevious = 103;
constexpr int kGroup = 104;
constexpr int kEntire = 105;
constexpr int kPartial = 106;
constexpr int kDurationLabel = 107;
constexpr int kSelectAll = 108;
constexpr int kDuration = 109;
constexpr int kName = 110;
constexpr int kCheck = 111;

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

// A form laid out as the player's: a label before its list, buttons, a
// group box around two radio buttons, a label and a combo box, with a
// button between that label and its combo box.
DialogTemplate formTemplate()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 290;
    t.cy = 220;
    t.caption = "Form";
    t.controls = {
        { "STATIC", "Play &List:", kListLabel, kShown | SS_LEFT | WS_GROUP, 6, 4, 61, 8 },
        { "LISTBOX", "", kList, kShown | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_BORDER | WS_TABSTOP, 6, 15, 200, 150 },
        { "BUTTON", "&Play", kPlay, kShown | BS_PUSHBUTTON | WS_TABSTOP, 219, 15, 63, 14 },
        { "BUTTON", "P&revious", kPrevious, kShown | BS_PUSHBUTTON | WS_TABSTOP, 225, 110, 50, 14 },
        { "BUTTON", "Play Duration", kGroup, kShown | BS_GROUPBOX, 219, 136, 63, 76 },
        { "BUTTON", "Entire File", kEntire, kShown | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 228, 151, 45, 10 },
        { "BUTTON", "Partial", kPartial, kShown | BS_AUTORADIOBUTTON, 228, 167, 35, 10 },
        { "STATIC", "Duration:", kDurationLabel, kShown | SS_LEFT, 228, 183, 32, 10 },
        { "BUTTON", "Select &All", kSelectAll, kShown | BS_PUSHBUTTON | WS_TABSTOP, 4, 198, 207, 14 },
        { "COMBOBOX", "", kDuration, kShown | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 229, 195, 45, 47,
            { "1", "2", "3" } },
        { "STATIC", "File &Name:", -1, kShown | SS_LEFT | WS_GROUP, 6, 170, 40, 9 },
        { "EDIT", "", kName, kShown | WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 50, 170, 100, 12 },
        { "BUTTON", "&Search All", kCheck, kShown | BS_AUTOCHECKBOX | WS_TABSTOP, 6, 184, 100, 10 },
    };
    return t;
}

QAccessibleInterface* accessibleOf(HWND hwnd)
{
    return QAccessible::queryAccessibleInterface(platform::user::widgetOf(hwnd));
}

// The interface's related interfaces of one relation.
std::vector<QAccessibleInterface*> related(QAccessibleInterface* iface, QAccessible::Relation relation)
{
    std::vector<QAccessibleInterface*> out;
    for (const auto& [other, kind] : iface->relations(relation))
        out.push_back(other);
    return out;
}

std::vector<QString> childNames(QAccessibleInterface* iface)
{
    std::vector<QString> names;
    for (int i = 0; i < iface->childCount(); ++i)
        names.push_back(iface->child(i)->text(QAccessible::Name));
    return names;
}

class AccessibilityTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        m_template = formTemplate();
        m_dialog = CreateDialogIndirectParam(kInstance, &m_template, 0, nullptr, 0);
        ASSERT_NE(m_dialog, 0);
        ShowWindow(m_dialog, SW_SHOW);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        DestroyWindow(m_dialog);
        UserTest::TearDown();
    }
    HWND item(int id) const { return GetDlgItem(m_dialog, id); }
    QAccessibleInterface* control(int id) const { return accessibleOf(item(id)); }

    DialogTemplate m_template;
    HWND m_dialog = 0;
};

TEST_F(AccessibilityTest, ControlsHaveThePlatformsRoles)
{
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        { kListLabel, QAccessible::StaticText, "Play List:" },
        { kPlay, QAccessible::PushButton, "Play" },
        { kGroup, QAccessible::Grouping, "Play Duration" },
        { kEntire, QAccessible::RadioButton, "Entire File" },
        { kPartial, QAccessible::RadioButton, "Partial" },
        { kDurationLabel, QAccessible::StaticText, "Duration:" },
        { kCheck, QAccessible::CheckBox, "Search All" },
        { kDuration, QAccessible::ComboBox, "Duration:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* iface = control(c.id);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(accessibleOf(m_dialog)->role(), QAccessible::Dialog);
    EXPECT_EQ(accessibleOf(m_dialog)->text(QAccessible::Name), QStringLiteral("Form"));
}

TEST_F(AccessibilityTest, ControlsWithoutTextAreNamedAndLabelledByTheStaticBefore)
{
    const std::pair<int, const char*> cases[] = {
        { kList, "Play List:" },
        { kDuration, "Duration:" }, // a button stands between them
        { kName, "File Name:" },
    };
    for (const auto& [id, name] : cases) {
        SCOPED_TRACE(name);
        QAccessibleInterface* iface = control(id);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(name));
        std::vector<QAccessibleInterface*> labels = related(iface, QAccessible::Label);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->role(), QAccessible::StaticText);
        EXPECT_EQ(labels[0]->text(QAccessible::Name), QString::fromUtf8(name));
        std::vector<QAccessibleInterface*> labelled = related(labels[0], QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1u);
        EXPECT_EQ(labelled[0], iface);
    }
    // A label names one control only; a button has its own text.
    EXPECT_TRUE(related(control(kSelectAll), QAccessible::Label).empty());
}

TEST_F(AccessibilityTest, ANewLabelTextRenamesItsControl)
{
    SetDlgItemText(m_dialog, kDurationLabel, "&Seconds:");
    EXPECT_EQ(control(kDuration)->text(QAccessible::Name), QStringLiteral("Seconds:"));
    EXPECT_EQ(control(kDurationLabel)->text(QAccessible::Name), QStringLiteral("Seconds:"));
}

TEST_F(AccessibilityTest, GroupBoxesHoldTheControlsInsideThem)
{
    QAccessibleInterface* group = control(kGroup);
    EXPECT_EQ(childNames(group), (std::vector<QString> { "Entire File", "Partial", "Duration:", "Duration:" }));
    for (int id : { kEntire, kPartial, kDurationLabel, kDuration }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(control(id)->parent(), group);
        EXPECT_GE(group->indexOfChild(control(id)), 0);
    }
    // The form itself holds the rest, in the template's order.
    QAccessibleInterface* form = control(kPlay)->parent();
    EXPECT_EQ(childNames(form),
        (std::vector<QString> { "Play List:", "Play List:", "Play", "Previous", "Play Duration", "Select All",
            "File Name:", "File Name:", "Search All" }));
    EXPECT_EQ(form->indexOfChild(group), 4);
    EXPECT_EQ(form->indexOfChild(control(kEntire)), -1);
}

TEST_F(AccessibilityTest, StatesFollowTheControls)
{
    CheckRadioButton(m_dialog, kEntire, kPartial, kPartial);
    EXPECT_FALSE(control(kEntire)->state().checked);
    EXPECT_TRUE(control(kPartial)->state().checked);
    EXPECT_TRUE(control(kPartial)->state().checkable);
    CheckDlgButton(m_dialog, kCheck, BST_CHECKED);
    EXPECT_TRUE(control(kCheck)->state().checked);

    EXPECT_FALSE(control(kPlay)->state().disabled);
    EnableWindow(item(kPlay), FALSE);
    EXPECT_TRUE(control(kPlay)->state().disabled);

    SetFocus(item(kPrevious));
    EXPECT_TRUE(control(kPrevious)->state().focused);
    EXPECT_TRUE(control(kPrevious)->state().focusable);
    EXPECT_FALSE(control(kGroup)->state().focusable);
    EXPECT_FALSE(control(kListLabel)->state().focusable);

    SendDlgItemMessage(m_dialog, kDuration, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(control(kDuration)->text(QAccessible::Value), QStringLiteral("2"));
    // Screen readers read what a combo box shows from its text.
    QAccessibleTextInterface* shown = control(kDuration)->textInterface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0, shown->characterCount()), QStringLiteral("2"));
}

TEST_F(AccessibilityTest, ListEntriesSaySelectedAndFocused)
{
    for (const char* entry : { "ALPHA.WAV", "BRAVO.WAV", "CHARLIE.WAV" })
        SendDlgItemMessage(m_dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendDlgItemMessage(m_dialog, kList, LB_SETSEL, TRUE, 2);
    SendDlgItemMessage(m_dialog, kList, LB_SETCARETINDEX, 0, FALSE);
    SetFocus(item(kList));
    QAccessibleInterface* list = control(kList);
    ASSERT_EQ(list->childCount(), 3);
    auto cell = [list](int row) { return list->child(row); };
    EXPECT_EQ(cell(2)->text(QAccessible::Name), QStringLiteral("CHARLIE.WAV"));
    EXPECT_TRUE(cell(2)->state().selected);
    EXPECT_FALSE(cell(0)->state().selected);
    EXPECT_TRUE(cell(0)->state().focused);
    EXPECT_FALSE(cell(2)->state().focused);
    EXPECT_EQ(cell(1)->role(), QAccessible::ListItem);
    EXPECT_EQ(cell(1)->parent(), list);
    EXPECT_EQ(list->indexOfChild(cell(1)), 1);
    EXPECT_EQ(list->focusChild(), cell(0));
    SendDlgItemMessage(m_dialog, kList, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(list->childCount(), 0);
}

TEST_F(AccessibilityTest, ArrowKeysMoveOnlyAmongControlsThatTakeTheFocus)
{
    // From Previous the group holds a group box and the label of the list,
    // then the list: Down skips the two.
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, item(kPrevious), FALSE), item(kList));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, item(kList), TRUE), item(kPrevious));
    // In the radio buttons' group the label of the combo box is skipped, and
    // a disabled button too.
    EnableWindow(item(kSelectAll), FALSE);
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, item(kPartial), FALSE), item(kDuration));
    EXPECT_EQ(GetNextDlgGroupItem(m_dialog, item(kDuration), TRUE), item(kPartial));

    SetFocus(item(kPrevious));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(GetFocus(), item(kList));
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(GetFocus(), item(kEntire));
    pressKey(Qt::Key_Up);
    EXPECT_EQ(GetFocus(), item(kDuration));
}

TEST_F(AccessibilityTest, AMessageBoxIsAnAlertThatSaysItsTextAndIcon)
{
    platform::user::setModalHook([](HWND box, UINT) {
        QAccessibleInterface* alert = accessibleOf(box);
        EXPECT_EQ(alert->role(), QAccessible::AlertMessage);
        EXPECT_EQ(alert->text(QAccessible::Name), QStringLiteral("Ombrelo"));
        EXPECT_EQ(alert->text(QAccessible::Description), QStringLiteral("Question"));
        QAccessibleInterface* client = alert->child(0);
        bool sawIcon = false;
        bool sawText = false;
        for (int i = 0; i < client->childCount(); ++i) {
            QAccessibleInterface* c = client->child(i);
            sawIcon |= c->role() == QAccessible::Graphic && c->text(QAccessible::Name) == "Question";
            sawText
                |= c->role() == QAccessible::StaticText && c->text(QAccessible::Name) == "Save Changes to MYLIST.OMB?";
        }
        EXPECT_TRUE(sawIcon);
        EXPECT_TRUE(sawText);
        EndDialog(box, IDNO);
    });
    EXPECT_EQ(MessageBox(0, "Save Changes to MYLIST.OMB?", "Ombrelo", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    platform::user::setModalHook(nullptr);
}

} // namespace
