// The installer's document: an empty text document that exists only
// because the framework's start-up makes one with the frame and the view.
// The installer never opens, saves or reads it.
#pragma once

#include "TxtDoc.h"

class CIniDoc : public CTxtDoc {
    DECLARE_DYNCREATE(CIniDoc)
protected:
    CIniDoc();

public:
    ~CIniDoc() override;

    DECLARE_MESSAGE_MAP()
};
