#include "help/testing/HelpTesting.h"

#include "HelpViewerSet.h"

#include <QUrl>

namespace platform::help::testing {
namespace {

HelpViewer* findViewer(const std::string& fileName)
{
    for (HelpViewerSet* viewers : HelpViewerSet::all()) {
        if (HelpViewer* viewer = viewers->find(fileName))
            return viewer;
    }
    return nullptr;
}

} // namespace

std::vector<HelpViewerState> helpViewerStates()
{
    std::vector<HelpViewerState> states;
    for (HelpViewerSet* viewers : HelpViewerSet::all()) {
        for (const auto& [key, viewer] : viewers->viewers()) {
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
    }
    return states;
}

bool clickHelpLink(const std::string& fileName, const std::string& href)
{
    HelpViewer* viewer = findViewer(fileName);
    if (viewer == nullptr)
        return false;
    // Calls the click handler directly, without mouse events. The true below means a viewer was
    // found, not that the link led to a topic.
    viewer->followLink(QUrl(QString::fromStdString(href)));
    return true;
}

bool pressHelpBack(const std::string& fileName)
{
    HelpViewer* viewer = findViewer(fileName);
    // False has two meanings: no viewer has that name, or the viewer's back() itself returned
    // false.
    return viewer != nullptr && viewer->back();
}

} // namespace platform::help::testing
