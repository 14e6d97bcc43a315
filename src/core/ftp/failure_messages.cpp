/*
 * Turns a failed libcurl request into a TransferFailure. failureKind sorts the curl code, the
 * server's reply code and libcurl's error text into a kind. transferFailure then builds the
 * Japanese message for that kind and fills in the subject. For the certificate and host-key kinds
 * the subject is a fingerprint, which is also kept in a field of its own.
 */
#include "core/ftp/failure_messages.h"

#include <algorithm>
#include <initializer_list>

namespace {

using Kind = TransferFailure::Kind;

// Messages with %1 take the subject (server name, remote path, local file or fingerprint); the
// others ignore it, and None yields an empty string.
QString message(Kind kind) {
    switch (kind) {
        case Kind::None:
            return QString();
        case Kind::HostNotFound:
            return QStringLiteral("サーバー「%1」が見つかりません。サーバー名を確かめてください。");
        case Kind::ConnectionRefused:
            // The adjacent literals join into one string at compile time, so the split %1 is still
            // a placeholder.
            return QStringLiteral(
                "サーバー「%"
                "1」に接続できません。サーバー名とポート番号、サーバーが動いているかを確かめてください。");
        case Kind::Timeout:
            return QStringLiteral("サーバーから応答がありません。時間をおいてもう一度試してください。");
        case Kind::LoginRefused:
            return QStringLiteral(
                "ログインできません。ユーザー名とパスワード (SFTP では鍵) を確かめてください。");
        case Kind::TlsNotOffered:
            return QStringLiteral("サーバーが暗号化 (FTPS) に対応していません。パスワードは送っていません。");
        case Kind::CertificateUntrusted:
            return QStringLiteral(
                "サーバーの証明書を確認できません。指紋 (SHA-256) %1 "
                "が自分のサーバーのものと確かめられたときだけ信頼してください。");
        case Kind::HostKeyUnknown:
            return QStringLiteral(
                "このサーバーの鍵はまだ登録されていません。指紋 %1 "
                "が自分のサーバーのものと確かめられたときだけ受け入れてください。");
        case Kind::HostKeyChanged:
            return QStringLiteral(
                "サーバーの鍵が登録済みのものと違います (指紋 "
                "%1)。別のサーバーになりすまされているおそれがあるため接続しません。");
        case Kind::PermissionDenied:
            return QStringLiteral("サーバーの「%1」に書き込む権限がありません。");
        case Kind::DiskFull:
            return QStringLiteral("サーバーの空き容量が足りないため「%1」を保存できません。");
        case Kind::NotAFolder:
            return QStringLiteral(
                "サーバーの「%"
                "1」はフォルダではなくファイルです。別のフォルダを指定するか、そのファイルを削除してください"
                "。");
        case Kind::LocalFile:
            return QStringLiteral("ファイル「%1」を読めません。");
        case Kind::Cancelled:
            return QStringLiteral("転送を中止しました。");
        case Kind::Other:
            return QStringLiteral("「%1」の転送に失敗しました。");
    }
    // Reached only for a value that matches no enumerator; that value gets no message.
    return QString();
}

// True when any of the words occurs in the text, ignoring case; an empty text matches none.
bool textSays(const QString& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&text](const char* w) {
        return text.contains(QLatin1String(w), Qt::CaseInsensitive);
    });
}

}  // namespace

TransferFailure transferFailure(Kind kind, const QString& subject, const QString& detail) {
    TransferFailure failure;
    failure.kind = kind;
    const QString text = message(kind);
    // arg runs only when there is a placeholder, since on text without one Qt logs a warning. For
    // example, CertificateUntrusted with subject "AB:CD" puts "AB:CD" into the sentence and,
    // below, into failure.fingerprint.
    failure.message = text.contains(QStringLiteral("%1")) ? text.arg(subject) : text;
    failure.detail = detail;
    if (kind == Kind::CertificateUntrusted || kind == Kind::HostKeyUnknown || kind == Kind::HostKeyChanged)
        failure.fingerprint = subject;
    return failure;
}

// Curl codes with a fixed meaning decide first, so CURLE_REMOTE_ACCESS_DENIED with reply 552 is
// still PermissionDenied. This function never yields NotAFolder, Cancelled, HostKeyUnknown or
// HostKeyChanged.
Kind failureKind(CURLcode code, long replyCode, const QString& detail) {
    switch (code) {
        case CURLE_OK:
            return Kind::None;
        case CURLE_COULDNT_RESOLVE_HOST:
            return Kind::HostNotFound;
        case CURLE_COULDNT_CONNECT:
            return Kind::ConnectionRefused;
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return Kind::Timeout;
        case CURLE_LOGIN_DENIED:
            return Kind::LoginRefused;
        case CURLE_USE_SSL_FAILED:
            return Kind::TlsNotOffered;
        case CURLE_PEER_FAILED_VERIFICATION:
            return Kind::CertificateUntrusted;
        case CURLE_REMOTE_DISK_FULL:
            return Kind::DiskFull;
        case CURLE_REMOTE_ACCESS_DENIED:
            return Kind::PermissionDenied;
        case CURLE_READ_ERROR:
            return Kind::LocalFile;
        default:
            break;
    }
    // FTP tells by its reply code, SFTP only in libcurl's text.
    if (replyCode == 452 || replyCode == 552 || textSays(detail, {"no space", "quota", "disk full"}))
        return Kind::DiskFull;
    if (replyCode == 530 || replyCode == 532 || replyCode == 553 ||
        textSays(detail, {"permission denied", "privilege", "access denied"}))
        return Kind::PermissionDenied;
    return Kind::Other;
}
