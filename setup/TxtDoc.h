// A text document: one text that is the whole content of its file, kept
// and stored byte for byte as the player keeps its play lists.
#pragma once

#include "framework/afxwin.h"

class CTxtDoc : public CDocument {
    DECLARE_DYNCREATE(CTxtDoc)
protected:
    CTxtDoc();

public:
    ~CTxtDoc() override;

    CString m_strText;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;

    DECLARE_MESSAGE_MAP()
};
