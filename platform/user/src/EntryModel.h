// The entries of a list box or of a combo box's list, held once, as the model
// under the control's view. A model holds at most LIST_CAPACITY entries, so
// that running out of room is real and shows as LB_ERRSPACE.
#pragma once

#include "user/types.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace platform::user {

struct ListEntry {
    std::string text;
    DWORD data = 0;
};

class EntryModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    LRESULT count() const { return static_cast<LRESULT>(m_entries.size()); }
    bool valid(LRESULT index) const { return index >= 0 && index < count(); }
    // The entry at a valid index.
    const ListEntry& at(LRESULT index) const { return m_entries[static_cast<std::size_t>(index)]; }
    using QAbstractListModel::setData; // Qt's, beside the entry's
    void setData(LRESULT index, DWORD data) { m_entries[static_cast<std::size_t>(index)].data = data; }

    // Inserts at index (at the end when index is -1 or past it); returns the
    // index, or -2 (LB_ERRSPACE, CB_ERRSPACE) when the model is full.
    LRESULT insert(LRESULT index, std::string text);
    // Where text goes in a list kept sorted without regard to case: after
    // the entries that compare equal.
    LRESULT sortedPosition(const std::string& text) const;
    void remove(LRESULT index);
    void clear();
    // The first entry after start (from the top when start is -1 or past the
    // end), wrapping round, whose text begins with prefix without regard to
    // case; -1 (LB_ERR, CB_ERR) when none does.
    LRESULT find(LRESULT start, const char* prefix) const;

private:
    std::vector<ListEntry> m_entries;
};

} // namespace platform::user
