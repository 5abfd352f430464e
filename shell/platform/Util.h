#pragma once
// Util: the small shared routines of the game: gzip, MD5 and request signing, AES-256 and
// Base64, the e-mail check, a background delay, colour parsing, randomisers and string
// helpers. Stateless and safe from any thread, except where noted.
//
// Malformed input never throws: Decompress, Decrypt, Base64Decode and ExtractFigure answer
// nullopt and the caller logs and goes on. Secrets (the encryption key, the signing salt)
// come from the build settings through GameConfig and are never logged; the overloads
// taking a key exist for callers and tests that hold their own.

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "shell/platform/ScheduleThread.h"

namespace orbix {

class Util {
 public:
  using Bytes = std::vector<uint8_t>;

  // [SECTION] gzip (RFC 1952)
  // Whole input; concatenated members are read one after the other. Empty input gives
  // empty output. Malformed or truncated data: nullopt.
  static std::optional<Bytes> Decompress(std::span<const uint8_t> bytes);
  static Bytes Compress(std::span<const uint8_t> bytes);
  // The same on a background thread; the future carries the result.
  static std::future<Bytes> CompressAsync(Bytes bytes);
  static std::future<std::optional<Bytes>> DecompressAsync(Bytes bytes);

  // [SECTION] Hashing and signing
  // MD5 of the bytes of `input` (UTF-8), 32 lower-case hex digits.
  static std::string CalculateMD5Hash(std::string_view input);
  // Adds "md5": the MD5 of every int, string and float value of the dictionary in key
  // order (keys themselves not included), followed by the salt. Other values are skipped.
  // The first form takes the salt GameConfig::MD5_Key().
  static void AddMD5Field(nlohmann::json& paramDic);
  static void AddMD5Field(nlohmann::json& paramDic, std::string_view salt);

  // [SECTION] AES-256-ECB with PKCS#7 padding, Base64 text (RFC 4648)
  // The key is the UTF-8 bytes of the 32-character setting GameConfig::EncryptKeyWord().
  // A key that is not 32 bytes long is logged; Encrypt then gives "" and Decrypt nullopt.
  static std::string Encrypt(std::string_view toE);
  static std::string Encrypt(std::string_view toE, std::string_view key);
  static std::optional<std::string> Decrypt(std::string_view toD);
  static std::optional<std::string> Decrypt(std::string_view toD, std::string_view key);
  static std::string Base64Encode(std::span<const uint8_t> bytes);
  // Strict: only the standard alphabet with correct "=" padding.
  static std::optional<Bytes> Base64Decode(std::string_view text);

  // [SECTION] Text
  // False for empty text; otherwise matches the e-mail pattern with Unicode word
  // characters. Text that is not valid UTF-8 is not an e-mail.
  static bool IsEmail(std::string_view inputData);
  // The part after the last "/", cut to its first 10 characters.
  static std::string ImgId(std::string_view imgUrl);
  // The digits 0-9 of `str` in order read as one number ("1.4.2" gives 142); nullopt when
  // there is no digit or the number does not fit an int.
  static std::optional<int> ExtractFigure(std::string_view str);
  // "#" + htmlStr as an HTML colour (6 or 8 hex digits, or a colour name); its red, green
  // and blue with `alpha`. Unparsable text gives black with `alpha`.
  static glm::vec4 ColorHtmlString(std::string_view htmlStr, float alpha);

  // [SECTION] Dictionaries
  // Adds key = value unless the value is missing (null) or an empty string.
  static void SetValuableField(nlohmann::json& dic, const std::string& key, const nlohmann::json& value);
  // Adds key = value, null when absent.
  static void SetDoubleValuableField(nlohmann::json& dic, const std::string& key, std::optional<double> value);

  // [SECTION] Time (the engine's clock, local time)
  // Whole seconds from 2020-01-01 00:00 to now.
  static int Timestamp();
  // The same span in milliseconds with fractions.
  static double TimestampExact();
  // ScheduleThread::Delay.
  static ScheduleHandle Delay(float second, std::function<void()> callback);

  // [SECTION] Random (per-thread generator)
  static bool RandomBool();
  // True when `probability` is at least a uniform whole number from 1 to 99.
  static bool RandomBool(int probability);
  // Index of the largest element; ties go to a randomly chosen one of them (each equal
  // element met later replaces the best on a coin flip). 0 for fewer than two elements.
  template <typename T>
  static int MaxIndex(std::span<const T> arr) {
    if (arr.size() < 2) return 0;
    size_t best = 0;
    for (size_t i = 1; i < arr.size(); ++i) {
      if (arr[best] < arr[i])
        best = i;
      else if (!(arr[i] < arr[best]) && RandomBool())
        best = i;
    }
    return int(best);
  }
  template <typename T>
  static int MaxIndex(const std::vector<T>& arr) {
    return MaxIndex(std::span<const T>(arr));
  }
  // A new list: each element in turn is inserted at a uniform index of the list so far.
  template <typename T>
  static std::vector<T> RandomSort(const std::vector<T>& list) {
    std::vector<T> result;
    result.reserve(list.size());
    for (const T& item : list) {
      size_t index = result.empty() ? 0 : size_t(RandomInt(0, int(result.size()) - 1));
      result.insert(result.begin() + std::ptrdiff_t(index), item);
    }
    return result;
  }
  // Uniform whole number in [min, max].
  static int RandomInt(int min, int max);

  // [SECTION] Numbers and platform
  // The decimal digit at `place` (1 = units, 2 = tens, ...); 0 when place is below 1.
  static int GetDecimalPlace(int number, int place);
  // The last blank-separated word of the OS description (uname: system and release) read
  // as a number, 0 when it is not one. The description is logged.
  static float PlatformVersion();
  // Gives free heap pages back to the system. There is no garbage collector and the
  // resource loader keeps no cache, so that is all there is to clean; it says so in the log.
  static void CleanRAM();
};

}  // namespace orbix
