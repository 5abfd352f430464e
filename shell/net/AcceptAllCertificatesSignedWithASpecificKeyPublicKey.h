#pragma once
// AcceptAllCertificatesSignedWithASpecificKeyPublicKey: the certificate handler that the
// picture downloads attach. Despite its historical name it accepts no certificate by key:
// a server certificate passes only when the standard validation passes it, the chain to
// the system trust store (or the CA file NetworkUtil uses in its place) and the host name.
// NetworkUtil's own requests apply the same policy inside libcurl; this class applies it to
// a certificate handed over on its own (DER or PEM). Stateless; any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orbix {

class AcceptAllCertificatesSignedWithASpecificKeyPublicKey {
 public:
  // `host` is the name (or IP address) the request was made to.
  explicit AcceptAllCertificatesSignedWithASpecificKeyPublicKey(std::string host) : _host(std::move(host)) {}

  bool ValidateCertificate(std::span<const uint8_t> certificateData) const;

 private:
  std::string _host;
};

}  // namespace orbix
