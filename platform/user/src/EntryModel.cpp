/*
 * Keeps list entries in one vector and reports each insertion, removal and reset to the attached
 * views. The vector may change only between the matching begin and end calls, or the views' idea
 * of the rows goes wrong. insert and find correct an index out of range; remove does not check its
 * own.
 */
#include "EntryModel.h"

#include "Control.h"
#include "base/ascii.h"
#include "user/messages.h"

#include <cstring>

namespace platform::user {

int EntryModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: an entry, as a valid parent, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !valid(index.row()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return toQt(at(index.row()).text);
}

LRESULT EntryModel::insert(LRESULT index, std::string text)
{
    if (count() >= LIST_CAPACITY)
        return LB_ERRSPACE;
    if (index < 0 || index > count())
        index = count();
    int row = static_cast<int>(index);
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(m_entries.begin() + index, ListEntry { std::move(text), 0 });
    endInsertRows();
    return index;
}

// Relies on the entries being sorted already, as it stops at the first greater one: "b" in a, B, c
// gives 2.
LRESULT EntryModel::sortedPosition(const std::string& text) const
{
    LRESULT at = 0;
    while (at < count() && base::compareNoCase(this->at(at).text, text) <= 0)
        ++at;
    return at;
}

void EntryModel::remove(LRESULT index)
{
    int row = static_cast<int>(index);
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.erase(m_entries.begin() + index);
    endRemoveRows();
}

void EntryModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

LRESULT EntryModel::find(LRESULT start, const char* prefix) const
{
    if (prefix == nullptr || m_entries.empty())
        return -1;
    std::size_t length = std::strlen(prefix);
    std::size_t size = m_entries.size();
    // The entry at start is tried last: with 3 entries and start 1 the order is 2, 0, 1. For start
    // 2, first is 3 and the remainder below brings it to 0.
    std::size_t first = (start < 0 || start >= count()) ? 0 : static_cast<std::size_t>(start) + 1;
    for (std::size_t step = 0; step < size; ++step) {
        std::size_t i = (first + step) % size;
        if (base::equalsNoCase(std::string_view(m_entries[i].text).substr(0, length), std::string_view(prefix, length)))
            return static_cast<LRESULT>(i);
    }
    return -1;
}

} // namespace platform::user
