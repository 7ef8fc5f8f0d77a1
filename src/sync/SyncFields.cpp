/*
 * Writes a person's synced fields as a compact JSON array (one [text, number] pair per field in
 * the order syncedFields() gives, then the long notes), hashes that text as hex SHA-1, reads it
 * back as a base, and copies synced fields from one record onto another. The order of
 * syncedFields() is the format: syncedText and syncedFromText both walk it, so adding, removing or
 * reordering a field makes previously kept texts fail the size check and read back as nothing.
 */
#include "sync/SyncFields.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include "data/BirthdayFile.h"

namespace ntx {
const std::vector<int>& syncedFields() {
    using namespace bir;
    static const std::vector<int> fields{
        LASTNAME,  SECONDNAME, FIRSTNAME, NICKNAME,       MAIDENNAME, DOB,       TIMEBORN,
        PLACEBORN, NOTES,      UPDATEAGE, SKIPPRINTBIRTH, ADD1,       ADD2,      ADD3,
        ADD4,      ADD5,       STATECODE, POSTCODE,       HOMEPHONE,  WORKPHONE, MOBILEPHONE,
        FAX,       EMAIL,      EMAIL2,    PHOTOIMAGEPATH};
    return fields;
}

std::string syncedText(const RecordValues& person) {
    QJsonArray values;
    for (const int f : syncedFields()) {
        const FieldValue& v = person.fields[f];
        values.append(QJsonArray{QString::fromStdString(v.text), static_cast<qint64>(v.number)});
    }
    values.append(QString::fromStdString(person.memo));
    return QJsonDocument(values).toJson(QJsonDocument::Compact).toStdString();
}

std::string syncedHash(const RecordValues& person) {
    return syncedHashOf(syncedText(person));
}

std::string syncedHashOf(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

// A text that is not a JSON array reads as an empty array and fails the size check; with 25 synced
// fields it must hold exactly 26 entries. Fields outside the synced list keep their default
// values.
std::optional<RecordValues> syncedFromText(const std::string& text, const FileDef& def) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    const QJsonArray values = doc.array();
    const std::vector<int>& fields = syncedFields();
    if (values.size() != static_cast<qsizetype>(fields.size()) + 1) return std::nullopt;
    RecordValues out;
    out.fields.resize(def.fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QJsonArray v = values[static_cast<qsizetype>(i)].toArray();
        out.fields[fields[i]] =
            FieldValue{v[0].toString().toStdString(), static_cast<std::int64_t>(v[1].toInteger())};
    }
    out.memo = values.last().toString().toStdString();
    return out;
}

// `person` is taken by value: its fields outside the synced list stay as they were.
RecordValues withSyncedFieldsOf(RecordValues person, const RecordValues& from) {
    for (const int f : syncedFields()) person.fields[f] = from.fields[f];
    person.memo = from.memo;
    return person;
}

}  // namespace ntx
