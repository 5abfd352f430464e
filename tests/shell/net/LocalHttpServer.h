#pragma once
// LocalHttpServer: a cpp-httplib server on 127.0.0.1 with a free port, running on its own
// thread from construction to destruction. TestCertificates makes a throw-away CA and a
// server certificate for 127.0.0.1 signed by it, for the TLS cases.

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace orbix::testing {

template <typename ServerT = httplib::Server>
class BasicLocalServer {
 public:
  template <typename... Args>
  explicit BasicLocalServer(Args&&... args) : server(std::forward<Args>(args)...) {}
  ~BasicLocalServer() { Stop(); }

  // Binds and starts serving; the routes must be set before.
  void Start() {
    port = server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the join would hang.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (!_thread.joinable()) return;
    server.stop();
    _thread.join();
  }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }

  ServerT server;
  int port = 0;

 private:
  std::thread _thread;
};
using LocalHttpServer = BasicLocalServer<httplib::Server>;

// A port nothing listens on: bound once, then released.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

class TestCertificates {
 public:
  // Writes the CA certificate to `dir`/<name>.pem; the server pair stays in memory.
  TestCertificates(const std::filesystem::path& dir, const std::string& name) {
    caKey.reset(EVP_EC_gen("P-256"));
    serverKey.reset(EVP_EC_gen("P-256"));
    ca.reset(Make(caKey.get(), caKey.get(), nullptr, "Orbix Test CA", true));
    server.reset(Make(serverKey.get(), caKey.get(), ca.get(), "127.0.0.1", false));
    caFile = dir / (name + ".pem");
    std::FILE* file = std::fopen(caFile.c_str(), "w");
    if (file) {
      PEM_write_X509(file, ca.get());
      std::fclose(file);
    }
  }
  bool Ok() const { return caKey && serverKey && ca && server && std::filesystem::exists(caFile); }

  struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  };
  struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
  };
  std::unique_ptr<EVP_PKEY, KeyFree> caKey, serverKey;
  std::unique_ptr<X509, CertFree> ca, server;
  std::filesystem::path caFile;

 private:
  static void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext) {
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
  }
  static X509* Make(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* commonName, bool isCa) {
    static std::atomic<long> serial{1};
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    if (isCa) {
      AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
      AddExtension(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
      AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
    } else {
      AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
      AddExtension(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
      AddExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert, signer, EVP_sha256());
    return cert;
  }
};

}  // namespace orbix::testing
