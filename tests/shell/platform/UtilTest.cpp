#include "shell/platform/Util.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "support/TestEngine.h"

namespace orbix {
namespace {

constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";

Util::Bytes BytesOf(std::string_view text) { return Util::Bytes(text.begin(), text.end()); }

// [SECTION] AES and Base64

TEST(Util, EncryptMatchesOpenSslCliAndDecryptRoundTrips) {
  // Reference produced by `openssl enc -aes-256-ecb -K <hex of the key> -base64`.
  EXPECT_EQ(Util::Encrypt("Orbix 方块 ✓", kKey), "zbFtpYi2UskslNehYm0RrIqjYkH96N8FTcMlxsaVuJ4=");
  for (std::string_view text : {std::string_view(""), std::string_view("hello"),
                                std::string_view("Ünïcødé 中文 🎲 text across more than one block")}) {
    std::string cipher = Util::Encrypt(text, kKey);
    ASSERT_FALSE(cipher.empty());
    EXPECT_EQ(Util::Decrypt(cipher, kKey), std::string(text)) << text;
  }
}

TEST(Util, EncryptIsEcbSoEqualBlocksGiveEqualCipherBlocks) {
  std::string cipher = Util::Encrypt(std::string(32, 'A') + "tail", kKey);
  auto bytes = Util::Base64Decode(cipher);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 48u);
  EXPECT_TRUE(std::equal(bytes->begin(), bytes->begin() + 16, bytes->begin() + 16));
  EXPECT_FALSE(std::equal(bytes->begin(), bytes->begin() + 16, bytes->begin() + 32));
}

TEST(Util, DecryptOfBadInputOrKeyFails) {
  std::string cipher = Util::Encrypt("secret text", kKey);
  EXPECT_FALSE(Util::Decrypt(cipher, "ffffffffffffffffffffffffffffffff"));
  EXPECT_FALSE(Util::Decrypt("not base64!", kKey));
  EXPECT_FALSE(Util::Decrypt("QUJD", kKey));  // decodes, but not a whole block
  EXPECT_FALSE(Util::Decrypt(cipher, "short key"));
  EXPECT_EQ(Util::Encrypt("x", "short key"), "");
}

TEST(Util, Base64DecodesStrictly) {
  EXPECT_EQ(Util::Base64Decode("Zm9vYmFy"), BytesOf("foobar"));
  EXPECT_EQ(Util::Base64Decode("Zm8="), BytesOf("fo"));
  EXPECT_EQ(Util::Base64Decode("Zg=="), BytesOf("f"));
  EXPECT_EQ(Util::Base64Decode(""), Util::Bytes{});
  EXPECT_EQ(Util::Base64Encode(BytesOf("fo")), "Zm8=");
  for (std::string_view bad : {"abc", "ab=c", "Zg==Zg==", "@@@@", "Zm9v YmFy", "=AAA"})
    EXPECT_FALSE(Util::Base64Decode(bad)) << bad;
}

// [SECTION] gzip

TEST(Util, CompressDecompressRoundTripsEmptyAndLarge) {
  std::mt19937 random(7);
  Util::Bytes large(3 * 1024 * 1024);
  for (size_t i = 0; i < large.size(); ++i) large[i] = i % 3 ? uint8_t(random()) : uint8_t(i);
  for (const Util::Bytes& input : {Util::Bytes{}, BytesOf("level json"), large}) {
    Util::Bytes packed = Util::Compress(input);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(packed[0], 0x1f);  // gzip magic
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(Util::Decompress(packed), input);
  }
  EXPECT_EQ(Util::Decompress({}), Util::Bytes{});
}

TEST(Util, AsyncVariantsDeliverTheSameResult) {
  Util::Bytes input = BytesOf(std::string(5000, 'z'));
  auto packed = Util::CompressAsync(input).get();
  EXPECT_EQ(packed, Util::Compress(input));
  EXPECT_EQ(Util::DecompressAsync(packed).get(), input);
  EXPECT_FALSE(Util::DecompressAsync(BytesOf("nope")).get());
}

TEST(Util, DecompressReadsConcatenatedMembersAndRejectsDamage) {
  Util::Bytes a = Util::Compress(BytesOf("first,"));
  Util::Bytes b = Util::Compress(BytesOf("second"));
  Util::Bytes both = a;
  both.insert(both.end(), b.begin(), b.end());
  EXPECT_EQ(Util::Decompress(both), BytesOf("first,second"));

  Util::Bytes truncated(a.begin(), a.end() - 5);
  Util::Bytes corrupted = a;
  corrupted[12] ^= 0xff;
  Util::Bytes trailing = a;
  trailing.push_back(0x42);
  for (const Util::Bytes& bad : {BytesOf("plain text, not gzip"), truncated, corrupted, trailing})
    EXPECT_FALSE(Util::Decompress(bad));
}

// [SECTION] Hashing and signing

TEST(Util, Md5IsLowerCaseHexOfUtf8Bytes) {
  EXPECT_EQ(Util::CalculateMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Util::CalculateMD5Hash("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(Util, AddMD5FieldSignsIntStringAndFloatValuesInKeyOrder) {
  nlohmann::json params = {{"b", 7}, {"a", "q"}, {"c", true}, {"d", nullptr}};
  Util::AddMD5Field(params, "S");
  EXPECT_EQ(params["md5"], "eef3793e28c9f2552504fc4e64607490");  // md5("q7S")

  nlohmann::json withFloat = {{"x", 1.5}, {"y", "z"}};
  Util::AddMD5Field(withFloat, "S");
  EXPECT_EQ(withFloat["md5"], Util::CalculateMD5Hash("1.5zS"));
}

// [SECTION] Text

TEST(Util, IsEmail) {
  struct Case {
    std::string_view text;
    bool expected;
  };
  const Case cases[] = {
      {"player@example.com", true},
      {"  first.last@mail.example.org \t", true},
      {"user_1-x@sub.domain.co", true},
      {"user@例子.中国", true},       // Unicode word characters in the domain
      {"user.名字@例子.com", true},   // and after a dot in the local part
      {"用户@example.com", false},    // the first local part is ASCII only
      {"", false},
      {"a@b.c", false},               // top level shorter than 2
      {"a@b.abcdef", false},          // longer than 5
      {"no-at.example.com", false},
      {"user@localhost", false},      // no dot after the at sign
      {"a@@example.com", false},
      {"a b@example.com", false},
      {"\xff\xfe@example.com", false},  // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(Util::IsEmail(c.text), c.expected) << c.text;
}

TEST(Util, ImgIdKeepsTenCharactersAfterTheLastSlash) {
  EXPECT_EQ(Util::ImgId("https://cdn.example.com/img/abcdefghijklmnop.png"), "abcdefghij");
  EXPECT_EQ(Util::ImgId("https://cdn.example.com/a.png"), "a.png");
  EXPECT_EQ(Util::ImgId("noslash"), "noslash");
  EXPECT_EQ(Util::ImgId("https://cdn.example.com/"), "");
  EXPECT_EQ(Util::ImgId("x/图片图片图片图片图片图片.png"), "图片图片图片图片图片");
}

TEST(Util, ExtractFigure) {
  EXPECT_EQ(Util::ExtractFigure("1.4.2"), 142);
  EXPECT_EQ(Util::ExtractFigure("v0.10"), 10);
  EXPECT_FALSE(Util::ExtractFigure("abc"));
  EXPECT_FALSE(Util::ExtractFigure(""));
  EXPECT_FALSE(Util::ExtractFigure("9.9.9.9.9.9.9.9.9.9.9"));  // beyond an int
}

TEST(Util, ColorHtmlString) {
  struct Case {
    std::string_view text;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {"ff8000", {1.0f, 128 / 255.0f, 0.0f, 0.5f}},
      {"FF800010", {1.0f, 128 / 255.0f, 0.0f, 0.5f}},  // its own alpha is replaced
      {"red", {1.0f, 0.0f, 0.0f, 0.5f}},
      {"Orange", {1.0f, 165 / 255.0f, 0.0f, 0.5f}},
      {"zzzzzz", {0.0f, 0.0f, 0.0f, 0.5f}},
      {"#ff0000", {0.0f, 0.0f, 0.0f, 0.5f}},  // becomes "##ff0000"
      {"fff", {0.0f, 0.0f, 0.0f, 0.5f}},
      {"", {0.0f, 0.0f, 0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    glm::vec4 color = Util::ColorHtmlString(c.text, 0.5f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(color[i], c.expected[i]) << c.text << " channel " << i;
  }
}

TEST(Util, SetValuableFieldsSkipMissingAndEmpty) {
  nlohmann::json dic = nlohmann::json::object();
  Util::SetValuableField(dic, "null", nullptr);
  Util::SetValuableField(dic, "empty", "");
  Util::SetValuableField(dic, "text", "x");
  Util::SetValuableField(dic, "zero", 0);
  Util::SetDoubleValuableField(dic, "none", std::nullopt);
  Util::SetDoubleValuableField(dic, "some", 2.5);
  EXPECT_EQ(dic, nlohmann::json({{"text", "x"}, {"zero", 0}, {"none", nullptr}, {"some", 2.5}}));
}

// [SECTION] Random and numbers

TEST(Util, MaxIndexBreaksTiesAtRandom) {
  const std::vector<int> tie{3, 7, 7};
  int hits[3] = {0, 0, 0};
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) ++hits[Util::MaxIndex(tie)];
  EXPECT_EQ(hits[0], 0);
  // Each about half: 20 standard deviations of slack would still catch a fixed choice.
  EXPECT_GT(hits[1], runs * 4 / 10);
  EXPECT_GT(hits[2], runs * 4 / 10);

  EXPECT_EQ(Util::MaxIndex(std::vector<int>{42}), 0);
  EXPECT_EQ(Util::MaxIndex(std::vector<int>{}), 0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Util::MaxIndex(std::vector<double>{1.0, 9.0, 3.0}), 1);
}

TEST(Util, RandomSortKeepsEveryElementAndMixesOrder) {
  std::vector<int> list(20);
  for (int i = 0; i < 20; ++i) list[size_t(i)] = i;
  bool changed = false;
  for (int run = 0; run < 20; ++run) {
    std::vector<int> sorted = Util::RandomSort(list);
    changed = changed || sorted != list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, list);
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(Util::RandomSort(std::vector<int>{}).empty());
}

TEST(Util, RandomBoolWithProbabilityBounds) {
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(Util::RandomBool(99));
    EXPECT_FALSE(Util::RandomBool(0));
  }
}

TEST(Util, GetDecimalPlace) {
  struct Case {
    int number, place, expected;
  };
  const Case cases[] = {{4321, 2, 2}, {4321, 1, 1}, {4321, 4, 4}, {4321, 5, 0},  {4321, 0, 0},
                        {4321, -3, 0}, {-4321, 2, -2}, {INT_MAX, 10, 2}, {INT_MAX, 11, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Util::GetDecimalPlace(c.number, c.place), c.expected) << c.number << " place " << c.place;
}

// [SECTION] Time

TEST(Util, TimestampCountsFrom2020InLocalTimeOfTheEngineClock) {
  testing::TestEngine engine(DateTime::FromCivil(2020, 1, 2, 0, 0, 1, 250));
  engine.Clock().SetUtcOffset(8 * 3600);
  engine.Clock().SetLocal(DateTime::FromCivil(2020, 1, 2, 0, 0, 1, 250));
  EXPECT_EQ(Util::Timestamp(), 86401);
  EXPECT_DOUBLE_EQ(Util::TimestampExact(), 86401250.0);
}

}  // namespace
}  // namespace orbix
