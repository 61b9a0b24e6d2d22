// list_fill: the player's form refreshing a full play list, a text of
// 32,767 bytes (the most the document holds) of about a thousand paths,
// into its list box, as after an Open or a Search: the document updates its
// views and Qt lays out and paints what changed. The peer is a QListWidget
// of the same size, in a window of its own, filled with the same strings
// (addItems) and all selected. Both run in the same process, on the same
// platform, alternately; the best of several runs counts, after one of each
// to warm up.
#include "OmbreloApp.h"
#include "OmbreloDoc.h"
#include "OmbreloVw.h"
#include "MainFrame.h"

#include "framework/testing/ProgramRun.h"
#include "kernel/instance.h"
#include "kernel/loader.h"

#include <QApplication>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Runs = 15;

// Paths as a search writes them, until the next would not fit.
std::string fullPlayList()
{
    std::string text;
    for (int number = 0;; ++number) {
        char path[64];
        std::snprintf(path, sizeof path, "C:\\MUSIC\\ALBUM%03d\\Track %02d - Take.wav\r\n", number / 12, number % 12);
        if (text.size() + std::char_traits<char>::length(path) > PLAYLIST_MAX_LENGTH)
            return text;
        text += path;
    }
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A home of the benchmark's own, below the build directory: drive C:, the
// silent sound output, and the settings the player keeps.
void makeHome()
{
    const fs::path home = fs::path(OMBRELO_BENCH_DATA_DIR) / "list-fill";
    fs::remove_all(home);
    fs::create_directories(home / "config/ombrelo");
    fs::create_directories(home / "data");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    std::ofstream(home / "config/ombrelo/platform.ini")
        << "[Drives]\nC=" << home.string() << "\nZ=/\n[Sound]\noutput=null\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    setenv("OMBRELO_PLATFORM_INI", (home / "config/ombrelo/platform.ini").c_str(), 1);
    // The program binds the 3-D controls library from the distribution.
    const std::string path = std::string(OMBRELO_DISK_DIR) + ":" + std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    fs::current_path(home);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    makeHome();
    QApplication qt(argc, argv);
    if (!platform::kernel::bindImports()) {
        std::fprintf(stderr, "the 3-D controls library cannot be bound\n");
        return 1;
    }

    char module[260];
    ::GetModuleFileName(platform::kernel::programInstance(), module, sizeof module);
    COmbreloApp app;
    platform::framework::testing::ProgramRun run(app, AfxProgramResources(), module);
    if (!run.InitInstance()) {
        std::fprintf(stderr, "the player did not start\n");
        return 1;
    }
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* document = dynamic_cast<COmbreloDoc*>(frame->GetActiveDocument());
    auto* view = dynamic_cast<OmbreloVw*>(frame->GetActiveView());
    CWnd* listBox = view->GetListBox();
    QApplication::processEvents();

    const std::string text = fullPlayList();
    const std::vector<std::string> lines = linesOf(text);
    QStringList strings;
    for (const std::string& line : lines)
        strings.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));

    QListWidget peer;
    peer.setSelectionMode(QAbstractItemView::ExtendedSelection);
    RECT box {};
    listBox->GetClientRect(&box);
    peer.resize(box.right - box.left, box.bottom - box.top);
    peer.show();
    QApplication::processEvents();

    auto ourRefresh = [&] {
        document->m_strPlayList = text.c_str();
        const auto start = std::chrono::steady_clock::now();
        document->UpdateAllViews(nullptr);
        QApplication::processEvents();
        return millisecondsSince(start);
    };
    auto peerFill = [&] {
        const auto start = std::chrono::steady_clock::now();
        peer.clear();
        peer.addItems(strings);
        peer.selectAll();
        QApplication::processEvents();
        return millisecondsSince(start);
    };

    ourRefresh();
    peerFill();
    // Both end alike: every entry there, and selected.
    const auto count = static_cast<std::size_t>(listBox->SendMessage(LB_GETCOUNT));
    const auto selected = static_cast<std::size_t>(listBox->SendMessage(LB_GETSELCOUNT));
    if (count != lines.size() || selected != lines.size()
        || static_cast<std::size_t>(peer.selectedItems().size()) != lines.size()) {
        std::fprintf(stderr, "the lists hold %zu (%zu selected) and %d entries, not %zu\n", count, selected,
            peer.count(), lines.size());
        return 1;
    }
    double ours = 1e300, theirs = 1e300;
    for (int index = 0; index < Runs; ++index) {
        ours = std::min(ours, ourRefresh());
        theirs = std::min(theirs, peerFill());
    }
    std::printf("refreshed %zu entries from %zu bytes\n", lines.size(), text.size());
    std::printf("list_fill: ours=%.2fms peer=%.2fms ratio=%.2f\n", ours, theirs, ours / theirs);
    run.Exit();
    return 0;
}
