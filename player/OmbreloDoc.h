// The play list document: one text of full paths, each ended by CR LF,
// stored byte for byte as the ".omb" file (at most 32767 bytes, no
// conversion either way). The view reads the text; only loading and the
// search change it.
#pragma once

#include "framework/afxwin.h"

#include "WholeText.h"

// The largest play list text, in bytes.
constexpr int PLAYLIST_MAX_LENGTH = WHOLE_TEXT_MAX_LENGTH;

class COmbreloDoc : public CDocument {
    DECLARE_DYNCREATE(COmbreloDoc)
protected:
    COmbreloDoc();

public:
    ~COmbreloDoc() override;

    CString m_strPlayList;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    void OnSearch();
    void OnFileSaveAs();
    void OnFileSave();

    DECLARE_MESSAGE_MAP()
};

// Makes the directory that holds the program file the current drive and
// directory, so that the next file dialog starts there. Failures are
// ignored: the dialog then starts wherever the current directory is.
void ChangeToProgramDirectory();
