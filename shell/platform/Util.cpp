#include "shell/platform/Util.h"

#include <sys/utsname.h>

#include <malloc.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <climits>
#include <memory>
#include <random>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "progression/status/GameConfig.h"
#include "shell/platform/VantLog.h"

namespace orbix {
namespace {

// [SECTION] Helpers

constexpr size_t kAesKeyBytes = 32;

bool CheckKey(std::string_view key) {
  if (key.size() == kAesKeyBytes) return true;
  // The key itself is a secret: only its length goes to the log.
  VantLog::StaticError("Util", "the encryption key must be 32 bytes, it has {0}", key.size());
  return false;
}

Clock& CurrentClock() {
  if (Engine* engine = Engine::TryGet()) return engine->GetClock();
  static SystemClock fallback;
  return fallback;
}

std::mt19937& Generator() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// [SECTION] E-mail pattern

// \w is Unicode-aware (UCP): letters and digits of every script plus the underscore.
constexpr std::string_view kEmailPattern = R"(^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$)";
// Bounds the backtracking of (\w+\.)+ on long hostile input; hitting it means "no match".
constexpr uint32_t kEmailMatchLimit = 100000;

class EmailRegex {
 public:
  EmailRegex() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    _code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kEmailPattern.data()), kEmailPattern.size(),
                          PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    _context = pcre2_match_context_create(nullptr);
    if (_context) pcre2_set_match_limit(_context, kEmailMatchLimit);
    if (!_code) VantLog::StaticError("Util", "the e-mail pattern does not compile (error {0})", error);
  }
  ~EmailRegex() {
    pcre2_match_context_free(_context);
    pcre2_code_free(_code);
  }

  bool Matches(std::string_view text) const {
    if (!_code) return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(_code, nullptr), &pcre2_match_data_free);
    if (!data) return false;
    // Invalid UTF-8 makes pcre2_match fail with a negative code: not an e-mail.
    int rc = pcre2_match(_code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data.get(), _context);
    return rc >= 0;
  }

 private:
  pcre2_code* _code = nullptr;
  pcre2_match_context* _context = nullptr;
};

// [SECTION] Colour names
struct NamedColor {
  std::string_view name;
  uint8_t r, g, b;
};
constexpr NamedColor kColorNames[] = {
    {"red", 255, 0, 0},        {"cyan", 0, 255, 255},        {"blue", 0, 0, 255},
    {"darkblue", 0, 0, 160},   {"lightblue", 173, 216, 230}, {"purple", 128, 0, 128},
    {"yellow", 255, 255, 0},   {"lime", 0, 255, 0},          {"fuchsia", 255, 0, 255},
    {"white", 255, 255, 255},  {"silver", 192, 192, 192},    {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},   {"black", 0, 0, 0},           {"orange", 255, 165, 0},
    {"brown", 165, 42, 42},    {"maroon", 128, 0, 0},        {"green", 0, 128, 0},
    {"olive", 128, 128, 0},    {"navy", 0, 0, 128},          {"teal", 0, 128, 128},
    {"aqua", 0, 255, 255},     {"magenta", 255, 0, 255},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// [SECTION] gzip

std::optional<Util::Bytes> Util::Decompress(std::span<const uint8_t> bytes) {
  Bytes out;
  if (bytes.empty()) return out;
  if (bytes.size() > UINT_MAX) {
    VantLog::StaticError("Util", "Decompress: input of {0} bytes is too large", bytes.size());
    return std::nullopt;
  }
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = uInt(bytes.size());
  size_t written = 0;
  bool ok = false;
  for (;;) {
    if (out.size() - written < 16 * 1024) out.resize(std::max<size_t>(out.size() * 2, 64 * 1024));
    zs.next_out = out.data() + written;
    zs.avail_out = uInt(std::min<size_t>(out.size() - written, UINT_MAX));
    uInt before = zs.avail_out;
    int rc = inflate(&zs, Z_NO_FLUSH);
    written += before - zs.avail_out;
    if (rc == Z_STREAM_END) {
      if (zs.avail_in == 0) {
        ok = true;
        break;
      }
      // Another gzip member follows.
      if (inflateReset(&zs) != Z_OK) break;
      continue;
    }
    if (rc == Z_OK) continue;
    // No progress with output space left means the input ended inside a member.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) continue;
    break;
  }
  inflateEnd(&zs);
  if (!ok) return std::nullopt;
  out.resize(written);
  return out;
}

Util::Bytes Util::Compress(std::span<const uint8_t> bytes) {
  assert(bytes.size() <= UINT_MAX && "Compress takes at most 4 GiB at once");
  z_stream zs{};
  // The "optimal" level of the platform's gzip stream is zlib's default (6), not 9.
  if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  Bytes out(deflateBound(&zs, uLong(bytes.size())));
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = uInt(bytes.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t written = out.size() - zs.avail_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    VantLog::StaticError("Util", "Compress failed (zlib {0})", rc);
    return {};
  }
  out.resize(written);
  return out;
}

std::future<Util::Bytes> Util::CompressAsync(Bytes bytes) {
  return std::async(std::launch::async, [bytes = std::move(bytes)] { return Compress(bytes); });
}

std::future<std::optional<Util::Bytes>> Util::DecompressAsync(Bytes bytes) {
  return std::async(std::launch::async, [bytes = std::move(bytes)] { return Decompress(bytes); });
}

// [SECTION] Hashing and signing

std::string Util::CalculateMD5Hash(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    VantLog::StaticError("Util", "MD5 is not available");
    return std::string(32, '0');
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size_t(length) * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0f];
  }
  return hex;
}

void Util::AddMD5Field(nlohmann::json& paramDic) {
  AddMD5Field(paramDic, GameConfig::MD5_Key());
}

void Util::AddMD5Field(nlohmann::json& paramDic, std::string_view salt) {
  if (!paramDic.is_object()) {
    VantLog::StaticError("Util", "AddMD5Field needs a dictionary");
    return;
  }
  // json objects iterate in ascending key order.
  std::string text;
  for (auto it = paramDic.begin(); it != paramDic.end(); ++it) {
    const nlohmann::json& value = it.value();
    if (value.is_string())
      text += value.get_ref<const std::string&>();
    else if (value.is_number_integer())
      text += value.dump();
    else if (value.is_number_float())
      text += fmt::format("{}", value.get<double>());
  }
  text += salt;
  paramDic["md5"] = CalculateMD5Hash(text);
}

// [SECTION] AES and Base64

std::string Util::Encrypt(std::string_view toE) {
  return Encrypt(toE, GameConfig::EncryptKeyWord());
}

std::string Util::Encrypt(std::string_view toE, std::string_view key) {
  if (!CheckKey(key)) return {};
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  Bytes out(toE.size() + 16);
  int length = 0;
  int tail = 0;
  if (!ctx ||
      EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         nullptr) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &length, reinterpret_cast<const unsigned char*>(toE.data()),
                        int(toE.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + length, &tail) != 1) {
    VantLog::StaticError("Util", "Encrypt failed");
    return {};
  }
  out.resize(size_t(length + tail));
  return Base64Encode(out);
}

std::optional<std::string> Util::Decrypt(std::string_view toD) {
  return Decrypt(toD, GameConfig::EncryptKeyWord());
}

std::optional<std::string> Util::Decrypt(std::string_view toD, std::string_view key) {
  if (!CheckKey(key)) return std::nullopt;
  std::optional<Bytes> cipher = Base64Decode(toD);
  if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string plain(cipher->size() + 16, '\0');
  int length = 0;
  int tail = 0;
  auto* plainData = reinterpret_cast<unsigned char*>(plain.data());
  // A wrong key or damaged text shows as bad padding in the final block.
  if (!ctx ||
      EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         nullptr) != 1 ||
      EVP_DecryptUpdate(ctx.get(), plainData, &length, cipher->data(), int(cipher->size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), plainData + length, &tail) != 1)
    return std::nullopt;
  plain.resize(size_t(length + tail));
  return plain;
}

std::string Util::Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += kBase64Alphabet[(n >> 6) & 63];
    out += kBase64Alphabet[n & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t(bytes[i]) << 16;
    if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
    out += kBase64Alphabet[(n >> 18) & 63];
    out += kBase64Alphabet[(n >> 12) & 63];
    out += rest == 2 ? kBase64Alphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<Util::Bytes> Util::Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int pad = 0;
    if (last) pad = (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=');
    uint32_t n = 0;
    for (size_t k = 0; k < 4; ++k) {
      if (k >= 4 - size_t(pad)) {
        n <<= 6;
        continue;
      }
      int v = Base64Value(text[i + k]);
      if (v < 0) return std::nullopt;
      n = (n << 6) | uint32_t(v);
    }
    out.push_back(uint8_t(n >> 16));
    if (pad < 2) out.push_back(uint8_t(n >> 8));
    if (pad < 1) out.push_back(uint8_t(n));
  }
  return out;
}

// [SECTION] Text

bool Util::IsEmail(std::string_view inputData) {
  if (inputData.empty()) return false;
  static const EmailRegex regex;
  return regex.Matches(inputData);
}

std::string Util::ImgId(std::string_view imgUrl) {
  size_t slash = imgUrl.rfind('/');
  std::string_view name = slash == std::string_view::npos ? imgUrl : imgUrl.substr(slash + 1);
  // Ten characters, not bytes: never cut a UTF-8 sequence in half.
  size_t end = 0;
  for (int count = 0; end < name.size() && count < 10; ++count) {
    ++end;
    while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(name.substr(0, end));
}

std::optional<int> Util::ExtractFigure(std::string_view str) {
  std::string digits;
  for (char c : str)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

glm::vec4 Util::ColorHtmlString(std::string_view htmlStr, float alpha) {
  if (htmlStr.size() == 6 || htmlStr.size() == 8) {
    int channel[4] = {0, 0, 0, 255};
    bool hex = true;
    for (size_t i = 0; i < htmlStr.size() && hex; i += 2) {
      int hi = HexValue(htmlStr[i]);
      int lo = HexValue(htmlStr[i + 1]);
      hex = hi >= 0 && lo >= 0;
      channel[i / 2] = hi * 16 + lo;
    }
    if (hex) return {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, alpha};
  }
  for (const NamedColor& color : kColorNames)
    if (EqualsIgnoreCase(color.name, htmlStr)) return {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha};
  return {0.0f, 0.0f, 0.0f, alpha};
}

// [SECTION] Dictionaries

void Util::SetValuableField(nlohmann::json& dic, const std::string& key, const nlohmann::json& value) {
  if (value.is_null()) return;
  if (value.is_string() && value.get_ref<const std::string&>().empty()) return;
  dic[key] = value;
}

void Util::SetDoubleValuableField(nlohmann::json& dic, const std::string& key, std::optional<double> value) {
  dic[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// [SECTION] Time

int Util::Timestamp() {
  TimeSpan span = CurrentClock().NowLocal() - DateTime::FromCivil(2020, 1, 1);
  return int(span.millis / 1000);
}

double Util::TimestampExact() {
  TimeSpan span = CurrentClock().NowLocal() - DateTime::FromCivil(2020, 1, 1);
  return double(span.millis);
}

ScheduleHandle Util::Delay(float second, std::function<void()> callback) {
  return ScheduleThread::Delay(second, std::move(callback));
}

// [SECTION] Random

int Util::RandomInt(int min, int max) { return std::uniform_int_distribution<int>(min, max)(Generator()); }

bool Util::RandomBool() { return RandomInt(0, 1) == 0; }

bool Util::RandomBool(int probability) { return probability >= RandomInt(1, 99); }

// [SECTION] Numbers and platform

int Util::GetDecimalPlace(int number, int place) {
  if (place < 1) return 0;
  // An int has at most 10 digits; every place beyond holds 0.
  if (place > 10) return 0;
  int64_t power = 1;
  for (int i = 1; i < place; ++i) power *= 10;
  return int((int64_t(number) % (power * 10)) / power);
}

float Util::PlatformVersion() {
  utsname info{};
  std::string description = "Unknown";
  if (uname(&info) == 0) description = std::string(info.sysname) + " " + info.release;
  VantLog::StaticLog("Util", "PlatformVersion: {0}", description);
  size_t blank = description.find_last_of(' ');
  std::string_view word = std::string_view(description).substr(blank == std::string::npos ? 0 : blank + 1);
  float value = 0.0f;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size()) return 0.0f;
  return value;
}

void Util::CleanRAM() {
  int released = malloc_trim(0);
  VantLog::StaticLog("Util",
                     "CleanRAM: {0}; nothing else to clean (no garbage collector, resources are not cached)",
                     released ? "free heap pages returned to the system" : "no free heap pages to return");
}

}  // namespace orbix
