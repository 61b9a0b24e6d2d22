// A peer of the start-up benchmark: the player's main window written
// directly on Qt 6 Widgets, as a Qt program would build it, with nothing of
// the platform layer: the same menus, controls, fonts, styles and places.
// Beside the bare window it shows what the window itself costs Qt; beside
// the player, what the layer adds.
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

// The message pane and the time pane, drawn as the player's status bar
// draws them.
class StatusBar : public QWidget {
public:
    // Fixes the height alone; the width comes from the window's layout.
    explicit StatusBar(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(26);
    }

protected:
    // The time pane is placed from the right edge and the message pane takes the rest. At a width
    // of 520 the message spans x 2 to 429 and the time 434 to 517, both 20 pixels high.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect message(2, 3, width() - 92, height() - 6);
        const QRect time(width() - 86, 3, 84, height() - 6);
        painter.setPen(palette().color(QPalette::Dark));
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so both are cut by one to stay inside the pane.
        painter.drawRect(message.adjusted(0, 0, -1, -1));
        painter.drawRect(time.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(message.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("For Help, press F1"));
        painter.drawText(time.adjusted(4, 0, 0, 0), Qt::AlignVCenter, QStringLiteral("0:00"));
    }
};

// Returns the first of the listed families that is installed, in order of preference, or else a
// generic name for the font system to resolve. QFontDatabase needs the application object to exist
// first.
QString sansFamily()
{
    const QStringList installed = QFontDatabase::families();
    for (const char* sans : { "Liberation Sans", "Arimo", "DejaVu Sans" })
        if (installed.contains(QLatin1String(sans), Qt::CaseInsensitive))
            return QString::fromLatin1(sans);
    return QStringLiteral("Sans Serif");
}

// Text after a tab is shown in the shortcut column; no shortcut is set on the action itself. The
// actions are connected to nothing, so choosing one has no effect.
void addMenus(QMenuBar* bar)
{
    QMenu* list = bar->addMenu(QStringLiteral("Play &List"));
    list->addAction(QStringLiteral("&New\tCtrl+N"));
    list->addAction(QStringLiteral("&Open...\tCtrl+O"));
    list->addAction(QStringLiteral("&Save\tCtrl+S"));
    list->addAction(QStringLiteral("Save &As..."));
    list->addAction(QStringLiteral("Sea&rch..."));
    list->addSeparator();
    list->addAction(QStringLiteral("Recent File"))->setEnabled(false);
    list->addSeparator();
    list->addAction(QStringLiteral("E&xit"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Index"));
    help->addAction(QStringLiteral("&Using Help"));
    help->addSeparator();
    help->addAction(QStringLiteral("&About OMBRELO..."));
}

// Returns the control with its own type, so that a call can be chained or the result kept. A style
// set on a widget does not pass to its children, so each control is given it here; setStyle takes
// no ownership, and the style must outlive the controls.
template <typename Control>
Control* place(Control* control, QStyle* style, int x, int y, int width, int height)
{
    control->setStyle(style);
    control->setGeometry(x, y, width, height);
    return control;
}

// The play list form at the player's pixel places for an 11-pixel font.
QWidget* makeForm(QWidget* parent, QStyle* style, const QFont& font)
{
    auto* form = new QWidget(parent);
    form->setFont(font);
    form->setStyle(style);
    // Takes the colours from the style rather than the desktop theme. The controls inherit this
    // palette and the font from the form.
    form->setPalette(style->standardPalette());
    // A plain child widget does not fill its background by itself; without this the window's own
    // colour would show through.
    form->setAutoFillBackground(true);
    form->setFixedSize(520, 369);
    // The group boxes are siblings of the controls that appear inside them, not their parents.
    // They are created first so that the later controls stack above them, and all places are
    // relative to the form.
    place(new QGroupBox(QStringLiteral("Selected Files"), form), style, 383, 122, 110, 91);
    place(new QGroupBox(QStringLiteral("Play Duration"), form), style, 383, 221, 110, 124);
    place(new QLabel(QStringLiteral("Play List:"), form), style, 11, 7, 107, 13);
    auto* list = place(new QListView(form), style, 9, 24, 355, 284);
    // The list is made the model's parent because setModel does not take ownership.
    list->setModel(new QStringListModel(list));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(new QPushButton(QStringLiteral("&Play Selection"), form), style, 383, 24, 110, 23)->setEnabled(false);
    place(new QPushButton(QStringLiteral("S&top"), form), style, 383, 59, 110, 23)->setEnabled(false);
    place(new QPushButton(QStringLiteral("Play &File"), form), style, 383, 93, 110, 23)->setEnabled(false);
    place(new QPushButton(QStringLiteral("&Next"), form), style, 394, 146, 88, 23)->setEnabled(false);
    place(new QPushButton(QStringLiteral("P&revious"), form), style, 394, 179, 88, 23)->setEnabled(false);
    place(new QRadioButton(QStringLiteral("Entire File"), form), style, 399, 245, 89, 16);
    // Radio buttons with the same parent exclude each other, so checking this one leaves "Entire
    // File" clear.
    place(new QRadioButton(QStringLiteral("Partial"), form), style, 399, 271, 61, 16)->setChecked(true);
    place(new QLabel(QStringLiteral("Duration:"), form), style, 399, 297, 56, 16);
    place(new QPushButton(QStringLiteral("Select &All"), form), style, 7, 322, 362, 23)->setEnabled(false);
    auto* duration = place(new QComboBox(form), style, 401, 317, 79, 22);
    for (const char* item : { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "30", "40", "50", "60" })
        duration->addItem(QString::fromLatin1(item));
    // Index 1 is the second entry, "2".
    duration->setCurrentIndex(1);
    return form;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QString family = sansFamily();
    QFont applicationFont(family);
    applicationFont.setPointSizeF(QApplication::font().pointSizeF());
    // Changes the family but keeps the default point size. It is set before any widget exists, so
    // the menus and the status bar start with it.
    QApplication::setFont(applicationFont);
    QFont formFont(family);
    // A size in pixels keeps the text in step with the form's fixed pixel places whatever the
    // screen's resolution.
    formFont.setPixelSize(11);
    // One style object serves the form and all its controls; the menu bar and the status bar keep
    // the application's style.
    QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Ombrelo - playlst"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(&window);
    addMenus(bar);
    layout->setMenuBar(bar);
    layout->addWidget(makeForm(&window, classic, formFont));
    layout->addWidget(new StatusBar(&window));
    // Has to follow the last addition to the layout, since the hint adds up what is there: 369 for
    // the form, 26 for the status bar, and the menu bar's height.
    window.setFixedSize(window.sizeHint());
    window.show();
    return application.exec();
}
