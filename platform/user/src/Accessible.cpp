#include "Accessible.h"

#include "Control.h"
#include "DialogState.h"
#include "Window.h"
#include "WindowClass.h"
#include "WindowWidget.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <algorithm>

#include <cstdlib>

namespace platform::user {
namespace {

Window* windowOfExactWidget(const QWidget* widget)
{
    Window* w = findWindow(windowOfWidget(widget));
    return w != nullptr && (w->frame == widget || w->client == widget) ? w : nullptr;
}

// A text as a person reads it: mnemonic marks gone, "&&" an ampersand.
QString withoutMnemonic(const std::string& text)
{
    QString source = toQt(text);
    QString out;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'&' && i + 1 < source.size())
            ++i;
        out += source[i];
    }
    return out;
}

QString shownText(const Window& w)
{
    return (w.style & SS_NOPREFIX) != 0 && w.windowClass->kind == ClassKind::Static ? toQt(w.text)
                                                                                    : withoutMnemonic(w.text);
}

bool isTextStatic(const Window& w)
{
    switch (w.style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

// The group box whose rectangle holds the control, the innermost when
// boxes nest; 0 when none does.
HWND groupBoxAround(HWND control)
{
    Window* w = findWindow(control);
    Window* parent = w != nullptr && w->isChild() ? findWindow(w->parent) : nullptr;
    if (parent == nullptr || w->frame == nullptr)
        return 0;
    QRect rect = w->frame->geometry();
    HWND best = 0;
    QRect bestRect;
    for (HWND sibling : parent->children) {
        Window* s = findWindow(sibling);
        if (sibling == control || s == nullptr || s->control == nullptr || !s->control->isGroupBox()
            || s->frame == nullptr)
            continue;
        QRect box = s->frame->geometry();
        if (box.contains(rect) && (best == 0 || bestRect.contains(box))) {
            best = sibling;
            bestRect = box;
        }
    }
    return best;
}

QAccessibleInterface* interfaceOf(HWND hwnd)
{
    Window* w = findWindow(hwnd);
    return w != nullptr && w->frame != nullptr ? QAccessible::queryAccessibleInterface(w->frame) : nullptr;
}

// The accessible parent of a control: its group box, or its window.
QAccessibleInterface* parentOf(HWND control, QAccessibleInterface* otherwise)
{
    HWND box = groupBoxAround(control);
    return box != 0 ? interfaceOf(box) : otherwise;
}

// A window's client area, whose accessible children are its child windows
// in their order, but for those inside a group box: the box holds them.
// Other widgets on the client (none of ours) follow.
class ContainerAccessible : public QAccessibleWidget {
public:
    ContainerAccessible(QWidget* widget, HWND hwnd, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
        , m_hwnd(hwnd)
    {
    }

    int childCount() const override { return static_cast<int>(children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        std::vector<QWidget*> kids = children();
        return index >= 0 && index < static_cast<int>(kids.size())
            ? QAccessible::queryAccessibleInterface(kids[static_cast<std::size_t>(index)])
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        std::vector<QWidget*> kids = children();
        auto it = std::find(kids.begin(), kids.end(), child != nullptr ? child->object() : nullptr);
        return it != kids.end() ? static_cast<int>(it - kids.begin()) : -1;
    }

protected:
    HWND m_hwnd;

    // Whether a child window of the client stands directly in this one.
    virtual bool holds(HWND child) const { return groupBoxAround(child) == 0; }
    // Where the child windows are: this window's own children, or, for a
    // group box, its siblings.
    virtual HWND windowOfChildren() const { return m_hwnd; }

private:
    std::vector<QWidget*> children() const
    {
        std::vector<QWidget*> kids;
        Window* w = findWindow(windowOfChildren());
        if (w == nullptr)
            return kids;
        for (HWND child : w->children) {
            Window* c = findWindow(child);
            if (c != nullptr && c->isChild() && c->frame != nullptr && holds(child))
                kids.push_back(c->frame);
        }
        if (windowOfChildren() != m_hwnd || w->client == nullptr)
            return kids;
        for (QObject* object : w->client->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget != nullptr && !widget->isWindow() && windowOfExactWidget(widget) == nullptr)
                kids.push_back(widget);
        }
        return kids;
    }
};

class GroupBoxAccessible : public ContainerAccessible {
public:
    GroupBoxAccessible(QWidget* widget, HWND hwnd)
        : ContainerAccessible(widget, hwnd, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        Window* w = findWindow(m_hwnd);
        if (t == QAccessible::Name && w != nullptr)
            return withoutMnemonic(w->text);
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* parent() const override { return parentOf(m_hwnd, QAccessibleWidget::parent()); }

protected:
    bool holds(HWND child) const override { return groupBoxAround(child) == m_hwnd; }
    HWND windowOfChildren() const override { return GetParent(m_hwnd); }
};

// The names of the system's message box icons.
QString iconName(const std::string& resource)
{
    if (resource.size() < 2 || resource[0] != '#')
        return QString();
    switch (std::strtoul(resource.c_str() + 1, nullptr, 10)) {
    case 32513:
        return QStringLiteral("Error");
    case 32514:
        return QStringLiteral("Question");
    case 32515:
        return QStringLiteral("Warning");
    case 32516:
        return QStringLiteral("Information");
    default:
        return QString();
    }
}

// A top-level window: a frame, a dialog, or a message box, which is an
// alert described by its icon. A screen reader reads an alert's text from
// its labels.
class TopLevelAccessible : public QAccessibleWidget {
public:
    TopLevelAccessible(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QAccessible::Window)
        , m_hwnd(hwnd)
    {
    }

    QAccessible::Role role() const override
    {
        Window* w = findWindow(m_hwnd);
        if (w == nullptr || w->dialog == nullptr)
            return QAccessible::Window;
        return w->dialog->alert ? QAccessible::AlertMessage : QAccessible::Dialog;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && role() == QAccessible::AlertMessage)
            return iconOfBox();
        return QAccessibleWidget::text(t);
    }

private:
    HWND m_hwnd;

    // What the box's icon says: "Warning", "Question"...; empty without one.
    QString iconOfBox() const
    {
        Window* w = findWindow(m_hwnd);
        if (w == nullptr)
            return QString();
        for (HWND child : w->children) {
            Window* c = findWindow(child);
            if (c != nullptr && c->windowClass->kind == ClassKind::Static && (c->style & SS_TYPEMASK) == SS_ICON)
                return iconName(c->text);
        }
        return QString();
    }
};

class ButtonAccessible : public QAccessibleWidget {
public:
    ButtonAccessible(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QAccessible::PushButton)
        , m_hwnd(hwnd)
    {
    }

    QAccessible::Role role() const override
    {
        switch (kind()) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return QAccessible::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return QAccessible::RadioButton;
        default:
            return QAccessible::PushButton;
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() != QAccessible::PushButton) {
            auto check = SendMessage(m_hwnd, BM_GETCHECK, 0, 0);
            s.checkable = true;
            s.checked = check == BST_CHECKED;
            s.checkStateMixed = check == BST_INDETERMINATE;
        } else {
            s.defaultButton = kind() == BS_DEFPUSHBUTTON;
            s.pressed = (SendMessage(m_hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        Window* w = findWindow(m_hwnd);
        if (w == nullptr)
            return QString();
        if (t == QAccessible::Name)
            return withoutMnemonic(w->text);
        if (t == QAccessible::Accelerator) {
            QChar letter = mnemonicOf(w->text);
            return letter.isNull() ? QString() : QStringLiteral("Alt+") + letter;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* parent() const override { return parentOf(m_hwnd, QAccessibleWidget::parent()); }

    QStringList actionNames() const override
    {
        return QStringList(role() == QAccessible::PushButton ? pressAction() : toggleAction())
            + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == pressAction() || name == toggleAction())
            SendMessage(m_hwnd, BM_CLICK, 0, 0); // refused when disabled
        else
            QAccessibleWidget::doAction(name);
    }

private:
    HWND m_hwnd;

    DWORD kind() const { return static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & BS_TYPEMASK; }
};

class StaticAccessible : public QAccessibleWidget {
public:
    StaticAccessible(QWidget* widget, HWND hwnd)
        : QAccessibleWidget(widget, QAccessible::StaticText)
        , m_hwnd(hwnd)
    {
    }

    QAccessible::Role role() const override { return isIcon() ? QAccessible::Graphic : QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override
    {
        Window* w = findWindow(m_hwnd);
        if (w == nullptr || t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (isIcon())
            return iconName(w->text);
        return isTextStatic(*w) ? shownText(*w) : QString();
    }
    QAccessibleInterface* parent() const override { return parentOf(m_hwnd, QAccessibleWidget::parent()); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto rels = QAccessibleWidget::relations(match);
        auto* label = qobject_cast<QLabel*>(widget());
        if ((match & QAccessible::Labelled) != 0 && label != nullptr && label->buddy() != nullptr)
            rels.append({ QAccessible::queryAccessibleInterface(label->buddy()), QAccessible::Labelled });
        return rels;
    }

private:
    HWND m_hwnd;

    bool isIcon() const { return (static_cast<DWORD>(GetWindowLong(m_hwnd, GWL_STYLE)) & SS_TYPEMASK) == SS_ICON; }
};

// A combo box is named by its label; what it shows is its value, and its
// text, which is where screen readers read it.
class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ComboBoxAccessible(QComboBox* combo, HWND hwnd)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
        , m_hwnd(hwnd)
    {
    }

    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The shown text, read only; an editable combo box's field has its own.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return combo()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(combo()->currentText().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    int childCount() const override { return combo()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->lineEdit() != nullptr)
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->lineEdit() != nullptr && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return combo()->accessibleName();
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }
    QAccessibleInterface* parent() const override { return parentOf(m_hwnd, QAccessibleWidget::parent()); }

    QStringList actionNames() const override
    {
        return QStringList(showMenuAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    HWND m_hwnd;
};

// An entry of a list box, by its row; made by its list on demand.
class ListEntryAccessible : public QAccessibleInterface {
public:
    ListEntryAccessible(QAbstractItemView* view, int row)
        : m_view(view)
        , m_row(row)
    {
    }

    bool isValid() const override { return m_view != nullptr && index().isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view != nullptr ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? index().data().toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        QRect r = m_view->visualRect(index());
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = m_view->selectionModel()->isRowSelected(m_row, QModelIndex());
        s.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        s.active = m_view->currentIndex().row() == m_row;
        s.invisible = !m_view->viewport()->rect().intersects(m_view->visualRect(index()));
        s.offscreen = s.invisible;
        s.disabled = !m_view->isEnabled();
        return s;
    }

private:
    QPointer<QAbstractItemView> m_view;
    int m_row;

    QModelIndex index() const { return m_view->model()->index(m_row, 0); }
};

// A list box: its entries are its children, each with its selected and
// focused states; named by its label. Qt's item views send their focus and
// selection events by row, which are these children's indexes.
class ListBoxAccessible : public QAccessibleWidget {
public:
    ListBoxAccessible(QAbstractItemView* view, HWND hwnd)
        : QAccessibleWidget(view, QAccessible::List)
        , m_hwnd(hwnd)
    {
    }
    ~ListBoxAccessible() override
    {
        for (QAccessible::Id id : m_entries)
            QAccessible::deleteAccessibleInterface(id);
    }

    QAbstractItemView* view() const { return static_cast<QAbstractItemView*>(widget()); }

    int childCount() const override { return view()->model()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (static_cast<int>(m_entries.size()) <= index) {
            auto* entry = new ListEntryAccessible(view(), static_cast<int>(m_entries.size()));
            m_entries.push_back(QAccessible::registerAccessibleInterface(entry));
        }
        return QAccessible::accessibleInterface(m_entries[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto it = std::find(
            m_entries.begin(), m_entries.end(), QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)));
        return it != m_entries.end() && it - m_entries.begin() < childCount() ? static_cast<int>(it - m_entries.begin())
                                                                              : -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        return view()->hasFocus() && view()->currentIndex().isValid() ? child(view()->currentIndex().row()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiSelectable = view()->selectionMode() == QAbstractItemView::MultiSelection;
        s.extSelectable = view()->selectionMode() == QAbstractItemView::ExtendedSelection;
        return s;
    }
    QAccessibleInterface* parent() const override { return parentOf(m_hwnd, QAccessibleWidget::parent()); }

private:
    HWND m_hwnd;
    mutable std::vector<QAccessible::Id> m_entries; // by row
};

QAccessibleInterface* controlInterface(QWidget* widget, Window& w)
{
    switch (w.windowClass->kind) {
    case ClassKind::Button:
        if (w.control->isGroupBox())
            return new GroupBoxAccessible(widget, w.hwnd);
        return new ButtonAccessible(widget, w.hwnd);
    case ClassKind::Static:
        return new StaticAccessible(widget, w.hwnd);
    case ClassKind::ComboBox:
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return new ComboBoxAccessible(combo, w.hwnd);
        return nullptr;
    case ClassKind::ListBox:
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            return new ListBoxAccessible(view, w.hwnd);
        return nullptr;
    default:
        return nullptr; // Qt's own edits say what they are
    }
}

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked for the object's own class first: answer then or leave it.
    if (widget == nullptr || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    Window* w = windowOfExactWidget(widget);
    if (w == nullptr)
        return nullptr;
    if (w->isTopLevel() && widget == w->frame)
        return new TopLevelAccessible(widget, w->hwnd);
    if (w->control != nullptr)
        return controlInterface(widget, *w);
    if (dynamic_cast<ClientWidget*>(widget) != nullptr)
        return new ContainerAccessible(widget, w->hwnd, QAccessible::Client);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

void exposeWidget(QWidget* widget)
{
    // Qt may have made an interface for the widget while it was being
    // built, before it was known as a window; the next one asked for is ours.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void labelControls(HWND parent)
{
    Window* p = findWindow(parent);
    if (p == nullptr)
        return;
    Window* label = nullptr;
    for (HWND child : p->children) {
        Window* w = findWindow(child);
        if (w == nullptr || w->frame == nullptr)
            continue;
        switch (w->windowClass->kind) {
        case ClassKind::Static:
            if (auto* qlabel = qobject_cast<QLabel*>(w->frame.data()))
                qlabel->setBuddy(nullptr);
            if (isTextStatic(*w) && !w->text.empty())
                label = w;
            break;
        case ClassKind::Edit:
        case ClassKind::ListBox:
        case ClassKind::ComboBox: {
            w->frame->setAccessibleName(label != nullptr ? shownText(*label) : QString());
            // A label that shows an ampersand would take it as a shortcut.
            auto* qlabel = label != nullptr ? qobject_cast<QLabel*>(label->frame.data()) : nullptr;
            if (qlabel != nullptr && !qlabel->text().contains(u'&'))
                qlabel->setBuddy(w->frame);
            label = nullptr;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace platform::user
