#include "StatusBarWidget.h"

#include "framework/CStatusBar.h"
#include "user/qtbridge.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace platform::framework {
namespace {

CStatusBar* barOf(const QWidget* widget)
{
    return dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(platform::user::windowFromWidget(widget)));
}

// What a pane shows: its text, none when disabled.
QString shownText(const QWidget* widget, int index)
{
    CStatusBar* bar = barOf(widget);
    if (bar == nullptr || !bar->IsPaneEnabled(index))
        return QString();
    return QString::fromUtf8(static_cast<const char*>(bar->GetPaneText(index)));
}

int paneCount(const QWidget* widget)
{
    CStatusBar* bar = barOf(widget);
    return bar != nullptr ? bar->GetCount() : 0;
}

class PaneAccessible : public QAccessibleInterface {
public:
    PaneAccessible(StatusBarWidget* bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    bool isValid() const override { return m_bar != nullptr && m_index < paneCount(m_bar); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar != nullptr ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? shownText(m_bar, m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        QRect box = m_bar->paneRect(m_index);
        return QRect(m_bar->mapToGlobal(box.topLeft()), box.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invalid = !isValid();
        s.invisible = m_bar == nullptr || !m_bar->isVisible();
        return s;
    }

private:
    QPointer<StatusBarWidget> m_bar;
    int m_index;
};

class StatusBarAccessible : public QAccessibleWidget {
public:
    explicit StatusBarAccessible(StatusBarWidget* bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }
    ~StatusBarAccessible() override
    {
        for (QAccessible::Id id : m_panes)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return paneCount(widget()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (static_cast<int>(m_panes.size()) <= index) {
            auto* pane = new PaneAccessible(static_cast<StatusBarWidget*>(widget()), static_cast<int>(m_panes.size()));
            m_panes.push_back(QAccessible::registerAccessibleInterface(pane));
        }
        return QAccessible::accessibleInterface(m_panes[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        auto it = std::find(
            m_panes.begin(), m_panes.end(), QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)));
        return it != m_panes.end() && it - m_panes.begin() < childCount() ? static_cast<int>(it - m_panes.begin()) : -1;
    }

private:
    mutable std::vector<QAccessible::Id> m_panes; // by index
};

QAccessibleInterface* statusBarFactory(const QString&, QObject* object)
{
    auto* bar = dynamic_cast<StatusBarWidget*>(object);
    return bar != nullptr ? new StatusBarAccessible(bar) : nullptr;
}

} // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(statusBarFactory);
        return true;
    }();
    (void)installed;
}

QRect StatusBarWidget::paneRect(int index) const
{
    CStatusBar* bar = barOf(this);
    if (bar == nullptr)
        return QRect();
    int x = kBorder;
    for (int i = 0; i < index; ++i)
        x += bar->GetPaneWidth(i) + kGap;
    return QRect(x, kBorder, bar->GetPaneWidth(index), height() - 2 * kBorder);
}

void StatusBarWidget::paneTextChanged(int index)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(this)->child(index);
    if (pane == nullptr)
        return;
    QAccessibleEvent event(pane, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

int StatusBarWidget::paneWidthForText(int cxText)
{
    // Padding goes on both sides: a text of 100 pixels needs a box of 108.
    return cxText + 2 * kPanePadding;
}

int StatusBarWidget::barHeight() const
{
    return fontMetrics().height() + 2 * kPanePadding + 2 * kBorder;
}

int StatusBarWidget::textWidth(const char* text) const
{
    return fontMetrics().horizontalAdvance(QString::fromUtf8(text));
}

void StatusBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    CStatusBar* bar = barOf(this);
    if (bar == nullptr)
        return;
    for (int i = 0; i < bar->GetCount(); ++i) {
        QRect box = paneRect(i);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        if (bar->IsPaneEnabled(i)) {
            painter.setPen(palette().color(QPalette::ButtonText));
            painter.drawText(box.adjusted(kPanePadding, 0, -kPanePadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
                QString::fromUtf8(static_cast<const char*>(bar->GetPaneText(i))));
        }
    }
}

} // namespace platform::framework
