/*
 * Reads the whole JPEG into memory, has TurboJPEG turn it there and writes the result to the
 * target. Failures come back as text in the result, and once the handle exists every path runs
 * through the two release calls at the end.
 */
#include "photos/UprightCopy.h"

#include <turbojpeg.h>

#include "geo/TextFile.h"
#include "photos/PhotoInfo.h"

namespace tnb {

UprightCopyResult MakeUprightCopy(const QString& photoPath, int orientation, const QString& target) {
  UprightCopyResult result;
  if (!NeedsUprightCopy(orientation)) return result;
  bool ok = false;
  const QByteArray jpeg = ReadRegularFile(photoPath, kMaxPhotoBytes, &ok);
  if (!ok || jpeg.isEmpty()) {
    result.error = QStringLiteral("cannot read %1").arg(photoPath);
    return result;
  }
  tjhandle handle = tjInitTransform();
  if (!handle) {
    result.error = QString::fromLocal8Bit(tjGetErrorStr2(nullptr));
    return result;
  }
  tjtransform transform{};
  // The last case takes whatever is left, so it relies on NeedsUprightCopy having let through only
  // the orientations handled here.
  transform.op = orientation == kOrientationRotate180  ? TJXOP_ROT180
                 : orientation == kOrientationRotate90 ? TJXOP_ROT90
                                                       : TJXOP_ROT270;
  transform.options = TJXOPT_TRIM | TJXOPT_COPYNONE;
  // Null and zero let TurboJPEG allocate the output itself, which is why tjFree has to release it.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  const int rc = tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                             static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform, 0);
  // A warning (a slightly damaged but readable photo) still gives the turned picture.
  if (!out || outSize == 0 || (rc != 0 && tjGetErrorCode(handle) != TJERR_WARNING)) {
    // The message must be read before the handle is destroyed.
    result.error = QString::fromLocal8Bit(tjGetErrorStr2(handle));
  } else {
    const QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
    QString error;
    if (WriteTextFileAtomically(target, bytes, &error))
      result.written = true;
    else
      result.error = error;
  }
  tjFree(out);
  tjDestroy(handle);
  return result;
}

}  // namespace tnb
