#include "HelpViewers.h"

#include <QCoreApplication>

namespace platform::help {

HelpViewers& HelpViewers::instance()
{
    static HelpViewers viewers;
    return viewers;
}

HelpViewers::~HelpViewers()
{
    // Widgets cannot outlive the application object; a program that ends
    // without HELP_QUIT has had them closed by the end of its event loop.
    if (QCoreApplication::instance() != nullptr)
        closeAll();
    else
        for (auto& [key, viewer] : m_viewers)
            static_cast<void>(viewer.release());
}

HelpViewer& HelpViewers::open(const std::filesystem::path& file, const std::string& fileName)
{
    if (!m_quitHooked && QCoreApplication::instance() != nullptr) {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { instance().closeAll(); });
        m_quitHooked = true;
    }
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

HelpViewer* HelpViewers::find(const std::string& fileName)
{
    // Compares the name given at the latest open(), not the map key; if two files share a name,
    // the first in key order wins.
    for (const auto& [key, viewer] : m_viewers)
        if (viewer->fileName() == fileName)
            return viewer.get();
    return nullptr;
}

void HelpViewers::closeWith(QWidget* owner)
{
    // The first window that asks stays the one watched: help opened from a
    // dialog must outlive the dialog.
    if (owner == nullptr || m_owner != nullptr)
        return;
    m_owner = owner;
    // The application object as the context, so that deleting the viewers
    // does not delete the connection's own receiver.
    QObject::connect(owner, &QObject::destroyed, QCoreApplication::instance(), [] { instance().closeAll(); });
}

void HelpViewers::closeAll()
{
    m_viewers.clear();
    m_stamps.clear();
}

} // namespace platform::help
