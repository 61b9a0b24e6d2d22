// The run time's DOS services for drives and directories, on a table of
// drives that map letters to Linux directories. By default C: is the home
// directory and Z: is /; platform.ini overrides that per letter with an
// absolute directory, and an empty value unmaps the letter:
//
//   [Drives]
//   D=/media/music
//   Z=
//
// The current drive and the current directory of each drive are the
// process's own state: the Linux working directory is only read at
// start-up, never changed.
//
// Functions that return int give 0 (or a count) on success and -1 with
// errno on failure; those that return char* give NULL with errno. A result
// longer than the caller's buffer is a failure (ERANGE), never cut. A drive
// letter that is not mapped fails with ENODEV.
//
// Names are UTF-8, or bytes as a disk or a list written elsewhere holds
// them: a name is looked up by its exact bytes, then, when it is not UTF-8,
// with those bytes read as Windows-1252, then without regard to case
// (Unicode's), each name on disk read the same way.
#pragma once

#include <cstddef>

// Attribute bits of find_t::attrib and the search masks.
constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_VOLID = 0x08;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

// Modes of _access.
constexpr int _ACCESS_EXISTS = 0;
constexpr int _ACCESS_WRITE = 2;
constexpr int _ACCESS_READ = 4;

// The DOS error codes that the find services return.
constexpr unsigned _DOS_FILE_NOT_FOUND = 2;
constexpr unsigned _DOS_PATH_NOT_FOUND = 3;
constexpr unsigned _DOS_NO_MORE_FILES = 18;

// One directory-search record. The platform keeps the state of the search
// on the side, keyed by the record's address: a search ends when find-next
// reports no more entries, when _dos_findclose is called, or when the same
// record starts a new search. While a walk is under way (a search of a
// subdirectory that an open directory pass has just returned), worker
// threads list the directories it is to enter next; each is checked
// unchanged when the walk gets there, and the workers end with the last
// open directory pass.
struct find_t {
    char attrib;
    unsigned short wr_time; // hours << 11 | minutes << 5 | seconds / 2
    unsigned short wr_date; // (year - 1980) << 9 | month << 5 | day
    unsigned long size;
    char name[256]; // long names are allowed
};

// Entries whose hidden, system and directory bits are all in the mask are
// found (read-only and archive bits of the mask do not matter), in the
// order the file system lists them, with their bytes as on disk. Names that
// no DOS path could name again (with a backslash) are not found, and
// neither is a link back onto the directory's own path. A walk (from the
// first directory pass that opens until none is open) lists each directory
// once, by device and inode, under the first path that leads to it; a
// search of it under another path finds nothing. A directory on a virtual
// file system (proc, sysfs, devtmpfs...) holds nothing. Once the session is
// ending, searches find nothing more. Returns 0, or a DOS error code.
unsigned _dos_findfirst(const char* path, unsigned attributes, find_t* info);
unsigned _dos_findnext(find_t* info);
void _dos_findclose(find_t* info);

// Drive numbers: 1 is A.
void _dos_getdrive(unsigned* drive);
// Makes drive current when it is mapped; *drives gets the number of drive
// letters (26).
void _dos_setdrive(unsigned drive, unsigned* drives);
int _getdrive();
int _chdrive(int drive);

// The full path of the current directory, such as "C:\" or "C:\DIR". A
// NULL buffer gives a malloc'ed one of at least maxLength bytes.
char* _getcwd(char* buffer, int maxLength);
// The same for drive (0 = the current drive).
char* _getdcwd(int drive, char* buffer, int maxLength);
// Changes the current directory of the drive the path names (or of the
// current drive); the current drive stays.
int _chdir(const char* path);
// The absolute path, by the names alone: nothing needs to exist.
char* _fullpath(char* buffer, const char* path, std::size_t maxLength);
int _mkdir(const char* path);
int _access(const char* path, int mode);
// Deletes a file. (The C library's remove keeps its meaning on Linux paths.)
int _unlink(const char* path);
