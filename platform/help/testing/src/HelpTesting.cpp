#include "help/testing/HelpTesting.h"

#include "HelpViewers.h"

#include <QUrl>

namespace platform::help::testing {

std::vector<HelpViewerState> helpViewerStates()
{
    std::vector<HelpViewerState> states;
    for (const auto& [key, viewer] : HelpViewers::instance().viewers()) {
        HelpViewerState state;
        state.fileName = viewer->fileName();
        state.visible = viewer->isVisible();
        state.context = viewer->currentContext();
        state.topicTitle = viewer->currentTitle();
        state.notice = viewer->notice();
        state.text = viewer->text();
        state.caption = viewer->windowTitle().toStdString();
        state.iconKey = viewer->windowIcon().cacheKey();
        states.push_back(std::move(state));
    }
    return states;
}

bool clickHelpLink(const std::string& fileName, const std::string& href)
{
    HelpViewer* viewer = HelpViewers::instance().find(fileName);
    if (viewer == nullptr)
        return false;
    viewer->followLink(QUrl(QString::fromStdString(href)));
    return true;
}

bool pressHelpBack(const std::string& fileName)
{
    HelpViewer* viewer = HelpViewers::instance().find(fileName);
    return viewer != nullptr && viewer->back();
}

} // namespace platform::help::testing
