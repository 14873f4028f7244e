#pragma once

#include "common/Result.h"
#include "update/ReleaseFile.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kodrix::update {

QByteArray sha256(QByteArrayView data);

// True when `signature` is a valid Ed25519 signature of `message` (signed whole, as
// `openssl pkeyutl -sign -rawin` does) under the raw 32-byte `publicKey`.
bool verifyEd25519(const QByteArray &publicKey, QByteArrayView message, const QByteArray &signature);

// Checks a downloaded executable against the release file's digest and signature: the
// digest first (a damaged transfer), then the publisher's signature.
Status verifyRelease(QByteArrayView executable, const ReleaseInfo &info, const QByteArray &publicKey);

// True when the release file carries both a digest and a signature.
bool hasVerification(const ReleaseInfo &info);

} // namespace kodrix::update
