#include "platform/store/KeyQuery.h"

#include "platform/store/SortKey.h"
#include "platform/store/StoreFile.h"

namespace ntx {

KeyQuery::KeyQuery(const FileDef& def, int key)
    : def_(def), key_(key >= 0 ? &def.keys[static_cast<std::size_t>(key)] : nullptr) {}

int KeyQuery::componentCount() const {
    return key_ != nullptr ? static_cast<int>(key_->components.size()) : 0;
}

std::string KeyQuery::presentTerm(bool tableScan) const {
    return key_ != nullptr ? keyPresentTerm(def_, *key_, tableScan) : std::string();
}

// The column as the key's index orders it: a text component by its stored sort key.
std::string KeyQuery::column(int component) const {
    const FieldDef& f = def_.fields[key_->components[component].field];
    return f.isText() ? sortColumn(f) : quoteIdentifier(f.name);
}

std::string KeyQuery::orderBy(bool backward) const {
    std::string sql = "ORDER BY ";
    for (int i = 0; i < componentCount(); ++i) {
        const bool desc = key_->components[i].descending != backward;
        sql += column(i) + (desc ? " DESC, " : ", ");
    }
    return sql + (backward ? "_rowid_ DESC" : "_rowid_");
}

std::string KeyQuery::equalTerm(int n) const {
    std::string sql;
    for (int i = 0; i < n; ++i) sql += (i ? " AND " : "") + column(i) + " = ?";
    return sql;
}

// The value of component i at a position, as SQL, and the parameters it takes. A number
// component of a record's position is its stored value when the record is still there: a
// value another tool stored out of the field's range reads in range, and binding that would
// put the record in another place than the one the order gives it, so that a pass read it
// again and again. Texts are ordered by their sort keys, which the store makes from the text
// as read.
std::string KeyQuery::bound(int i, bool withRowid, std::vector<int>& params) const {
    const FieldDef& f = def_.fields[key_->components[i].field];
    if (f.isText() || !withRowid) {
        params.push_back(i);
        return "?";
    }
    params.push_back(-1);
    params.push_back(i);
    return "coalesce((SELECT " + quoteIdentifier(f.name) + " FROM " + quoteIdentifier(def_.label) +
           " WHERE _rowid_ = ?), ?)";
}

KeyCondition KeyQuery::after(bool backward, bool withRowid, bool inclusive) const {
    KeyCondition c;
    const int n = componentCount();
    // Innermost: the rowid breaks ties between equal keys.
    std::string inner =
        withRowid ? (backward ? "_rowid_ < ?" : "_rowid_ > ?") : (inclusive ? "1" : "0");
    std::vector<int> innerParams;
    if (withRowid) innerParams.push_back(-1);
    for (int i = n - 1; i >= 0; --i) {
        const bool greater = key_->components[i].descending == backward;
        const std::string col = column(i);
        std::vector<int> params;
        const std::string first = bound(i, withRowid, params);
        const std::string second = bound(i, withRowid, params);
        inner = "(" + col + (greater ? " > " : " < ") + first + " OR (" + col + " = " + second +
                " AND " + inner + "))";
        params.insert(params.end(), innerParams.begin(), innerParams.end());
        innerParams = std::move(params);
    }
    if (n > 0) {
        // A plain bound on the first component lets SQLite start the index scan there.
        const bool greater = key_->components[0].descending == backward;
        c.sql = column(0) + (greater ? " >= " : " <= ") + bound(0, withRowid, c.components) +
                " AND " + inner;
    } else {
        c.sql = inner;
    }
    c.components.insert(c.components.end(), innerParams.begin(), innerParams.end());
    return c;
}

std::string KeyQuery::selectEqual() const {
    std::string where = presentTerm();
    if (componentCount() > 0) where += " AND " + equalTerm(componentCount());
    return "SELECT " + selectColumns(def_) + " FROM " + quoteIdentifier(def_.label) +
           (where.empty() ? "" : " WHERE " + where) + " " + orderBy(false) + " LIMIT 1";
}

void KeyQuery::bindValue(SqliteStatement& stmt, int index, int component,
                         const RecordValues& values) const {
    const int field = key_->components[component].field;
    const FieldDef& f = def_.fields[field];
    if (f.isText()) {
        stmt.bindBlob(index, sortKey(values.fields[field].text));
    } else {
        stmt.bind(index, values.fields[field].number);
    }
}

int KeyQuery::bindComponents(SqliteStatement& stmt, int first, const std::vector<int>& components,
                             const KeyPosition& pos) const {
    for (int c : components) {
        if (c < 0) {
            stmt.bind(first++, pos.rowid);
        } else {
            bindValue(stmt, first++, c, pos.values);
        }
    }
    return first;
}

int KeyQuery::bindKeyValues(SqliteStatement& stmt, int first, const RecordValues& values,
                            int n) const {
    for (int i = 0; i < n; ++i) bindValue(stmt, first++, i, values);
    return first;
}

}  // namespace ntx
