// What the list box and the combo box share: their entries, held once in the
// model under the control's view, and the messages that add, remove and read
// entries, which both classes answer alike under their own numbers. Each
// control answers only what differs: selection and caret, the combo box's
// field.
#pragma once

#include "Control.h"
#include "EntryModel.h"

#include <optional>

namespace platform::user {

// Which of the two classes a control is: the messages they share have
// numbers of each class's own.
enum class ListKind { ListBox, ComboBox };

class ListControl : public Control {
protected:
    explicit ListControl(ListKind kind)
        : m_kind(kind)
    {
    }
    // The model for the control's view; the view's widget owns it.
    EntryModel* makeModel(QObject* view);
    // Answers an entry message, with the class's error codes (the same for
    // both classes); nullopt for any other message.
    std::optional<LRESULT> answerEntryMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam);
    // Called once an add or insert has been answered, with its result: the
    // new entry's index, or LB_ERRSPACE (CB_ERRSPACE) when the list is full.
    virtual void added(Window& window, LRESULT result) = 0;

    DWORD m_style = 0;
    QPointer<EntryModel> m_entries;
    bool m_quiet = false; // changes made by messages do not notify

private:
    bool sorted() const;
    LRESULT add(Window& window, LRESULT index, const char* text);

    ListKind m_kind;
};

} // namespace platform::user
