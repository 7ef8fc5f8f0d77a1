/*
 * Reads, saves and deletes passwords through keychain jobs filed under the one service name. Each
 * function builds its job on the stack and lets run() carry it to its end. Any error is then
 * turned into a failure worded by why().
 */
#include "platform/keyring/Keyring.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

namespace ntx {
namespace {

const QString kService = QStringLiteral("Natalix");

// Runs `job` to its end.
void run(QKeychain::Job& job, const QString& key) {
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    QEventLoop loop;
    // Connected before start so the finished signal cannot be missed. exec returns once that
    // signal arrives.
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

std::string why(const QKeychain::Job& job) {
    switch (job.error()) {
        case QKeychain::EntryNotFound:
            return "No password is kept in the keyring for this account.";
        case QKeychain::NoBackendAvailable:
            return "There is no keyring on this desktop to keep the password in (" +
                   job.errorString().toStdString() + ").";
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return "The keyring refused access to the password (" +
                   job.errorString().toStdString() + ").";
        default:
            return "The keyring failed: " + job.errorString().toStdString();
    }
}

}  // namespace

QString syncPasswordKey(const QUrl& url, const QString& user) {
    // The key is "carddav:", the user, "@" and the URL with its user info removed, so a user name
    // written into the URL does not change the key.
    return QStringLiteral("carddav:%1@%2").arg(user, url.toString(QUrl::RemoveUserInfo));
}

Result<QString> readKeyringPassword(const QString& key) {
    QKeychain::ReadPasswordJob job(kService);
    run(job, key);
    if (job.error() != QKeychain::NoError) return failure(why(job));
    return job.textData();
}

Status saveKeyringPassword(const QString& key, const QString& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(password);
    run(job, key);
    if (job.error() != QKeychain::NoError) return failure(why(job));
    return {};
}

Status forgetKeyringPassword(const QString& key) {
    QKeychain::DeletePasswordJob job(kService);
    run(job, key);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        return failure(why(job));
    return {};
}

}  // namespace ntx
