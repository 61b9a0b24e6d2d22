/*
 * Passes m_strText through SerializeWholeText for loading and storing alike, and empties it in
 * DeleteContents.
 */
#include "TxtDoc.h"

#include "WholeText.h"

IMPLEMENT_DYNCREATE(CTxtDoc, CDocument)

BEGIN_MESSAGE_MAP(CTxtDoc, CDocument)
END_MESSAGE_MAP()

CTxtDoc::CTxtDoc() = default;

CTxtDoc::~CTxtDoc() = default;

void CTxtDoc::DeleteContents()
{
    m_strText.Empty();
}

void CTxtDoc::Serialize(CArchive& ar)
{
    SerializeWholeText(ar, m_strText);
}
