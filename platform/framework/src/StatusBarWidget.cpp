/*
 * Paints a status bar from the state of the CStatusBar bound to the same window, which it looks up
 * afresh at each paint and does not keep. The size helpers use the same padding and border
 * constants as the painting, so a change to one of these alters both the measured sizes and the
 * drawing.
 */
#include "StatusBarWidget.h"

#include "framework/CStatusBar.h"
#include "user/qtbridge.h"

#include <QPainter>
#include <QPalette>

namespace platform::framework {

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {}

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
    auto* bar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(platform::user::windowFromWidget(this)));
    // With no CStatusBar bound to the window, the plain background is all that is painted.
    if (bar == nullptr)
        return;
    int x = kBorder;
    for (int i = 0; i < bar->GetCount(); ++i) {
        int width = bar->GetPaneWidth(i);
        QRect box(x, kBorder, width, height() - 2 * kBorder);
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
        // With two panes of width 50 the boxes start at 2 and 2 + 50 + 4 = 56.
        x += width + kGap;
    }
}

} // namespace platform::framework
