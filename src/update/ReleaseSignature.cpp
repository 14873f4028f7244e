/*
 * Checks a downloaded executable in two stages: its SHA-256 digest against the hex digest in the
 * release info, then an Ed25519 signature over the whole executable, checked with OpenSSL.
 * verifyRelease sets the order: it calls hasVerification, then digestFromHex and sha256, then
 * verifyEd25519, and gives each failure its own message. The OpenSSL key and context are held in
 * unique_ptrs with their free functions, so they are released on every return path.
 */
#include "update/ReleaseSignature.h"

#include "update/UpdateMessages.h"

#include <openssl/evp.h>

#include <QCryptographicHash>

#include <memory>

namespace kodrix::update {

namespace {
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
// Raw Ed25519 sizes; verifyEd25519 rejects any other length before it calls OpenSSL.
constexpr qsizetype kEd25519KeyBytes = 32;
constexpr qsizetype kEd25519SignatureBytes = 64;

// The digest written as 64 hex digits, or empty when it is written otherwise.
QByteArray digestFromHex(const QString &text) {
    const QString hex = text.trimmed();
    // 64 hex digits decode to 32 bytes, the SHA-256 length; any other length or any non-hex
    // character gives an empty array.
    if (hex.size() != 64)
        return {};
    for (QChar c : hex)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return {};
    return QByteArray::fromHex(hex.toLatin1());
}
} // namespace

QByteArray sha256(QByteArrayView data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

bool verifyEd25519(const QByteArray &publicKey, QByteArrayView message, const QByteArray &signature) {
    if (publicKey.size() != kEd25519KeyBytes || signature.size() != kEd25519SignatureBytes)
        return false;
    PKey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                         static_cast<size_t>(publicKey.size())),
             &EVP_PKEY_free);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 is verified in one shot over the raw message, so no digest is passed to the init
    // call.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char *>(message.data()),
                            static_cast<size_t>(message.size())) == 1;
}

bool hasVerification(const ReleaseInfo &info) {
    return !info.sha256.trimmed().isEmpty() && !info.signature.trimmed().isEmpty();
}

Status verifyRelease(QByteArrayView executable, const ReleaseInfo &info, const QByteArray &publicKey) {
    if (!hasVerification(info))
        return Status::failure(messages::kNoVerification);
    const QByteArray expected = digestFromHex(info.sha256);
    // A malformed digest text decodes to empty and is reported as a mismatch, just like a wrong
    // digest.
    if (expected.isEmpty() || expected != sha256(executable))
        return Status::failure(messages::kHashMismatch);
    // With AbortOnBase64DecodingErrors, bad base64 gives no value rather than partial bytes; a
    // decoded signature of the wrong length is then refused by verifyEd25519.
    const auto signature = QByteArray::fromBase64Encoding(info.signature.trimmed().toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
    if (!signature || !verifyEd25519(publicKey, executable, *signature))
        return Status::failure(messages::kBadSignature);
    return {};
}

} // namespace kodrix::update
