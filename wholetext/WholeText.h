// The whole-file text persistence that the player's play list document and
// the installer's text document share: the file's bytes are the text, with
// no header, no terminator and no conversion of line ends or character
// sets in either direction.
#pragma once

#include "afx/CArchive.h"
#include "afx/CString.h"

// The longest text, in bytes; a longer file is refused when loading.
constexpr int WHOLE_TEXT_MAX_LENGTH = 32767;

// Storing writes the text's bytes, exactly its length. Loading a file
// longer than WHOLE_TEXT_MAX_LENGTH shows 61701 ("The file is too large to
// open.") and ends the load with the user exception, reading nothing;
// otherwise the text becomes the file's bytes up to the first NUL. A short
// read keeps what came and ends the load with the end-of-file archive
// exception.
void SerializeWholeText(CArchive& ar, CString& strText);
