/*
 * Makes a 2048-bit RSA key and an X.509 certificate over it in memory and frees both in the
 * destructor; the accessors lend pointers that the object goes on owning.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

// A key and a certificate for 127.0.0.1 signed by itself, made when the test runs: what a
// server no authority vouches for presents.
class SelfSignedCertificate {
public:
    SelfSignedCertificate() : key_(EVP_RSA_gen(2048)), certificate_(X509_new()) {
        // X.509 counts versions from zero, so 2 means version 3.
        X509_set_version(certificate_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate_), 0);
        // Both offsets are seconds from now: valid for one hour.
        X509_gmtime_adj(X509_getm_notAfter(certificate_), 3600);
        X509_set_pubkey(certificate_, key_);
        X509_NAME* name = X509_get_subject_name(certificate_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(certificate_, name);
        // Signing comes last because the signature covers every field set above.
        X509_sign(certificate_, key_, EVP_sha256());
    }
    ~SelfSignedCertificate() {
        X509_free(certificate_);
        EVP_PKEY_free(key_);
    }
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_;
    X509* certificate_;
};
