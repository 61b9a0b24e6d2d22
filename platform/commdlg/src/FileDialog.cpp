#include "FileDialog.h"

#include "dos/DosPath.h"
#include "dos/Wildcard.h"
#include "base/ascii.h"
#include "dos/dos.h"
#include "user/user.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

namespace platform::commdlg {
namespace {

constexpr int kPathBuffer = 1024;
constexpr int kDriveCount = 26;

// The dialogs running now, by window; nested runs each have their own.
std::map<HWND, FileDialog*>& runningDialogs()
{
    static std::map<HWND, FileDialog*> dialogs;
    return dialogs;
}

std::string currentDirectory()
{
    char buffer[kPathBuffer];
    return _getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

int driveNumber(const std::string& dosPath)
{
    // 0 means the path names no drive; moveTo treats that as a failed move, which also covers the
    // empty string fullPath returns on failure.
    return dosPath.size() >= 2 && dosPath[1] == ':' ? dos::driveNumber(dosPath[0]) : 0;
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    // A root already ends in a backslash, so "C:\" and "A" give "C:\A", while "C:\A" and "B" need
    // one added.
    return directory.ends_with('\\') ? directory + name : directory + '\\' + name;
}

enum class Listing { Directories, Files };

// Names in a directory: the subdirectories, or the ordinary and read-only
// files; hidden and system entries are left out, as in any DOS listing.
std::vector<std::string> listNames(const std::string& directory, Listing listing)
{
    const bool directories = listing == Listing::Directories;
    std::vector<std::string> names;
    find_t info;
    const std::string pattern = joinPath(directory, "*.*");
    unsigned result = _dos_findfirst(pattern.c_str(), directories ? _A_SUBDIR : _A_RDONLY, &info);
    for (; result == 0; result = _dos_findnext(&info)) {
        const bool isDirectory = (info.attrib & _A_SUBDIR) != 0;
        // In a DOS search the attribute mask adds to the ordinary files instead of selecting only
        // directories, so a _A_SUBDIR search returns files too and each entry's own attribute has
        // to be checked. The "." and ".." entries are dropped because the directory list shows the
        // parents itself.
        if (isDirectory != directories || std::strcmp(info.name, ".") == 0 || std::strcmp(info.name, "..") == 0)
            continue;
        names.emplace_back(info.name);
    }
    _dos_findclose(&info);
    std::sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return base::compareNoCase(a, b) < 0; });
    return names;
}

std::string fullPath(const std::string& typed)
{
    char buffer[kPathBuffer];
    return _fullpath(buffer, typed.c_str(), sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isDirectory(const dos::DosLocation& location)
{
    std::error_code ec;
    // The error_code overload reports a failure as false instead of throwing out of the dialog
    // procedure.
    return location.exists() && std::filesystem::is_directory(location.linuxPath, ec);
}

// The directory of a typed path, without the backslash before the name
// unless it is the root's: "C:\DIR\X" gives "C:\DIR", "C:\X" gives "C:\".
std::string directoryPart(const std::string& text)
{
    std::string directory = text.substr(0, dos::lastNameOffset(text));
    if (directory.size() > 1 && directory.back() == '\\' && directory[directory.size() - 2] != ':')
        directory.pop_back();
    return directory;
}

} // namespace

FileDialog::FileDialog(OPENFILENAME& ofn, DialogKind kind)
    : m_ofn(ofn)
    , m_kind(kind)
    , m_filters(FileFilters::parse(ofn.lpstrFilter))
{
}

FileDialog* FileDialog::fromWindow(HWND dialog)
{
    const auto found = runningDialogs().find(dialog);
    return found == runningDialogs().end() ? nullptr : found->second;
}

BOOL FileDialog::run()
{
    DialogTemplate standard;
    const DialogTemplate* dialogTemplate = nullptr;
    if ((m_ofn.Flags & OFN_ENABLETEMPLATE) != 0) {
        dialogTemplate = FindDialogTemplate(m_ofn.hInstance, m_ofn.lpTemplateName);
        if (dialogTemplate == nullptr) {
            m_error = CDERR_FINDRESFAILURE;
            return FALSE;
        }
    } else {
        standard = standardTemplate(m_kind);
        dialogTemplate = &standard;
    }
    const int result = DialogBoxIndirectParam(
        m_ofn.hInstance, dialogTemplate, m_ofn.hwndOwner, &FileDialog::dialogProc, reinterpret_cast<LPARAM>(this));
    if (m_dialog != 0)
        runningDialogs().erase(m_dialog);
    m_dialog = 0;
    if (result == -1) {
        m_error = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    return result == IDOK ? TRUE : FALSE;
}

BOOL FileDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<FileDialog*>(lParam);
        self->m_dialog = dialog;
        // Registered before initialize() and the hook run, since both can cause messages or calls
        // that look the dialog up by its window.
        runningDialogs()[dialog] = self;
        self->initialize();
        if (LPOFNHOOKPROC hook = self->hook())
            hook(dialog, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(&self->m_ofn));
        // The focus is set: on the file name, or where the hook put it.
        return FALSE;
    }
    // Messages that come before WM_INITDIALOG find no entry and are left to the default
    // processing.
    FileDialog* self = fromWindow(dialog);
    return self != nullptr ? self->handleMessage(message, wParam, lParam) : FALSE;
}

BOOL FileDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LPOFNHOOKPROC userHook = hook(); userHook != nullptr && userHook(m_dialog, message, wParam, lParam) != 0)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    onCommand(static_cast<int>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    return TRUE;
}

LPOFNHOOKPROC FileDialog::hook() const
{
    return (m_ofn.Flags & OFN_ENABLEHOOK) != 0 ? m_ofn.lpfnHook : nullptr;
}

void FileDialog::initialize()
{
    if (m_ofn.lpstrInitialDir != nullptr && *m_ofn.lpstrInitialDir != '\0')
        moveTo(fullPath(m_ofn.lpstrInitialDir), OnFailure::StaySilent);
    if (m_ofn.lpstrTitle != nullptr && *m_ofn.lpstrTitle != '\0')
        SetWindowText(m_dialog, m_ofn.lpstrTitle);

    // The current directory is shown shortened in the middle when it is long.
    if (HWND label = GetDlgItem(m_dialog, stc1); label != 0)
        SetWindowLong(label, GWL_STYLE, GetWindowLong(label, GWL_STYLE) | SS_PATHELLIPSIS);
    fillFilters();
    std::string initialName = m_ofn.lpstrFile != nullptr ? std::string(m_ofn.lpstrFile) : std::string();
    if (const std::size_t offset = dos::lastNameOffset(initialName); offset > 0) {
        // A proposed name with a directory starts the dialog there.
        moveTo(fullPath(directoryPart(initialName)), OnFailure::StaySilent);
        initialName = initialName.substr(offset);
    }
    if (initialName.empty() && !m_filters.empty())
        initialName = m_filters.filters()[static_cast<std::size_t>(m_filterIndex)].patternText;
    setItemText(edt1, initialName);

    CheckDlgButton(m_dialog, chx1, (m_ofn.Flags & OFN_READONLY) != 0 ? BST_CHECKED : BST_UNCHECKED);
    if ((m_ofn.Flags & OFN_HIDEREADONLY) != 0)
        ShowWindow(GetDlgItem(m_dialog, chx1), SW_HIDE);
    if ((m_ofn.Flags & OFN_SHOWHELP) == 0)
        ShowWindow(GetDlgItem(m_dialog, pshHelp), SW_HIDE);

    refresh();
    if (HWND edit = GetDlgItem(m_dialog, edt1); edit != 0)
        SetFocus(edit);
}

void FileDialog::onCommand(int id, WORD code)
{
    switch (id) {
    case IDOK:
        processOK();
        break;
    case IDCANCEL:
        EndDialog(m_dialog, IDCANCEL);
        break;
    case cmb1:
        // Only a choice by the user sends CBN_SELCHANGE. The CB_SETCURSEL calls in fillFilters and
        // fillDrives do not, so refilling a combo box cannot start another change from here.
        if (code == CBN_SELCHANGE) {
            const LRESULT index = SendDlgItemMessage(m_dialog, cmb1, CB_GETCURSEL, 0, 0);
            if (index >= 0)
                selectFilter(static_cast<int>(index));
        }
        break;
    case cmb2:
        if (code == CBN_SELCHANGE)
            changeToSelectedDrive();
        break;
    case lst2:
        if (code == LBN_DBLCLK)
            openSelectedDirectory();
        break;
    case lst1:
        if (code == LBN_SELCHANGE) {
            takeSelectedFile();
        } else if (code == LBN_DBLCLK) {
            // The name is copied into the edit first because processOK reads its input from there,
            // not from the list.
            takeSelectedFile();
            processOK();
        }
        break;
    default:
        break;
    }
}

void FileDialog::fillFilters()
{
    for (const FileFilter& filter : m_filters.filters())
        SendDlgItemMessage(m_dialog, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.name.c_str()));
    const auto count = static_cast<DWORD>(m_filters.filters().size());
    m_filterIndex
        = m_ofn.nFilterIndex >= 1 && m_ofn.nFilterIndex <= count ? static_cast<int>(m_ofn.nFilterIndex - 1) : 0;
    if (!m_filters.empty()) {
        SendDlgItemMessage(m_dialog, cmb1, CB_SETCURSEL, static_cast<WPARAM>(m_filterIndex), 0);
        m_patterns = m_filters.filters()[static_cast<std::size_t>(m_filterIndex)].patterns;
    } else {
        m_patterns = { "*.*" };
    }
}

void FileDialog::selectFilter(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_filters.filters().size())
        return;
    m_filterIndex = index;
    const FileFilter& filter = m_filters.filters()[static_cast<std::size_t>(index)];
    m_patterns = filter.patterns;
    // The pattern text replaces any name in the edit, so pressing OK right after a change of type
    // only filters again through applyWildcards.
    setItemText(edt1, filter.patternText);
    fillFiles(currentDirectory());
}

void FileDialog::refresh()
{
    const std::string current = currentDirectory();
    setItemText(stc1, current);
    fillDrives(driveNumber(current));
    fillDirectories(current);
    fillFiles(current);
}

void FileDialog::fillDrives(int currentDrive)
{
    if (!hasControl(cmb2))
        return;
    SendDlgItemMessage(m_dialog, cmb2, CB_RESETCONTENT, 0, 0);
    for (int drive = 1; drive <= kDriveCount; ++drive) {
        char buffer[kPathBuffer];
        if (_getdcwd(drive, buffer, sizeof buffer) == nullptr)
            continue; // not mapped
        const char letter = static_cast<char>('a' + drive - 1);
        std::string label = std::string(1, letter) + ":";
        if (auto root = dos::resolveDosPath(std::string(1, base::asciiUpper(letter)) + ":\\"))
            label += " [" + root->linuxPath + "]";
        const LRESULT index
            = SendDlgItemMessage(m_dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        if (index < 0)
            continue;
        SendDlgItemMessage(m_dialog, cmb2, CB_SETITEMDATA, static_cast<WPARAM>(index), drive);
    }
    const LRESULT count = SendDlgItemMessage(m_dialog, cmb2, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index)
        if (SendDlgItemMessage(m_dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == currentDrive)
            SendDlgItemMessage(m_dialog, cmb2, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void FileDialog::fillDirectories(const std::string& current)
{
    m_directories.clear();
    m_currentDirectoryEntry = -1;
    SendDlgItemMessage(m_dialog, lst2, LB_RESETCONTENT, 0, 0);
    const auto location = dos::resolveDosPath(current);
    if (!location || current.size() < 3)
        return;

    // The path from the root down to the current directory, then its
    // subdirectories, each level indented a little more.
    auto add = [this](const std::string& text, const std::string& path) {
        const LRESULT index
            = SendDlgItemMessage(m_dialog, lst2, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (index < 0)
            return;
        SendDlgItemMessage(
            m_dialog, lst2, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(m_directories.size()));
        m_directories.push_back(path);
    };
    std::string path = current.substr(0, 3);
    add(path, path);
    std::size_t level = 0;
    for (const std::string& name : location->names) {
        path = joinPath(path, name);
        add(std::string(2 * ++level, ' ') + name, path);
    }
    m_currentDirectoryEntry = static_cast<int>(m_directories.size()) - 1;
    for (const std::string& name : listNames(current, Listing::Directories))
        add(std::string(2 * (level + 1), ' ') + name, joinPath(current, name));
    SendDlgItemMessage(m_dialog, lst2, LB_SETCURSEL, static_cast<WPARAM>(m_currentDirectoryEntry), 0);
}

void FileDialog::fillFiles(const std::string& current)
{
    SendDlgItemMessage(m_dialog, lst1, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : listNames(current, Listing::Files))
        if (FileFilters::matchesAny(m_patterns, name))
            SendDlgItemMessage(m_dialog, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

bool FileDialog::moveTo(const std::string& dosDirectory, OnFailure onFailure)
{
    const int drive = driveNumber(dosDirectory);
    const int previousDrive = _getdrive();
    // The drive is switched before the directory, so a missing directory leaves the wrong drive
    // current; the code after this block restores the previous one. The lists are rebuilt only on
    // success, so after a failure they still show the old directory.
    if (drive != 0 && _chdrive(drive) == 0 && _chdir(dosDirectory.c_str()) == 0) {
        refresh();
        return true;
    }
    _chdrive(previousDrive);
    if (onFailure == OnFailure::Report)
        message(dosDirectory + "\nCannot open this directory.", MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void FileDialog::openSelectedDirectory()
{
    const LRESULT index = SendDlgItemMessage(m_dialog, lst2, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const LRESULT entry = SendDlgItemMessage(m_dialog, lst2, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    // LB_GETITEMDATA returns a negative value on error, which must not be used as an index into
    // m_directories.
    if (entry < 0 || static_cast<std::size_t>(entry) >= m_directories.size())
        return;
    moveTo(m_directories[static_cast<std::size_t>(entry)], OnFailure::Report);
}

void FileDialog::changeToSelectedDrive()
{
    const LRESULT index = SendDlgItemMessage(m_dialog, cmb2, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const auto drive
        = static_cast<int>(SendDlgItemMessage(m_dialog, cmb2, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    char buffer[kPathBuffer];
    const char* directory = _getdcwd(drive, buffer, sizeof buffer);
    if (directory == nullptr || !moveTo(directory, OnFailure::Report))
        fillDrives(_getdrive()); // back to the drive that is still current
}

void FileDialog::takeSelectedFile()
{
    const LRESULT index = SendDlgItemMessage(m_dialog, lst1, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    const LRESULT length = SendDlgItemMessage(m_dialog, lst1, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return;
    // One character more than the length, because LB_GETTEXT also writes the terminating NUL; the
    // resize afterwards removes it again.
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(m_dialog, lst1, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
    name.resize(std::strlen(name.c_str()));
    setItemText(edt1, name);
}

BOOL FileDialog::processOK()
{
    // Enter in the directory list opens the chosen directory.
    const HWND directories = GetDlgItem(m_dialog, lst2);
    if (directories != 0 && GetFocus() == directories) {
        const LRESULT index = SendMessage(directories, LB_GETCURSEL, 0, 0);
        if (index >= 0
            && SendMessage(directories, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) != m_currentDirectoryEntry) {
            openSelectedDirectory();
            return FALSE;
        }
    }

    const std::string typed = trimmed(itemText(edt1));
    if (typed.empty())
        return FALSE;
    if (dos::hasWildcards(typed)) {
        applyWildcards(typed);
        return FALSE;
    }

    const std::string path = fullPath(typed);
    if (path.empty()) {
        message(typed + "\nThis file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (const auto location = dos::resolveDosPath(path); location && isDirectory(location.value())) {
        if (moveTo(location->dosPath(), OnFailure::Report) && !m_filters.empty())
            setItemText(edt1, m_filters.filters()[static_cast<std::size_t>(m_filterIndex)].patternText);
        return FALSE;
    }
    return accept(path) ? TRUE : FALSE;
}

bool FileDialog::applyWildcards(const std::string& text)
{
    const std::size_t offset = dos::lastNameOffset(text);
    if (offset > 0 && !moveTo(fullPath(directoryPart(text)), OnFailure::Report))
        return false;
    const std::string patterns = text.substr(offset);
    m_patterns = FileFilters::splitPatterns(patterns);
    setItemText(edt1, patterns);
    fillFiles(currentDirectory());
    return true;
}

bool FileDialog::accept(const std::string& fullName)
{
    std::string path = fullName;
    const std::size_t offset = dos::lastNameOffset(path);
    // The default extension goes to a name typed without one, unless a file
    // of exactly that name exists.
    const bool hasExtension = path.find('.', offset) != std::string::npos;
    if (!hasExtension && m_ofn.lpstrDefExt != nullptr && *m_ofn.lpstrDefExt != '\0') {
        const auto asTyped = dos::resolveDosPath(path);
        if (!asTyped || !asTyped->exists())
            path += std::string(".") + m_ofn.lpstrDefExt;
    }

    // A path whose directory cannot be found names nothing the program
    // could use, whatever the flags say.
    const auto location = dos::resolveDosPath(path);
    if (!location) {
        message(directoryPart(path) + "\nPath does not exist.\nPlease verify the correct path was given.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const bool fileExists = location->exists();
    path = location->dosPath();

    if (!fileExists && (m_ofn.Flags & OFN_FILEMUSTEXIST) != 0) {
        message(path + "\nFile not found.\nPlease verify the correct file name was given.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (fileExists && m_kind == DialogKind::Save && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0
        && message(path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    return writeResults(path);
}

bool FileDialog::writeResults(const std::string& path)
{
    const std::size_t offset = dos::lastNameOffset(path);
    const std::string name = path.substr(offset);
    const bool titleFits = m_ofn.lpstrFileTitle == nullptr || name.size() < m_ofn.nMaxFileTitle;
    if (path.size() >= m_ofn.nMaxFile || !titleFits) {
        // The caller's buffer cannot take it; say so and let the user choose
        // a shorter one rather than end with a cut path.
        message(path + "\nThe path is too long.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::memcpy(m_ofn.lpstrFile, path.c_str(), path.size() + 1);
    if (m_ofn.lpstrFileTitle != nullptr)
        std::memcpy(m_ofn.lpstrFileTitle, name.c_str(), name.size() + 1);
    m_ofn.nFileOffset = static_cast<UINT>(offset);
    const std::size_t dot = name.find_last_of('.');
    m_ofn.nFileExtension = static_cast<UINT>(dot == std::string::npos ? path.size() : offset + dot + 1);
    if (!m_filters.empty())
        m_ofn.nFilterIndex = static_cast<DWORD>(m_filterIndex + 1);
    if (hasControl(chx1)) {
        if (IsDlgButtonChecked(m_dialog, chx1) == BST_CHECKED)
            m_ofn.Flags |= OFN_READONLY;
        else
            m_ofn.Flags &= ~OFN_READONLY;
    }
    // The directory in which the user chose the file becomes current, typed
    // or reached through the lists alike.
    if (const int drive = driveNumber(path); drive != 0 && _chdrive(drive) == 0)
        _chdir(directoryPart(path).c_str());
    EndDialog(m_dialog, IDOK);
    return true;
}

std::string FileDialog::itemText(int id) const
{
    const HWND control = GetDlgItem(m_dialog, id);
    if (control == 0)
        return {};
    std::string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, '\0');
    const int length = GetWindowText(control, text.data(), static_cast<int>(text.size()));
    // GetWindowText returns the characters copied without the NUL, which trims the spare one; a
    // failed call gives an empty string.
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

void FileDialog::setItemText(int id, const std::string& text)
{
    // Controls missing from a program's own template are skipped, so callers need not check.
    if (hasControl(id))
        SetDlgItemText(m_dialog, id, text.c_str());
}

bool FileDialog::hasControl(int id) const
{
    return GetDlgItem(m_dialog, id) != 0;
}

int FileDialog::message(const std::string& text, UINT style) const
{
    char caption[256];
    // The box takes the dialog's own title, including one set through lpstrTitle; a longer title
    // is cut to fit the buffer.
    GetWindowText(m_dialog, caption, sizeof caption);
    return MessageBox(m_dialog, text.c_str(), caption, style);
}

} // namespace platform::commdlg
