/*
 * Reads a photo's Exif data from memory through exiv2 and answers queries by directory and tag
 * number. FromBytes parses once and stores the result in data_; on failure it sets error_ and
 * leaves data_ empty. The accessors go through Data::find and treat empty data like a missing tag,
 * so they can be called after a failed parse. Exceptions from parsing or key lookup are caught
 * here.
 */
#include "photos/ExifTags.h"

#include <exiv2/exiv2.hpp>

namespace tnb {
namespace {

const char* GroupName(ExifDirectory dir) {
  switch (dir) {
    case ExifDirectory::Main: return "Image";
    case ExifDirectory::Exif: return "Photo";
    case ExifDirectory::Gps: return "GPSInfo";
  }
  return "Image";
}

// exiv2 writes its warnings to the standard error; a photo with odd metadata is not worth a line.
void QuietenExiv2() {
  // A function-local static is initialised once, even with several threads, so later calls cost
  // almost nothing.
  static const bool once = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
  }();
  (void)once;
}

bool IsIntegerType(Exiv2::TypeId t) {
  return t == Exiv2::unsignedByte || t == Exiv2::unsignedShort || t == Exiv2::unsignedLong ||
         t == Exiv2::signedByte || t == Exiv2::signedShort || t == Exiv2::signedLong;
}

}  // namespace

struct ExifTags::Data {
  Exiv2::ExifData exif;
  Exiv2::ByteOrder byteOrder = Exiv2::littleEndian;

  // The returned pointer refers into exif and is valid as long as this Data keeps its contents.
  // Building an ExifKey can throw; that counts as "not found".
  const Exiv2::Exifdatum* find(ExifDirectory dir, uint16_t tag) const {
    try {
      const auto it = exif.findKey(Exiv2::ExifKey(tag, GroupName(dir)));
      if (it == exif.end()) return nullptr;
      return &*it;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
};

// These members are defaulted here, after Data is defined, because destroying a Data needs its
// complete type.
ExifTags::ExifTags() = default;
ExifTags::~ExifTags() = default;
ExifTags::ExifTags(ExifTags&&) noexcept = default;
ExifTags& ExifTags::operator=(ExifTags&&) noexcept = default;

ExifTags ExifTags::FromBytes(const QByteArray& bytes) {
  QuietenExiv2();
  ExifTags tags;
  if (bytes.isEmpty()) {
    tags.error_ = QStringLiteral("empty file");
    return tags;
  }
  try {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                           static_cast<long>(bytes.size()));
    if (!image.get()) {
      tags.error_ = QStringLiteral("not a picture");
      return tags;
    }
    // exifData() and byteOrder() have their content only after this call.
    image->readMetadata();
    auto data = std::make_unique<Data>();
    data->exif = image->exifData();
    // An image may report no valid byte order, for example without Exif data; little endian is
    // then used.
    data->byteOrder = image->byteOrder() == Exiv2::bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian;
    // Assigned last, so an exception on the way leaves data_ empty.
    tags.data_ = std::move(data);
  } catch (const std::exception& e) {
    tags.error_ = QString::fromLocal8Bit(e.what());
  }
  return tags;
}

bool ExifTags::has(ExifDirectory dir, uint16_t tag) const { return data_ && data_->find(dir, tag); }

std::optional<QString> ExifTags::ascii(ExifDirectory dir, uint16_t tag) const {
  const Exiv2::Exifdatum* d = data_ ? data_->find(dir, tag) : nullptr;
  // A tag of another type gives nullopt, the same as a missing one; an ASCII tag of size 0 gives
  // an empty text instead.
  if (!d || d->typeId() != Exiv2::asciiString) return std::nullopt;
  const long size = d->size();
  if (size <= 0) return QString();
  std::vector<Exiv2::byte> buf(static_cast<size_t>(size));
  d->copy(buf.data(), data_->byteOrder);
  const QByteArray raw(reinterpret_cast<const char*>(buf.data()), static_cast<qsizetype>(buf.size()));
  // Exif texts normally end with a zero byte; the text is cut at the first one, so the bytes "N",
  // 0 give "N".
  const qsizetype nul = raw.indexOf('\0');
  return QString::fromUtf8(nul >= 0 ? raw.left(nul) : raw);
}

std::optional<std::vector<ExifRational>> ExifTags::rationals(ExifDirectory dir, uint16_t tag) const {
  const Exiv2::Exifdatum* d = data_ ? data_->find(dir, tag) : nullptr;
  if (!d || d->typeId() != Exiv2::unsignedRational) return std::nullopt;
  const auto* value = dynamic_cast<const Exiv2::URationalValue*>(&d->value());
  if (!value || value->value_.empty()) return std::nullopt;
  std::vector<ExifRational> out;
  out.reserve(value->value_.size());
  // Pairs are passed on as stored, so a denominator may be 0 and the caller must check before
  // dividing.
  for (const Exiv2::URational& r : value->value_) out.push_back({r.first, r.second});
  return out;
}

std::optional<uint16_t> ExifTags::first16(ExifDirectory dir, uint16_t tag) const {
  const Exiv2::Exifdatum* d = data_ ? data_->find(dir, tag) : nullptr;
  if (!d || d->count() < 1) return std::nullopt;
  // Keeps the low 16 bits of the first value: 65537 gives 1, and a signed -1 gives 65535.
  if (IsIntegerType(d->typeId())) return static_cast<uint16_t>(d->toLong(0) & 0xFFFF);
  const long size = d->size();
  if (size < 2) return std::nullopt;
  std::vector<Exiv2::byte> buf(static_cast<size_t>(size));
  d->copy(buf.data(), data_->byteOrder);
  // Other types are read as raw bytes, the first two joined in the file's byte order: 01 02 is 258
  // in big endian and 513 in little endian.
  return data_->byteOrder == Exiv2::bigEndian ? static_cast<uint16_t>(buf[0] << 8 | buf[1])
                                              : static_cast<uint16_t>(buf[1] << 8 | buf[0]);
}

}  // namespace tnb
