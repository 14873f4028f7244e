/*
 * Wraps an OpenSSL Ed25519 key pair. The constructor generates it and the destructor frees it. The
 * move constructor hands it over and leaves the source's pointer null.
 */
#include "ReleaseKeys.h"

#include <openssl/evp.h>

#include <utility>

namespace kodrix::test {

ReleaseKey::ReleaseKey() {
    EVP_PKEY_CTX *context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    // If generation fails, key_ stays null.
    if (context && EVP_PKEY_keygen_init(context) == 1)
        EVP_PKEY_keygen(context, &key_);
    EVP_PKEY_CTX_free(context);
}

ReleaseKey::~ReleaseKey() {
    EVP_PKEY_free(key_);
}

ReleaseKey::ReleaseKey(ReleaseKey &&other) noexcept : key_(std::exchange(other.key_, nullptr)) {}

QByteArray ReleaseKey::publicKey() const {
    QByteArray raw(32, '\0');
    size_t length = static_cast<size_t>(raw.size());
    EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char *>(raw.data()), &length);
    return raw.left(static_cast<qsizetype>(length));
}

QByteArray ReleaseKey::sign(const QByteArray &message) const {
    QByteArray signature(64, '\0');
    size_t length = static_cast<size_t>(signature.size());
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    // Ed25519 signs in a single pass without a digest, hence the null digest and EVP_DigestSign.
    // On failure the length becomes 0 and the result is empty.
    if (EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_) != 1 ||
        EVP_DigestSign(context, reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       static_cast<size_t>(message.size())) != 1)
        length = 0;
    EVP_MD_CTX_free(context);
    return signature.left(static_cast<qsizetype>(length));
}

} // namespace kodrix::test
