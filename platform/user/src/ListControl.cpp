/*
 * Turns the message numbers of list boxes and combo boxes into one set of entry operations and
 * carries them out on the shared EntryModel. The number is looked up for the control's own kind,
 * and nullopt sends the derived class on to its own messages. Adds and inserts go through one
 * method that changes the model quietly and then calls the derived class's added hook. The model
 * must have been made by makeModel before an entry message is answered.
 */
#include "ListControl.h"

#include <cstring>

namespace platform::user {

namespace {

// The answers below use the LB_ names for both classes, so codes that differ must stop the build.
static_assert(LB_OKAY == CB_OKAY && LB_ERR == CB_ERR && LB_ERRSPACE == CB_ERRSPACE,
    "list boxes and combo boxes answer with the same codes");

enum class EntryMessage {
    AddString,
    InsertString,
    DeleteString,
    ResetContent,
    GetCount,
    GetText,
    GetTextLength,
    FindString,
    GetItemData,
    SetItemData,
};

struct EntryNumbers {
    EntryMessage message;
    UINT listBox;
    UINT comboBox;
};

// One row for each shared message. A new one needs its EntryMessage value, a row here and a case
// in answerEntryMessage.
constexpr EntryNumbers kEntryMessages[] = {
    { EntryMessage::AddString, LB_ADDSTRING, CB_ADDSTRING },
    { EntryMessage::InsertString, LB_INSERTSTRING, CB_INSERTSTRING },
    { EntryMessage::DeleteString, LB_DELETESTRING, CB_DELETESTRING },
    { EntryMessage::ResetContent, LB_RESETCONTENT, CB_RESETCONTENT },
    { EntryMessage::GetCount, LB_GETCOUNT, CB_GETCOUNT },
    { EntryMessage::GetText, LB_GETTEXT, CB_GETLBTEXT },
    { EntryMessage::GetTextLength, LB_GETTEXTLEN, CB_GETLBTEXTLEN },
    { EntryMessage::FindString, LB_FINDSTRING, CB_FINDSTRING },
    { EntryMessage::GetItemData, LB_GETITEMDATA, CB_GETITEMDATA },
    { EntryMessage::SetItemData, LB_SETITEMDATA, CB_SETITEMDATA },
};

// Compares with the numbers of the control's own class alone, since the other class's numbers have
// no meaning for it.
std::optional<EntryMessage> entryMessage(ListKind kind, UINT message)
{
    for (const EntryNumbers& numbers : kEntryMessages) {
        if ((kind == ListKind::ListBox ? numbers.listBox : numbers.comboBox) == message)
            return numbers.message;
    }
    return std::nullopt;
}

} // namespace

// The view becomes the model's parent and deletes it; m_entries is a QPointer and turns null then.
EntryModel* ListControl::makeModel(QObject* view)
{
    auto* model = new EntryModel(view);
    m_entries = model;
    return model;
}

std::optional<LRESULT> ListControl::answerEntryMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::optional<EntryMessage> entry = entryMessage(m_kind, message);
    if (!entry)
        return std::nullopt;
    // Holds text only for messages that pass it; for SetItemData the same lParam is a plain number
    // and this pointer is not used.
    const char* text = reinterpret_cast<const char*>(lParam);
    LRESULT index = indexParam(static_cast<LPARAM>(wParam));
    EntryModel& entries = *m_entries;
    switch (*entry) {
    case EntryMessage::AddString:
        // Null text is sorted as an empty string, the same text that add will insert for it.
        // InsertString below takes the sender's index even in a sorted list.
        return add(window, sorted() ? entries.sortedPosition(text != nullptr ? text : "") : -1, text);
    case EntryMessage::InsertString:
        return add(window, index, text);
    case EntryMessage::DeleteString: {
        if (!entries.valid(index))
            return LB_ERR;
        // Removing rows can change the view's selection, which would otherwise reach the parent as
        // if the user had done it.
        Quiet quiet(m_quiet);
        entries.remove(index);
        return entries.count();
    }
    case EntryMessage::ResetContent: {
        Quiet quiet(m_quiet);
        entries.clear();
        return LB_OKAY;
    }
    case EntryMessage::GetCount:
        return entries.count();
    case EntryMessage::GetText:
        if (!entries.valid(index) || text == nullptr)
            return LB_ERR;
        std::strcpy(reinterpret_cast<char*>(lParam), entries.at(index).text.c_str());
        return static_cast<LRESULT>(entries.at(index).text.size());
    case EntryMessage::GetTextLength:
        return entries.valid(index) ? static_cast<LRESULT>(entries.at(index).text.size()) : LB_ERR;
    case EntryMessage::FindString:
        return entries.find(index, text);
    case EntryMessage::GetItemData:
        return entries.valid(index) ? static_cast<LRESULT>(entries.at(index).data) : LB_ERR;
    case EntryMessage::SetItemData:
        if (!entries.valid(index))
            return LB_ERR;
        entries.setData(index, static_cast<DWORD>(lParam));
        return LB_OKAY;
    }
    return std::nullopt;
}

bool ListControl::sorted() const
{
    return (m_style & (m_kind == ListKind::ListBox ? LBS_SORT : CBS_SORT)) != 0;
}

// The guard covers the insertion and ends before the added hook, so the hook may notify the parent
// without the quiet flag still set by this call. The hook runs for a failed insertion too, with
// the error code as result.
LRESULT ListControl::add(Window& window, LRESULT index, const char* text)
{
    LRESULT result;
    {
        Quiet quiet(m_quiet);
        result = m_entries->insert(index, text != nullptr ? text : "");
    }
    added(window, result);
    return result;
}

} // namespace platform::user
