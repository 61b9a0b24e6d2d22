/*
 * Supplies the run-time class data that lets the framework create the document.
 */
#include "IniDoc.h"

IMPLEMENT_DYNCREATE(CIniDoc, CTxtDoc)

BEGIN_MESSAGE_MAP(CIniDoc, CTxtDoc)
END_MESSAGE_MAP()

CIniDoc::CIniDoc() = default;

CIniDoc::~CIniDoc() = default;
