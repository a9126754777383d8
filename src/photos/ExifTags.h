#pragma once
// EXIF tags of a picture addressed by number, as the EXIF standard numbers them in its three
// directories: the TIFF main directory (IFD0), the Exif directory and the GPS directory. A tag
// stored with another type than the one asked for reads as absent.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tnb {

enum class ExifDirectory { Main, Exif, Gps };

// An unsigned rational a/b as EXIF stores it (b may be 0).
struct ExifRational {
  uint32_t a = 0;
  uint32_t b = 0;
};

class ExifTags {
 public:
  // Reads the metadata of a picture held in memory. A picture that cannot be parsed, or one without
  // EXIF data, gives an object without tags; error() then says why (empty for a picture without EXIF).
  static ExifTags FromBytes(const QByteArray& bytes);

  ExifTags();
  ~ExifTags();
  ExifTags(ExifTags&&) noexcept;
  ExifTags& operator=(ExifTags&&) noexcept;

  bool has(ExifDirectory dir, uint16_t tag) const;
  // An ASCII tag's text, up to its first NUL.
  std::optional<QString> ascii(ExifDirectory dir, uint16_t tag) const;
  // A RATIONAL tag's values (all of them; at least one).
  std::optional<std::vector<ExifRational>> rationals(ExifDirectory dir, uint16_t tag) const;
  // The first 16-bit value of a tag of any type: an integer type's first value cut to 16 bits,
  // otherwise the first two bytes of the value in the picture's byte order.
  std::optional<uint16_t> first16(ExifDirectory dir, uint16_t tag) const;

  const QString& error() const { return error_; }

 private:
  struct Data;
  std::unique_ptr<Data> data_;
  QString error_;
};

}  // namespace tnb
