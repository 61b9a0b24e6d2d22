// The widget behind a CStatusBar window: draws the panes of the CStatusBar
// bound to its window (sunken boxes with their texts; a disabled pane is
// blank) and measures texts in the bar's font. Screen readers see a status
// bar whose children are its panes, named by the texts they show.
#pragma once

#include <QWidget>

class CStatusBar;

namespace platform::framework {

class StatusBarWidget : public QWidget {
public:
    explicit StatusBarWidget(QWidget* parent);

    static constexpr int kBorder = 2;      // around the bar
    static constexpr int kGap = 4;         // between panes
    static constexpr int kPanePadding = 4; // inside a pane, each side

    // Width of a pane's box for a text of that many pixels.
    static int paneWidthForText(int cxText);
    int barHeight() const;
    int textWidth(const char* text) const;
    // The pane's box in the widget.
    QRect paneRect(int index) const;
    // Tells screen readers that the text the pane shows has changed.
    void paneTextChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::framework
