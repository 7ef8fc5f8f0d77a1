/*
 * Finds the sync password by trying three sources in turn and stopping at the first that yields a
 * non-empty password: the named file's first line, the environment variable, then the keyring
 * callback. A named file that fails to read ends the search with its failure. The permissions
 * warning is separate, and only for a file that exists.
 */
#include "sync/SyncPassword.h"

#include <QFile>
#include <QFileInfo>

namespace ntx {
namespace {

constexpr qint64 kLongestPasswordFile = 4096;

}  // namespace

QString passwordFileWarning(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return {};
    const QFile::Permissions others = QFile::ReadGroup | QFile::ReadOther;
    if ((info.permissions() & others) == 0) return {};
    return QStringLiteral(
               "Warning: the password file %1 is readable by others; make it "
               "readable by you alone (chmod 600 %1). The password is used all the "
               "same.")
        .arg(file);
}

Result<QString> readPasswordFile(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return failure("Cannot read the password file " + file.toStdString() + ": " +
                       in.errorString().toStdString() + ".");
    // One byte more than the limit is read, so that a file of 4097 bytes or more is refused while
    // one of exactly 4096 is accepted.
    const QByteArray bytes = in.read(kLongestPasswordFile + 1);
    if (bytes.size() > kLongestPasswordFile)
        return failure("The password file " + file.toStdString() +
                       " is too long to be a password.");
    // Only the text before the first '\n' is used; a trailing '\r' is dropped for CRLF files. An
    // empty first line fails even when later lines hold text.
    QByteArray line = bytes.left(bytes.indexOf('\n') < 0 ? bytes.size() : bytes.indexOf('\n'));
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty())
        return failure("The password file " + file.toStdString() +
                       " has no password on its first line.");
    return QString::fromUtf8(line);
}

Result<QString> findSyncPassword(const QString& passwordFile, const QString& keyringKey,
                                 const KeyringReader& keyring) {
    if (!passwordFile.isEmpty()) return readPasswordFile(passwordFile);
    if (const QString fromEnvironment = qEnvironmentVariable(kSyncPasswordVariable);
        !fromEnvironment.isEmpty())
        return fromEnvironment;
    // A keyring failure has the other two ways of giving the password added to its message.
    Result<QString> kept = keyring(keyringKey);
    if (!kept)
        return failure(kept.error() +
                       " Give the password with --password-file FILE or the "
                       "environment variable " +
                       kSyncPasswordVariable + ".");
    return kept;
}

}  // namespace ntx
