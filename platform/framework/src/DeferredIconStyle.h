// The application's style, with one difference: the menu bar's extension
// button icon is read when it is first drawn, not when a menu bar is made.
// Reading it makes Qt try its image format plugins, which a window that
// never overflows its menu bar does not need on its way to the screen.
#pragma once

#include <QProxyStyle>

class DeferredIconStyle final : public QProxyStyle {
public:
    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};
