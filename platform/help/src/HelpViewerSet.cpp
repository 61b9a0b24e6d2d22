#include "HelpViewerSet.h"

#include <QApplication>

namespace platform::help {

HelpViewerSet::HelpViewerSet(QWidget& window)
    : QObject(&window)
{
}

HelpViewerSet& HelpViewerSet::of(QWidget& window)
{
    for (QObject* child : window.children()) {
        if (auto* viewers = dynamic_cast<HelpViewerSet*>(child))
            return *viewers;
    }
    return *new HelpViewerSet(window);
}

std::vector<HelpViewerSet*> HelpViewerSet::all()
{
    std::vector<HelpViewerSet*> result;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QObject* child : window->children()) {
            if (auto* viewers = dynamic_cast<HelpViewerSet*>(child))
                result.push_back(viewers);
        }
    }
    return result;
}

void HelpViewerSet::closeAll()
{
    for (HelpViewerSet* viewers : all())
        delete viewers;
}

HelpViewer& HelpViewerSet::open(const std::filesystem::path& file, const std::string& fileName)
{
    const std::string key = file.lexically_normal().string();
    std::unique_ptr<HelpViewer>& viewer = m_viewers[key];
    if (!viewer)
        viewer = std::make_unique<HelpViewer>(fileName);
    viewer->setFileName(fileName);

    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    if (viewer->hasFile() && !ec && m_stamps[key] == stamp)
        return *viewer;
    m_stamps[key] = stamp;

    auto help = HelpFile::load(file);
    if (help)
        viewer->setFile(std::move(help).value());
    else
        viewer->setLoadError(help.error().text);
    return *viewer;
}

HelpViewer* HelpViewerSet::find(const std::string& fileName)
{
    for (const auto& [key, viewer] : m_viewers)
        if (viewer->fileName() == fileName)
            return viewer.get();
    return nullptr;
}

} // namespace platform::help
