#include "HelpViewer.h"

#include "base/Trace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform::help {
namespace {

constexpr const char* kHelpOnHelpTitle = "How to Use Help";
constexpr const char* kHelpOnHelpHtml = R"(<h2>How to Use Help</h2>
<p>Help shows one topic at a time. Underlined words are links: click one to
go to the topic it names.</p>
<p><b>Contents</b> shows the list of topics of the help file.</p>
<p><b>Back</b> returns to the topic you saw before.</p>
<p>In the program, F1 opens help for what you are doing; Shift+F1 changes
the pointer, and the next click on a menu item, button or window opens help
for it. The Help menu opens the contents of the help file, or this topic.</p>
<p>Close the help window when you are done; it also closes when the program
ends.</p>)";

constexpr QSize kSize(520, 440);
// Room for the frame the window manager puts around a window that has none
// yet: the borders, and the title bar above.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 32;

QString fromUtf8(const std::string& text)
{
    // The length is passed along, so the text need not end at its first zero byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Screen readers see the help window as the frame it is.
QAccessibleInterface* helpWindowFactory(const QString& className, QObject* object)
{
    auto* viewer = dynamic_cast<HelpViewer*>(object);
    if (viewer == nullptr || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new QAccessibleWidget(viewer, QAccessible::Window);
}

} // namespace

HelpViewer::HelpViewer(std::string fileName)
    : m_fileName(std::move(fileName))
    , m_notice(new QLabel(this))
    , m_browser(new QTextBrowser(this))
    , m_contentsButton(new QPushButton(QStringLiteral("&Contents"), this))
    , m_backButton(new QPushButton(QStringLiteral("&Back"), this))
{
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_notice->setWordWrap(true);
    m_notice->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_backButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_notice);
    layout->addWidget(m_browser);
    resize(kSize);

    connect(m_contentsButton, &QPushButton::clicked, this, [this] { showContents(); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { back(); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { followLink(url); });

    static const bool installed = [] {
        QAccessible::installFactory(helpWindowFactory);
        return true;
    }();
    (void)installed;
    // What Qt made of the window while it was built was a plain widget's.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void HelpViewer::setFile(HelpFile file)
{
    m_file = std::move(file);
    m_loadError.clear();
    m_history.clear(); // its topics may be gone
}

void HelpViewer::setLoadError(const std::string& reason)
{
    // Without a file, showPage() turns the Contents button off, and later requests for a topic
    // lead to the error page again.
    m_file.reset();
    m_loadError = reason;
    m_history.clear();
    navigate(Page { Page::Kind::Error });
}

void HelpViewer::showContext(DWORD context)
{
    if (!m_file) {
        navigate(Page { Page::Kind::Error });
        return;
    }
    if (m_file->topic(context) == nullptr) {
        // Falls back to the contents topic, which relies on the file having at least one topic, as
        // parse() ensures. The history records the topic really shown, not the number asked for.
        navigate(Page { Page::Kind::Topic, m_file->contents()->context },
            "The topic with context number " + std::to_string(context) + " is not in this help file.");
        return;
    }
    navigate(Page { Page::Kind::Topic, context });
}

void HelpViewer::showContents()
{
    if (!m_file)
        navigate(Page { Page::Kind::Error });
    else
        navigate(Page { Page::Kind::Topic, m_file->contents()->context });
}

void HelpViewer::showHelpOnHelp()
{
    navigate(Page { Page::Kind::HelpOnHelp });
}

bool HelpViewer::back()
{
    // The last entry is the current page, so going back takes two. From A, B the call removes B
    // and shows A, which stays as the only entry.
    if (m_history.size() < 2)
        return false;
    m_history.pop_back();
    showPage(m_history.back(), {});
    return true;
}

void HelpViewer::followLink(const QUrl& url)
{
    // For "topic:131085" the scheme is "topic" and the path "131085". Links of other kinds, and
    // numbers that do not parse, do nothing.
    if (url.scheme() != QStringLiteral("topic") || !m_file)
        return;
    const std::optional<DWORD> context = HelpFile::parseContext(url.path().toStdString());
    if (context)
        showContext(*context);
}

std::optional<DWORD> HelpViewer::currentContext() const
{
    if (m_history.empty() || m_history.back().kind != Page::Kind::Topic)
        return std::nullopt;
    return m_history.back().context;
}

std::string HelpViewer::currentTitle() const
{
    return m_currentTitle;
}

std::string HelpViewer::notice() const
{
    // isHidden() asks about the label's own state, so the notice can be read even while the viewer
    // window is not shown.
    return m_notice->isHidden() ? std::string() : m_notice->text().toStdString();
}

std::string HelpViewer::text() const
{
    return m_browser->toPlainText().toStdString();
}

void HelpViewer::navigate(const Page& page, const std::string& notice)
{
    const bool same
        = !m_history.empty() && m_history.back().kind == page.kind && m_history.back().context == page.context;
    if (!same)
        m_history.push_back(page);
    showPage(page, notice);
}

void HelpViewer::showPage(const Page& page, const std::string& notice)
{
    std::string html;
    switch (page.kind) {
    case Page::Kind::Topic: {
        const HelpTopic* topic = m_file->topic(page.context);
        m_currentTitle = topic->title;
        html = topic->html;
        base::TraceEvent("help")
            .str("file", m_fileName)
            .num("context", page.context)
            .str("title", topic->title)
            .write();
        break;
    }
    case Page::Kind::HelpOnHelp:
        m_currentTitle = kHelpOnHelpTitle;
        html = kHelpOnHelpHtml;
        break;
    case Page::Kind::Error:
        m_currentTitle = "Help";
        html = "<p>Help cannot show " + fromUtf8(m_fileName).toHtmlEscaped().toStdString() + ".</p><p>"
            + fromUtf8(m_loadError).toHtmlEscaped().toStdString() + "</p>";
        break;
    }
    m_notice->setText(fromUtf8(notice));
    m_notice->setVisible(!notice.empty());
    m_browser->setHtml(fromUtf8(html));
    m_contentsButton->setEnabled(m_file.has_value());
    m_backButton->setEnabled(m_history.size() > 1);
    present();
}

void HelpViewer::present()
{
    std::string caption = m_file && !m_file->title().empty() ? m_file->title() : "Help - " + m_fileName;
    // A new caption or a hidden window is traced; moving between topics of a viewer already on
    // view is not.
    if (windowTitle() != fromUtf8(caption) || !isVisible()) {
        setWindowTitle(fromUtf8(caption));
        base::TraceEvent("window").str("title", caption).write();
    }
    // move() sets this attribute, so the viewer is placed once and later stays where the user put
    // it.
    if (!testAttribute(Qt::WA_Moved))
        placeOnScreen();
    show();
    raise();
    activateWindow();
}

// The first time it shows, at the top right of the screen of the program's
// active window, beside the program and wholly on the screen: left to the
// window manager, it may land where the screen cuts it off.
void HelpViewer::placeOnScreen()
{
    const QWidget* active = QApplication::activeWindow();
    QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // Shrinks to fit a small screen: in an area 500 wide the width becomes 492 instead of 520.
    resize(std::min(kSize.width(), area.width() - kFrameWidth), std::min(kSize.height(), area.height() - kFrameHeight));
    // QRect::right() is the last pixel inside, hence the + 1. In an area from 0 to 1919 a viewer
    // 520 wide goes to 1920 - 520 - 8 = 1392.
    move(area.right() + 1 - width() - kFrameWidth, area.top());
}

} // namespace platform::help
