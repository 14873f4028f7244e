#pragma once

#include <QByteArray>

#include <memory>

struct evp_pkey_st;

namespace kodrix::test {

// An Ed25519 key pair made for one test, standing in for the publisher's release key.
class ReleaseKey {
  public:
    ReleaseKey();
    ~ReleaseKey();
    ReleaseKey(ReleaseKey &&) noexcept;

    // The raw 32-byte public key.
    QByteArray publicKey() const;
    // The raw 64-byte signature of `message`.
    QByteArray sign(const QByteArray &message) const;

  private:
    evp_pkey_st *key_ = nullptr;
};

} // namespace kodrix::test
