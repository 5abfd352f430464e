/*
 * Checks one server certificate against one host with OpenSSL. The bytes are parsed, a trust store
 * is loaded, and a context that joins both runs the chain, purpose and host checks in one call.
 * Any step that fails before that call refuses the certificate without a log line; a refusal by
 * the call itself is logged with its reason.
 */
#include "shell/net/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

#include "shell/net/NetworkUtil.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct StoreFree {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct ContextFree {
  void operator()(X509_STORE_CTX* ctx) const { X509_STORE_CTX_free(ctx); }
};

// d2i_X509 moves der along as it reads, so the PEM attempt starts again from data.data(). The
// result is empty when neither form parses.
std::unique_ptr<X509, X509Free> Parse(std::span<const uint8_t> data) {
  const unsigned char* der = data.data();
  X509* cert = d2i_X509(nullptr, &der, long(data.size()));
  if (!cert) {
    BIO* bio = BIO_new_mem_buf(data.data(), int(data.size()));
    if (bio) {
      cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
      BIO_free(bio);
    }
  }
  return std::unique_ptr<X509, X509Free>(cert);
}

}  // namespace

bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    std::span<const uint8_t> certificateData) const {
  // The limit of 1,048,576 bytes also keeps the casts to long and int in Parse within range.
  if (certificateData.empty() || certificateData.size() > size_t(1) << 20 || _host.empty()) return false;
  auto cert = Parse(certificateData);
  if (!cert) return false;
  std::unique_ptr<X509_STORE, StoreFree> store(X509_STORE_new());
  // Declared after cert and store because it refers to both: locals are destroyed in reverse, so
  // the context goes first.
  std::unique_ptr<X509_STORE_CTX, ContextFree> ctx(X509_STORE_CTX_new());
  if (!store || !ctx) return false;
  const std::string caFile = NetworkUtil::CaFile();
  int loaded = caFile.empty() ? X509_STORE_set_default_paths(store.get())
                              : X509_STORE_load_file(store.get(), caFile.c_str());
  if (loaded != 1 || X509_STORE_CTX_init(ctx.get(), store.get(), cert.get(), nullptr) != 1) return false;
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
  // An address is checked as an address, a name as a name (with the usual wildcard rules).
  if (X509_VERIFY_PARAM_set1_ip_asc(param, _host.c_str()) != 1 &&
      X509_VERIFY_PARAM_set1_host(param, _host.c_str(), _host.size()) != 1)
    return false;
  if (X509_verify_cert(ctx.get()) == 1) return true;
  VantLog::StaticWarning("NetworkUtil", "certificate refused for {0}: {1}", _host,
                         X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get())));
  return false;
}

}  // namespace orbix
