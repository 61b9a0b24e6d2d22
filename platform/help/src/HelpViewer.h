// The help viewer window: one help file, a topic at a time, with Contents and
// Back. Links to "topic:<context>" move inside the file; other links are not
// followed, so a help file cannot make the viewer open anything else.
#pragma once

#include "help/HelpFile.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace platform::help {

class HelpViewer : public QWidget {
public:
    explicit HelpViewer(std::string fileName);

    // Either a readable file or the reason it could not be read.
    void setFile(HelpFile file);
    void setLoadError(const std::string& reason);
    bool hasFile() const { return m_file.has_value(); }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string fileName) { m_fileName = std::move(fileName); }

    void showContext(DWORD context);
    void showContents();
    void showHelpOnHelp();
    bool back();
    // A link as the user clicks it.
    void followLink(const QUrl& url);

    // What the window shows, for the program's tests.
    std::optional<DWORD> currentContext() const;
    std::string currentTitle() const;
    std::string notice() const;
    std::string text() const;

private:
    struct Page {
        enum class Kind { Topic, HelpOnHelp, Error } kind;
        DWORD context = 0;
    };

    void showPage(const Page& page, const std::string& notice);
    void navigate(const Page& page, const std::string& notice = {});
    void present();
    void placeOnScreen();

    std::string m_fileName;
    std::optional<HelpFile> m_file;
    std::string m_loadError;
    std::vector<Page> m_history;
    std::string m_currentTitle;
    QLabel* m_notice;
    QTextBrowser* m_browser;
    QPushButton* m_contentsButton;
    QPushButton* m_backButton;
};

} // namespace platform::help
