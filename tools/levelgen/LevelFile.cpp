#include "tools/levelgen/LevelFile.h"

#include <charconv>
#include <cstring>

#include <zlib.h>

namespace orbix::levelgen {
namespace {

void AppendEntries(std::string& out, const std::vector<LevelData>& entries) {
  out.push_back('[');
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) out.push_back(',');
    out.append("{\"P\":[");
    for (int c = 0; c < 3; ++c) {
      if (c) out.push_back(',');
      LevelFile::AppendFloat(out, entries[i].P[size_t(c)]);
    }
    out.append("],\"T\":");
    out.append(std::to_string(entries[i].T));
    out.push_back('}');
  }
  out.push_back(']');
}

}  // namespace

void LevelFile::AppendFloat(std::string& out, float v) {
  if (v == 0.0f) v = 0.0f;  // never "-0.0"
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string_view text(buf, ec == std::errc() ? size_t(end - buf) : 0);
  out.append(text);
  if (text.find_first_of(".eE") == std::string_view::npos) out.append(".0");
}

std::string LevelFile::NormalJson(const std::vector<LevelData>& entries) {
  std::string out;
  out.reserve(entries.size() * 28 + 2);
  AppendEntries(out, entries);
  return out;
}

std::string LevelFile::BossJson(const BossLevelData& boss) {
  std::string out;
  out.reserve(boss.dts.size() * 28 + 64);
  out.append("{\"dts\":");
  AppendEntries(out, boss.dts);
  out.append(",\"rotate\":[");
  for (int c = 0; c < 3; ++c) {
    if (c) out.push_back(',');
    AppendFloat(out, boss.rotate[size_t(c)]);
  }
  out.append("],\"initScale\":");
  AppendFloat(out, boss.initScale);
  out.push_back('}');
  return out;
}

std::string LevelFile::IndexJson(const std::vector<int>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out.push_back(',');
    out.append(std::to_string(values[i]));
  }
  out.push_back(']');
  return out;
}

std::vector<uint8_t> LevelFile::Gzip(std::string_view text) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // 15 + 16: a gzip wrapper with a default header (no name, time stamp 0).
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::vector<uint8_t> out(deflateBound(&zs, uLong(text.size())) + 32);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = uInt(text.size());
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  int rc = deflate(&zs, Z_FINISH);
  size_t written = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) return {};
  out.resize(written);
  return out;
}

std::optional<std::string> LevelFile::Gunzip(std::span<const uint8_t> bytes) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit2(&zs, 15 + 16) != Z_OK) return std::nullopt;
  zs.next_in = const_cast<Bytef*>(bytes.data());
  zs.avail_in = uInt(bytes.size());
  std::string out;
  char chunk[65536];
  int rc;
  do {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - zs.avail_out);
  } while (rc != Z_STREAM_END);
  bool complete = rc == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  if (!complete) return std::nullopt;
  return out;
}

}  // namespace orbix::levelgen
